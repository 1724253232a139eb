// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/LastDecision.h"

#include <filesystem>
#include <string_view>
#include <utility>

#include "store/Journal.h"
#include "store/JournalTail.h"

using namespace tarvin;

namespace modelview {

namespace {

// The journal's last line that tells a decision: in the newer part, or else
// in the part moved aside before it.
std::string lastLine(const std::string& dir) {
    for (const char* name : {JournalFile, OlderJournalFile}) {
        // A line that does not parse passes the test too, since followsADecision is false for it;
        // plainWords then shows it as it stands.
        JournalTail tail =
            LastJournalLine((std::filesystem::path(dir) / name).string(),
                            [](std::string_view line) { return !followsADecision(ParseJournalLine(line)); },
                            2 * JournalLimit);
        // Any other state, whatever its cause, moves the search on to the older part.
        if (tail.state == JournalTail::State::Found) return std::move(tail.line);
    }
    // lastWords takes the empty string as no decision yet.
    return {};
}

}  // namespace

QString plainWords(const std::string& line) {
    const std::optional<JournalLine> l = ParseJournalLine(line);
    if (!l)
        return QStringLiteral("Последняя строка журнала не в его форме: %1")
            .arg(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).trimmed());
    auto u = [](const std::string& s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    const QString reason = u(l->reason);
    // One arg call fills all three places in a single pass, so a name holding "%2" stays as
    // written.
    QString text = QStringLiteral("Последнее решение, %1: %2 — %3").arg(u(l->time), u(l->who), u(l->what));
    if (l->on != "-") text += QLatin1Char(' ') + u(l->on);
    text += QStringLiteral(" — ") + u(l->verdict);
    // With "-" for both object and reason, the words end at the verdict: "who — what — verdict".
    if (reason != QStringLiteral("-") && !reason.isEmpty()) text += QStringLiteral(": ") + reason;
    return text;
}

bool followsADecision(const std::optional<JournalLine>& l) {
    // A save counts only under ProgramWho, a prediction under any name; anyone else's save is a
    // decision.
    return l && ((l->who == ProgramWho && l->what == WordOf(Act::Save)) || l->what == WordOf(Act::Predict));
}

QString lastWords(const std::string& dir, bool awaitingPrediction) {
    // Answered before the journal is read, so no verdict can slip into the text.
    if (awaitingPrediction) return QStringLiteral("Последнее решение: ждёт прогноза");
    const std::string last = lastLine(dir);
    return last.empty() ? QStringLiteral("Решений пока не было.") : plainWords(last);
}

}  // namespace modelview
