// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/RightsWords.h"

#include <QStringList>
#include <algorithm>
#include <utility>

#include "store/Cp1251.h"
#include "store/Words.h"

using namespace tarvin;

namespace modelview {

// Store names and held rights become Russian phrases for display here. The rights are grouped by
// where they came from, each group's letters standing before its source, and names go through the
// quoting helper on the way.
QString quoted(const std::string& storeName) { return QStringLiteral("«%1»").arg(fromStore(storeName)); }

QString grantsText(const std::vector<HeldRight>& held) {
    std::vector<std::pair<QString, QString>> sources;  // (where from, letters)
    for (const HeldRight& h : held) {
        QString from;
        switch (h.state) {
            case GrantorState::Administrator:
                from = QStringLiteral("администратор");
                break;
            case GrantorState::Holder:
                from = QStringLiteral("от %1").arg(quoted(h.grantor));
                break;
            case GrantorState::HoldsNot:
                from = QStringLiteral("от %1, который этого права уже не имеет").arg(quoted(h.grantor));
                break;
            case GrantorState::Gone:
                from = QStringLiteral("от %1: такого субъекта нет").arg(quoted(h.grantor));
                break;
        }
        // The finished phrase is the key, so one grantor in two states makes two groups. Groups
        // keep the order of first appearance: X and Z from «A» with Y from the administrator
        // between them give "XZ — от «A», Y — администратор". No rights give an empty string.
        auto same =
            std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.first == from; });
        if (same == sources.end()) same = sources.insert(sources.end(), {from, QString()});
        same->second += QLatin1Char(RightLetter(h.right));
    }
    QStringList parts;
    for (const auto& [from, letters] : sources) parts << letters + QStringLiteral(" — ") + from;
    return parts.join(QStringLiteral(", "));
}

// A word's place is its index, so reordering changes which right it names; too few words would
// leave null pointers at the end.
const char* const RightNames[RightCount] = {"чтение", "исполнение", "запись", "модификация", "управление"};

}  // namespace modelview
