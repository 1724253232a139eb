// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's files: the appender that writes each entry as a line of
// journal.txt as it happens, moving a full journal aside, and the readers of
// both parts. What a line holds and how it is checked is in JournalLine.h;
// the entries themselves are made in Entries.h.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Clock.h"
#include "store/Connection.h"
#include "store/Errors.h"
#include "store/JournalLine.h"

namespace tarvin {

inline constexpr const char* JournalFile = "journal.txt";
inline constexpr const char* OlderJournalFile = "journal.1.txt";
// A line that would take the journal past this size moves it to
// OlderJournalFile first, replacing an older one, and begins a new one.
inline constexpr std::uint64_t JournalLimit = 1024 * 1024;

// Appends the entries of one folder's journal.
class Journal {
public:
    // Each line is stamped with `clock`'s time, which must outlive the journal.
    explicit Journal(std::string dir, const Clock& clock = SystemClock());
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Writes the entry as one line stamped with the local time now, moving a
    // full journal aside first and ending a torn last line (a write cut
    // short by a kill) before it. A line the disk takes only part of is taken
    // back out, so that no torn line stays; it is then lost as a line not
    // written at all, and the next line tells the gap. Returns false when the
    // line could not be written, or
    // the full journal not moved aside (the line is then appended all the
    // same); `failure()` then says why, naming the file.
    bool write(const JournalEntry& e);
    const JournalFault& failure() const { return failure_; }
    const std::string& path() const { return file_; }
    const std::string& dir() const { return dir_; }

    // Told each line (with its line break and check field) once it is in the file.
    // The listener is told while the handle lives.
    [[nodiscard]] Connection connect(std::function<void(const std::string& line)> listener) {
        return listeners_.connect(std::move(listener));
    }
    std::size_t listenerCount() const { return listeners_.count(); }

    // The entries that could not be written since the last line that was:
    // the next line written tells how many, since when and why.
    int lost() const { return lost_; }

private:
    // The local time now to the second, formatted once a second.
    const std::string& stampNow();
    void closeFile();
    // The entry with the gap before it told at the end of its reason.
    JournalEntry withGapTold(const JournalEntry& e) const;
    // Counts the entry as lost for `why`; false, for the caller to return.
    bool lose(const std::string& stamp, JournalFault why);
    void tell(const std::string& line) const;
    // The line after the last one this journal wrote, while the file is
    // still the one it left; NotThere sends it the checked way.
    enum class Appended { Yes, Failed, NotThere };
    Appended appendToKept(const std::string& shown, const std::string& stamp);
    // The line after every check, through one open of the file: the chain's
    // last value read from it (or the older part), a full journal moved aside.
    bool appendChecked(const std::string& shown, const std::string& stamp);

    std::string dir_;
    std::string file_;  // journal.txt in dir_, made once: it is asked for at every line
    const Clock& clock_;
    JournalFault failure_;
    Listeners<const std::string&> listeners_;
    int lost_ = 0;
    std::string lostSince_;  // the time of the first entry lost
    std::string lostWhy_;    // why it was

    // The journal as this one last left it: open for appending, which file it
    // is, its size, and the check value of its last line. A line goes straight
    // on while the name still holds that very regular file at that size;
    // anything else (a rotation due, the file moved, replaced, grown or cut
    // by another hand) takes the full path, with all its checks, again.
    int fd_ = -1;
    std::uint64_t dev_ = 0, ino_ = 0, size_ = 0;
    // Tells when the open file or its folder is renamed or removed; -1 when
    // there is none, and the name is looked up at each line instead.
    int watch_ = -1;
    void watchFile();
    // Whether journal.txt still names the open file.
    bool stillNamed();
    std::string last_;
    std::int64_t stampSecond_ = -1;
    std::string stamp_;
};

// Whether a line's reason tells of entries that could not be written before
// it (the gap Journal::write tells in the first line that gets through).
bool TellsJournalGap(std::string_view reason);

// A folder made for one student holds its identity: FolderIdentityDigits
// (JournalLine.h) lowercase hex digits drawn at random when the folder was made, and a line
// break. Each start names it in the journal, so that a journal carried into
// another folder names the folder it was written in.
inline constexpr const char* FolderIdentityFile = ".tarvin.id";
// The identity of `dir`; empty when the folder has none (or a file that is
// not one: it is never followed to a device, nor read past its size).
std::string ReadFolderIdentity(const std::string& dir);

// Reads a folder's journal as the journal window and the tool show it: the
// moved-aside older part first, so that the newest line comes last. A file
// that is not there reads as nothing, and so does one that is not a regular
// file (a link to one is followed), never waited on.
std::string ReadJournal(const std::string& dir);

// One file of a folder's journal as ReadJournal reads it, with what stood at
// its name, for a reader that tells a missing journal or a failed read.
struct JournalFileText {
    enum class State {
        Missing,   // nothing at its name
        Read,      // `text` holds all of it
        NotAFile,  // a directory, a pipe, a device: never read
        Failed,    // it did not open or a read failed: `error`
    };
    std::string path;
    State state = State::Missing;
    int error = 0;  // errno
    std::string text;
};
// OlderJournalFile, then JournalFile.
std::array<JournalFileText, 2> ReadJournalFiles(const std::string& dir);

}  // namespace tarvin
