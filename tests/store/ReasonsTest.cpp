// SPDX-License-Identifier: GPL-3.0-or-later
// A reason's parts known by their words: every part an entry writes is read
// back as its own form with the rule it tells, and a name or a text that only
// holds a rule's word tells nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/Entries.h"
#include "store/Journal.h"
#include "store/Reasons.h"
#include "tests/store/StoreBuild.h"

namespace {

using namespace tarvin;
using storetest::addObject;
using storetest::addSubject;
using storetest::putEntry;

// "Уровни" and "нет права r в матрице" in Windows-1251: names that hold a
// rule's words.
const std::string LevelsName = "\xD3\xF0\xEE\xE2\xED\xE8";
const std::string RuleName = "\xED\xE5\xF2 \xEF\xF0\xE0\xE2\xE0 r \xE2 \xEC\xE0\xF2\xF0\xE8\xF6\xE5";

// Reads each part of the reason and gathers the forms in the order written. A part that no form
// matches adds a failure without stopping the test, and is left out of the list, so the comparison
// in the caller fails as well.
std::vector<Reason> formsOf(const std::string& reason) {
    std::vector<Reason> out;
    for (const std::string_view part : ReasonParts(reason)) {
        const auto read = ReadReasonPart(part);
        EXPECT_TRUE(read) << "a part of no form: " << part;
        if (read) out.push_back(read->reason);
    }
    return out;
}

// Keeps the parts' order and repeats a rule for each part that tells it. Parts that tell no rule
// are skipped, so the list can be shorter than the one from formsOf: the creation refused by every
// test has eight forms but four rules, three of them Level.
std::vector<ReasonRule> rulesOf(const std::string& reason) {
    std::vector<ReasonRule> out;
    for (const std::string_view part : ReasonParts(reason))
        if (const auto read = ReadReasonPart(part); read && RuleOf(*read) != ReasonRule::None)
            out.push_back(RuleOf(*read));
    return out;
}

// Position and enum value must agree, or a lookup by value would land on another reason's words.
TEST(Reasons, TheTableHoldsEachReasonOnceInItsOrder) {
    const auto& forms = ReasonForms();
    for (std::size_t i = 0; i < forms.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(forms[i].reason), i);
    // The loop alone would pass on a table cut short at its end; the last reason pins the length.
    EXPECT_EQ(forms.back().reason, Reason::Answered);
}

// A round trip: the form's own words give the kinds of its holes, ReasonText fills them with
// samples, and ReadReasonPart must give back the same reason and the same hole texts.
TEST(Reasons, EachFormIsReadBackWithItsHoles) {
    // A sample text for each kind of hole.
    const auto sample = [](char kind) -> std::string {
        // The samples are chosen to be awkward. The quoted one holds a semicolon, escaped quotes
        // and a bar, so a reader that ends a name at the first inner quote gives back a shorter
        // hole and fails. A letter without a case of its own gets a list of two quoted names.
        switch (kind) {
            case 'n':
                return "-12";
            case 'q':
                return R"("a; \"b\" | c")";
            case 'r':
                return "w";
            case 'm':
                return "a";
            case 'w':
                return "атомная, другие";
            case 'l':
                return "rwc";
            case 'p':
                return "отказ (категории, текущий уровень)";
            default:
                return "\"X\", \"Y\"";
        }
    };
    for (const ReasonForm& f : ReasonForms()) {
        SCOPED_TRACE(std::string(f.words));
        std::vector<std::string> holes;
        // A hole is a percent sign and a letter for its kind. The inner increment steps onto the
        // letter, and the bound of i + 1 keeps that step inside the words. For "%n/%r" the signs
        // at 0 and 3 are found, the letters at 1 and 4 are taken, and the holes are "-12" and "w".
        for (std::size_t i = 0; i + 1 < f.words.size(); ++i)
            if (f.words[i] == '%') holes.push_back(sample(f.words[++i]));
        std::string text;
        // A braced list has its length fixed in the source, so each count of holes needs a call of
        // its own. The last arm passes exactly three.
        switch (holes.size()) {
            case 0:
                text = ReasonText(f.reason);
                break;
            case 1:
                text = ReasonText(f.reason, {holes[0]});
                break;
            case 2:
                text = ReasonText(f.reason, {holes[0], holes[1]});
                break;
            default:
                text = ReasonText(f.reason, {holes[0], holes[1], holes[2]});
                break;
        }
        const auto read = ReadReasonPart(text);
        // ASSERT rather than EXPECT, because read is dereferenced next. It ends the whole test, so
        // the forms after a failing one are not tried.
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->reason, f.reason) << text;
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(read->holes.size(), holes.size());
        for (std::size_t i = 0; i < holes.size(); ++i) EXPECT_EQ(read->holes[i], holes[i]);
    }
}

TEST(Reasons, EveryPartAnEntryWritesIsReadAsItsFormAndItsRule) {
    using enum Reason;
    using R = ReasonRule;
    // The values are set for the refusals below. S holds the first category only, so O with "110"
    // is not covered. Its current level 2 is above P's level 1, which refuses a modify. O, P and Q
    // form a chain of parents, while R is a root.
    Store s;
    addSubject(s, 1, "S", "100", 2, 2);
    addSubject(s, 2, "T", "000", 4, 1);
    addObject(s, 1, "O", 3, "", "110");
    addObject(s, 2, "P", 1, "O", "000");
    addObject(s, 3, "Q", 2, "P", "000");
    addObject(s, 4, "R", 1, "", "000");
    // DeleteObject changes the store it is given, so it gets a copy and the other cases still find
    // P and Q in s.
    Store deleted = s;
    // The two arrays run side by side: the same index gives a name and the slot it stood in.
    DescendantList replaced;
    replaced.names[0] = "O";
    replaced.objSlots[0] = 1;
    replaced.names[1] = "P";
    replaced.objSlots[1] = 2;
    // Both lists are in the order the parts are written. Rules holds an item only for a part that
    // tells one.
    struct Case {
        const char* name;
        JournalEntry entry;
        std::vector<Reason> forms;
        std::vector<ReasonRule> rules;
    };
    // A granted request changes the store, so each one runs on its own copy, and the entry is
    // written from that same copy.
    const auto request = [&](RequestKind kind, int sub, int obj) {
        Store copy = s;
        return RequestEntry(copy, AccessRequest(copy, kind, sub, obj));
    };
    // Filled by hand, which spares the test from filling the access list with real entries.
    RequestResult full;
    full.listFull = true;
    full.sub = 1;
    full.obj = 2;
    full.reasons = {{Reason::ListFull, {MaxAccess, 0}}};
    // With every flag set, one entry has to carry all the forms of a refused creation. Nine flags
    // give eight forms, as levelFailed adds no part beside the level tests that failed.
    CreateResult create;
    create.nameOfSubject = create.noParentAccess = create.categoryFailed = create.levelFailed = true;
    create.sub = 1;
    create.asked = {"N", 3, {}, "P"};
    create.noLevel = create.aboveParent = create.aboveClearance = create.exists = create.full = true;
    LevelChangeResult blocked{LevelChange::Refused, 2, 3, 2, true, {{1, 'r', "O", 3}}};
    // The same moves serve a pass and a withdrawal. The pass is expected to tell NotPassed beside
    // RightsPassed; the withdrawal tells RightsWithdrawn alone.
    const std::vector<RightMove> moves{{1, true, {}}, {3, false, {}}, {5, true, {"T"}}};
    // T gets the read right on P in a copy. Both have no categories and T's current level equals
    // P's level of 1, so the read is granted although the prediction names a refusal by the
    // current level.
    Store passed = s;
    passed.Matrix(2, 2, 1) = 1;
    const Prediction levelRefusal{false, {RefusalTest::CurrentLevel}};
    const PredictionResult predicted =
        JudgePrediction(levelRefusal, AccessRequest(passed, RequestKind::Read, 2, 2));
    // The entries are built from top to bottom while the array is set up. The expected rules also
    // show which forms tell none: a control refused for NoRight and NoParentWrite gives Matrix
    // once, so NoParentWrite is silent, as are NameOfSubject, ObjectExists and ObjectsFull in the
    // creation.
    const Case cases[] = {
        {"a read refused by the matrix and the categories",
         request(RequestKind::Read, 1, 1),
         {NoRight, CategoriesNotCovered},
         {R::Matrix, R::Categories}},
        {"a modify refused by the current level",
         request(RequestKind::Modify, 1, 2),
         {NoRight, CurrentAboveObject},
         {R::Matrix, R::Level}},
        {"a full list", RequestEntry(s, full), {ListFull}, {}},
        {"a control refused",
         ControlEntry(s, ControlRequest(s, 1, 2)),
         {NoRight, NoParentWrite},
         {R::Matrix}},
        {"a root's control",
         ControlEntry(s, ControlRequest(s, 2, 4)),
         {NoRight, RootHasNoParent},
         {R::Matrix}},
        {"a creation refused by every test",
         CreateEntry(s, create),
         {NameOfSubject, NoParentWrite, CategoriesNotCovered, NoLevelChosen, AboveParent, AboveClearance,
          ObjectExists, ObjectsFull},
         {R::Categories, R::Level, R::Level, R::Level}},
        {"a level change refused",
         LevelEntry(s, blocked),
         {AboveClearance, LevelBlocked},
         {R::Level, R::Level}},
        {"a level changed",
         LevelEntry(s, {LevelChange::Changed, 1, 2, 2, false, {}}),
         {LevelChanged},
         {R::Level}},
        {"a level kept",
         LevelEntry(s, {LevelChange::Unchanged, 2, 2, 2, false, {}}),
         {LevelKept},
         {R::Level}},
        {"an access not one's own", ReleaseEntry(s, 1, s.Entry(1), false), {NotOwnAccess}, {}},
        {"a pass", PassEntry(s, 1, 1, 2, moves), {RightsPassed, NotPassed}, {}},
        {"a withdrawal", WithdrawEntry(s, 1, 1, 2, moves), {RightsWithdrawn}, {}},
        {"a subject replaced", SubjectPutEntry(s, {1, true}), {SubjectFields, RightsCleared}, {R::Level}},
        {"no subject slot", SubjectsFullEntry("S"), {SubjectsFull}, {}},
        {"an object replaced with its descendants",
         ObjectPutEntry(s, {"O", 3, {}, ""}, 1, &replaced),
         {RootFields, ReplacedDescendants},
         {R::Level}},
        {"a child object put", ObjectPutEntry(s, {"P", 1, {}, "O"}, 2, nullptr), {ChildFields}, {R::Level}},
        {"an object deleted", ObjectDeletedEntry(DeleteObject(deleted, 2)), {DescendantsToo}, {}},
        {"a parent that is not there",
         ObjectParentLevelEntry({"N", 3, {}, "Z"}, {false, true, 1, true, 0}),
         {AboveMissingParent},
         {R::Level}},
        {"the cell changed", RightsEntry(s, 1, 1, RightSet()), {CellChanged}, {}},
        {"a login refused", LoginEntry("Z", false, false), {NameUnknown}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.entry.reason);
        EXPECT_EQ(formsOf(c.entry.reason), c.forms);
        EXPECT_EQ(rulesOf(c.entry.reason), c.rules);
    }
    // A prediction: its request's word is no form's, and only the level test
    // it names tells a rule.
    const JournalEntry p = PredictionEntry(passed, predicted);
    // The parts are views into p.reason, so p has to outlive them.
    const std::vector<std::string_view> parts = ReasonParts(p.reason);
    // Stops here on another count, before parts[0] is read.
    ASSERT_EQ(parts.size(), 3u) << p.reason;
    EXPECT_FALSE(ReadReasonPart(parts[0]));
    EXPECT_TRUE(ReasonTells(p.reason, R::Level)) << p.reason;
    EXPECT_FALSE(ReasonTells(p.reason, R::Matrix)) << p.reason;
}

TEST(Reasons, ANameOrATextThatOnlyHoldsARulesWordTellsNoRule) {
    // The rule words stand in each place a name can reach a reason: subject, object, parent,
    // access entry and the names carried by a move.
    Store s;
    addSubject(s, 1, LevelsName, "000", 4, 1);
    addObject(s, 1, LevelsName, 1, "", "000");
    addObject(s, 2, RuleName, 1, LevelsName, "000");
    putEntry(s, 1, RuleName, LevelsName, 'r');
    const std::vector<RightMove> moves{{1, true, {RuleName}}};
    // The checks after the loop pick entries by index, 0 for the control and 3 for the pass, so a
    // new entry belongs at the end.
    const JournalEntry entries[] = {
        ControlEntry(s, ControlRequest(s, 1, 2)),  // no right, and no write to "Уровни"
        DeleteRequestEntry(s, DeleteObjectRequest(s, 1, 2)),
        ReleaseEntry(s, 1, s.Entry(1), true),
        PassEntry(s, 1, 1, 1, moves),
        WithdrawEntry(s, 1, 1, 1, moves),
        RightsEntry(s, 2, 1, RightSet()),
    };
    // Matrix is not checked here, since the control does tell that rule.
    for (const JournalEntry& e : entries) {
        SCOPED_TRACE(JournalText(e));
        EXPECT_FALSE(ReasonTells(e.reason, ReasonRule::Level));
        EXPECT_FALSE(ReasonTells(e.reason, ReasonRule::Categories));
    }
    // The control is refused by the matrix all the same, and by nothing else.
    EXPECT_TRUE(ReasonTells(entries[0].reason, ReasonRule::Matrix));
    // The pass carries RuleName among its names, so a plain search for the matrix words would find
    // them here.
    EXPECT_FALSE(ReasonTells(entries[3].reason, ReasonRule::Matrix));
    // Texts of no form: another program's words, a start's, a part that only
    // begins or ends as a form does.
    for (const char* text :
         {"уровень доступа не тот", "загружены: objects.txt; уровень 3", "нет права r в матрице, и не было",
          "уровень объекта 3 выше базового уровня субъекта",
          "категории субъекта (военная) не покрывают категорий объекта (любых)",
          "монитор: отказ (текущий уровень субъекта)"}) {
        // A part has to match a form from its first character to its last. The third text starts
        // with the words of the matrix refusal and goes on with ", и не было", so a match on the
        // beginning alone would tell Matrix.
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReasonTells(text, ReasonRule::Level));
        EXPECT_FALSE(ReasonTells(text, ReasonRule::Matrix));
        EXPECT_FALSE(ReasonTells(text, ReasonRule::Categories));
    }
}

// A journal's gap is told in a part of its own; a name holding its words
// tells no gap, so that it cannot stand for one after a torn line.
TEST(Reasons, AGapIsToldByAPartOfItsOwn) {
    // The gap counts both as the only part and as a later one, and with either form of the counted
    // word, "2 события" or "1 событие".
    EXPECT_TRUE(TellsJournalGap(
        "перед этой строкой не записано в журнал 2 события, начиная с 2026-12-30 14:05:17 (нет места)"));
    EXPECT_TRUE(
        TellsJournalGap("нет права r в матрице; перед этой строкой не записано в журнал 1 событие, "
                        "начиная с 2026-12-30 14:05:17 (нет места)"));
    // In the first text the words stand inside a quoted name. In the second the name holds a
    // semicolon too, so a split that ignored quotes would cut out a part beginning with the gap's
    // words.
    EXPECT_FALSE(TellsJournalGap("нет доступа на запись к родителю \"перед этой строкой не записано\""));
    EXPECT_FALSE(TellsJournalGap("\"x; перед этой строкой не записан\" получает: r"));
}

TEST(Reasons, APartIsSplitAtSemicolonsOutsideQuotedNames) {
    // The escaped quote does not close the name, so the semicolon after it still belongs to the
    // name and only the third one splits. The blank after that semicolon is dropped from the
    // second part.
    EXPECT_EQ(ReasonParts(R"(нет доступа на запись к родителю "a; b \"; c"; уровень не выбран)"),
              (std::vector<std::string_view>{R"(нет доступа на запись к родителю "a; b \"; c")",
                                             "уровень не выбран"}));
    // An empty reason is one part, not none, so a loop over the parts still runs once.
    EXPECT_EQ(ReasonParts("").size(), 1u);
    // An unclosed quote holds the rest: no part is made up of its inside.
    EXPECT_EQ(ReasonParts(R"(x "a; уровень не выбран)").size(), 1u);
}

}  // namespace
