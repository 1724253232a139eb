/*
 * Declares a Form subclass that adds only its constructor.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TZaprosonCreate : public Form {
    Q_OBJECT
public:
    explicit TZaprosonCreate(Windows& w);
};

}  // namespace tarvin
