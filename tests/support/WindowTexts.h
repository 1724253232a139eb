// SPDX-License-Identifier: GPL-3.0-or-later
// A window as a user first sees it, written as a table: its caption, and for
// each control its name, its kind, its text letter for letter, a radio group's
// items, whether it takes input, and the box a naming label is the buddy of.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <vector>

#include "frame/WindowSet.h"

namespace tarvin::test {

struct Control {
    const char* name;
    const char* kind;             // the Qt class the control is, or inherits
    std::optional<QString> text;  // a label's, button's, action's or memo's text, a group's title
    const char* buddy = nullptr;  // the box a label names
    QStringList items = {};       // a radio group's items
    bool enabled = true;          // taking input as far as its own state goes
    int chosen = 0;               // a radio group's selected item, -1 for none
};

struct WindowCase {
    const char* className;
    QString caption;
    std::vector<Control> controls;
};

inline void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.className; }

inline std::vector<Control> operator+(std::vector<Control> a, const std::vector<Control>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Finds the window of the case among the window set and checks every listed control.
void ExpectWindowAsListed(WindowSet& w, const WindowCase& c);

}  // namespace tarvin::test
