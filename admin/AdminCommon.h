// What the administrator's windows share: filling a name box from the store,
// the texts of the boxes they all show, and the controls that several of them
// build alike (the title line, name boxes and the labels that name them, the
// category group, the level group, the buttons). A builder takes the name of
// the control it makes, so a window still reads like its list of controls;
// only the two groups, named alike in every window, carry their names inside.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>
#include <vector>

#include "Names.h"
#include "RadioGroup.h"

// Empties the box's text and list.
inline void clearNameBox(QComboBox* box) {
    box->clear();
    box->setCurrentIndex(-1);
    box->clearEditText();
}

// Empties the box and lists the names; nothing is selected, so the text stays empty.
inline void fillNameBox(QComboBox* box, const std::vector<std::string>& names) {
    clearNameBox(box);
    for (const std::string& name : names) box->addItem(fromStore(name));
    // Adding to an empty box selects the first item; the text must stay empty.
    box->setCurrentIndex(-1);
    box->clearEditText();
}

// The typed text cannot become a stored name without being altered.
inline QString unstorableNameText() {
    return QStringLiteral("Имя содержит символ, который программа не может сохранить!");
}

inline QString enterSubjectText() { return QStringLiteral("Введите имя субъекта!"); }
inline QString enterObjectText() { return QStringLiteral("Введите имя объекта!"); }
inline QString noSuchSubjectText() { return QStringLiteral("Такого субъекта не существует"); }
inline QString noSuchObjectText() { return QStringLiteral("Такого объекта не существует"); }
// A stored level outside 1..4 (a damaged file) selects no radio item.
inline QString chooseLevelText() { return QStringLiteral("Выберите уровень защиты!"); }

inline QStringList levelItems() {
    return {QStringLiteral("несекретно"), QStringLiteral("конфиденциально"), QStringLiteral("секретно"),
            QStringLiteral("совершенно секретно")};
}

// A window's title line: a little larger and bold.
inline QLabel* titleLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// An editable name box: the typed text never enters the list, and only
// characters the store can hold are accepted.
inline QComboBox* nameBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    setupNameBox(box);
    box->setMinimumWidth(320);
    return box;
}

// A label that names `buddy`, which gives the box its accessible name and the
// label's mnemonic (the & in `text`).
inline QLabel* buddyLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// The group "Категории" (GroupBox1) with its boxes CheckBox1 "Атомная",
// CheckBox2 "Военная" and CheckBox3 "Другие", for Cat[1..3].
inline QGroupBox* categoryGroup(QWidget* parent, QCheckBox*& CheckBox1, QCheckBox*& CheckBox2,
                                QCheckBox*& CheckBox3) {
    auto* group = new QGroupBox(QStringLiteral("Категории"), parent);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* layout = new QVBoxLayout(group);
    const auto add = [&](const QString& name, const QString& text) {
        auto* box = new QCheckBox(text, group);
        box->setObjectName(name);
        layout->addWidget(box);
        return box;
    };
    CheckBox1 = add(QStringLiteral("CheckBox1"), QStringLiteral("Атомная"));
    CheckBox2 = add(QStringLiteral("CheckBox2"), QStringLiteral("Военная"));
    CheckBox3 = add(QStringLiteral("CheckBox3"), QStringLiteral("Другие"));
    layout->addStretch();
    return group;
}

// The group "Уровень защиты" (RadioGroup1): item index 0..3 is level 1..4;
// the first item is selected.
inline RadioGroup* levelGroup(QWidget* parent) {
    auto* group = new RadioGroup(QStringLiteral("Уровень защиты"), parent);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    group->setItems(levelItems());
    group->setItemIndex(0);
    return group;
}

// "Применить", the window's default button: Enter anywhere applies.
inline QPushButton* applyButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(QStringLiteral("Применить"), parent);
    button->setObjectName(name);
    button->setDefault(true);
    return button;
}

// "Назад", which Enter never presses, so that Enter keeps applying.
inline QPushButton* backButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(QStringLiteral("Назад"), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The window's buttons in a row at its right edge.
inline QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}
