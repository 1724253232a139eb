// What only the subject's windows share: the texts of the boxes several of
// them show, the level texts and the rights group. The controls they build
// and the texts the administrator's windows show too are in Controls.h.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QString>

#include "Controls.h"

// ---- Texts of the boxes several windows show --------------------------------

inline QString chooseObjectText() { return QStringLiteral("Выберите объект!"); }
inline QString noRightText() { return QStringLiteral("Это право не прописано в матрице доступа"); }
inline QString categoryMismatchText() {
    return QStringLiteral("Доступ запрещён из-за несоответствия категорий субъекта и объекта");
}
// Both object windows refuse with it, the creation window too.
inline QString noParentAccessText() {
    return QStringLiteral("Вы не имеете доступа к отцу объекта.  Объект не удалён !");
}

// ---- Level texts --------------------------------------------------------------

// The level names as the workspace's show handler and the level window write
// them (level 2 with this spelling). A level outside 1..4 gives a null text.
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

// ---- The rights group -----------------------------------------------------------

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
