/*
 * Declares the Form that the administrator menu opens at index 4.
 */
#pragma once

#include "Form.h"

namespace tarvin {

// Built over Windows like the other administrator windows.
class TFormAdEMD : public Form {
    Q_OBJECT
public:
    explicit TFormAdEMD(Windows& w);
};

}  // namespace tarvin
