/*
 * Declares the Form that the administrator menu opens at index 3.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TFormAdDO : public Form {
    Q_OBJECT
public:
    explicit TFormAdDO(Windows& w);
};

}  // namespace tarvin
