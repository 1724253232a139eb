/*
 * Declares the window in which a subject gives up an access.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TFormUsOtD : public Form {
    Q_OBJECT
public:
    explicit TFormUsOtD(Windows& w);
};

}  // namespace tarvin
