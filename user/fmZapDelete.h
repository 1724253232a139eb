/*
 * Declares a Form subclass with nothing but a constructor of its own.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TZaprosOnDelete : public Form {
    Q_OBJECT
public:
    explicit TZaprosOnDelete(Windows& w);
};

}  // namespace tarvin
