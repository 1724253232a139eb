/*
 * Declares the window where a subject changes its current level.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TFormUsEdLZ : public Form {
    Q_OBJECT
public:
    explicit TFormUsEdLZ(Windows& w);
};

}  // namespace tarvin
