/*
 * Declares the Form in which a subject is deleted by name.
 */
#pragma once

#include "Form.h"

namespace tarvin {

class TFormAdDS : public Form {
    Q_OBJECT
public:
    explicit TFormAdDS(Windows& w);
};

}  // namespace tarvin
