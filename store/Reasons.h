// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed words of every part of a decision's reason in the journal, in one
// table that the entries write their reasons by and that a reader of a line
// takes them back by: a part is known by its words, never by a word found
// somewhere in it, so that a name or a free text that happens to hold
// "уровень" names no rule.
//
// A reason is its parts joined by "; " (a quoted name may hold "; " too: the
// split looks past quotes). Each form's holes:
//   %n  a whole number ("-3", "12")
//   %q  a quoted name (QuoteName)
//   %r  a right's letter (r e w a c, or '?')
//   %m  an access mode, one byte
//   %w  category words (CategoryWords)
//   %l  right letters, or "нет" for none
//   %p  a prediction: "разрешение", "отказ", or "отказ (" the tests' names ")"
//   %*  any text to the end of the part (only last)
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

// The rule a reason part tells of, as a lab task names it after `because`.
enum class ReasonRule { None, Level, Matrix, Categories };

enum class Reason {
    NoRight,               // the right is not in the matrix
    CategoriesNotCovered,  // the subject's categories do not cover the object's
    ObjectAboveClearance,  // the object's level above the subject's clearance
    ObjectAboveCurrent,    // the object's level above the subject's current level
    ObjectBelowCurrent,    // the object's level below the subject's current level
    CurrentAboveObject,    // the subject's current level above the object's level
    ListFull,              // every entry of the current-access list is taken
    LevelRaised,           // a granted write raised the current level to this
    RootHasNoParent,       // a root has no parent to hold a write access to
    NoParentWrite,         // no write access to the parent named
    NameOfSubject,         // a subject bears the name
    NoLevelChosen,         // an object's level was not chosen
    AboveParent,           // a level above the parent's
    AboveMissingParent,    // a level above 1, which a parent that is not there counts as
    AboveClearance,        // a level above the subject's clearance
    ObjectExists,          // an object of the name is there
    ObjectsFull,           // every object slot is taken
    SubjectsFull,          // every subject slot is taken
    RootFields,            // a root object's level and categories
    ChildFields,           // a child object's level, categories and parent
    NoDescendants,         // a deletion took nothing more
    DescendantsToo,        // a deletion took these descendants too
    ReplacedDescendants,   // a replacement took the old object's descendants
    LevelChanged,          // the current level from, to
    LevelKept,             // the current level stays
    LevelBlocked,          // a level the current accesses keep the subject from
    AccessReleased,        // an access given up: its mode and subject
    NotOwnAccess,          // an access not one's own, not given up
    RightsPassed,          // who got which rights
    NotPassed,             // the rights the passer does not hold
    RightsWithdrawn,       // who lost which rights
    SubjectFields,         // a subject's clearance and categories
    RightsCleared,         // a replaced subject's rights all withdrawn
    CellChanged,           // a matrix cell before and after
    NameUnknown,           // a login name no subject bears
    Expected,              // what a student predicted
    Answered,              // what the monitor answered
};

// A reason as a decision gives it, before any words: its form and the values
// it compared, in the order of the form's holes (a level, a count, a right's
// number, a set of categories as the mask 1 atomic, 2 military, 4 other).
struct ReasonValues {
    Reason reason;
    std::array<int, 2> values{};
    bool operator==(const ReasonValues&) const = default;
};

struct ReasonForm {
    Reason reason;
    ReasonRule rule;
    std::string_view words;  // with its holes
};
// Every form, one per Reason, in the order of the enum.
const std::vector<ReasonForm>& ReasonForms();

// The reason part of `reason` with its holes filled in order by `holes`,
// each as its kind is written (a quoted name already quoted).
std::string ReasonText(Reason reason, std::initializer_list<std::string_view> holes = {});

// The part a decision's reason is told in: each number hole takes its value,
// a right's hole its letter, a categories hole their words.
std::string ReasonText(const ReasonValues& reason);

// A reason's parts, split at "; " outside quoted names.
std::vector<std::string_view> ReasonParts(std::string_view reason);

// A part read back: its form, and each hole's text in order.
struct ReadReason {
    Reason reason;
    std::vector<std::string_view> holes;
};
// Nothing for a part that is no form's (a start's or a save's words, a gap's,
// a text of another program).
std::optional<ReadReason> ReadReasonPart(std::string_view part);

// The rule a part read back tells of: its form's, and for a prediction a
// level rule when it names a level test.
ReasonRule RuleOf(const ReadReason& read);
// Whether one of the reason's parts tells of `rule`.
bool ReasonTells(std::string_view reason, ReasonRule rule);

// The key a lab task writes for a rule ("level", "matrix", "categories");
// nothing for None. RuleOfKey: the other way, None for an unknown key.
const char* KeyOf(ReasonRule rule);
ReasonRule RuleOfKey(std::string_view key);

}  // namespace tarvin
