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
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/Digest.h"
#include "store/JournalForm.h"
#include "store/Store.h"

namespace tarvin {

inline constexpr std::string_view JournalChainStart = "0000000000000000";
// How a start or save line names the files' digest, at the end of its reason.
inline constexpr std::string_view FilesDigestWords = "отпечаток файлов ";
// How a start line names its folder's identity (ReadFolderIdentity), as a
// part of its reason before the digest.
inline constexpr std::string_view FolderIdentityWords = "папка ";
inline constexpr std::size_t FolderIdentityDigits = 32;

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
    Predict,  // a student's prediction of the monitor's answer, told after the answer
};
enum class Verdict { Granted, Refused, Done, Failed, Right, Wrong };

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
// The same, added to the end of `out`: a line is made in one buffer.
void AppendJournalText(std::string& out, const JournalEntry& e);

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
// Nothing for a line not in the journal's form (a torn last line); the same
// fields as views into the text: ParseJournalLineView (store/JournalForm.h).
std::optional<JournalLine> ParseJournalLine(std::string_view line);

// Each line of `text` as JournalShown gives it, the line breaks kept.
std::string JournalShownText(std::string_view text);
// The check value of a line whose text up to its check field is `shown`,
// following a line whose check value was `previous`.
std::string JournalCheck(std::string_view previous, std::string_view shown);
// The same into `out`, JournalCheckDigits characters: a journal checked
// line by line allocates nothing for it.
void JournalCheck(std::string_view previous, std::string_view shown, char* out);
// Many lines' check values at once, each as JournalCheck gives it of its
// `first` (the previous value) and `second` (the line shown) into its `out`:
// the processor hashes two lines side by side in little more than the time
// of one.
void JournalChecks(std::span<const ShortMessage> lines);

// The digest a start or save line names; nothing for another line, and for a
// start that did not load every file in full or a save that failed.
std::optional<std::string> NamedFilesDigest(const JournalLine& line);
std::optional<std::string_view> NamedFilesDigest(const JournalLineView& line);

// The folder identity a start line names; nothing for another line, and for
// a start in a folder that has none.
std::optional<std::string_view> NamedFolderIdentity(const JournalLineView& line);

// Free text on one line: a line break or tab becomes a space, trailing
// spaces go.
std::string JournalOneLine(std::string_view text);

}  // namespace tarvin
