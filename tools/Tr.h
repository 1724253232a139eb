// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's texts in the user's language. The source texts are English;
// tarvin-store_ru.qm holds their Russian, loaded when the locale asks for
// Russian. Without a loaded translation (the tests in-process) the English
// texts stand.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <string>

#include "tools/Language.h"

namespace tarvin {

// The context of every text of the tool: `Tx::tr("...")`.
class Tx {
    Q_DECLARE_TR_FUNCTIONS(Tx)
};

inline std::string Txt(const QString& text) { return text.toStdString(); }
inline QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Loads and installs the Russian texts when the locale asks for them, from
// beside the program or from the installed translations folder.
void LoadToolTranslation(QTranslator& translator);

}  // namespace tarvin
