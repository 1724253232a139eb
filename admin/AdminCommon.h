// What the administrator's windows share: filling a name box from the store,
// the texts of the boxes they all show, and the look of a window's title line.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QString>
#include <string>
#include <vector>

#include "Names.h"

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
inline void makeTitle(QLabel* label) {
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
}
