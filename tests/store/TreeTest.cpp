// SPDX-License-Identifier: GPL-3.0-or-later
// The object tree (parent level, descendant collection and removal, the object
// choice list) and rights passing with its cascading withdrawal.
#include <gtest/gtest.h>

#include <algorithm>

#include "store/Store.h"
#include "tests/store/StoreBuild.h"

namespace {

using namespace storetest;
using tarvin::DescendantList;
using tarvin::Store;
using Names = std::vector<std::string>;

// Names each row's test case after the row's own name field. GoogleTest takes only letters, digits
// and underscores there and needs each name to be unique in its suite, which is why the row names
// are written as single words.
template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// One object to place in a store. The level comes last so that a row can leave it out: {1, "A",
// ""} is slot 1, name "A", no parent, level 1.
struct Obj {
    int slot;
    std::string name, dad;
    int lev = 1;
};

// Adds the objects in list order, but each goes to the slot it names, so a row can list a parent
// first and still give it a higher slot than its child.
Store storeOf(const std::vector<Obj>& objs) {
    Store s;
    for (const Obj& o : objs) addObject(s, o.slot, o.name, o.lev, o.dad);
    return s;
}

// The non-empty entries of a list, and a check that the empty ones are its tail.
Names filled(const DescendantList& list) {
    Names out;
    // Set at the first empty entry. A name after that is reported but still collected: "A", "",
    // "B" fails the check and returns A and B.
    bool ended = false;
    for (const std::string& e : list) {
        if (e.empty()) {
            ended = true;
            continue;
        }
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
        // cannot be used in a function that returns one.
        EXPECT_FALSE(ended) << "a name after an empty entry";
        out.push_back(e);
    }
    return out;
}

// ---- ParentLevel ----------------------------------------------------------------

struct ParentRow {
    const char* name;
    std::vector<Obj> objs;
    std::string parent;
    int level;
};

// In the first row "P" stands in slots 3 and 5 with levels 3 and 2. The expected 3 shows that the
// lowest slot wins, not the lowest level.
const ParentRow ParentRows[] = {
    {"FirstMatchPastAFreeSlot", {{3, "P", "", 3}, {5, "P", "", 2}}, "P", 3},
    {"NoMatchGivesOne", {{1, "P", "", 4}}, "Q", 1},
    {"CaseCounts", {{1, "P", "", 4}}, "p", 1},
    {"LevelAsLoaded", {{20, "P", "", 9}}, "P", 9},
    // An empty text names no object: a free slot's left-over level never counts.
    {"EmptyTextGivesOne", {{1, "A", "", 4}}, "", 1},
};

class ParentLevel : public ::testing::TestWithParam<ParentRow> {};

TEST_P(ParentLevel, IsTheLevelOfTheFirstObjectOfThatName) {
    const ParentRow& row = GetParam();
    Store s = storeOf(row.objs);
    // No row may use slot 2, as this would overwrite its level. For the empty parent text a search
    // that accepted free slots would give 3 here instead of 1.
    s.Object(2).Lev = 3;  // a free slot with a left-over level
    EXPECT_EQ(tarvin::ParentLevel(s, row.parent), row.level);
}

INSTANTIATE_TEST_SUITE_P(Rows, ParentLevel, ::testing::ValuesIn(ParentRows), rowName<ParentRow>);

// ---- CollectDescendants ----------------------------------------------------------

struct CollectRow {
    const char* name;
    std::vector<Obj> objs;
    int start;
    Names list;
};

// Puts each child one slot below its parent: c1 in slot 20, c2 in slot 19, down to c20 in slot 1.
// A single pass upwards through the slots meets each child before its parent, so it cannot gather
// the whole chain. A collection of all of it has to start at slot 20.
std::vector<Obj> chain20() {
    std::vector<Obj> objs;
    for (int j = 1; j <= 20; ++j)
        objs.push_back({21 - j, std::string("c").append(std::to_string(j)),
                        j == 1 ? "" : std::string("c").append(std::to_string(j - 1))});
    return objs;
}
Names chainNames() {
    Names out;
    for (int j = 1; j <= 20; ++j) out.push_back(std::string("c").append(std::to_string(j)));
    return out;
}

// BreadthFirstInSlotOrder starts at A in slot 4. Its children are C in slot 2 and B in slot 6, so
// C comes first although B is listed first. D has the lowest slot of all but is B's child, so it
// follows both. In the rows with a cycle the start is itself a descendant, and must still appear
// just once.
const CollectRow CollectRows[] = {
    {"NoDescendants", {{1, "A", ""}, {2, "B", "Z"}}, 1, {"A"}},
    {"BreadthFirstInSlotOrder",
     {{4, "A", ""}, {6, "B", "A"}, {2, "C", "A"}, {1, "D", "B"}},
     4,
     {"A", "C", "B", "D"}},
    {"ChildrenBeforeGrandchildren",
     {{1, "G1", "B"}, {2, "B", "R"}, {3, "G2", "C"}, {4, "R", ""}, {5, "C", "R"}, {6, "GG", "G2"}},
     4,
     {"R", "B", "C", "G1", "G2", "GG"}},
    {"SubtreeOnly", {{1, "A", ""}, {2, "B", "A"}, {3, "C", "B"}, {4, "D", "A"}}, 2, {"B", "C"}},
    {"NamesItselfAsParent", {{3, "S", "S"}, {4, "T", "S"}}, 3, {"S", "T"}},
    {"TwoNameEachOther", {{1, "X", "Y"}, {2, "Y", "X"}}, 1, {"X", "Y"}},
    {"TwoNameEachOtherFromTheOther", {{1, "X", "Y"}, {2, "Y", "X"}}, 2, {"Y", "X"}},
    {"ParentNamingNoObjectIsNobodysChild", {{1, "A", ""}, {2, "O", "Missing"}}, 1, {"A"}},
    {"ExactParentNames", {{1, "A", ""}, {2, "a", "a"}, {3, "B", "A "}, {4, "C", "A"}}, 1, {"A", "C"}},
    {"ChainOf20", chain20(), 20, chainNames()},
};

class Collect : public ::testing::TestWithParam<CollectRow> {};

TEST_P(Collect, ListsTheStartAndEachDescendantOnce) {
    const CollectRow& row = GetParam();
    Store s = storeOf(row.objs);
    DescendantList list;
    // Old contents in both arrays show that the call resets the entries it does not fill: a
    // leftover "stale" would spoil the name comparison, and a leftover 7 the check for slot 0.
    list.names.fill("stale");
    list.objSlots.fill(7);
    tarvin::CollectDescendants(s, row.start, false, list);
    EXPECT_EQ(filled(list), row.list);
    // Each entry keeps the slot it was found in, and only the filled ones have one.
    for (std::size_t e = 0; e < list.size(); ++e) {
        if (list[e].empty()) {
            EXPECT_EQ(list.objSlots[e], 0) << e;
            continue;
        }
        // Fatal, so that the next line never asks the store for slot 0.
        ASSERT_NE(list.objSlots[e], 0) << e;
        EXPECT_EQ(s.Object(list.objSlots[e]).Name.text(), list[e]) << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Collect, ::testing::ValuesIn(CollectRows), rowName<CollectRow>);

TEST(CollectFree, AFreeSlotWithALeftOverParentIsPassedOver) {
    Store s = storeOf({{1, "A", ""}, {2, "gone", "A"}, {3, "B", "A"}, {4, "C", "gone"}});
    // Empties the name only, so slot 2 still has "A" as its parent text. C names "gone" as its
    // parent and must drop out too, since no object bears that name any more.
    s.Object(2).Name.assign("");
    DescendantList list;
    tarvin::CollectDescendants(s, 1, false, list);
    EXPECT_EQ(filled(list), (Names{"A", "B"}));
}

// O names P before any P exists. The link is by name and is looked up at each collection, so
// adding P under A brings in O as well, with no change to O.
TEST(CollectLater, AnOrphanBecomesAChildOnceItsParentIsCreated) {
    Store s = storeOf({{1, "A", ""}, {5, "O", "P"}});
    DescendantList list;
    tarvin::CollectDescendants(s, 1, false, list);
    EXPECT_EQ(filled(list), (Names{"A"}));
    addObject(s, 3, "P", 1, "A");
    tarvin::CollectDescendants(s, 1, false, list);
    EXPECT_EQ(filled(list), (Names{"A", "P", "O"}));
}

// Sets all 20 x 10 x 5 cells, the rows of free slots included, so that any cell cleared later
// shows up.
void fillRows(Store& s) {
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 10; ++i)
            for (int k = 1; k <= 5; ++k) s.Matrix(j, i, k) = 1;
}
// Not the opposite of rowFull: for a row cleared only in part both return false, so a test that
// expects either state catches it.
bool rowClear(const Store& s, int j) {
    for (int i = 1; i <= 10; ++i)
        for (int k = 1; k <= 5; ++k)
            if (s.Matrix(j, i, k) != 0) return false;
    return true;
}
bool rowFull(const Store& s, int j) {
    for (int i = 1; i <= 10; ++i)
        for (int k = 1; k <= 5; ++k)
            if (s.Matrix(j, i, k) != 1) return false;
    return true;
}

TEST(CollectClearing, ClearsTheRowsOfTheDescendantsItAdds) {
    Store s = storeOf({{4, "A", ""}, {6, "B", "A"}, {2, "C", "A"}, {1, "D", "B"}, {9, "E", ""}});
    fillRows(s);
    DescendantList list;
    tarvin::CollectDescendants(s, 4, false, list);
    for (int j = 1; j <= 20; ++j) EXPECT_TRUE(rowFull(s, j)) << j;
    // Only the rows of C, B and D in slots 2, 6 and 1 may be cleared. Comparing for equality also
    // catches a row cleared too many: that of the start in slot 4, or that of the unrelated E in
    // slot 9.
    tarvin::CollectDescendants(s, 4, true, list);
    for (int j = 1; j <= 20; ++j) EXPECT_EQ(rowClear(s, j), j == 6 || j == 2 || j == 1) << j;
}

// ---- RemoveCollected -----------------------------------------------------------------

struct RemoveRow {
    const char* name;
    bool clearRights;
};

class Remove : public ::testing::TestWithParam<RemoveRow> {};

TEST_P(Remove, FreesTheNamedSlotsAndKeepsTheirOtherFields) {
    const bool clear = GetParam().clearRights;
    Store s =
        storeOf({{4, "A", "", 3}, {6, "B", "A", 2}, {2, "C", "A", 1}, {1, "D", "B", 1}, {9, "E", "", 4}});
    fillRows(s);
    s.Object(6).Cat = {1, 0, 1};
    // An access to B, which is about to be removed. It refers to the object by name, so its text
    // can outlive the object.
    putEntry(s, 1, "B", "S", 'w');
    DescendantList list;
    // Collects without clearing, so that the rows are still full and the flag given to
    // RemoveCollected alone decides their state.
    tarvin::CollectDescendants(s, 4, false, list);
    tarvin::RemoveCollected(s, list, clear);
    EXPECT_EQ(tarvin::ObjectNames(s), (Names{"E"}));
    // Slot 4, the start, is among them: the removal clears its row too, which CollectDescendants
    // leaves alone even when told to clear.
    for (int j : {1, 2, 4, 6}) EXPECT_EQ(rowClear(s, j), clear) << j;
    EXPECT_TRUE(rowFull(s, 9));
    EXPECT_EQ(s.Object(6).Lev, 2);
    EXPECT_EQ(s.Object(6).Cat, (std::array<std::uint8_t, 3>{1, 0, 1}));
    EXPECT_EQ(s.Object(6).DadName.text(), "A");
    EXPECT_EQ(s.Entry(1).Mode, 'w');  // the access stays live
    EXPECT_EQ(s.Entry(1).ObjName.text(), "B");
}

INSTANTIATE_TEST_SUITE_P(Flags, Remove,
                         ::testing::Values(RemoveRow{"ClearingRights", true},
                                           RemoveRow{"KeepingRights", false}),
                         rowName<RemoveRow>);

// Names need not be unique: a removal frees the slots the collection found and
// no namesake elsewhere, however many there are and wherever they stand.
struct NamesakeRow {
    const char* name;
    std::vector<Obj> objs;
    int start;
    std::vector<int> freed;  // exactly these slots, rows cleared
};

// In NamesakeOfTheStart the object C names "Q" as its parent, not "P", so starting from the P in
// slot 6 frees that slot alone. In ManyNamesakes E is reached through the D in slot 4, the only
// one whose parent is R.
const NamesakeRow NamesakeRows[] = {
    // Root "B" before "A" and A's child "B".
    {"RootNamesakeBeforeTheChild", {{1, "B", ""}, {2, "A", ""}, {3, "B", "A"}}, 2, {2, 3}},
    // X in slot 2 is not collected; P's child X in slot 7 is.
    {"UnrelatedNamesakeFirst", {{2, "X", ""}, {5, "P", ""}, {7, "X", "P"}}, 5, {5, 7}},
    // The start itself has a namesake before it.
    {"NamesakeOfTheStart", {{1, "P", ""}, {4, "Q", ""}, {6, "P", "Q"}, {8, "C", "Q"}}, 6, {6}},
    // Three "D" outside the subtree, one inside, and a grandchild under it.
    {"ManyNamesakes",
     {{1, "D", ""}, {2, "D", ""}, {3, "R", ""}, {4, "D", "R"}, {5, "E", "D"}, {9, "D", ""}},
     3,
     {3, 4, 5}},
};

class RemoveNamesakes : public ::testing::TestWithParam<NamesakeRow> {};

TEST_P(RemoveNamesakes, FreeExactlyTheCollectedSlots) {
    const NamesakeRow& row = GetParam();
    Store s = storeOf(row.objs);
    fillRows(s);
    DescendantList list;
    // Both calls clear here. A namesake that keeps its name but loses its row would mean that one
    // of them had looked the row up by name.
    tarvin::CollectDescendants(s, row.start, true, list);
    tarvin::RemoveCollected(s, list, true);
    for (const Obj& o : row.objs) {
        const bool freed = std::find(row.freed.begin(), row.freed.end(), o.slot) != row.freed.end();
        EXPECT_EQ(s.Object(o.slot).Name.empty(), freed) << "slot " << o.slot;
        EXPECT_EQ(rowClear(s, o.slot), freed) << "row " << o.slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Tree, RemoveNamesakes, ::testing::ValuesIn(NamesakeRows), rowName<NamesakeRow>);

// The slot order is the reverse of the chain, so the first free slot being 1 shows that the last
// link, c20, was reached and freed.
TEST(RemoveChain, FreesAllTwentySlots) {
    Store s = storeOf(chain20());
    DescendantList list;
    tarvin::CollectDescendants(s, 20, false, list);
    tarvin::RemoveCollected(s, list, false);
    EXPECT_EQ(tarvin::FirstFreeObject(s), 1);
    EXPECT_TRUE(tarvin::ObjectNames(s).empty());
}

TEST(RemoveSkips, EmptyEntriesAndSlotsThatNoLongerHoldTheirName) {
    Store s = storeOf({{1, "A", ""}, {2, "B", ""}, {3, "C", ""}});
    fillRows(s);
    DescendantList list{};
    list.names = {"", "nobody", "B", "C"};
    // Names and slots are paired by position. Entry 0 has slot 1 but no name, so A stays. Entry 1
    // points at slot 3, which holds C, so it must do nothing. Entry 2 has no slot, so B stays.
    // Only the last pair agrees with the store, and C goes.
    list.objSlots = {1, 3, 0, 3};  // "nobody" is not in slot 3; "B" names no slot
    tarvin::RemoveCollected(s, list, true);
    EXPECT_EQ(tarvin::ObjectNames(s), (Names{"A", "B"}));
    EXPECT_TRUE(rowFull(s, 1));
    EXPECT_TRUE(rowFull(s, 2));
    EXPECT_TRUE(rowClear(s, 3));
}

// ---- FillObjectChoices -----------------------------------------------------------------

TEST(ObjectChoices, OfferObjectsInSlotOrderLessThoseNamedLikeASubject) {
    // The subject "Anna" takes away the object of exactly that name, while "anna" stays. C is
    // offered like any other, as having a parent makes no difference.
    Store s = storeOf({{2, "B", ""}, {5, "Anna", ""}, {6, "C", "B"}, {9, "anna", ""}, {20, "Z", ""}});
    s.Object(3).DadName.assign("left-over");  // a free slot
    addSubject(s, 10, "Anna");
    s.Subject(4).Name.assign("");  // free subject slots match no object
    EXPECT_EQ(tarvin::FillObjectChoices(s), (Names{"B", "C", "anna", "Z"}));
}

// ---- Rights passing ---------------------------------------------------------------------

constexpr int Obj1 = 3, Read = tarvin::RightRead;

// Five subjects, A to E in slots 1 to 5, and one object. A's read right is set directly in the
// matrix, without a grantor, so it is the root from which the tests pass the right on.
Store subjectsABCD() {
    Store s;
    addSubject(s, 1, "A");
    addSubject(s, 2, "B");
    addSubject(s, 3, "C");
    addSubject(s, 4, "D");
    addSubject(s, 5, "E");
    addObject(s, Obj1, "O");
    s.Matrix(Obj1, 1, Read) = 1;
    return s;
}
// Joins the names of the holders in slot order. A free slot that has the right adds nothing, and
// namesakes look alike, so tests on those read the matrix cell itself.
std::string holders(const Store& s, int right) {
    std::string out;
    for (int i = 1; i <= 10; ++i)
        if (s.Matrix(Obj1, i, right) != 0) out += s.Subject(i).Name.text();
    return out;
}

TEST(PassRight, SetsTheCellAndTheGrantor) {
    Store s = subjectsABCD();
    tarvin::PassRight(s, Obj1, 2, Read, "A");
    EXPECT_EQ(s.Matrix(Obj1, 2, Read), 1);
    EXPECT_EQ(s.Subject(2).Grantor(Obj1, Read).text(), "A");
    // Passing again replaces the grantor. The text keeps its first 50 characters, so 60 letters
    // come back as 50.
    tarvin::PassRight(s, Obj1, 2, Read, std::string(60, 'g'));
    EXPECT_EQ(s.Subject(2).Grantor(Obj1, Read).text(), std::string(50, 'g'));
}

TEST(WithdrawRight, CascadesDownTheChainAndKeepsTheGrantorTexts) {
    Store s = subjectsABCD();
    tarvin::PassRight(s, Obj1, 2, Read, "A");
    tarvin::PassRight(s, Obj1, 3, Read, "B");
    tarvin::PassRight(s, Obj1, 4, Read, "C");
    tarvin::PassRight(s, Obj1, 5, Read, "A");
    tarvin::PassRight(s, Obj1, 3, tarvin::RightWrite, "B");
    ASSERT_EQ(holders(s, Read), "ABCDE");
    // B loses the right, then C, whose grantor is B, then D, whose grantor is C. E had it from A
    // and keeps it. C's write right also came from B but survives, because the cascade follows one
    // right only.
    tarvin::WithdrawRight(s, Obj1, 2, Read);
    EXPECT_EQ(holders(s, Read), "AE");
    EXPECT_EQ(holders(s, tarvin::RightWrite), "C");  // another right is not touched
    EXPECT_EQ(s.Subject(2).Grantor(Obj1, Read).text(), "A");
    EXPECT_EQ(s.Subject(3).Grantor(Obj1, Read).text(), "B");
    EXPECT_EQ(s.Subject(4).Grantor(Obj1, Read).text(), "C");
}

// A's grantor is B and B's is A. Withdrawing from B takes A's right, and A's grantee is B again,
// whose cell is already clear, so the cascade must stop there.
TEST(WithdrawRight, ACycleEndsAndLosesTheRightOnBothSides) {
    Store s = subjectsABCD();
    tarvin::PassRight(s, Obj1, 2, Read, "A");
    tarvin::PassRight(s, Obj1, 1, Read, "B");
    tarvin::WithdrawRight(s, Obj1, 2, Read);
    EXPECT_EQ(holders(s, Read), "");
}

// B's cell is 0 from the start, yet C names B as grantor. Stopping early because the target has
// nothing to lose would leave C and D with the right.
TEST(WithdrawRight, ATargetWithoutTheRightStillCascades) {
    Store s = subjectsABCD();
    tarvin::PassRight(s, Obj1, 3, Read, "B");  // B never held it
    tarvin::PassRight(s, Obj1, 4, Read, "C");
    tarvin::WithdrawRight(s, Obj1, 2, Read);
    EXPECT_EQ(holders(s, Read), "A");
}

// A is its own grantor here, the shortest possible cycle.
TEST(WithdrawRight, ASelfPassEnds) {
    Store s = subjectsABCD();
    tarvin::PassRight(s, Obj1, 1, Read, "A");
    tarvin::WithdrawRight(s, Obj1, 1, Read);
    EXPECT_EQ(holders(s, Read), "");
}

TEST(WithdrawRight, ClearsTheTargetBySlotWhenTwoSubjectsShareItsName) {
    Store s = subjectsABCD();
    addSubject(s, 7, "B");
    s.Matrix(Obj1, 2, Read) = 1;
    tarvin::PassRight(s, Obj1, 7, Read, "A");
    tarvin::WithdrawRight(s, Obj1, 7, Read);
    // A lookup by name would clear slot 2 and leave the target its right.
    EXPECT_EQ(s.Matrix(Obj1, 7, Read), 0);
    // This B keeps the right because its cell names no grantor, so the cascade from the other B
    // does not reach it.
    EXPECT_EQ(s.Matrix(Obj1, 2, Read), 1);
}

// The name of slot 9 is empty, and so is the grantor text of a right set directly. A cascade that
// compared the two would take the right from A and B.
TEST(WithdrawRight, FromAFreeSlotReachesNoRightTheAdministratorSet) {
    Store s = subjectsABCD();
    s.Matrix(Obj1, 2, Read) = 1;  // set by the administrator: no grantor
    s.Matrix(Obj1, 9, Read) = 1;  // a free slot's left-over cell
    tarvin::WithdrawRight(s, Obj1, 9, Read);
    EXPECT_EQ(holders(s, Read), "AB");
    EXPECT_EQ(s.Matrix(Obj1, 9, Read), 0);
}

}  // namespace
