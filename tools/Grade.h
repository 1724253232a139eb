// SPDX-License-Identifier: GPL-3.0-or-later
// A lab task: what a student's folder should hold once the steps are done,
// one expectation a line, each worth its points. `tarvin-store grade` reads
// the task, then each folder's store and journal, and gives the points of the
// expectations that hold and, for each that does not, what was found.
//
//   expect subject NAME [level N] [categories CAT...]
//   expect no subject NAME
//   expect object NAME [level N] [categories CAT...] [parent NAME|none]
//   expect no object NAME
//   expect rights SUBJECT OBJECT LETTERS
//   expect no rights SUBJECT OBJECT
//   expect grantor SUBJECT OBJECT LETTER by NAME     (the right held, passed by NAME)
//   expect journal WHO ACT [OBJECT] [VERDICT] [because REASON]
//   expect no journal WHO ACT [OBJECT] [VERDICT] [because REASON]
//   expect prediction SUBJECT REQUEST OBJECT right|wrong
//   expect predictions SUBJECT at least N%
//
// each with an optional trailing `points N` (1 without it). Names, levels,
// categories and rights are written as in a scenario (Tokens.h); SUBJECT and
// OBJECT are names, never slots, for a student's store need not keep the
// teacher's slots. WHO is a subject's name, administrator or program; ACT and
// VERDICT are the keys of JournalActs() and JournalVerdicts(); REASON is a key
// of ReasonKeys() (the rule a decision names) or a text in double quotes that
// the journal's reason holds. A prediction is the line the training mode
// writes after a request; REQUEST is read, write, modify or execute, and the
// share N% is of the subject's prediction lines that were right (at least one
// must be there).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Store.h"
#include "tools/JournalRows.h"

namespace tarvin {

struct Expectation {
    enum class Kind {
        Subject,
        NoSubject,
        Object,
        NoObject,
        Rights,
        NoRights,
        Grantor,
        Journal,
        NoJournal,
        Prediction,
        Predictions
    };
    Kind kind = Kind::Subject;
    int line = 0;          // 1-based
    std::string text;      // the line as the task writes it, without its comment
    long long points = 1;  // what it is worth
    std::string name;      // the subject or object (store bytes)
    std::string object;    // rights and grantor: the object (store bytes)
    std::optional<int> level;
    std::optional<std::array<std::uint8_t, 3>> cats;
    std::optional<std::string> parent;      // empty for a root
    std::array<bool, RightCount> rights{};  // r e w a c
    int right = 0;                          // grantor: 1..5
    std::string by;                         // grantor: store bytes
    // A journal line: its fields as the journal writes them.
    std::string who;
    std::string act;
    std::optional<std::string> on;
    std::optional<std::string> verdict;
    std::optional<std::string> because;  // a key of ReasonKeys(), or "\"" and the text (UTF-8)
    // A prediction: the request's key and its word in the journal ("write",
    // "запись"); `who`, `on` and `verdict` as above.
    std::string requestKey, request;
    int share = 0;  // predictions: the least share of right ones, in percent
};

struct TaskError {
    int line = 0;
    std::string text;
};

struct Task {
    std::vector<Expectation> expectations;
    std::vector<TaskError> errors;  // in line order, the first 100
    std::size_t moreErrors = 0;     // the errors past those kept
    long long max = 0;              // the points of all expectations
};

// The rules a journal reason can name, by the key a task writes after
// `because`: level, matrix, categories.
struct ReasonKey {
    const char* key;
};
const std::vector<ReasonKey>& ReasonKeys();

// Whether the journal's `reason` names the rule or holds the text of `because`.
bool ReasonMatches(const std::string& because, std::string_view reason);

Task ParseTask(const std::string& text);

struct Miss {
    const Expectation* expectation = nullptr;
    std::string found;  // what the folder holds instead ("found rights r")
};

struct Grade {
    long long points = 0;
    std::vector<Miss> missed;  // in task order
};

// `distrust`: why the folder's journal cannot be trusted (JournalChain.h),
// which gives every journal expectation 0 points; empty when it can.
Grade GradeFolder(const Task& task, const Store& s, const JournalRows& journal,
                  const std::string& distrust = {});

// The same as the journal is read: each line to grade from given to `add` in
// turn (nothing of it is kept past the call but what a failed expectation
// names), then `finish` with the store, whether a journal was there, and the
// distrust.
class JournalGrader {
public:
    explicit JournalGrader(const Task& task);
    ~JournalGrader();
    void add(const JournalLineView& line);
    Grade finish(const Store& s, bool present, const std::string& distrust = {});

private:
    struct Seen;
    const Task& task_;
    std::vector<Seen> seen_;  // the task's journal expectations, in order
};

// What a journal expectation of a journal that cannot be trusted finds, in the
// user's language.
std::string NotTrustedFound();

// "1 point", "2 points".
std::string PointsText(long long points);

}  // namespace tarvin
