// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's files: the appender and the readers.
#include "store/Journal.h"

#include <cerrno>
#include <cstdio>

#include "store/ErrorWords.h"
#include "store/Format.h"
#include "store/JournalTail.h"
#include "store/Platform.h"
#include "store/Reasons.h"

namespace tarvin {

Journal::Journal(std::string dir, const Clock& clock)
    : dir_(std::move(dir)), file_(joinPath(dir_, JournalFile)), clock_(clock) {}

Journal::~Journal() { closeFile(); }

void Journal::closeFile() {
    if (fd_ >= 0) sys::Close(fd_);
    fd_ = -1;
    sys::Unwatch(watch_);
    watch_ = -1;
}

// The name journal.txt names the open file for as long as nothing renames or
// removes that file, or its folder: each of these tells the file's watch (a
// rename over it, or its removal, changes its count of names), and no other
// file can take the name while the file holds it. So while the watch has
// told nothing the name is proved without a look up, and anything it tells,
// a change of the file's permissions included, sends the next line the
// checked way. The watch is set on the open file itself, through its
// descriptor, so that it is the file the line goes to, whatever happened to
// the name since the open; the name is looked at once the watches are set.
// Where no watch can be had (no inotify, its limits
// reached), the name is looked up at each line as before.
void Journal::watchFile() {
    watch_ = sys::WatchName(fd_, dir_);
    if (watch_ < 0) return;
    // Watched first, looked at after: a change between the two shows in one or the other.
    sys::FileInfo named;
    if (sys::LinkStatus(path(), named) != 0 || named.device != dev_ || named.inode != ino_) {
        sys::Unwatch(watch_);
        watch_ = -1;
    }
}

bool Journal::stillNamed() {
    if (watch_ >= 0) {
        if (!sys::NameTold(watch_)) return true;
        // Something was told, or the watch failed: it is of no more use.
        sys::Unwatch(watch_);
        watch_ = -1;
        return false;
    }
    sys::FileInfo st;
    return sys::LinkStatus(path(), st) == 0 && st.kind == sys::Kind::Regular && st.device == dev_ &&
           st.inode == ino_;
}

const std::string& Journal::stampNow() {
    const std::time_t now = clock_.nowSeconds();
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

// The check value of the last line in the journal's form of one journal file,
// looking back past lines that are not (a torn line ended by the next write):
// empty for a line without one, nothing when no line within a journal part's
// reach is in the form or the file is not a regular file.
std::optional<std::string> lastCheckOf(const std::string& path) {
    JournalTail tail = LastJournalLine(
        path, [](std::string_view line) { return ParseJournalLine(line).has_value(); }, 2 * JournalLimit);
    if (tail.state != JournalTail::State::Found) return std::nullopt;
    return ParseJournalLine(tail.line)->check;
}

// The same of the journal file this write holds open for appending, `size`
// bytes long as it was looked at: no second lookup of its name.
std::optional<std::string> lastCheckFrom(int fd, std::uint64_t size) {
    ReadableFile file;
    file.state = ReadableFile::State::Opened;
    file.fd = fd;
    file.size = size;
    JournalTail tail = LastJournalLineIn(
        file, [](std::string_view line) { return ParseJournalLine(line).has_value(); }, 2 * JournalLimit);
    if (tail.state != JournalTail::State::Found) return std::nullopt;
    return ParseJournalLine(tail.line)->check;
}

// Whether the last byte of a regular file open for reading is not a line
// break: a write cut short left a torn line (see endsTorn).
bool tornAt(int fd, std::uint64_t size) {
    if (size == 0) return false;
    char last = '\n';
    return sys::ReadAt(fd, &last, 1, size - 1) == 1 && last != '\n';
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

namespace {
constexpr std::string_view GapWords = "перед этой строкой не записан";
}  // namespace

bool TellsJournalGap(std::string_view reason) {
    // The gap is a part of its own; a name that holds its words is not one.
    for (const std::string_view part : ReasonParts(reason))
        if (part.starts_with(GapWords)) return true;
    return false;
}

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

bool Journal::lose(const std::string& stamp, JournalFault why) {
    failure_ = std::move(why);
    if (lost_++ == 0) {
        lostSince_ = stamp;
        lostWhy_ = JournalFailureWords(failure_);
    }
    return false;
}

void Journal::tell(const std::string& line) const { listeners_.tell(line); }

namespace {

JournalFault told(const char* name, int err) { return {JournalFault::Kind::Errno, name, err, {}}; }
JournalFault standing(const char* name, Standing what) {
    return {JournalFault::Kind::Standing, name, 0, std::move(what)};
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
    if (fd_ < 0 || !stillNamed()) return Appended::NotThere;
    // The size through the open file: one that another hand grew or cut takes the checked way.
    sys::FileInfo st;
    if (sys::FileStatus(fd_, st) != 0 || st.size != size_) return Appended::NotThere;
    std::string check = JournalCheck(last_, shown);
    std::string line;
    line.reserve(shown.size() + JournalCheckMark.size() + check.size() + 1);
    line.append(shown).append(JournalCheckMark).append(check).append(1, '\n');
    if (size_ + line.size() > JournalLimit) return Appended::NotThere;
    if (const int err = writeAll(fd_, line); err != 0) {
        cutBack(fd_, size_);
        closeFile();
        lose(stamp, told(JournalFile, err));
        return Appended::Failed;
    }
    size_ += line.size();
    last_ = std::move(check);
    failure_ = {};
    lost_ = 0;
    tell(line);
    return Appended::Yes;
}

bool Journal::appendChecked(const std::string& shown, const std::string& stamp) {
    closeFile();
    const std::string file = path();
    // Only a regular file is opened: a link is never followed, nor a device
    // or a pipe opened (opening one may itself act, or wait).
    if (Standing other = StandingAt(file); other.kind != Standing::Kind::None)
        return lose(stamp, standing(JournalFile, std::move(other)));
    // One open serves the whole check: the chain's last value and a torn
    // last line are read through it, and the line appended. A journal that
    // may be written but not read is appended to all the same, its tail read
    // by name as far as that goes.
    constexpr unsigned Flags = sys::Append | sys::Create | sys::NoFollow | sys::NonBlock;
    bool readable = true;
    int fd = sys::Open(file, sys::ReadWrite | Flags, 0644);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = sys::Open(file, sys::WriteOnly | Flags, 0644);
    }
    if (fd < 0) return lose(stamp, told(JournalFile, errno));
    // Kept open only when it is the regular file it must be; a device that
    // took the name since the look gets no line.
    sys::FileInfo opened;
    const auto notRegular = [&] {
        sys::Close(fd);
        Standing other = StandingAt(file);
        if (other.kind == Standing::Kind::None) other.kind = Standing::Kind::Device;
        return lose(stamp, standing(JournalFile, std::move(other)));
    };
    if (sys::FileStatus(fd, opened) != 0 || opened.kind != sys::Kind::Regular) return notRegular();
    auto size = opened.size;
    // The chain goes on from the newest part; a new journal.txt, begun when
    // the full one moved aside, from the older part's last line.
    std::optional<std::string> last = readable ? lastCheckFrom(fd, size) : lastCheckOf(file);
    if (!last) last = lastCheckOf(joinPath(dir_, OlderJournalFile));
    std::string check = JournalCheck(last && !last->empty() ? *last : std::string(JournalChainStart), shown);
    std::string line = shown + std::string(JournalCheckMark) + check + "\n";
    bool torn = readable ? tornAt(fd, size) : endsTorn(file, size);
    // A journal that this line would take past its limit is moved aside whole
    // and a new one begun. A journal that cannot be moved still takes the
    // line: a journal past its size loses nothing, a line left out would.
    JournalFault notMoved;
    if (size + line.size() + (torn ? 1u : 0u) > JournalLimit) {
        const std::string older = joinPath(dir_, OlderJournalFile);
        if (sys::Replace(file, older) == 0) {
            sys::Close(fd);
            fd = sys::Open(file, sys::WriteOnly | Flags, 0644);
            if (fd < 0) return lose(stamp, told(JournalFile, errno));
            if (sys::FileStatus(fd, opened) != 0 || opened.kind != sys::Kind::Regular) return notRegular();
            size = opened.size;
            torn = false;
        } else {
            const int err = errno;
            // Only a directory stops the move by standing where the older
            // part goes: any other file there is replaced, a link itself and
            // not what it points to.
            notMoved = isDirectory(older) ? standing(OlderJournalFile, {Standing::Kind::Directory, {}})
                                          : JournalFault{JournalFault::Kind::NotMoved, JournalFile, err, {}};
        }
    }
    if (torn) line.insert(line.begin(), '\n');
    const std::uint64_t before = size;
    if (const int err = writeAll(fd, line); err != 0) {
        cutBack(fd, before);
        sys::Close(fd);
        return lose(stamp, told(JournalFile, err));
    }
    fd_ = fd;
    dev_ = opened.device;
    ino_ = opened.inode;
    size_ = before + line.size();
    watchFile();
    last_ = std::move(check);
    failure_ = notMoved;
    lost_ = 0;
    // The listeners get the entry's own line, without the break that ended a
    // torn one before it.
    if (line.front() == '\n') line.erase(line.begin());
    tell(line);
    return notMoved.kind == JournalFault::Kind::None;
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
