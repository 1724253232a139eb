/*
 * Declares the Form that creates a subject or overwrites one.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TFormAdCS : public Form {
    Q_OBJECT
public:
    explicit TFormAdCS(Windows& w);
};

}  // namespace tarvin
