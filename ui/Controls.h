// SPDX-License-Identifier: GPL-3.0-or-later
// The controls that the windows build alike (labels, the title line, name
// boxes and their filling, radio groups, groups of check boxes, the rights
// boxes, memos, buttons) and the two readings of typed names that several
// windows share. Every control still gets its name at the place that creates
// it, so each window reads like its list of controls; only the level,
// category and rights groups, named alike in every window that has them,
// carry their names inside.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/Names.h"
#include "ui/RadioGroup.h"
#include "ui/Texts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// ---- Reading what was typed ------------------------------------------------------

// The typed name as the store holds it. An empty text shows the error
// `emptyText`, one the store cannot hold without altering it the error
// unstorableNameText(); both give nullopt, and the caller changes nothing.
std::optional<std::string> typedName(MessageBoxes& boxes, const QString& text, const QString& emptyText);

// The slot of the object that a deletion window is to delete, 0 when it
// deletes nothing: the name is missing or cannot be stored, no object has it
// (asking about it would only confuse), or the user answered No. Closing the
// question is answered No by the box itself, so it never deletes silently.
int objectToDelete(MessageBoxes& boxes, const tarvin::Store& store, const QString& text);

// ---- Labels ---------------------------------------------------------------------

QLabel* label(QWidget* parent, const QString& name, const QString& text);

// A label that names `buddy`, which gives the box its accessible name and the
// label's mnemonic (the & in `text`).
QLabel* buddyLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy);

// A window's title line: a little larger and bold, centred over the window.
QLabel* titleLabel(QWidget* parent, const QString& name, const QString& text);

// ---- Name boxes -------------------------------------------------------------------

// An editable name box: the typed text never enters the list, and only
// characters the store can hold are accepted.
QComboBox* nameBox(QWidget* parent, const QString& name, int minimumWidth = 220);

// Empties the box's text and list.
void clearNameBox(QComboBox* box);

// Empties the box and lists the names with nothing chosen, so the text stays
// empty. Code filling the box runs none of its change handlers.
void fillNameBox(QComboBox* box, const std::vector<std::string>& names);

// ---- Groups -----------------------------------------------------------------------

// A radio group with its items, the first one chosen.
RadioGroup* radioGroup(QWidget* parent, const QString& name, const QString& title, const QStringList& items);

// The group "Уровень защиты" (RadioGroup1): item index 0..3 is level 1..4;
// the first item is chosen.
RadioGroup* levelGroup(QWidget* parent);

// The three category boxes of a window, for categories 1..3.
using CategoryBoxes = std::array<QCheckBox*, tarvin::CategoryCount>;

void showCategories(const CategoryBoxes& boxes, tarvin::CategorySet cats);

tarvin::CategorySet checkedCategories(const CategoryBoxes& boxes);

// Shows a level (1..4; another selects no item) in the level group and the
// categories in the category boxes.
void showLevelAndCategories(RadioGroup* levels, const CategoryBoxes& boxes, int level,
                            tarvin::CategorySet cats);

// One check box of a group: the member it is kept in, its name and its text.
struct CheckBoxItem {
    QCheckBox*& box;
    QString name;
    QString text;
};

// A titled group of check boxes, laid out row by row in `columns` columns.
QGroupBox* checkGroup(QWidget* parent, const QString& name, const QString& title, int columns,
                      std::initializer_list<CheckBoxItem> boxes);

// The group "Категории" (GroupBox1) with its boxes CheckBox1 "Атомная",
// CheckBox2 "Военная" and CheckBox3 "Другие" one under another, for Cat[1..3].
QGroupBox* categoryGroup(QWidget* parent, QCheckBox*& CheckBox1, QCheckBox*& CheckBox2,
                         QCheckBox*& CheckBox3);

// ---- The rights boxes ---------------------------------------------------------------

// A window's five rights boxes chbRead, chbExec, chbWrite, chbModify and
// chbControl, in the matrix's order of rights (r, e, w, a, c): box k-1 shows right k.
using RightBoxes = std::array<QCheckBox*, tarvin::RightCount>;
using RightTexts = std::array<QString, tarvin::RightCount>;

// What a window with rights boxes holds: the boxes as one array, and each by
// its control name.
struct RightBoxMembers {
    RightBoxes rightBoxes{};
    QCheckBox*& chbRead = rightBoxes[0];
    QCheckBox*& chbExec = rightBoxes[1];
    QCheckBox*& chbWrite = rightBoxes[2];
    QCheckBox*& chbModify = rightBoxes[3];
    QCheckBox*& chbControl = rightBoxes[4];
};

// A titled group of the five boxes, so named, with these texts, laid out row
// by row in `columns` columns.
QGroupBox* rightsGroup(QWidget* parent, const QString& name, const QString& title, int columns,
                       const RightTexts& texts, RightBoxes& boxes);
void untickRights(const RightBoxes& boxes);
tarvin::RightSet checkedRights(const RightBoxes& boxes);

// The text of one matrix cell as the matrix view and the live view show it:
// for the rights r, e, w, a, c in order the right's letter or a blank, then
// one more blank for every right held (HeldByte). So a cell is 5 to 10
// characters long.
QString cellText(const std::array<std::uint8_t, tarvin::RightCount>& rights);

// ---- Option lists ------------------------------------------------------------------------

// One item of a window's list of options: what choosing it does and its text.
// A list is built from a table of these and a chosen index read back through
// the same table, so the order of the items and the handlers cannot drift apart.
template <typename Choice>
struct OptionItem {
    Choice choice;
    const char16_t* text;
};

template <typename Choice, std::size_t N>
QStringList optionTexts(const OptionItem<Choice> (&items)[N]) {
    QStringList texts;
    for (const OptionItem<Choice>& item : items) texts << QString::fromUtf16(item.text);
    return texts;
}

// ---- Memos ------------------------------------------------------------------------------

// How a memo shows its lines.
enum MemoLook { MemoWraps = 0, MemoNoWrap = 1, MemoScrollBar = 2 };

// A read-only memo; `text` is what it holds until a handler first writes it.
// With MemoScrollBar its vertical scroll bar always shows.
QPlainTextEdit* memo(QWidget* parent, const QString& name, const QString& text, int look);

// ---- The sons of an object ------------------------------------------------------------

// Lists the collected descendants (the object itself, at 0, left out) one a line.
void appendDescendants(QPlainTextEdit* memo, const tarvin::DescendantList& descendants);

// ---- Buttons ------------------------------------------------------------------------

QPushButton* button(QWidget* parent, const QString& name, const QString& text);

// "Применить", the window's default button: Enter in a box applies.
QPushButton* applyButton(QWidget* parent, const QString& name);

// "Назад". Like any button it is pressed by Enter while it has the focus.
QPushButton* backButton(QWidget* parent, const QString& name);

// The window's buttons in a row at its right edge.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);
