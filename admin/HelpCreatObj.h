#pragma once

#include "Form.h"

namespace tarvin {

class THelp_Create_Obj : public Form {
    Q_OBJECT
public:
    explicit THelp_Create_Obj(Windows& w);
};

}  // namespace tarvin
