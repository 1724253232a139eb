// SPDX-License-Identifier: GPL-3.0-or-later
// The about box.
#pragma once

#include "ui/Form.h"

class QLabel;
class QPushButton;

class AboutBox : public Form {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* mainWindow);

    // The constructor makes the labels and the button children of the box, so Qt deletes them with
    // it.
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QLabel* License;  // GPL-3.0-or-later
    QPushButton* OKButton;
};
