/*
 * Declares the Form that the administrator menu opens at index 6.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TFormAdTD : public Form {
    Q_OBJECT
public:
    explicit TFormAdTD(Windows& w);
};

}  // namespace tarvin
