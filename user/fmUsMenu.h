#pragma once

#include "Form.h"

namespace tarvin {

class TFormUser : public Form {
    Q_OBJECT
public:
    explicit TFormUser(Windows& w);
};

}  // namespace tarvin
