// SPDX-License-Identifier: GPL-3.0-or-later
// Putting and deleting subjects and objects, the subject's own object creation,
// the control gate, giving up an access and changing the current level: what
// the store decides and writes for the windows.
#include <gtest/gtest.h>

#include "store/Store.h"
#include "tests/store/StoreBuild.h"

namespace {

using namespace storetest;
using tarvin::CategorySet;
using tarvin::NewObject;
using tarvin::Store;

// Gives a subject the full set of rights to one object, so a later check for 0 shows that the
// store withdrew them. Rights count from 1 to RightCount, not from 0.
void grantAll(Store& s, int obj, int sub) {
    for (int k = 1; k <= tarvin::RightCount; ++k) s.Matrix(obj, sub, k) = 1;
}

// A slot is free when its name is empty, and nothing behind the first free one is looked at. B
// sits in slot 3, but the scan ends at slot 2 and offers that as a new place with exists false.
TEST(PutSubject, TheScanStopsAtTheFirstFreeSlot) {
    Store s;
    addSubject(s, 1, "A");
    addSubject(s, 3, "B");  // behind the free slot 2
    EXPECT_EQ(tarvin::PlaceSubject(s, "A").sub, 1);
    EXPECT_TRUE(tarvin::PlaceSubject(s, "A").exists);
    EXPECT_EQ(tarvin::PlaceSubject(s, "B").sub, 2);
    EXPECT_FALSE(tarvin::PlaceSubject(s, "B").exists);
    // Fills the table, overwriting A and B, so no free slot ends the scan early. An unknown name
    // then gets 0, meaning no place, while S10 is found in its own slot.
    for (int i = 1; i <= tarvin::MaxSubjects; ++i)
        addSubject(s, i, std::string("S").append(std::to_string(i)));
    EXPECT_EQ(tarvin::PlaceSubject(s, "new").sub, 0);
    EXPECT_EQ(tarvin::PlaceSubject(s, "S10").sub, 10);
}

// Slot 1 is overwritten under its own name and slot 2 is taken by a new one. Both lose their
// rights to object 5, so a subject put into a slot inherits nothing from whoever held it before.
TEST(PutSubject, WithdrawsTheSlotsRightsAndStartsANewSubjectAtLevelOne) {
    Store s;
    addSubject(s, 1, "A", "000", 4, 3);
    tarvin::TSubjectRec& former = addSubject(s, 2, "", "000", 4, 0);  // a freed slot, level 0
    former.Name.assign("");
    addObject(s, 5, "O");
    grantAll(s, 5, 1);
    grantAll(s, 5, 2);
    s.Matrix(5, 3, 1) = 1;

    // PlaceSubject must be asked first, because PutSubject works on the slot it found. The last
    // argument is the clearance: A's falls from 4 to 2 here, while the current level is not
    // touched.
    tarvin::PutSubject(s, tarvin::PlaceSubject(s, "A"), "A", {true, false, true}, 2);
    EXPECT_EQ(s.Subject(1).TekLev, 3);  // overwritten: keeps its level
    EXPECT_EQ(s.Subject(1).BaseLev, 2);
    EXPECT_EQ(s.Subject(1).cats(), (CategorySet{true, false, true}));
    tarvin::PutSubject(s, tarvin::PlaceSubject(s, "N"), "N", {}, 4);
    EXPECT_TRUE(s.Subject(2).Name.equals("N"));
    EXPECT_EQ(s.Subject(2).TekLev, 1);
    for (int k = 1; k <= tarvin::RightCount; ++k) {
        EXPECT_EQ(s.Matrix(5, 1, k), 0);
        EXPECT_EQ(s.Matrix(5, 2, k), 0);
    }
    EXPECT_EQ(s.Matrix(5, 3, 1), 1);  // another subject's column stays

    // Deleting clears the name, which frees the slot, and the categories. The base level 2 stays
    // behind, so a free slot can still hold old numbers and has to be recognised by its empty
    // name.
    tarvin::DeleteSubject(s, 1);
    EXPECT_TRUE(s.Subject(1).Name.empty());
    EXPECT_EQ(s.Subject(1).cats(), CategorySet{});
    EXPECT_EQ(s.Subject(1).BaseLev, 2);
}

// The tree is R > A > B with C standing apart, in slots 1 to 4. Replacing A clears slots 2 and 3
// before the new A is placed, which is why it lands in slot 2 again, now as a root.
TEST(PutObject, ReplacingDeletesTheSubtreeFirstAndTakesTheFirstFreeSlot) {
    Store s;
    addSubject(s, 1, "S");
    addObject(s, 1, "R");
    addObject(s, 2, "A", 1, "R");
    addObject(s, 3, "B", 1, "A");
    addObject(s, 4, "C");
    for (int j = 1; j <= 4; ++j) grantAll(s, j, 1);

    // The last argument is the slot of the object to be replaced, here the old A. The call at the
    // end of the test leaves it out and so replaces nothing.
    const int slot = tarvin::PutObject(s, NewObject{"A", 2, {false, true, false}, ""}, 2);
    EXPECT_EQ(slot, 2);
    EXPECT_TRUE(s.Object(3).Name.empty());  // the old A's son went with it
    EXPECT_EQ(s.Object(2).Lev, 2);
    EXPECT_TRUE(s.Object(2).DadName.empty());
    EXPECT_EQ(s.Object(2).cats(), (CategorySet{false, true, false}));
    EXPECT_EQ(s.Matrix(2, 1, 1), 0);  // no right inherited from the slot
    EXPECT_EQ(s.Matrix(3, 1, 1), 0);
    // C is no descendant of A, so its rights have to survive the replacement.
    EXPECT_EQ(s.Matrix(4, 1, 1), 1);

    tarvin::DeleteObject(s, 1);
    EXPECT_TRUE(s.Object(1).Name.empty());
    EXPECT_FALSE(s.Object(2).Name.empty());  // now a root, no longer R's son
    EXPECT_EQ(s.Matrix(1, 1, 1), 0);

    // With a name in every slot and nothing replaced, there is no room to free, and PutObject
    // answers 0 instead of a slot.
    for (int j = 1; j <= tarvin::MaxObjects; ++j) addObject(s, j, std::string("O").append(std::to_string(j)));
    EXPECT_EQ(tarvin::PutObject(s, NewObject{"X", 1, {}, ""}), 0);
}

// The subject's own creation: two refusals that stop, three that are all told.
struct CreateRow {
    const char* name;
    // Filled in the order name, level, categories, name of the parent; an empty parent name makes
    // the object a root.
    NewObject obj;
    bool nameOfSubject, noParentAccess, categoryFailed, levelFailed, exists;
    // The slot the new object must land in, or 0 when the request is refused.
    int createdSlot;
};

class CreateRequest : public ::testing::TestWithParam<CreateRow> {};

// Slots 1 to 3 are taken, so a creation must land in slot 4. S has category 1, clearance 3, a
// write access to P and merely a read access to Q; the rows play on these differences.
TEST_P(CreateRequest, RefusesInOrderOrCreates) {
    const CreateRow& row = GetParam();
    Store s;
    addSubject(s, 1, "S", "100", 3);
    addObject(s, 1, "P", 2);
    addObject(s, 2, "Old", 1, "P");
    addObject(s, 3, "Q", 4);
    putEntry(s, 1, "P", "S", 'w');
    putEntry(s, 2, "Q", "S", 'r');
    const tarvin::CreateResult r = tarvin::CreateObjectRequest(s, 1, row.obj);
    EXPECT_EQ(r.nameOfSubject, row.nameOfSubject);
    EXPECT_EQ(r.noParentAccess, row.noParentAccess);
    EXPECT_EQ(r.categoryFailed, row.categoryFailed);
    EXPECT_EQ(r.levelFailed, row.levelFailed);
    EXPECT_EQ(r.exists, row.exists);
    EXPECT_EQ(r.obj, row.createdSlot);
    if (row.createdSlot != 0) {
        EXPECT_TRUE(s.Object(row.createdSlot).Name.equals(row.obj.name));
        EXPECT_TRUE(s.Object(row.createdSlot).DadName.equals(row.obj.dadName));
    } else {
        // Slot 4 is where the object would have gone, so an empty name there shows that a refusal
        // wrote nothing.
        EXPECT_TRUE(s.Object(4).Name.empty());
    }
}

// In AllThreeToldTogether the name Old is taken, category 2 is not among S's, and level 3 is above
// the parent's 2 though within S's clearance of 3. NoLevelChosen shows that level 0 counts as a
// level failure too.
const CreateRow CreateRows[] = {
    {"Created", {"N", 2, {true, false, false}, "P"}, false, false, false, false, false, 4},
    {"NameOfASubject", {"S", 1, {}, "P"}, true, false, false, false, false, 0},
    {"ARootHasNoParentToWriteTo", {"N", 1, {}, ""}, false, true, false, false, false, 0},
    {"OnlyReadAccessToTheParent", {"N", 1, {}, "Q"}, false, true, false, false, false, 0},
    {"AllThreeToldTogether", {"Old", 3, {false, true, false}, "P"}, false, false, true, true, true, 0},
    {"NoLevelChosen", {"N", 0, {}, "P"}, false, false, false, true, false, 0},
};

// GoogleTest builds the test names from these strings, so a new row needs a name that is unique
// and made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Rows, CreateRequest, ::testing::ValuesIn(CreateRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The name is new, level 1 is below both the parent's and the clearance of 4, and the write access
// to O1 is there. That leaves the lack of a free slot as the reason for the refusal.
TEST(CreateRequest, AFullTableCreatesNothing) {
    Store s;
    addSubject(s, 1, "S", "000", 4);
    for (int j = 1; j <= tarvin::MaxObjects; ++j)
        addObject(s, j, std::string("O").append(std::to_string(j)), 4);
    putEntry(s, 1, "O1", "S", 'w');
    const tarvin::CreateResult r = tarvin::CreateObjectRequest(s, 1, NewObject{"N", 1, {}, "O1"});
    EXPECT_TRUE(r.full);
    EXPECT_EQ(r.obj, 0);
}

// The refusals are taken away one at a time: first categories, then the missing right, then the
// missing write access to the parent. Asking changes nothing here, so the same store serves
// throughout.
TEST(ControlRequest, CategoriesStopParentAccessAndTheRightBothNeeded) {
    Store s;
    addSubject(s, 1, "S", "000");
    addObject(s, 1, "P");
    addObject(s, 2, "K", 1, "P");
    addObject(s, 3, "Secret", 1, "P", "100");
    // The right is granted in advance, so the refusal for Secret cannot be blamed on the matrix.
    s.Matrix(3, 1, tarvin::RightControl) = 1;

    EXPECT_TRUE(tarvin::ControlRequest(s, 1, 3).categoryFailed);
    EXPECT_FALSE(tarvin::ControlRequest(s, 1, 3).granted);
    tarvin::ControlResult r = tarvin::ControlRequest(s, 1, 2);
    EXPECT_TRUE(r.matrixMissing);
    EXPECT_FALSE(r.granted);
    s.Matrix(2, 1, tarvin::RightControl) = 1;
    r = tarvin::ControlRequest(s, 1, 2);
    EXPECT_FALSE(r.matrixMissing);
    EXPECT_FALSE(r.granted);  // no write access to the parent yet
    putEntry(s, 1, "P", "S", 'w');
    EXPECT_TRUE(tarvin::ControlRequest(s, 1, 2).granted);
    // S now holds both the control right on P and a write access to P itself. Neither helps, since
    // the gate asks for access to a parent and P has none.
    s.Matrix(1, 1, tarvin::RightControl) = 1;
    EXPECT_FALSE(tarvin::ControlRequest(s, 1, 1).granted);  // a root has no parent
}

// The entry is chosen by number, and the name given must match its subject. Entry 2 belongs to T,
// so S cannot release it, and an empty name matches nothing here. Releasing changes the mode
// alone, so the names can still be read afterwards.
TEST(RefuseAccess, OnlyTheSubjectsOwnEntryLosesItsModeAndKeepsItsNames) {
    Store s;
    putEntry(s, 1, "O", "S", 'r');
    putEntry(s, 2, "O", "T", 'w');
    EXPECT_FALSE(tarvin::RefuseAccess(s, 2, "S"));
    EXPECT_FALSE(tarvin::RefuseAccess(s, 1, ""));
    EXPECT_EQ(s.Entry(2).Mode, 'w');
    EXPECT_TRUE(tarvin::RefuseAccess(s, 1, "S"));
    EXPECT_EQ(s.Entry(1).Mode, tarvin::ModeReleased);
    EXPECT_TRUE(s.Entry(1).ObjName.equals("O"));
    EXPECT_TRUE(s.Entry(1).SubName.equals("S"));
}

// The clearance is 2 and the current level 1. CheckCurrentLevel just judges, which is why the
// level is still 1 after it answered Changed; SetCurrentLevel does the writing and tells the
// listeners.
TEST(CurrentLevel, RefusedAboveTheClearanceUnchangedOrChanged) {
    Store s;
    addSubject(s, 1, "S", "000", 2, 1);
    EXPECT_EQ(tarvin::CheckCurrentLevel(s, 1, 3), tarvin::LevelChange::Refused);
    EXPECT_EQ(tarvin::CheckCurrentLevel(s, 1, 1), tarvin::LevelChange::Unchanged);
    EXPECT_EQ(tarvin::CheckCurrentLevel(s, 1, 2), tarvin::LevelChange::Changed);
    EXPECT_EQ(s.Subject(1).TekLev, 1);
    int told = 0;
    // The listener joins after the checks, so the count covers the setting alone. The counter is
    // declared before the connection and therefore outlives it, which matters because the lambda
    // holds it by reference.
    const tarvin::Connection listening = s.changed.connect([&] { ++told; });
    tarvin::SetCurrentLevel(s, 1, 2);
    EXPECT_EQ(s.Subject(1).TekLev, 2);
    EXPECT_EQ(told, 1);
}

}  // namespace

namespace {

// The parent P has level 2, so a child at 3 is too high and one at 2 is allowed. The search for an
// existing name ends at the first free slot, as PlaceSubject's does: P is found in slot 1, Behind
// in slot 3 is not.
TEST(AdminObjectCheck, ASubjectsNameStopsThenTheParentsLevelAndTheNameBeforeTheFreeSlot) {
    Store s;
    addSubject(s, 1, "S");
    addObject(s, 1, "P", 2);
    addObject(s, 3, "Behind");  // behind the free slot 2
    const tarvin::AdminObjectCheck subject = tarvin::CheckAdminObject(s, NewObject{"S", 4, {}, "P"});
    EXPECT_TRUE(subject.nameOfSubject);
    EXPECT_FALSE(subject.parentTooLow);  // not asked
    EXPECT_TRUE(tarvin::CheckAdminObject(s, NewObject{"N", 3, {}, "P"}).parentTooLow);
    EXPECT_FALSE(tarvin::CheckAdminObject(s, NewObject{"N", 2, {}, "P"}).parentTooLow);  // an equal level
    EXPECT_FALSE(tarvin::CheckAdminObject(s, NewObject{"N", 4, {}, ""}).parentTooLow);   // a root
    EXPECT_EQ(tarvin::CheckAdminObject(s, NewObject{"P", 1, {}, ""}).existing, 1);
    EXPECT_EQ(tarvin::CheckAdminObject(s, NewObject{"Behind", 1, {}, ""}).existing, 0);
}

// The chain is P > K > G. S's read right on K does not let it delete K; a write entry on the
// parent P does. The refused call still reports K's name, and the granted one lists K before its
// descendant G.
TEST(DeleteObjectRequest, NeedsAWriteAccessToTheParentAndTakesTheDescendants) {
    Store s;
    addSubject(s, 1, "S");
    addObject(s, 1, "P");
    addObject(s, 2, "K", 1, "P");
    addObject(s, 3, "G", 1, "K");
    s.Matrix(2, 1, tarvin::RightRead) = 1;
    tarvin::DeleteRequestResult r = tarvin::DeleteObjectRequest(s, 1, 2);
    EXPECT_TRUE(r.noParentAccess);
    EXPECT_EQ(r.name, "K");
    EXPECT_TRUE(s.Object(2).Name.equals("K"));
    EXPECT_TRUE(tarvin::DeleteObjectRequest(s, 1, 1).noParentAccess);  // a root
    putEntry(s, 1, "P", "S", 'w');
    r = tarvin::DeleteObjectRequest(s, 1, 2);
    EXPECT_FALSE(r.noParentAccess);
    EXPECT_EQ(r.removed[0], "K");
    EXPECT_EQ(r.removed[1], "G");
    EXPECT_TRUE(s.Object(2).Name.empty());
    EXPECT_TRUE(s.Object(3).Name.empty());
    EXPECT_EQ(s.Matrix(2, 1, tarvin::RightRead), 0);
}

// Arguments run object, giver, receiver, ticks. Position k - 1 of the ticks stands for right k. A
// giver of 0 moves nothing, and a ticked right the giver lacks is reported as not done and leaves
// the matrix alone.
TEST(RightMoves, APassMovesTheTickedRightsThePasserHoldsAndAWithdrawalTheUnticked) {
    Store s;
    addSubject(s, 1, "A");
    addSubject(s, 2, "B");
    addSubject(s, 3, "C");
    addObject(s, 1, "O");
    s.Matrix(1, 1, tarvin::RightRead) = 1;
    const std::array<bool, tarvin::RightCount> readWrite{true, false, true, false, false};
    EXPECT_TRUE(tarvin::PassRights(s, 1, 0, 2, readWrite).empty());
    std::vector<tarvin::RightMove> moves = tarvin::PassRights(s, 1, 1, 2, readWrite);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].right, tarvin::RightRead);
    EXPECT_TRUE(moves[0].done);
    EXPECT_EQ(moves[1].right, tarvin::RightWrite);
    EXPECT_FALSE(moves[1].done);  // A does not hold it
    EXPECT_EQ(s.Matrix(1, 2, tarvin::RightWrite), 0);
    tarvin::PassRights(s, 1, 2, 3, readWrite);  // B passes its read on to C

    // Read is the one unticked right, so it is the one taken from B. The other rights are ticked
    // and yield no move. C had read from B and loses it with B, while A, who gave it to B, keeps
    // it.
    moves =
        tarvin::WithdrawRights(s, 1, 2, std::array<bool, tarvin::RightCount>{false, true, true, true, true});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].right, tarvin::RightRead);
    EXPECT_TRUE(moves[0].done);
    EXPECT_EQ(moves[0].cascade, (std::vector<std::string>{"C"}));
    EXPECT_EQ(s.Matrix(1, 2, tarvin::RightRead), 0);
    EXPECT_EQ(s.Matrix(1, 3, tarvin::RightRead), 0);
    EXPECT_EQ(s.Matrix(1, 1, tarvin::RightRead), 1);
}

// The last argument is the slot to continue after, 0 for the start. Unlike PlaceSubject, this
// search passes over free slots: 1, 3 and 4 are empty here. An empty name finds nothing, although
// free slots carry one.
TEST(NextSubjectNamed, FindsEachSlotOfTheNameInTurn) {
    Store s;
    addSubject(s, 2, "A");
    addSubject(s, 5, "A");
    EXPECT_EQ(tarvin::NextSubjectNamed(s, "A", 0), 2);
    EXPECT_EQ(tarvin::NextSubjectNamed(s, "A", 2), 5);
    EXPECT_EQ(tarvin::NextSubjectNamed(s, "A", 5), 0);
    EXPECT_EQ(tarvin::NextSubjectNamed(s, "", 0), 0);
}

}  // namespace
