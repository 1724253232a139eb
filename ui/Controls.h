// The controls that the windows build alike (labels, the title line, name
// boxes and their filling, radio groups, groups of check boxes, buttons) and
// the texts of the boxes that the administrator's and the subject's windows
// both show. Every control still gets its name at the place that creates it,
// so each window reads like its list of controls; only the level and category
// groups, named alike in every window that has them, carry their names inside.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Boxes.h"
#include "Names.h"
#include "RadioGroup.h"
#include "Store.h"

// ---- Texts of the boxes both sides show ---------------------------------------

// The typed text cannot become a stored name without being altered.
inline QString unstorableNameText() {
    return QStringLiteral("Имя содержит символ, который программа не может сохранить!");
}
inline QString enterObjectText() { return QStringLiteral("Введите имя объекта!"); }
inline QString noSuchSubjectText() { return QStringLiteral("Такого субъекта не существует"); }
inline QString noSuchObjectText() { return QStringLiteral("Такого объекта не существует"); }

// ---- Reading what was typed ------------------------------------------------------

// The typed name as the store holds it. An empty text shows the error
// `emptyText`, one the store cannot hold without altering it the error
// unstorableNameText(); both give nullopt, and the caller changes nothing.
inline std::optional<std::string> typedName(MessageBoxes& boxes, const QString& text,
                                            const QString& emptyText) {
    if (text.isEmpty()) {
        boxes.error(emptyText);
        return std::nullopt;
    }
    std::optional<std::string> name = tarvin::toStore(text);
    if (!name) boxes.error(unstorableNameText());
    return name;
}

// The slot of the object that a deletion window is to delete, 0 when it
// deletes nothing: the name is missing or cannot be stored, no object has it
// (asking about it would only confuse), or the user answered No. Closing the
// question is answered No by the box itself, so it never deletes silently.
inline int objectToDelete(MessageBoxes& boxes, const tarvin::Store& store, const QString& text) {
    const std::optional<std::string> name = typedName(boxes, text, enterObjectText());
    if (!name) return 0;
    const int slot = tarvin::FindObject(store, *name);
    if (slot == 0) {
        boxes.warning(noSuchObjectText());
        return 0;
    }
    if (boxes.askYesNo(QStringLiteral("Хотите удалить объект? При этом удаляться все наследуемые объекты")) ==
        Answer::No)
        return 0;
    return slot;
}

// ---- Labels ---------------------------------------------------------------------

inline QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A label that names `buddy`, which gives the box its accessible name and the
// label's mnemonic (the & in `text`).
inline QLabel* buddyLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy) {
    QLabel* l = label(parent, name, text);
    l->setBuddy(buddy);
    return l;
}

// A window's title line: a little larger and bold, centred over the window.
inline QLabel* titleLabel(QWidget* parent, const QString& name, const QString& text) {
    QLabel* l = label(parent, name, text);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// ---- Name boxes -------------------------------------------------------------------

// An editable name box: the typed text never enters the list, and only
// characters the store can hold are accepted.
inline QComboBox* nameBox(QWidget* parent, const QString& name, int minimumWidth = 220) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    setupNameBox(box);
    box->setMinimumWidth(minimumWidth);
    return box;
}

// Empties the box's text and list.
inline void clearNameBox(QComboBox* box) {
    box->clear();
    box->setCurrentIndex(-1);
    box->clearEditText();
}

// Empties the box and lists the names with nothing chosen, so the text stays
// empty. Code filling the box runs none of its change handlers.
inline void fillNameBox(QComboBox* box, const std::vector<std::string>& names) {
    clearNameBox(box);
    for (const std::string& n : names) box->addItem(tarvin::fromStore(n));
    // Adding to an empty box chooses the first item; the text must stay empty.
    box->setCurrentIndex(-1);
    box->clearEditText();
}

// ---- Groups -----------------------------------------------------------------------

// A radio group with its items, the first one chosen.
inline RadioGroup* radioGroup(QWidget* parent, const QString& name, const QString& title,
                              const QStringList& items) {
    auto* group = new RadioGroup(title, parent);
    group->setObjectName(name);
    group->setItems(items);
    group->setItemIndex(0);
    return group;
}

inline QStringList levelItems() {
    return {QStringLiteral("несекретно"), QStringLiteral("конфиденциально"), QStringLiteral("секретно"),
            QStringLiteral("совершенно секретно")};
}

// The group "Уровень защиты" (RadioGroup1): item index 0..3 is level 1..4;
// the first item is chosen.
inline RadioGroup* levelGroup(QWidget* parent) {
    return radioGroup(parent, QStringLiteral("RadioGroup1"), QStringLiteral("Уровень защиты"), levelItems());
}

// The three category boxes of a window, for categories 1..3.
using CategoryBoxes = std::array<QCheckBox*, tarvin::CategoryCount>;

inline void showCategories(const CategoryBoxes& boxes, tarvin::CategorySet cats) {
    for (int k = 1; k <= tarvin::CategoryCount; ++k) boxes[static_cast<std::size_t>(k - 1)]->setChecked(cats.has(k));
}

inline tarvin::CategorySet checkedCategories(const CategoryBoxes& boxes) {
    return {boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked()};
}

// Shows a level (1..4; another selects no item) in the level group and the
// categories in the category boxes.
inline void showLevelAndCategories(RadioGroup* levels, const CategoryBoxes& boxes, int level,
                                   tarvin::CategorySet cats) {
    levels->setItemIndex(level - 1);
    showCategories(boxes, cats);
}

// One check box of a group: the member it is kept in, its name and its text.
struct CheckBoxItem {
    QCheckBox*& box;
    QString name;
    QString text;
};

// A titled group of check boxes, laid out row by row in `columns` columns.
inline QGroupBox* checkGroup(QWidget* parent, const QString& name, const QString& title, int columns,
                             std::initializer_list<CheckBoxItem> boxes) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* grid = new QGridLayout(group);
    int n = 0;
    for (const CheckBoxItem& item : boxes) {
        item.box = new QCheckBox(item.text, group);
        item.box->setObjectName(item.name);
        grid->addWidget(item.box, n / columns, n % columns);
        ++n;
    }
    grid->setRowStretch((n + columns - 1) / columns, 1);
    return group;
}

// The group "Категории" (GroupBox1) with its boxes CheckBox1 "Атомная",
// CheckBox2 "Военная" and CheckBox3 "Другие" one under another, for Cat[1..3].
inline QGroupBox* categoryGroup(QWidget* parent, QCheckBox*& CheckBox1, QCheckBox*& CheckBox2,
                                QCheckBox*& CheckBox3) {
    return checkGroup(parent, QStringLiteral("GroupBox1"), QStringLiteral("Категории"), 1,
                      {
                          {CheckBox1, QStringLiteral("CheckBox1"), QStringLiteral("Атомная")},
                          {CheckBox2, QStringLiteral("CheckBox2"), QStringLiteral("Военная")},
                          {CheckBox3, QStringLiteral("CheckBox3"), QStringLiteral("Другие")},
                      });
}

// ---- The sons of an object ------------------------------------------------------------

// Lists the collected descendants (the object itself, at 0, left out) one a line.
inline void appendDescendants(QPlainTextEdit* memo, const tarvin::DescendantList& descendants) {
    for (std::size_t e = 1; e < descendants.size(); ++e)
        if (!descendants[e].empty()) memo->appendPlainText(tarvin::fromStore(descendants[e]));
}

// ---- Buttons ------------------------------------------------------------------------

inline QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// "Применить", the window's default button: Enter in a box applies.
inline QPushButton* applyButton(QWidget* parent, const QString& name) {
    QPushButton* b = button(parent, name, QStringLiteral("Применить"));
    b->setDefault(true);
    return b;
}

// "Назад". Like any button it is pressed by Enter while it has the focus.
inline QPushButton* backButton(QWidget* parent, const QString& name) {
    return button(parent, name, QStringLiteral("Назад"));
}

// The window's buttons in a row at its right edge.
inline QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}
