// SPDX-License-Identifier: GPL-3.0-or-later
// Category tests, the level rules of the four requests, and the current-level change.
#include <gtest/gtest.h>

#include "store/Store.h"
#include "tests/store/StoreBuild.h"

namespace {

using namespace storetest;
using tarvin::RequestKind;
using tarvin::Store;
using tarvin::WriteVerdict;

// Gives googletest the row's own name for each case, for any row type with a name member. Names
// must be unique within a table and made of letters and digits, as they become part of the test's
// name.
template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// ---- Categories ------------------------------------------------------------------

struct CatRow {
    const char* name;
    const char* subject;
    const char* object;  // the object's Cat, or the ticked boxes of a new object
    bool passes;
};

// A row passes when the subject holds every category the object has; extra ones do no harm. "110"
// against "101" fails on the third, though the first is shared.
const CatRow CatRows[] = {
    {"ObjectWithoutCategoriesSubjectWithout", "000", "000", true},
    {"ObjectWithoutCategoriesSubjectWithAll", "111", "000", true},
    {"SubjectWithoutCategoriesAtomicObject", "000", "100", false},
    {"SubjectWithoutCategoriesOtherObject", "000", "001", false},
    {"AtomicMilitaryAgainstAtomicOther", "110", "101", false},
    {"AllThreeAgainstAllThree", "111", "111", true},
    {"AllThreeAgainstMilitary", "111", "010", true},
    {"MoreThanTheObjectNeeds", "011", "001", true},
    {"MilitaryAgainstAtomic", "010", "100", false},
    {"AnyNonZeroFlagIsHeld", "205", "101", true},
};

class Categories : public ::testing::TestWithParam<CatRow> {};

// The same rule is reached in two ways, from an object already in the store and from the boxes
// ticked for a new one, and both must give the same answer.
TEST_P(Categories, CheckCategoriesAndNewObjectCategoriesAgree) {
    const CatRow& row = GetParam();
    Store s;
    // The slots differ, so swapped subject and object arguments would not go unnoticed.
    addSubject(s, 2, "S", row.subject);
    addObject(s, 3, "O", 1, "", row.object);
    EXPECT_EQ(tarvin::CheckCategories(s, 2, 3), row.passes);
    // Reads the row's text by position, so each object string needs three characters.
    const auto ticked = [&](int k) { return row.object[k] != '0'; };
    EXPECT_EQ(tarvin::CheckNewObjectCategories(s, 2, {ticked(0), ticked(1), ticked(2)}), row.passes);
}

INSTANTIATE_TEST_SUITE_P(Rows, Categories, ::testing::ValuesIn(CatRows), rowName<CatRow>);

// ---- Requests ---------------------------------------------------------------------

struct RequestRow {
    const char* name;
    RequestKind kind;
    bool right;  // the request's own right in the matrix (the other four are the opposite)
    const char* subCats;
    const char* objCats;
    // In order: the subject's base level, its current level, and the object's level.
    int base, tek, lev;
    // expected
    bool matrixMissing, categoryFailed, levelDenied;
    // Stays Granted when the write level rule did not run, also for other kinds of request, so Ok
    // beside a refused request is no contradiction.
    WriteVerdict write;
    bool granted;
    // Differs from tek only after a granted write to an object above the current level.
    int tekAfter;
};

constexpr auto R = RequestKind::Read, W = RequestKind::Write, M = RequestKind::Modify,
               E = RequestKind::Execute;
constexpr auto Ok = WriteVerdict::Granted, Above = WriteVerdict::AboveClearance,
               Below = WriteVerdict::BelowCurrent;

// A read needs lev <= base and lev <= tek, a write lev <= base and lev >= tek, a modify only lev
// >= tek, and an execute compares nothing. Read and write skip the levels once the right or the
// categories fail; modify compares them all the same. With base 1, tek 4 and lev 2 a write breaks
// both of its tests, and the clearance is the one reported. The last row shows that levels outside
// 1 to 5 are compared like others.
const RequestRow RequestRows[] = {
    {"ReadAtEqualLevels", R, true, "000", "000", 3, 3, 3, false, false, false, Ok, true, 3},
    {"ReadAboveCurrentBelowBase", R, true, "000", "000", 3, 1, 2, false, false, true, Ok, false, 1},
    {"ReadAboveBase", R, true, "000", "000", 2, 4, 3, false, false, true, Ok, false, 4},
    {"ReadWithoutRightAndCategories", R, false, "000", "010", 1, 1, 4, true, true, false, Ok, false, 1},
    {"WriteRaisesCurrentLevel", W, true, "000", "000", 3, 1, 2, false, false, false, Ok, true, 2},
    {"WriteAtCurrentLevel", W, true, "000", "000", 3, 2, 2, false, false, false, Ok, true, 2},
    {"WriteBelowCurrentLevel", W, true, "000", "000", 3, 3, 2, false, false, true, Below, false, 3},
    {"WriteAboveClearance", W, true, "000", "000", 2, 1, 3, false, false, true, Above, false, 1},
    {"WriteAboveClearanceDecidesFirst", W, true, "000", "000", 1, 4, 2, false, false, true, Above, false, 4},
    {"WriteWithoutRightRunsNoLevelRule", W, false, "000", "000", 1, 1, 2, true, false, false, Ok, false, 1},
    {"WriteCategoryFailedRunsNoLevelRule", W, true, "000", "001", 4, 4, 1, false, true, false, Ok, false, 4},
    {"WriteWithoutRightAndCategories", W, false, "100", "011", 4, 1, 2, true, true, false, Ok, false, 1},
    {"ModifyAboveBaseAtCurrent", M, true, "000", "000", 1, 1, 4, false, false, false, Ok, true, 1},
    {"ModifyBelowCurrent", M, true, "000", "000", 4, 3, 2, false, false, true, Ok, false, 3},
    {"ModifyWithoutRightStillComparesLevels", M, false, "000", "000", 4, 3, 2, true, false, true, Ok, false,
     3},
    {"ModifyCategoryFailedStillComparesLevels", M, true, "000", "100", 4, 3, 2, false, true, true, Ok, false,
     3},
    {"ExecuteAboveBase", E, true, "000", "000", 1, 1, 4, false, false, false, Ok, true, 1},
    {"ExecuteWithoutRight", E, false, "000", "000", 4, 1, 1, true, false, false, Ok, false, 1},
    {"ExecuteCategoryFailed", E, true, "010", "100", 4, 1, 1, false, true, false, Ok, false, 1},
    {"LevelsFromAFileAreValuesToCompare", W, true, "000", "000", 9, 0, 9, false, false, false, Ok, true, 9},
};

class Request : public ::testing::TestWithParam<RequestRow> {};

TEST_P(Request, RunsTheChecksInOrderAndRecordsAGrant) {
    const RequestRow& row = GetParam();
    Store s;
    addSubject(s, 4, "S", row.subCats, row.base, row.tek);
    addObject(s, 7, "O", row.lev, "", row.objCats);
    const int own = tarvin::RightOf(row.kind);
    // With right true only the request's own cell is 1; with right false the other four are 1 and
    // its own is 0. A request that looked at another right's cell would therefore get the opposite
    // answer. For a write, own is 3: right false gives 1, 1, 0, 1, 1.
    for (int k = 1; k <= 5; ++k) s.Matrix(7, 4, k) = (k == own) == row.right ? 1 : 0;

    // The call both answers and changes the store, so the checks below look at the result and at
    // the subject and the access list it leaves.
    const tarvin::RequestResult r = tarvin::AccessRequest(s, row.kind, 4, 7);
    EXPECT_EQ(r.matrixMissing, row.matrixMissing);
    EXPECT_EQ(r.categoryFailed, row.categoryFailed);
    EXPECT_EQ(r.levelDenied, row.levelDenied);
    EXPECT_EQ(r.write, row.write);
    EXPECT_FALSE(r.listFull);
    EXPECT_EQ(r.granted, row.granted);
    EXPECT_EQ(s.Subject(4).TekLev, row.tekAfter);
    // The list starts empty, so a grant has to land in the first entry and a refusal has to leave
    // it untouched.
    const tarvin::TAccessRec& e = s.Entry(1);
    if (row.granted) {
        EXPECT_EQ(e.Mode, tarvin::ModeOf(row.kind));
        EXPECT_EQ(e.ObjName.text(), "O");
        EXPECT_EQ(e.SubName.text(), "S");
    } else {
        EXPECT_TRUE(e.neverUsed());
    }
    // One grant takes one entry and no more.
    EXPECT_TRUE(s.Entry(2).neverUsed());
}

INSTANTIATE_TEST_SUITE_P(Rows, Request, ::testing::ValuesIn(RequestRows), rowName<RequestRow>);

TEST(RequestModes, EachRequestRecordsItsLetterAndChecksItsRight) {
    EXPECT_EQ(tarvin::ModeOf(R), 'r');
    EXPECT_EQ(tarvin::ModeOf(W), 'w');
    // Modify is recorded as 'a', not by its first letter.
    EXPECT_EQ(tarvin::ModeOf(M), 'a');
    EXPECT_EQ(tarvin::ModeOf(E), 'e');
    // These numbers are the third index of the matrix. Execute comes before write there, unlike in
    // the letters checked above, and no request uses the fifth right.
    EXPECT_EQ(tarvin::RightOf(R), 1);
    EXPECT_EQ(tarvin::RightOf(E), 2);
    EXPECT_EQ(tarvin::RightOf(W), 3);
    EXPECT_EQ(tarvin::RightOf(M), 4);
}

TEST(RequestLevels, NoCombinationOfLevelsDeniesExecute) {
    for (int base = 0; base <= 5; ++base)
        for (int tek = 0; tek <= 5; ++tek)
            for (int lev = 0; lev <= 5; ++lev) {
                // A fresh store for each of the 216 combinations: every one is a grant that adds
                // an entry, and the list has only 50.
                Store s;
                addSubject(s, 1, "S", "000", base, tek);
                addObject(s, 1, "O", lev);
                // Only the execute right is set, so the grant cannot lean on another one.
                s.Matrix(1, 1, tarvin::RightExec) = 1;
                EXPECT_TRUE(tarvin::AccessRequest(s, E, 1, 1).granted) << base << tek << lev;
                EXPECT_EQ(s.Subject(1).TekLev, tek);
            }
}

// ---- Current-level change -------------------------------------------------------

struct Access {
    char mode;
    int lev;          // the object's level; 0: the object is gone
    // The default lets most rows give just the mode and the level.
    bool own = true;  // the entry names the tested subject
};

struct LevelRow {
    const char* name;
    int base;
    std::vector<Access> entries;
    const char* allowed;  // the levels 1..5 that may be chosen
};

// Each live access of the subject narrows the levels up to base: a read at L admits L and above, a
// modify L and below, a write L alone. In the last row, base 4 gives 1234, the read at 2 leaves
// 234, the modify at 3 leaves 23, and the write at 3 leaves 3. Execute, a released entry, another
// subject's access and a deleted object narrow nothing.
const LevelRow LevelRows[] = {
    {"NoAccessAllowsUpToBase", 3, {}, "123"},
    {"LiveWriteAtTwo", 4, {{'w', 2}}, "2"},
    {"ReadAtThreeAndModifyAtThree", 4, {{'r', 3}, {'a', 3}}, "3"},
    {"ReadAtTwo", 4, {{'r', 2}}, "234"},
    {"ModifyAtThree", 4, {{'a', 3}}, "123"},
    {"ExecuteNeverRestricts", 4, {{'e', 1}}, "1234"},
    {"ReleasedEntryKeepingItsNames", 4, {{' ', 1}}, "1234"},
    {"AnotherSubjectsWrite", 4, {{'w', 2, false}}, "1234"},
    {"WriteAboveBase", 2, {{'w', 3}}, ""},
    {"WriteOnADeletedObject", 4, {{'w', 0}}, "1234"},
    {"DeletedObjectBesideALiveRead", 4, {{'w', 0}, {'r', 3}}, "34"},
    {"RefusalDoesNotStopTheScan", 4, {{'r', 2}, {'a', 3}, {'w', 3}}, "3"},
};

class LevelChange : public ::testing::TestWithParam<LevelRow> {};

// Asks about each level in turn and compares the whole set of answers, so a level wrongly allowed
// shows as well as one wrongly refused.
TEST_P(LevelChange, AllowsExactlyTheLevelsTheAccessesAdmit) {
    const LevelRow& row = GetParam();
    Store s;
    addSubject(s, 2, "S", "000", row.base, 1);
    addSubject(s, 3, "T");
    // One number serves as object slot, entry slot and part of the name, which keeps each entry
    // tied to an object of its own.
    int n = 0;
    for (const Access& a : row.entries) {
        ++n;
        const std::string obj = std::string("o").append(std::to_string(n));
        // A deleted object is first put in at level 1. Were it still counted, a write on it would
        // leave only level 1, and the row expecting 1234 would fail.
        addObject(s, n, obj, a.lev == 0 ? 1 : a.lev);
        if (a.lev == 0) s.Object(n).Name.assign("");  // deleted: a free slot keeping its level
        putEntry(s, n, obj, a.own ? "S" : "T", a.mode);
    }
    std::string allowed;
    // Goes up to 5, above every base in the table, so the upper limit is tried in each row.
    for (int level = 1; level <= 5; ++level)
        if (tarvin::CheckLevelChange(s, 2, level)) allowed += static_cast<char>('0' + level);
    EXPECT_EQ(allowed, row.allowed);
    // The check only answers; the current level stays at the 1 it was given.
    EXPECT_EQ(s.Subject(2).TekLev, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelChange, ::testing::ValuesIn(LevelRows), rowName<LevelRow>);

TEST(LevelChangeFaults, AnEntryWithAnEmptyObjectNameFindsNoFreeSlot) {
    // A free slot's empty Name equals an empty ObjName; its left-over level must
    // not count as an object's.
    Store s;
    addSubject(s, 1, "S");
    // If the write were matched to this free slot, level 2 would be the only one allowed, and 1, 3
    // and 4 would fail below.
    s.Object(1).Lev = 2;
    putEntry(s, 1, "", "S", 'w');
    for (int level = 1; level <= 4; ++level) EXPECT_TRUE(tarvin::CheckLevelChange(s, 1, level)) << level;
}

// A refusal carries each level test that failed with the two levels it
// compared, and a granted write the current level it left.
TEST(AccessRequest, CarriesTheLevelTestsThatFailedWithTheirLevels) {
    using Kind = tarvin::LevelTest::Kind;
    Store s;
    addSubject(s, 1, "S", "000", 2, 1);
    addObject(s, 1, "O", 3);
    addObject(s, 2, "L", 2);
    // All rights are set because a read or a write without its right compares no levels and would
    // list no failures.
    for (int k = 1; k <= tarvin::RightCount; ++k) {
        s.Matrix(1, 1, k) = 1;
        s.Matrix(2, 1, k) = 1;
    }
    // The object's level comes first, then the subject's level it was compared with. The read of O
    // at 3 is above both base 2 and current 1. The write fails on the base alone, since 3 is not
    // below the current level.
    EXPECT_EQ(tarvin::AccessRequest(s, RequestKind::Read, 1, 1).levelFailures,
              (std::vector<tarvin::LevelTest>{{Kind::AboveClearance, 3, 2}, {Kind::AboveCurrent, 3, 1}}));
    EXPECT_EQ(tarvin::AccessRequest(s, RequestKind::Write, 1, 1).levelFailures,
              (std::vector<tarvin::LevelTest>{{Kind::AboveClearance, 3, 2}}));
    // L at 2 lies between current 1 and base 2, so the write is granted and raises the current
    // level to 2. The modify of U further down depends on that level.
    const tarvin::RequestResult write = tarvin::AccessRequest(s, RequestKind::Write, 1, 2);
    EXPECT_TRUE(write.granted);
    EXPECT_TRUE(write.levelFailures.empty());
    EXPECT_EQ(write.currentLevel, 2);
    // A modify ignores the base level, so O at 3 passes although the base is 2.
    EXPECT_EQ(tarvin::AccessRequest(s, RequestKind::Modify, 1, 1).levelFailures,
              (std::vector<tarvin::LevelTest>{}));
    s.Subject(1).TekLev = 2;
    EXPECT_EQ(tarvin::AccessRequest(s, RequestKind::Write, 1, 2).levelFailures,
              (std::vector<tarvin::LevelTest>{}));
    // U at 1 is below the current level of 2, the one thing that refuses a modify by level.
    addObject(s, 3, "U", 1);
    s.Matrix(3, 1, tarvin::RightModify) = 1;
    EXPECT_EQ(tarvin::AccessRequest(s, RequestKind::Modify, 1, 3).levelFailures,
              (std::vector<tarvin::LevelTest>{{Kind::CurrentAboveObject, 1, 2}}));
}

}  // namespace
