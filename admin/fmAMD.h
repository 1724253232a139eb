#pragma once

#include "Form.h"

namespace tarvin {

class TFormAdMD : public Form {
    Q_OBJECT
public:
    explicit TFormAdMD(Windows& w);
};

}  // namespace tarvin
