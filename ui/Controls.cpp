// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstddef>

using namespace tarvin;

namespace {
// The position is the level: index i stands for level i + 1, so "секретно" at index 2 is level 3.
// showLevelAndCategories relies on this order, and moving an item would show a level under another
// one's name.
QStringList levelItems() {
    return {QStringLiteral("несекретно"), QStringLiteral("конфиденциально"), QStringLiteral("секретно"),
            QStringLiteral("совершенно секретно")};
}

}  // namespace

std::optional<std::string> typedName(MessageBoxes& boxes, const QString& text, const QString& emptyText) {
    // Only a text of no characters counts as missing. Nothing is trimmed, so a text of blanks goes
    // on to toStore.
    if (text.isEmpty()) {
        boxes.error(emptyText);
        return std::nullopt;
    }
    // A failed conversion leaves `name` without a value, so the one return below serves both
    // outcomes once the error has been shown.
    std::optional<std::string> name = tarvin::toStore(text);
    if (!name) boxes.error(unstorableNameText());
    return name;
}

int objectToDelete(MessageBoxes& boxes, const tarvin::Store& store, const QString& text) {
    const std::optional<std::string> name = typedName(boxes, text, enterObjectText());
    // typedName has already shown its error, so a second box here would tell the user the same
    // thing twice.
    if (!name) return 0;
    // FindObject gives 0 for a name it does not find, which lets this function use 0 for "delete
    // nothing" without clashing with a real slot.
    const int slot = tarvin::FindObject(store, *name);
    if (slot == 0) {
        boxes.warning(noSuchObjectText());
        return 0;
    }
    // Only "Да" deletes: a box closed without an answer (Escape, its close
    // box, the program's own end) keeps the subtree.
    if (boxes.askYesNo(QStringLiteral("Хотите удалить объект? При этом удаляться все наследуемые объекты")) !=
        Answer::Yes)
        return 0;
    // The store is const here: the slot is only handed back, and the deletion itself is left to
    // the caller.
    return slot;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel* buddyLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy) {
    QLabel* l = label(parent, name, text);
    l->setBuddy(buddy);
    return l;
}

QLabel* titleLabel(QWidget* parent, const QString& name, const QString& text) {
    QLabel* l = label(parent, name, text);
    // This is a copy of the label's font, so the changes show only after setFont. A 10-point font
    // becomes 12-point.
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QComboBox* nameBox(QWidget* parent, const QString& name, int minimumWidth) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    setupNameBox(box);
    box->setMinimumWidth(minimumWidth);
    return box;
}

void clearNameBox(QComboBox* box) {
    box->clear();
    box->setCurrentIndex(-1);
    // Typed text need not be one of the items, so it is cleared by its own call as well as the
    // list.
    box->clearEditText();
}

void fillNameBox(QComboBox* box, const std::vector<std::string>& names) {
    // Clearing first makes a refill replace the old names instead of adding to them. With no names
    // the box simply stays empty.
    clearNameBox(box);
    for (const std::string& n : names) box->addItem(tarvin::fromStore(n));
    // Adding to an empty box chooses the first item; the text must stay empty.
    box->setCurrentIndex(-1);
    box->clearEditText();
}

RadioGroup* radioGroup(QWidget* parent, const QString& name, const QString& title, const QStringList& items) {
    auto* group = new RadioGroup(title, parent);
    group->setObjectName(name);
    group->setItems(items);
    group->setItemIndex(0);
    return group;
}

RadioGroup* levelGroup(QWidget* parent) {
    return radioGroup(parent, QStringLiteral("RadioGroup1"), QStringLiteral("Уровень защиты"), levelItems());
}

// Category k is shown by box k - 1. Each box is set either way, so ticks from a category set shown
// earlier do not linger.
void showCategories(const CategoryBoxes& boxes, tarvin::CategorySet cats) {
    for (int k = 1; k <= tarvin::CategoryCount; ++k)
        boxes[static_cast<std::size_t>(k - 1)]->setChecked(cats.has(k));
}

tarvin::CategorySet checkedCategories(const CategoryBoxes& boxes) {
    // The three boxes are named one by one, unlike the loop in showCategories, so a change of
    // CategoryCount has to be carried over here by hand.
    return {boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked()};
}

void showLevelAndCategories(RadioGroup* levels, const CategoryBoxes& boxes, int level,
                            tarvin::CategorySet cats) {
    // Levels count from 1 and items from 0: level 4 selects index 3, and level 0 gives -1, which
    // selects nothing.
    levels->setItemIndex(level - 1);
    showCategories(boxes, cats);
}

namespace {
// Adds boxes to a titled group's grid row by row in `columns` columns.
template <typename Make>
QGroupBox* boxGroup(QWidget* parent, const QString& name, const QString& title, int columns, int count,
                    Make make) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* grid = new QGridLayout(group);
    // Box n goes to row n / columns, column n % columns: with 2 columns, box 3 lands in row 1,
    // column 1. `columns` must be at least 1, since it divides. `make` creates the box as a child
    // of the group and returns it.
    for (int n = 0; n < count; ++n) grid->addWidget(make(n, group), n / columns, n % columns);
    // The division rounds up to the first row after the boxes, and that empty row takes the spare
    // height, so the boxes stay together at the top. Five boxes in 2 columns fill rows 0 to 2, and
    // row 3 stretches.
    grid->setRowStretch((count + columns - 1) / columns, 1);
    return group;
}

QCheckBox* checkBox(QGroupBox* group, const QString& name, const QString& text) {
    auto* box = new QCheckBox(text, group);
    box->setObjectName(name);
    return box;
}
}  // namespace

QGroupBox* checkGroup(QWidget* parent, const QString& name, const QString& title, int columns,
                      std::initializer_list<CheckBoxItem> boxes) {
    // The lambda holds `boxes` by reference. That is sound because boxGroup calls it before
    // returning and does not keep it.
    return boxGroup(parent, name, title, columns, static_cast<int>(boxes.size()),
                    [&](int n, QGroupBox* group) {
                        const CheckBoxItem& item = *(boxes.begin() + n);
                        // `item` is const, but its `box` is a reference, so this assignment sets
                        // the caller's own pointer.
                        item.box = checkBox(group, item.name, item.text);
                        return item.box;
                    });
}

QGroupBox* rightsGroup(QWidget* parent, const QString& name, const QString& title, int columns,
                       const RightTexts& texts, RightBoxes& boxes) {
    // These names, the caller's texts and the boxes share one index, so their orders must agree:
    // index 2 is chbWrite and its text.
    static const RightTexts names = {QStringLiteral("chbRead"), QStringLiteral("chbExec"),
                                     QStringLiteral("chbWrite"), QStringLiteral("chbModify"),
                                     QStringLiteral("chbControl")};
    return boxGroup(parent, name, title, columns, RightCount, [&](int n, QGroupBox* group) {
        const auto k = static_cast<std::size_t>(n);
        // Filling the array also fills the named members of RightBoxMembers, which are references
        // to its elements.
        boxes[k] = checkBox(group, names[k], texts[k]);
        return boxes[k];
    });
}

void untickRights(const RightBoxes& boxes) {
    // The pointers start out null in RightBoxMembers, so rightsGroup must have run before this or
    // checkedRights.
    for (QCheckBox* b : boxes) b->setChecked(false);
}

RightSet checkedRights(const RightBoxes& boxes) {
    RightSet held;
    // Rights count from 1 and boxes from 0, so a tick in chbWrite, at index 2, sets right 3.
    for (std::size_t k = 0; k < boxes.size(); ++k) held.set(static_cast<int>(k) + 1, boxes[k]->isChecked());
    return held;
}

QString cellText(const std::array<std::uint8_t, RightCount>& rights) {
    QString text;
    int granted = 0;
    for (std::size_t k = 0; k < rights.size(); ++k) {
        const bool held = HeldByte(rights[k]);
        text += QLatin1Char(held ? RightLetterTable[k] : ' ');
        if (held) ++granted;
    }
    // The padding makes up for each letter held: with only r and w held, the text is "r w" and two
    // blanks, then two more, 7 characters in all.
    text += QString(granted, QLatin1Char(' '));
    return text;
}

QPlainTextEdit* memo(QWidget* parent, const QString& name, const QString& text, int look) {
    auto* m = new QPlainTextEdit(text, parent);
    m->setObjectName(name);
    // This stops the user's typing only; code can still write to the memo, as appendDescendants
    // does.
    m->setReadOnly(true);
    // `look` is a set of bits, so MemoNoWrap | MemoScrollBar asks for both. MemoWraps is 0 and
    // leaves the wrapping as Qt sets it.
    if (look & MemoNoWrap) m->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (look & MemoScrollBar) m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return m;
}

QGroupBox* categoryGroup(QWidget* parent, QCheckBox*& CheckBox1, QCheckBox*& CheckBox2,
                         QCheckBox*& CheckBox3) {
    // The three pointers are set during this call. A CategoryBoxes array holds copies of them, so
    // it must be built afterwards.
    return checkGroup(parent, QStringLiteral("GroupBox1"), QStringLiteral("Категории"), 1,
                      {
                          {CheckBox1, QStringLiteral("CheckBox1"), QStringLiteral("Атомная")},
                          {CheckBox2, QStringLiteral("CheckBox2"), QStringLiteral("Военная")},
                          {CheckBox3, QStringLiteral("CheckBox3"), QStringLiteral("Другие")},
                      });
}

void appendDescendants(QPlainTextEdit* memo, const tarvin::DescendantList& descendants) {
    // Lines are added after whatever the memo already holds, so a caller wanting a fresh list
    // clears it first. Empty entries are skipped, and a list with nothing past index 0 adds no
    // line.
    for (std::size_t e = 1; e < descendants.size(); ++e)
        if (!descendants[e].empty()) memo->appendPlainText(tarvin::fromStore(descendants[e]));
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QPushButton* applyButton(QWidget* parent, const QString& name) {
    QPushButton* b = button(parent, name, QStringLiteral("Применить"));
    b->setDefault(true);
    return b;
}

QPushButton* backButton(QWidget* parent, const QString& name) {
    return button(parent, name, QStringLiteral("Назад"));
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    // The row has no parent yet: it belongs to the caller until it is added to a window's layout.
    auto* row = new QHBoxLayout;
    // The stretch comes before the buttons and takes the spare width, which pushes them to the
    // right.
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}
