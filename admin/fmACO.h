/*
 * Declares the Form that the administrator menu opens at index 1.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TFormAdCO : public Form {
    Q_OBJECT
public:
    explicit TFormAdCO(Windows& w);
};

}  // namespace tarvin
