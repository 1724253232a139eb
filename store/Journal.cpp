// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's files: the appender and the readers.
#include "store/Journal.h"

#include <cerrno>
#include <cstdio>

#include "store/Errors.h"
#include "store/Format.h"
#include "store/Platform.h"

namespace tarvin {

Journal::Journal(std::string dir, JournalClock clock)
    : dir_(std::move(dir)), file_(joinPath(dir_, JournalFile)), clock_(std::move(clock)) {}

Journal::~Journal() { closeFile(); }

void Journal::closeFile() {
    if (fd_ >= 0) sys::Close(fd_);
    fd_ = -1;
}

const std::string& Journal::stampNow() {
    const std::time_t now = clock_ ? clock_() : std::time(nullptr);
    if (now != stampSecond_) {
        std::tm local{};
        char text[32];
        const std::size_t n =
            sys::LocalTime(now, local) ? std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) : 0;
        stamp_.assign(text, n);
        stampSecond_ = n > 0 ? now : -1;
    }
    return stamp_;
}

namespace {

// Whether a journal's last byte is a line break. A write cut short (the disk
// filled up, the program was killed) leaves a torn line behind; the next line
// starts on a line of its own rather than being glued to it.
bool endsTorn(const std::string& file, std::uint64_t size) {
    if (size == 0) return false;
    const int fd = sys::Open(file, sys::ReadOnly | sys::NoFollow | sys::NonBlock);
    if (fd < 0) return false;
    char last = '\n';
    const std::ptrdiff_t n = sys::ReadAt(fd, &last, 1, size - 1);
    sys::Close(fd);
    return n == 1 && last != '\n';
}

bool isDirectory(const std::string& path) {
    sys::FileInfo st;
    return sys::LinkStatus(path, st) == 0 && st.kind == sys::Kind::Directory;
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
    sys::FileInfo st;
    if (sys::Status(path, st) != 0 || st.kind != sys::Kind::Regular) return std::nullopt;
    const int fd = sys::Open(path, sys::ReadOnly | sys::NonBlock);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> found;
    if (sys::FileStatus(fd, st) == 0 && st.kind == sys::Kind::Regular) {
        // A line is far shorter than the tail read first; only a tail of
        // nothing but torn lines sends the read further back, and never
        // further than a journal grows (a link may lead to any file at all).
        const std::uint64_t size = st.size;
        for (const std::uint64_t tail : {std::uint64_t{64 * 1024}, 2 * JournalLimit}) {
            const std::uint64_t from = size > tail ? size - tail : 0;
            std::string text(static_cast<std::size_t>(size - from), '\0');
            std::size_t got = 0;
            while (got < text.size()) {
                const std::ptrdiff_t n = sys::ReadAt(fd, text.data() + got, text.size() - got, from + got);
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
    sys::Close(fd);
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

namespace {
constexpr std::string_view GapWords = "перед этой строкой не записан";
}  // namespace

bool TellsJournalGap(std::string_view reason) { return reason.find(GapWords) != std::string_view::npos; }

JournalEntry Journal::withGapTold(const JournalEntry& e) const {
    if (lost_ == 0) return e;
    // A gap is told by the first line that gets through, in its own reason,
    // so that a teacher never reads missing work as work not done.
    JournalEntry entry = e;
    const std::string gap = std::string(GapWords) +
                            (lost_ % 10 == 1 && lost_ % 100 != 11 ? "о в журнал " : "ы в журнал ") +
                            eventsText(lost_) + ", начиная с " + lostSince_ + " (" + lostWhy_ + ")";
    const std::string reason = JournalOneLine(entry.reason);
    entry.reason = reason.empty() ? gap : reason + "; " + gap;
    return entry;
}

bool Journal::lose(const std::string& stamp, std::string why) {
    failure_ = std::move(why);
    if (lost_++ == 0) {
        lostSince_ = stamp;
        lostWhy_ = failure_;
    }
    return false;
}

void Journal::tell(const std::string& line) const { listeners_.tell(line); }

namespace {

// Named as the store files are in their boxes: by the file's own name, in the
// program's folder.
std::string told(const char* name, const std::string& why) {
    return "файл \"" + std::string(name) + "\": " + why;
}

// A write that failed part-way (the disk filled up inside the line) is taken
// back to the size before it: a line cut short would read as one without its
// check value, and the chain would seem broken for ever. The entry is then
// lost as any unwritten one is, and the next line tells the gap. Only what
// this write added goes; a file somebody cut meanwhile is left as it is.
void cutBack(int fd, std::uint64_t size) {
    sys::FileInfo now;
    if (sys::FileStatus(fd, now) != 0 || now.size <= size) return;
    while (sys::Truncate(fd, size) != 0 && errno == EINTR) {
    }
}

// The whole of `text` written to `fd`; the errno of a failed write, or 0.
int writeAll(int fd, std::string_view text) {
    const int err = WriteAll(fd, text.data(), text.size());
    return err == WroteNothing ? EIO : err;
}

}  // namespace

bool Journal::write(const JournalEntry& e) {
    const std::string& stamp = stampNow();
    // Made in one buffer: a line is written at every step a person takes.
    std::string shown;
    shown.reserve(256);
    shown.append(stamp).append(JournalSeparator);
    if (lost_ == 0)
        AppendJournalText(shown, e);
    else
        AppendJournalText(shown, withGapTold(e));
    switch (appendToKept(shown, stamp)) {
        case Appended::Yes:
            return true;
        case Appended::Failed:
            return false;
        case Appended::NotThere:
            break;
    }
    return appendChecked(shown, stamp);
}

Journal::Appended Journal::appendToKept(const std::string& shown, const std::string& stamp) {
    if (fd_ < 0) return Appended::NotThere;
    sys::FileInfo st;
    if (sys::LinkStatus(path(), st) != 0 || st.kind != sys::Kind::Regular || st.device != dev_ ||
        st.inode != ino_ || st.size != size_)
        return Appended::NotThere;
    std::string check = JournalCheck(last_, shown);
    std::string line;
    line.reserve(shown.size() + JournalCheckMark.size() + check.size() + 1);
    line.append(shown).append(JournalCheckMark).append(check).append(1, '\n');
    if (size_ + line.size() > JournalLimit) return Appended::NotThere;
    if (const int err = writeAll(fd_, line); err != 0) {
        cutBack(fd_, size_);
        closeFile();
        lose(stamp, told(JournalFile, reasonText(err)));
        return Appended::Failed;
    }
    size_ += line.size();
    last_ = std::move(check);
    failure_.clear();
    lost_ = 0;
    tell(line);
    return Appended::Yes;
}

std::string Journal::moveAsideIfFull(std::string& line) {
    // A journal that this line would take past its limit is moved aside whole;
    // only a regular file is, so that a link or a directory in its place is
    // never moved or followed. A journal that cannot be moved still takes the
    // line: a journal past its size loses nothing, a line left out would.
    const std::string file = path();
    sys::FileInfo st;
    if (sys::LinkStatus(file, st) != 0 || st.kind != sys::Kind::Regular) return {};
    const std::uint64_t size = st.size;
    const bool torn = endsTorn(file, size);
    std::string notMoved;
    bool moved = false;
    if (size + line.size() + (torn ? 1u : 0u) > JournalLimit) {
        const std::string older = joinPath(dir_, OlderJournalFile);
        if (sys::Replace(file, older) == 0) {
            moved = true;
        } else {
            const int err = errno;
            // Only a directory stops the move by standing where the older
            // part goes: any other file there is replaced, a link itself and
            // not what it points to.
            notMoved = isDirectory(older)
                           ? told(OlderJournalFile, "на его месте стоит каталог")
                           : told(JournalFile, "не перенесён в \"" + std::string(OlderJournalFile) +
                                                   "\": " + reasonText(err));
        }
    }
    if (torn && !moved) line.insert(line.begin(), '\n');
    return notMoved;
}

bool Journal::appendChecked(const std::string& shown, const std::string& stamp) {
    closeFile();
    std::string check = JournalCheck(lastCheck(), shown);
    std::string line = shown + std::string(JournalCheckMark) + check + "\n";
    const std::string notMoved = moveAsideIfFull(line);
    const std::string file = path();
    if (const std::string other = notAFile(file); !other.empty())
        return lose(stamp, told(JournalFile, "на его месте стоит " + other));
    // Not following a link, nor waiting on a pipe, put there since the look.
    const int fd =
        sys::Open(file, sys::WriteOnly | sys::Append | sys::Create | sys::NoFollow | sys::NonBlock, 0644);
    if (fd < 0) return lose(stamp, told(JournalFile, reasonText(errno)));
    // Kept open only when it is the regular file it must be; a device that
    // took the name since the look gets no line.
    sys::FileInfo opened;
    if (sys::FileStatus(fd, opened) != 0 || opened.kind != sys::Kind::Regular) {
        sys::Close(fd);
        const std::string other = notAFile(file);
        return lose(stamp, told(JournalFile,
                                "на его месте стоит " + (other.empty() ? std::string("устройство") : other)));
    }
    const std::uint64_t before = opened.size;
    if (const int err = writeAll(fd, line); err != 0) {
        cutBack(fd, before);
        sys::Close(fd);
        return lose(stamp, told(JournalFile, reasonText(err)));
    }
    // Kept open for the next line, with what it is and how long it is now.
    if (sys::FileStatus(fd, opened) != 0) {
        sys::Close(fd);
        return lose(stamp, told(JournalFile, reasonText(errno)));
    }
    fd_ = fd;
    dev_ = opened.device;
    ino_ = opened.inode;
    size_ = opened.size;
    last_ = std::move(check);
    failure_ = notMoved;
    lost_ = 0;
    // The listeners get the entry's own line, without the break that ended a
    // torn one before it.
    if (line.front() == '\n') line.erase(line.begin());
    tell(line);
    return notMoved.empty();
}

namespace {

// Read only when it is a regular file (OpenRegularFile).
JournalFileText readPart(const std::string& dir, const char* name) {
    JournalFileText part;
    part.path = joinPath(dir, name);
    const ReadableFile file = OpenRegularFile(part.path);
    part.error = file.error;
    switch (file.state) {
        case ReadableFile::State::Missing:
            part.state = JournalFileText::State::Missing;
            return part;
        case ReadableFile::State::NotAFile:
            part.state = JournalFileText::State::NotAFile;
            return part;
        case ReadableFile::State::Failed:
            part.state = JournalFileText::State::Failed;
            return part;
        case ReadableFile::State::Opened:
            break;
    }
    part.state = JournalFileText::State::Read;
    char buf[65536];
    for (;;) {
        const std::ptrdiff_t n = sys::Read(file.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            part.error = errno;
            part.state = JournalFileText::State::Failed;
        }
        if (n <= 0) break;
        part.text.append(buf, static_cast<std::size_t>(n));
    }
    sys::Close(file.fd);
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

std::string ReadFolderIdentity(const std::string& dir) {
    const ReadableFile file = OpenRegularFile(joinPath(dir, FolderIdentityFile));
    if (file.state != ReadableFile::State::Opened) return {};
    char buf[FolderIdentityDigits + 2];
    std::size_t got = 0;
    while (got < sizeof buf) {
        const std::ptrdiff_t n = sys::Read(file.fd, buf + got, sizeof buf - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    sys::Close(file.fd);
    // The digits and a line break, or the digits alone: anything else is
    // not an identity the tool made.
    if (got == FolderIdentityDigits + 1 && buf[FolderIdentityDigits] == '\n') --got;
    if (got != FolderIdentityDigits) return {};
    for (std::size_t n = 0; n < got; ++n)
        if (!((buf[n] >= '0' && buf[n] <= '9') || (buf[n] >= 'a' && buf[n] <= 'f'))) return {};
    return std::string(buf, got);
}

}  // namespace tarvin
