// SPDX-License-Identifier: GPL-3.0-or-later
// The live view's choosers: the subject whose rights it shows, and the object
// and right whose chains it draws.
#pragma once

#include <QString>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QWidget;

namespace modelview {

// The list a chooser opens as wide as its longest name, whatever the box's
// width, and the box's tooltip its whole choice.
void widenList(QComboBox* box);
// Fills a chooser with its items, (text, slot), unless it holds just those.
void putChoices(QComboBox* box, const std::vector<std::pair<QString, int>>& items);
// A row of labelled choosers, each label the buddy of its box.
QWidget* chooserRow(QWidget* parent, std::initializer_list<std::pair<QString, QComboBox*>> boxes);
// A chooser's item: the name, and the slot where another bears the same name.
QString choiceText(const std::vector<std::string>& names, int slot, const std::string& name);

}  // namespace modelview
