// What the subject's windows share: the texts of the boxes several of them
// show, the level texts, filling a name box from the store, and the controls
// that several of them build alike (labels, name boxes, radio groups, groups
// of check boxes, the rights group, buttons). Every control still gets its
// name at the place that creates it, so each window reads like its list of
// controls.
//
// The administrator's windows have helpers of their own; these live in a
// namespace so that the two sets never meet in one program.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>
#include <vector>

#include "Names.h"
#include "RadioGroup.h"

namespace usermode {

// ---- Texts of the boxes several windows show --------------------------------

// The typed text cannot become a stored name without being altered.
inline QString unstorableNameText() {
    return QStringLiteral("Имя содержит символ, который программа не может сохранить!");
}
inline QString chooseObjectText() { return QStringLiteral("Выберите объект!"); }
inline QString enterObjectText() { return QStringLiteral("Введите имя объекта!"); }
inline QString noSuchSubjectText() { return QStringLiteral("Такого субъекта не существует"); }
inline QString noRightText() { return QStringLiteral("Это право не прописано в матрице доступа"); }
inline QString categoryMismatchText() {
    return QStringLiteral("Доступ запрещён из-за несоответствия категорий субъекта и объекта");
}
// Both object windows refuse with it, the creation window too.
inline QString noParentAccessText() {
    return QStringLiteral("Вы не имеете доступа к отцу объекта.  Объект не удалён !");
}

// ---- Level texts --------------------------------------------------------------

// The spelling of the workspace's show handler and of the level window, which
// have always written level 2 so. A level outside 1..4 gives a null text.
inline QString shownLevelText(int level) {
    switch (level) {
        case 1:
            return QStringLiteral("Несекретно");
        case 2:
            return QStringLiteral("Конфидененциально");
        case 3:
            return QStringLiteral("Секретно");
        case 4:
            return QStringLiteral("Совершенно секретно");
        default:
            return QString();
    }
}

// The spelling of the object's level and of the write request.
inline QString levelText(int level) {
    return level == 2 ? QStringLiteral("Конфиденциально") : shownLevelText(level);
}

// A level outside 1..4 (a damaged record) leaves the label as it was.
inline void setLevelLabel(QLabel* label, const QString& text) {
    if (!text.isNull()) label->setText(text);
}

// ---- Controls -------------------------------------------------------------------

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

// A window's title line, in bold.
inline QLabel* titleLabel(QWidget* parent, const QString& name, const QString& text) {
    QLabel* l = label(parent, name, text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// An editable name box: the typed text never enters the list, and only
// characters the store can hold are accepted.
inline QComboBox* nameBox(QWidget* parent, const QString& name, int minimumWidth = 220) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    setupNameBox(box);
    box->setMinimumWidth(minimumWidth);
    return box;
}

// Empties the box's text and list, then lists the names with nothing chosen.
// Code filling the box runs none of its change handlers.
inline void fillNameBox(QComboBox* box, const std::vector<std::string>& names) {
    box->clear();
    box->clearEditText();
    for (const std::string& n : names) box->addItem(fromStore(n));
    // Adding to an empty box chooses the first item; the text must stay empty.
    box->setCurrentIndex(-1);
    box->clearEditText();
}

// A radio group with its items, the first one chosen.
inline RadioGroup* radioGroup(QWidget* parent, const QString& name, const QString& title,
                              const QStringList& items) {
    auto* group = new RadioGroup(title, parent);
    group->setObjectName(name);
    group->setItems(items);
    group->setItemIndex(0);
    return group;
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

// The group "Права" (gbPrava) with the five rights boxes r, e, w, a, c, as
// the workspace shows them and the passing window ticks them.
inline QGroupBox* rightsGroup(QWidget* parent, int columns, QCheckBox*& chbRead, QCheckBox*& chbExec,
                              QCheckBox*& chbWrite, QCheckBox*& chbModify, QCheckBox*& chbControl) {
    return checkGroup(parent, QStringLiteral("gbPrava"), QStringLiteral("Права"), columns,
                      {
                          {chbRead, QStringLiteral("chbRead"), QStringLiteral("чтение")},
                          {chbExec, QStringLiteral("chbExec"), QStringLiteral("исполнение")},
                          {chbWrite, QStringLiteral("chbWrite"), QStringLiteral("запись")},
                          {chbModify, QStringLiteral("chbModify"), QStringLiteral("модифкация")},
                          {chbControl, QStringLiteral("chbControl"), QStringLiteral("управление")},
                      });
}

inline QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// "Применить", the window's default button.
inline QPushButton* applyButton(QWidget* parent, const QString& name) {
    QPushButton* b = button(parent, name, QStringLiteral("Применить"));
    b->setDefault(true);
    return b;
}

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

}  // namespace usermode
