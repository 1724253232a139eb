// SPDX-License-Identifier: GPL-3.0-or-later
// The level texts only the subject's windows write. The controls they build
// and the texts of the boxes several windows show are in Controls.h and Texts.h.
#pragma once

#include <QLabel>
#include <QString>

#include "store/Words.h"
#include "ui/Controls.h"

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

// The group "Права" (gbPrava) with the five rights boxes, as the workspace
// shows them and the passing window ticks them.
inline QGroupBox* rightsGroup(QWidget* parent, int columns, RightBoxes& boxes) {
    RightTexts names;
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k] = QString::fromUtf8(tarvin::RightWordsTable[k].box);
    return rightsGroup(parent, QStringLiteral("gbPrava"), QStringLiteral("Права"), columns, names, boxes);
}
