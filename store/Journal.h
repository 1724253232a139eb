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

#include "Store.h"

namespace tarvin {

inline constexpr const char* JournalFile = "journal.txt";
inline constexpr const char* OlderJournalFile = "journal.1.txt";
// A line that would take the journal past this size moves it to
// OlderJournalFile first, replacing an older one, and begins a new one.
inline constexpr std::uint64_t JournalLimit = 1024 * 1024;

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
};
// Nothing for a line not in the journal's form (a torn last line).
std::optional<JournalLine> ParseJournalLine(std::string_view line);

// Appends the entries of one folder's journal.
class Journal {
public:
    explicit Journal(std::string dir);

    // Writes the entry as one line stamped with the local time now, moving a
    // full journal aside first and ending a torn last line (a write cut
    // short) before it. Returns false when the line could not be written, or
    // the full journal not moved aside (the line is then appended all the
    // same); `failure()` then says why, in Russian, naming the file.
    bool write(const JournalEntry& e);
    const std::string& failure() const { return failure_; }
    std::string path() const;
    const std::string& dir() const { return dir_; }

    // Told each line (with its line break) once it is in the file.
    void connect(std::function<void(const std::string& line)> listener) {
        listeners_.push_back(std::move(listener));
    }

private:
    std::string dir_;
    std::string failure_;
    std::vector<std::function<void(const std::string&)>> listeners_;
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

JournalEntry StartEntry(const LoadResult& loaded);
JournalEntry SaveEntry(const SaveResult& saved);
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
// The level the subject asked for, told before the change is made.
JournalEntry LevelEntry(const Store& s, int sub, int level, LevelChange change);
// The entry `entry` (a copy taken before the release) given up or not.
JournalEntry ReleaseEntry(const Store& s, int sub, const TAccessRec& entry, bool released);

// One right of a pass or withdrawal as it went.
struct RightMove {
    int right = 0;
    bool done = false;                 // passed, or held by the target before its withdrawal
    std::vector<std::string> cascade;  // a withdrawal: the others it reached (store names)
};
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
JournalEntry RightsEntry(const Store& s, int obj, int sub, const std::array<bool, RightCount>& before);

}  // namespace tarvin
