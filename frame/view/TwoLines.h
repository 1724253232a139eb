// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace modelview {

// The line at the bottom: two lines high whatever it says, so that a long
// decision does not push the sections up and a short one let them down again.
// What does not fit ends in an ellipsis; the whole is its text and tooltip.
class TwoLines final : public QLabel {
public:
    explicit TwoLines(QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;
    // Its tooltip is its whole text, whoever set it.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void fixHeight();
};

}  // namespace modelview
