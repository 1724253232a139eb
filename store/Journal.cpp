// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's line form and the file it is appended to.
#include "store/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "store/Errors.h"
#include "store/Format.h"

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

namespace {

bool isCheck(std::string_view digits) {
    if (digits.size() != JournalCheckDigits) return false;
    for (const char c : digits)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Where the check field of a line (without its break) starts; npos for none.
std::size_t checkAt(std::string_view line) {
    const std::size_t field = JournalCheckMark.size() + JournalCheckDigits;
    if (line.size() < field) return std::string_view::npos;
    const std::size_t at = line.size() - field;
    if (line.substr(at, JournalCheckMark.size()) != JournalCheckMark ||
        !isCheck(line.substr(at + JournalCheckMark.size())))
        return std::string_view::npos;
    return at;
}

// The first 64 bits of a SHA-256 as 16 lowercase hex digits.
std::string shortHex(const QCryptographicHash& hash) { return hash.result().left(8).toHex().toStdString(); }

QByteArrayView view(std::string_view s) { return {s.data(), static_cast<qsizetype>(s.size())}; }
QByteArrayView view(const std::vector<std::uint8_t>& b) {
    return {reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())};
}

}  // namespace

std::string_view JournalShown(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    const std::size_t at = checkAt(line);
    return at == std::string_view::npos ? line : line.substr(0, at);
}

std::string JournalShownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const bool broken = end != std::string_view::npos;
        if (!broken) end = text.size();
        out.append(JournalShown(text.substr(start, end - start)));
        if (broken) out += '\n';
        start = end + 1;
    }
    return out;
}

std::string JournalCheck(std::string_view previous, std::string_view shown) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(view(previous));
    hash.addData(view(shown));
    return shortHex(hash);
}

std::string FilesDigest(const std::vector<std::uint8_t>& subjects, const std::vector<std::uint8_t>& objects,
                        const std::vector<std::uint8_t>& matrix) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(view(subjects));
    hash.addData(view(objects));
    hash.addData(view(matrix));
    return shortHex(hash);
}

std::string FilesDigest(const Store& s, bool levelsAsSaved) {
    return FilesDigest(EncodeFile(s, StoreFile::Subjects, levelsAsSaved),
                       EncodeFile(s, StoreFile::Objects, levelsAsSaved), EncodeFile(s, StoreFile::Matrix));
}

std::optional<std::string> NamedFilesDigest(const JournalLine& line) {
    if (line.who != ProgramWho || line.verdict != WordOf(Verdict::Done) ||
        (line.what != WordOf(Act::Start) && line.what != WordOf(Act::Save)))
        return std::nullopt;
    const std::size_t size = FilesDigestWords.size() + JournalCheckDigits;
    if (line.reason.size() < size) return std::nullopt;
    const std::string_view tail = std::string_view(line.reason).substr(line.reason.size() - size);
    const std::string_view digits = tail.substr(FilesDigestWords.size());
    if (!tail.starts_with(FilesDigestWords) || !isCheck(digits)) return std::nullopt;
    return std::string(digits);
}

std::optional<JournalLine> ParseJournalLine(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    JournalLine l;
    if (const std::size_t at = checkAt(line); at != std::string_view::npos) {
        l.check = std::string(line.substr(at + JournalCheckMark.size()));
        line = line.substr(0, at);
    }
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

Journal::~Journal() { closeFile(); }

void Journal::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

const std::string& Journal::stampNow() {
    const std::time_t now = std::time(nullptr);
    if (now != stampSecond_) {
        std::tm local{};
        char text[32];
        const std::size_t n =
            ::localtime_r(&now, &local) ? std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) : 0;
        stamp_.assign(text, n);
        stampSecond_ = n > 0 ? now : -1;
    }
    return stamp_;
}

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

namespace {

// The check value of the last line in the journal's form in `text`, looking
// back past lines that are not (a torn line ended by the next write): empty
// for a line without one, nothing when no line is in the form.
std::optional<std::string> lastCheckIn(std::string_view text) {
    std::size_t end = text.size();
    if (end > 0 && text[end - 1] == '\n') --end;
    for (;;) {
        const std::size_t nl = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const std::size_t start = nl == std::string_view::npos ? 0 : nl + 1;
        if (const std::optional<JournalLine> l = ParseJournalLine(text.substr(start, end - start)))
            return l->check;
        if (nl == std::string_view::npos) return std::nullopt;
        end = nl;
    }
}

// The last check value of one journal file, read from its end; nothing when
// it is not a regular file or holds no line in the journal's form.
std::optional<std::string> lastCheckOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> found;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A line is far shorter than the tail read first; only a tail of
        // nothing but torn lines sends the read further back, and never
        // further than a journal grows (a link may lead to any file at all).
        const auto size = static_cast<std::uint64_t>(st.st_size);
        for (const std::uint64_t tail : {std::uint64_t{64 * 1024}, 2 * JournalLimit}) {
            const std::uint64_t from = size > tail ? size - tail : 0;
            std::string text(static_cast<std::size_t>(size - from), '\0');
            std::size_t got = 0;
            while (got < text.size()) {
                const ssize_t n =
                    ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(from + got));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            text.resize(got);
            std::string_view lines = text;
            // A tail that begins inside a line leaves that line out.
            if (from > 0) {
                const std::size_t nl = lines.find('\n');
                lines = nl == std::string_view::npos ? std::string_view() : lines.substr(nl + 1);
            }
            found = lastCheckIn(lines);
            if (found || from == 0) break;
        }
    }
    ::close(fd);
    return found;
}

// "1 событие", "3 события", "5 событий".
std::string eventsText(int n) {
    const int last = n % 10, lastTwo = n % 100;
    const char* word = (last == 1 && lastTwo != 11)                                 ? " событие"
                       : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? " события"
                                                                                    : " событий";
    return std::to_string(n) + word;
}

}  // namespace

std::string Journal::lastCheck() const {
    // The chain goes on from the newest part; a new journal.txt, begun when
    // the full one moved aside, from the older part's last line.
    std::optional<std::string> last = lastCheckOf(path());
    if (!last) last = lastCheckOf(joinPath(dir_, OlderJournalFile));
    return last && !last->empty() ? *last : std::string(JournalChainStart);
}

bool Journal::write(const JournalEntry& e) {
    const std::string stamp = stampNow();
    JournalEntry entry = e;
    // A gap is told by the first line that gets through, in its own reason,
    // so that a teacher never reads missing work as work not done.
    if (lost_ > 0) {
        const std::string gap =
            std::string("перед этой строкой ") +
            (lost_ % 10 == 1 && lost_ % 100 != 11 ? "не записано в журнал " : "не записаны в журнал ") +
            eventsText(lost_) + ", начиная с " + lostSince_ + " (" + lostWhy_ + ")";
        const std::string reason = oneLine(entry.reason);
        entry.reason = reason.empty() ? gap : reason + "; " + gap;
    }
    const std::string shown = stamp + std::string(Separator) + JournalText(entry);
    const std::string file = path();
    // The journal as this one left it: the line goes on after its last one.
    if (fd_ >= 0) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::uint64_t>(st.st_dev) == dev_ && static_cast<std::uint64_t>(st.st_ino) == ino_ &&
            static_cast<std::uint64_t>(st.st_size) == size_) {
            std::string check = JournalCheck(last_, shown);
            std::string line = shown + std::string(JournalCheckMark) + check + "\n";
            if (size_ + line.size() <= JournalLimit) {
                std::size_t done = 0;
                while (done < line.size()) {
                    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) {
                        const int err = n < 0 ? errno : EIO;
                        closeFile();
                        failure_ = "файл \"" + std::string(JournalFile) + "\": " + reasonText(err);
                        if (lost_++ == 0) {
                            lostSince_ = stamp;
                            lostWhy_ = failure_;
                        }
                        return false;
                    }
                    done += static_cast<std::size_t>(n);
                }
                size_ += line.size();
                last_ = std::move(check);
                failure_.clear();
                lost_ = 0;
                listeners_.tell(line);
                return true;
            }
        }
    }
    closeFile();
    std::string check = JournalCheck(lastCheck(), shown);
    std::string line = shown + std::string(JournalCheckMark) + check + "\n";
    const std::string older = joinPath(dir_, OlderJournalFile);
    // Named as the store files are in their boxes: by the file's own name, in
    // the program's folder.
    auto told = [](const char* name, const std::string& why) {
        return "файл \"" + std::string(name) + "\": " + why;
    };
    auto fail = [&](const char* name, const std::string& why) {
        failure_ = told(name, why);
        if (lost_++ == 0) {
            lostSince_ = stamp;
            lostWhy_ = failure_;
        }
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
    // Kept open only when it is the regular file it must be; a device that
    // took the name since the look gets no line.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        const std::string other = notAFile(file);
        return fail(JournalFile, "на его месте стоит " + (other.empty() ? std::string("устройство") : other));
    }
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
    // Kept open for the next line, with what it is and how long it is now.
    if (::fstat(fd, &opened) != 0) {
        ::close(fd);
        return fail(JournalFile, reasonText(errno));
    }
    fd_ = fd;
    dev_ = static_cast<std::uint64_t>(opened.st_dev);
    ino_ = static_cast<std::uint64_t>(opened.st_ino);
    size_ = static_cast<std::uint64_t>(opened.st_size);
    last_ = std::move(check);
    failure_ = notMoved;
    lost_ = 0;
    // The listeners get the entry's own line, without the break that ended a
    // torn one before it.
    if (line.front() == '\n') line.erase(line.begin());
    listeners_.tell(line);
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
