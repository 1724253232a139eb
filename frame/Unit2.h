// The about box.
#pragma once

#include "Form.h"

class QLabel;
class QPushButton;

// Overrides no show handler: its text is fixed when it is built.
class TAbout : public Form {
    Q_OBJECT
public:
    explicit TAbout(Windows& w);

    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QPushButton* OKButton;
};
