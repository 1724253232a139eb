// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/LastDecision.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "store/Journal.h"

using namespace tarvin;

namespace modelview {

namespace {

// The last line of one journal file that tells a decision, read from the
// file's end a piece at a time: the journal may hold a megabyte. Nothing for a
// file without one, one that is not there or not a regular file (never opened
// for long: a pipe put in its place is not waited on).
std::optional<std::string> lastDecision(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> found;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        auto at = static_cast<std::uint64_t>(st.st_size);  // where the bytes in `tail` begin
        std::string tail;
        bool failed = false;
        for (;;) {
            while (!tail.empty() && tail.back() == '\n') tail.pop_back();
            const std::size_t start = tail.rfind('\n');
            if (start == std::string::npos && at > 0 && !failed) {
                // The line may begin in the piece before.
                const std::uint64_t piece = std::min<std::uint64_t>(at, 64 * 1024);
                std::string before(static_cast<std::size_t>(piece), '\0');
                const ssize_t n = ::pread(fd, before.data(), before.size(), static_cast<off_t>(at - piece));
                if (n == static_cast<ssize_t>(piece)) {
                    at -= piece;
                    tail.insert(0, before);
                } else if (!(n < 0 && errno == EINTR)) {
                    failed = true;
                }
                continue;
            }
            const std::string_view line = start == std::string::npos
                                              ? std::string_view(tail)
                                              : std::string_view(tail).substr(start + 1);
            if (line.empty() && start == std::string::npos) break;
            if (!followsADecision(ParseJournalLine(line))) {
                found = std::string(line);
                break;
            }
            if (start == std::string::npos) break;
            tail.resize(start);
        }
    }
    ::close(fd);
    return found;
}

// The journal's last line that tells a decision: in the newer part, or else
// in the part moved aside before it.
std::string lastLine(const std::string& dir) {
    for (const char* name : {JournalFile, OlderJournalFile})
        if (std::optional<std::string> line = lastDecision((std::filesystem::path(dir) / name).string()))
            return *line;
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
    QString text = QStringLiteral("Последнее решение, %1: %2 — %3").arg(u(l->time), u(l->who), u(l->what));
    if (l->on != "-") text += QLatin1Char(' ') + u(l->on);
    text += QStringLiteral(" — ") + u(l->verdict);
    if (reason != QStringLiteral("-") && !reason.isEmpty()) text += QStringLiteral(": ") + reason;
    return text;
}

bool followsADecision(const std::optional<JournalLine>& l) {
    return l && ((l->who == ProgramWho && l->what == WordOf(Act::Save)) || l->what == WordOf(Act::Predict));
}

QString lastWords(const std::string& dir, bool awaitingPrediction) {
    if (awaitingPrediction) return QStringLiteral("Последнее решение: ждёт прогноза");
    const std::string last = lastLine(dir);
    return last.empty() ? QStringLiteral("Решений пока не было.") : plainWords(last);
}

}  // namespace modelview
