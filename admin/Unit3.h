/*
 * Declares the administrator's menu, a Form constructed over the program's Windows.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TFormAdmin : public Form {
    Q_OBJECT
public:
    explicit TFormAdmin(Windows& w);
};

}  // namespace tarvin
