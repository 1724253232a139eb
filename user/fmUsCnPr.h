/*
 * Declares the window that passes or withdraws rights on an object.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TFormUsCP : public Form {
    Q_OBJECT
public:
    explicit TFormUsCP(Windows& w);
};

}  // namespace tarvin
