// The journal's line form and the file it is appended to.
#include "Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <cstdio>

#include "Errors.h"
#include "Format.h"

namespace tarvin {

const std::vector<ActWords>& JournalActs() {
    static const std::vector<ActWords> acts{
        {Act::Start, "запуск", "start"},
        {Act::Login, "вход", "login"},
        {Act::Read, "чтение", "read"},
        {Act::Write, "запись", "write"},
        {Act::Modify, "модификация", "modify"},
        {Act::Execute, "исполнение", "execute"},
        {Act::Control, "управление", "control"},
        {Act::CreateObject, "создание объекта", "create"},
        {Act::ReplaceObject, "замена объекта", "replace"},
        {Act::DeleteObject, "удаление объекта", "delete"},
        {Act::CreateSubject, "создание субъекта", "create-subject"},
        {Act::ReplaceSubject, "замена субъекта", "replace-subject"},
        {Act::DeleteSubject, "удаление субъекта", "delete-subject"},
        {Act::Rights, "права в матрице", "rights"},
        {Act::Pass, "передача прав", "pass"},
        {Act::Withdraw, "изъятие прав", "withdraw"},
        {Act::Release, "отказ от доступа", "release"},
        {Act::Level, "смена уровня", "level"},
        {Act::Save, "сохранение", "save"},
    };
    return acts;
}

const std::vector<VerdictWords>& JournalVerdicts() {
    static const std::vector<VerdictWords> verdicts{
        {Verdict::Granted, "разрешено", "granted"},
        {Verdict::Refused, "отказано", "refused"},
        {Verdict::Done, "выполнено", "done"},
        {Verdict::Failed, "ошибка", "failed"},
    };
    return verdicts;
}

const char* WordOf(Act act) {
    for (const ActWords& a : JournalActs())
        if (a.act == act) return a.word;
    return "?";
}

const char* WordOf(Verdict verdict) {
    for (const VerdictWords& v : JournalVerdicts())
        if (v.verdict == verdict) return v.word;
    return "?";
}

namespace {

constexpr std::string_view Separator = " | ";

// Free text on one line: a line break or tab inside a message becomes a space.
std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Reads a field at `pos`: a quoted name to its closing quote, or a text up to
// the next separator. Moves `pos` past the separator that follows; nothing
// when none follows.
std::optional<std::string> field(std::string_view line, std::size_t& pos) {
    std::size_t end = pos;
    if (end < line.size() && line[end] == '"') {
        ++end;
        while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2u : 1u;
        if (end >= line.size()) return std::nullopt;
        ++end;
        if (line.substr(end, Separator.size()) != Separator) return std::nullopt;
    } else {
        end = line.find(Separator, pos);
        if (end == std::string_view::npos) return std::nullopt;
    }
    std::string out(line.substr(pos, end - pos));
    pos = end + Separator.size();
    return out;
}

bool isTime(std::string_view t) {
    static constexpr std::string_view form = "0000-00-00 00:00:00";
    if (t.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = t[i] >= '0' && t[i] <= '9';
        if (form[i] == '0' ? !digit : t[i] != form[i]) return false;
    }
    return true;
}

}  // namespace

std::string JournalText(const JournalEntry& e) {
    std::string out = oneLine(e.who);
    out.append(Separator).append(WordOf(e.act));
    out.append(Separator).append(e.on.empty() ? std::string("-") : oneLine(e.on));
    out.append(Separator).append(WordOf(e.verdict));
    const std::string reason = oneLine(e.reason);
    out.append(Separator).append(reason.empty() ? std::string("-") : reason);
    return out;
}

std::optional<JournalLine> ParseJournalLine(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    JournalLine l;
    std::size_t pos = 0;
    std::optional<std::string> parts[5];
    for (auto& part : parts) {
        part = field(line, pos);
        if (!part) return std::nullopt;
    }
    l.time = *parts[0];
    l.who = *parts[1];
    l.what = *parts[2];
    l.on = *parts[3];
    l.verdict = *parts[4];
    l.reason = std::string(line.substr(pos));
    if (!isTime(l.time) || l.reason.empty()) return std::nullopt;
    return l;
}

Journal::Journal(std::string dir) : dir_(std::move(dir)) {}

std::string Journal::path() const { return joinPath(dir_, JournalFile); }

namespace {

// Whether a journal's last byte is a line break. A write cut short (the disk
// filled up, the program was killed) leaves a torn line behind; the next line
// starts on a line of its own rather than being glued to it.
bool endsTorn(const std::string& file, std::uint64_t size) {
    if (size == 0) return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    char last = '\n';
    const ssize_t n = ::pread(fd, &last, 1, static_cast<off_t>(size - 1));
    ::close(fd);
    return n == 1 && last != '\n';
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool Journal::write(const JournalEntry& e) {
    const std::string stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    std::string line = stamp + std::string(Separator) + JournalText(e) + "\n";
    const std::string file = path();
    const std::string older = joinPath(dir_, OlderJournalFile);
    // Named as the store files are in their boxes: by the file's own name, in
    // the program's folder.
    auto told = [](const char* name, const std::string& why) {
        return "файл \"" + std::string(name) + "\": " + why;
    };
    auto fail = [&](const char* name, const std::string& why) {
        failure_ = told(name, why);
        return false;
    };
    // A journal that this line would take past its limit is moved aside whole;
    // only a regular file is, so that a link or a directory in its place is
    // never moved or followed. A journal that cannot be moved still takes the
    // line: a journal past its size loses nothing, a line left out would.
    std::string notMoved;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const auto size = static_cast<std::uint64_t>(st.st_size);
        const bool torn = endsTorn(file, size);
        bool moved = false;
        if (size + line.size() + (torn ? 1u : 0u) > JournalLimit) {
            if (std::rename(file.c_str(), older.c_str()) == 0) {
                moved = true;
            } else {
                const int err = errno;
                // Only a directory stops the move by standing where the older
                // part goes: any other file there is replaced, a link itself
                // and not what it points to.
                notMoved = isDirectory(older)
                               ? told(OlderJournalFile, "на его месте стоит каталог")
                               : told(JournalFile, "не перенесён в \"" + std::string(OlderJournalFile) +
                                                       "\": " + reasonText(err));
            }
        }
        if (torn && !moved) line.insert(line.begin(), '\n');
    }
    if (const std::string other = notAFile(file); !other.empty())
        return fail(JournalFile, "на его месте стоит " + other);
    // Not following a link, nor waiting on a pipe, put there since the look.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return fail(JournalFile, reasonText(errno));
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail(JournalFile, reasonText(err));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) return fail(JournalFile, reasonText(errno));
    failure_ = notMoved;
    // The listeners get the entry's own line, without the break that ended a
    // torn one before it.
    if (line.front() == '\n') line.erase(line.begin());
    for (const auto& listener : listeners_) listener(line);
    return notMoved.empty();
}

namespace {

// Read only when it is a regular file (a link to one is followed): a pipe or
// a device in the journal's place is never opened, and one put there since
// the look is not waited on.
JournalFileText readPart(const std::string& dir, const char* name) {
    JournalFileText part;
    part.path = joinPath(dir, name);
    if (struct stat st{}; ::stat(part.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        part.state = JournalFileText::State::NotAFile;
        return part;
    }
    const int fd = ::open(part.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        part.error = errno;
        part.state = part.error == ENOENT ? JournalFileText::State::Missing : JournalFileText::State::Failed;
        if (part.error == ENOENT) part.error = 0;
        return part;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        part.error = errno;
        part.state = JournalFileText::State::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        part.state = JournalFileText::State::NotAFile;
    } else {
        part.state = JournalFileText::State::Read;
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                part.error = errno;
                part.state = JournalFileText::State::Failed;
            }
            if (n <= 0) break;
            part.text.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return part;
}

}  // namespace

std::array<JournalFileText, 2> ReadJournalFiles(const std::string& dir) {
    return {readPart(dir, OlderJournalFile), readPart(dir, JournalFile)};
}

std::string ReadJournal(const std::string& dir) {
    const std::array<JournalFileText, 2> parts = ReadJournalFiles(dir);
    std::string out = parts[0].text;
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + parts[1].text;
}

}  // namespace tarvin
