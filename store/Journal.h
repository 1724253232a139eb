// SPDX-License-Identifier: GPL-3.0-or-later
// The journal: every decision of the monitor and every change of the model,
// one line each, appended to journal.txt in the store's folder as it happens.
//
// clang-format off
//   2026-12-30 14:05:17 | "Петров" | запись | "Приказ №17" | отказано | уровень объекта 2 ниже текущего уровня субъекта 3
// clang-format on
//
// Six fields joined by " | ": local time to the second; who ("Администратор",
// "Программа" for the start and the exit save, or a subject's quoted name);
// what (a fixed word of `Act`); on what (an object's or subject's quoted name,
// "-" for nothing); the verdict (a fixed word of `Verdict`); the reason, free
// text to the end of the line ("-" for none). Names are quoted as the scenarios
// quote them, so a name holding " | " or a line break cannot break a line.
//
// A seventh field, " | #" and 16 lowercase hex digits, chains each line to the
// one before: the first 64 bits of SHA-256 over the previous line's 16 digits
// (as ASCII text) followed by this line's bytes up to its " | #". The first
// line of a journal starts from JournalChainStart; a journal.txt begun when a
// full one was moved aside goes on from the last value of journal.1.txt. A
// line edited, inserted, removed or moved breaks the chain at that line or the
// next. The start and each save also name the digest of the three store files
// in their reason, so that the files can be matched to the journal's last save.
//
// The entries are made here, from the results of the store's own operations,
// so that every window tells the same decision in the same words.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Connection.h"
#include "store/Store.h"

namespace tarvin {

inline constexpr const char* JournalFile = "journal.txt";
inline constexpr const char* OlderJournalFile = "journal.1.txt";
// A line that would take the journal past this size moves it to
// OlderJournalFile first, replacing an older one, and begins a new one.
inline constexpr std::uint64_t JournalLimit = 1024 * 1024;

// The check field: JournalCheckMark, then JournalCheckDigits lowercase hex digits.
inline constexpr std::string_view JournalCheckMark = " | #";
inline constexpr std::size_t JournalCheckDigits = 16;
inline constexpr std::string_view JournalChainStart = "0000000000000000";
// How a start or save line names the files' digest, at the end of its reason.
inline constexpr std::string_view FilesDigestWords = "отпечаток файлов ";

inline constexpr const char* AdministratorWho = "Администратор";
inline constexpr const char* ProgramWho = "Программа";

enum class Act {
    Start,
    Login,
    Read,
    Write,
    Modify,
    Execute,
    Control,
    CreateObject,
    ReplaceObject,
    DeleteObject,
    CreateSubject,
    ReplaceSubject,
    DeleteSubject,
    Rights,
    Pass,
    Withdraw,
    Release,
    Level,
    Save,
};
enum class Verdict { Granted, Refused, Done, Failed };

// Each act's word in the journal and its key in a lab task ("write",
// "create-subject"); each verdict's likewise ("refused").
struct ActWords {
    Act act;
    const char* word;
    const char* key;
};
const std::vector<ActWords>& JournalActs();
struct VerdictWords {
    Verdict verdict;
    const char* word;
    const char* key;
};
const std::vector<VerdictWords>& JournalVerdicts();
const char* WordOf(Act act);
const char* WordOf(Verdict verdict);

struct JournalEntry {
    std::string who;  // AdministratorWho, ProgramWho or QuoteName(subject)
    Act act = Act::Start;
    std::string on;  // a quoted name, or empty
    Verdict verdict = Verdict::Done;
    std::string reason;  // empty for none; line breaks become spaces
};

// "WHO | WHAT | ON | VERDICT | REASON", without the time and the line break.
std::string JournalText(const JournalEntry& e);

// A journal line read back: the six fields as written, the names still quoted.
struct JournalLine {
    std::string time;  // "YYYY-MM-DD HH:MM:SS"
    std::string who;
    std::string what;
    std::string on;  // "-" for nothing
    std::string verdict;
    std::string reason;  // "-" for none
    // The check field's digits; empty for a line written before lines had one.
    std::string check;
};
// Nothing for a line not in the journal's form (a torn last line).
std::optional<JournalLine> ParseJournalLine(std::string_view line);

// The line (its break, if any, left out) without its check field: what the
// check value is made over, and what the journal window and the tool show.
std::string_view JournalShown(std::string_view line);
// Each line of `text` as JournalShown gives it, the line breaks kept.
std::string JournalShownText(std::string_view text);
// The check value of a line whose text up to its check field is `shown`,
// following a line whose check value was `previous`.
std::string JournalCheck(std::string_view previous, std::string_view shown);

// The digest the start and the save lines name: the first 64 bits of SHA-256
// over the bytes of subjects.txt, objects.txt and matrix.txt one after the
// other, as 16 lowercase hex digits (`cat` the three | sha256sum gives it).
std::string FilesDigest(const std::vector<std::uint8_t>& subjects, const std::vector<std::uint8_t>& objects,
                        const std::vector<std::uint8_t>& matrix);
// The files as the tables hold them, or as a save writes them (every current
// level as 1) with `levelsAsSaved`.
std::string FilesDigest(const Store& s, bool levelsAsSaved);
// The digest a start or save line names; nothing for another line, and for a
// start that did not load every file in full or a save that failed.
std::optional<std::string> NamedFilesDigest(const JournalLine& line);

// Appends the entries of one folder's journal.
class Journal {
public:
    explicit Journal(std::string dir);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Writes the entry as one line stamped with the local time now, moving a
    // full journal aside first and ending a torn last line (a write cut
    // short) before it. Returns false when the line could not be written, or
    // the full journal not moved aside (the line is then appended all the
    // same); `failure()` then says why, in Russian, naming the file.
    bool write(const JournalEntry& e);
    const std::string& failure() const { return failure_; }
    std::string path() const;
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
    // The check value the next line follows: the last chained line's, found
    // in the files, for a journal this one did not write last.
    std::string lastCheck() const;
    // The local time now to the second, formatted once a second.
    const std::string& stampNow();
    void closeFile();

    std::string dir_;
    std::string failure_;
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
    std::string last_;
    std::int64_t stampSecond_ = -1;
    std::string stamp_;
};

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

// ---- The entries of the program's events ------------------------------------
std::string SubjectWho(const Store& s, int sub);

// `s`: the store as loaded, or as saved; the files' digest goes with a start
// that loaded every file in full and with a save that succeeded.
JournalEntry StartEntry(const LoadResult& loaded, const Store& s);
JournalEntry SaveEntry(const SaveResult& saved, const Store& s);
// `name`: the store bytes typed at login (empty when the text has no place in
// the code page); `admin` when it named the administrator.
JournalEntry LoginEntry(std::string_view name, bool admin, bool found);

JournalEntry RequestEntry(const Store& s, RequestKind kind, int sub, int obj, const RequestResult& r);
JournalEntry ControlEntry(const Store& s, int sub, int obj, const ControlResult& r);
JournalEntry CreateEntry(const Store& s, int sub, const NewObject& obj, const CreateResult& r);
// A subject's deletion: refused for want of write access to the parent, or
// done with `removed`, the collection DeleteObject freed.
JournalEntry DeleteRequestEntry(const Store& s, int sub, std::string_view name,
                                const DescendantList* removed);
// The same from the request's result, told after the change.
JournalEntry DeleteRequestEntry(const Store& s, int sub, const DeleteRequestResult& r);
// The level the subject asked for, told before the change is made.
JournalEntry LevelEntry(const Store& s, int sub, int level, LevelChange change);
// The level change from its result alone, told after the change.
JournalEntry LevelEntry(const Store& s, int sub, const LevelChangeResult& r);
// The entry `entry` (a copy taken before the release) given up or not.
JournalEntry ReleaseEntry(const Store& s, int sub, const TAccessRec& entry, bool released);

// One right of a pass or withdrawal as it went.
JournalEntry PassEntry(const Store& s, int sub, int obj, int target, const std::vector<RightMove>& moves);
JournalEntry WithdrawEntry(const Store& s, int sub, int obj, int target, const std::vector<RightMove>& moves);

// The administrator's changes.
JournalEntry SubjectPutEntry(const Store& s, const SubjectPlace& place);
JournalEntry SubjectsFullEntry(std::string_view name);
JournalEntry SubjectDeletedEntry(std::string_view name);
// `removed`: what the replacement took away (nullptr for a new object);
// `slot` 0 when all slots were taken.
JournalEntry ObjectPutEntry(const Store& s, const NewObject& obj, int slot, const DescendantList* removed);
JournalEntry ObjectDeletedEntry(const DescendantList& removed);
// The administrator's creation refused before anything changed: the name is
// a subject's, or the parent's level is below the object's.
JournalEntry ObjectNameOfSubjectEntry(std::string_view name);
JournalEntry ObjectParentLevelEntry(const Store& s, const NewObject& obj);
JournalEntry RightsEntry(const Store& s, int obj, int sub, const RightSet& before);

}  // namespace tarvin
