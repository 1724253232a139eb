// SPDX-License-Identifier: GPL-3.0-or-later
// The current-access list: its three entry states, recording, the listing and
// its lookups, and what happens when no never-used entry is left.
#include <gtest/gtest.h>

#include "store/Store.h"
#include "tests/store/StoreBuild.h"

namespace {

using namespace storetest;
using tarvin::Store;
using Lines = std::vector<std::string>;

// One entry as plain values, with the object before the subject as in RecordAccess and putEntry;
// line() takes the subject first. The defaulted equality lets one EXPECT_EQ compare whole lists,
// order included.
struct EntryView {
    char mode;
    std::string obj, sub;
    bool operator==(const EntryView&) const = default;
};
// GoogleTest prints entries through this when a comparison fails. A zero mode is shown as the
// digit 0, because streaming it would put a NUL byte into the message.
std::ostream& operator<<(std::ostream& os, const EntryView& e) {
    return os << "{'" << (e.mode ? e.mode : '0') << "' " << e.obj << " " << e.sub << "}";
}
// Reads entries from 1 up to the first never-used one, so an entry placed beyond a gap is left
// out. Released entries are included, which lets the tests see where a release happened.
std::vector<EntryView> used(const Store& s) {
    std::vector<EntryView> out;
    for (int n = 1; n <= tarvin::MaxAccess && !s.Entry(n).neverUsed(); ++n)
        out.push_back({s.Entry(n).Mode, s.Entry(n).ObjName.text(), s.Entry(n).SubName.text()});
    return out;
}
// Goes over the whole array, not just the run that used() reads, so entries on both sides of a gap
// are counted.
int neverUsedCount(const Store& s) {
    int c = 0;
    for (const tarvin::TAccessRec& e : s.tekDostup) c += e.neverUsed() ? 1 : 0;
    return c;
}

// Recording a pair again does not overwrite its entry: the old one is released and the new one
// takes the next never-used place. Three records therefore use entries 1 to 3, and 50 - 3 = 47
// stay never used. The object has to exist, or the listing at the end would be empty.
TEST(AccessList, ReadWriteReadLeavesTwoReleasedEntriesAndOneLiveLine) {
    Store s;
    addObject(s, 1, "B");
    ASSERT_TRUE(tarvin::RecordAccess(s, "B", "A", 'r'));
    ASSERT_TRUE(tarvin::RecordAccess(s, "B", "A", 'w'));
    ASSERT_TRUE(tarvin::RecordAccess(s, "B", "A", 'r'));
    EXPECT_EQ(used(s), (std::vector<EntryView>{{' ', " ", " "}, {' ', " ", " "}, {'r', "B", "A"}}));
    EXPECT_EQ(neverUsedCount(s), 47);
    EXPECT_EQ(tarvin::ListAccesses(s), (Lines{line("A", "B", 'r')}));
}

// Matching goes by the two names, whatever the mode, so entry 1 loses its kept names although it
// was no longer live. Entry 2 shares only the object and stays as it is.
TEST(AccessList, RecordingMatchesAnEntryReleasedWithItsNamesKept) {
    Store s;
    addObject(s, 1, "B");
    putEntry(s, 1, "B", "A", ' ');  // given up in the refusal window: names stay
    putEntry(s, 2, "B", "C", 'e');
    ASSERT_TRUE(tarvin::RecordAccess(s, "B", "A", 'a'));
    EXPECT_EQ(used(s), (std::vector<EntryView>{{' ', " ", " "}, {'e', "B", "C"}, {'a', "B", "A"}}));
}

TEST(AccessList, NamesAreCutTo50AndComparedWhole) {
    Store s;
    const std::string long60(60, 'n');
    ASSERT_TRUE(tarvin::RecordAccess(s, long60, "A", 'r'));
    EXPECT_EQ(s.Entry(1).ObjName.text(), std::string(50, 'n'));
    // The 60 characters name a different object than the stored 50: no release.
    ASSERT_TRUE(tarvin::RecordAccess(s, long60, "A", 'w'));
    EXPECT_EQ(s.Entry(1).Mode, 'r');
    // Subject "a" is not "A", so this goes into entry 3 and releases nothing.
    ASSERT_TRUE(tarvin::RecordAccess(s, std::string(50, 'n'), "a", 'w'));  // case counts
    EXPECT_EQ(s.Entry(1).Mode, 'r');
    // Entries 1 and 2 both hold the 50-character name with subject A by now, and one record
    // releases both: the release does not stop at the first match.
    ASSERT_TRUE(tarvin::RecordAccess(s, std::string(50, 'n'), "A", 'e'));
    EXPECT_EQ(s.Entry(1).Mode, ' ');
    EXPECT_EQ(s.Entry(2).Mode, ' ');
}

// A blank is the mode a released entry carries, so an access recorded with it could not be told
// from a released one. Both calls return false and take no entry.
TEST(AccessList, RecordingNeverUsesABlankOrZeroMode) {
    Store s;
    EXPECT_FALSE(tarvin::RecordAccess(s, "B", "A", ' '));
    EXPECT_FALSE(tarvin::RecordAccess(s, "B", "A", '\0'));
    EXPECT_TRUE(used(s).empty());
}

// A released entry is neither live nor never used. Its names become one blank, not empty strings.
TEST(AccessList, ReleaseEntryBlanksNamesAndMode) {
    tarvin::TAccessRec e;
    e.ObjName.assign("object");
    e.SubName.assign("subject");
    e.Mode = 'w';
    tarvin::ReleaseEntry(e);
    EXPECT_EQ(e.Mode, ' ');
    EXPECT_EQ(e.ObjName.text(), " ");
    EXPECT_EQ(e.SubName.text(), " ");
    EXPECT_FALSE(e.live());
    EXPECT_FALSE(e.neverUsed());
}

TEST(AccessLine, JoinsTheWordsAndNamesWithNothingBetween) {
    Store s;
    putEntry(s, 1, "B", "A", 'w');
    EXPECT_EQ(tarvin::AccessLine(s.Entry(1)),
              "\xF1\xF3\xE1\xFA\xE5\xEA\xF2 A \xEE\xE1\xFA\xE5\xEA\xF2 B \xEF\xF0\xE0\xE2\xEE w");
    putEntry(s, 2, std::string(50, 'o'), std::string(50, 's'), 'a');
    const std::string full = tarvin::AccessLine(s.Entry(2));
    // Both names are at their limit of 50, which gives 100 bytes; the three words add 7 + 6 + 5 =
    // 18, the blanks 5 and the mode 1, so 124 in all.
    EXPECT_EQ(full.size(), 124u);
    EXPECT_EQ(full.back(), 'a');
    EXPECT_EQ(full, line(std::string(50, 's'), std::string(50, 'o'), 'a'));
}

TEST(ListAccesses, ShowsLiveEntriesOfExistingObjectsInRecordingOrder) {
    Store s;
    addObject(s, 3, "X");
    addObject(s, 5, "Y");
    addSubject(s, 1, "A");
    ASSERT_TRUE(tarvin::RecordAccess(s, "Y", "A", 'r'));
    ASSERT_TRUE(tarvin::RecordAccess(s, "X", "A", 'w'));
    ASSERT_TRUE(tarvin::RecordAccess(s, "X", "B", 'r'));  // B is no subject: not checked
    putEntry(s, 4, "Y", "C", ' ');                        // released keeping its names
    putEntry(s, 6, "X", "D", 'e');                        // past a never-used entry
    EXPECT_EQ(tarvin::ListAccesses(s),
              (Lines{line("A", "Y", 'r'), line("A", "X", 'w'), line("B", "X", 'r'), line("D", "X", 'e')}));

    // Giving up one access leaves the other subject's line.
    s.Entry(3).Mode = ' ';
    // Only the mode of entry 3 was changed. Its names still fit object X, so it is the blank mode
    // that keeps the line out.
    EXPECT_EQ(tarvin::ListAccesses(s),
              (Lines{line("A", "Y", 'r'), line("A", "X", 'w'), line("D", "X", 'e')}));

    // A deleted object's lines go, and come back with an object of that name;
    // two slots of one name give two lines.
    s.Object(3).Name.assign("");
    EXPECT_EQ(tarvin::ListAccesses(s), (Lines{line("A", "Y", 'r')}));
    addObject(s, 9, "X");
    addObject(s, 11, "X");
    // The order follows the entries first and the object slots second: both lines of entry 2 come
    // before both lines of entry 6.
    EXPECT_EQ(tarvin::ListAccesses(s), (Lines{line("A", "Y", 'r'), line("A", "X", 'w'), line("A", "X", 'w'),
                                              line("D", "X", 'e'), line("D", "X", 'e')}));
}

// Entries count from 1, so an expected 0 means that no line equals the text.
struct FindRow {
    const char* name;
    std::string text;
    int entry;
};

class FindAccessLine : public ::testing::TestWithParam<FindRow> {};

// No object is added to the store, so unlike the listing this lookup does not depend on the object
// existing. It also finds released entries.
TEST_P(FindAccessLine, FindsTheFirstEntryWhoseLineEqualsTheText) {
    Store s;
    putEntry(s, 1, "B", "A", 'r');
    putEntry(s, 2, " ", " ", ' ');  // released by a later record
    putEntry(s, 3, "B", "C", ' ');  // given up, names kept
    putEntry(s, 4, "B", "A", 'r');  // the same line as entry 1
    putEntry(s, 5, "Q", "A", 'w');
    EXPECT_EQ(tarvin::FindAccessLine(s, GetParam().text), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(Rows, FindAccessLine,
                         ::testing::Values(FindRow{"LiveLineFirstMatch", line("A", "B", 'r'), 1},
                                           FindRow{"AnotherLiveLine", line("A", "Q", 'w'), 5},
                                           FindRow{"ReleasedWithBlankNames", line(" ", " ", ' '), 2},
                                           FindRow{"GivenUpWithNamesKept", line("C", "B", ' '), 3},
                                           FindRow{"WrongMode", line("A", "B", 'w'), 0},
                                           FindRow{"TrailingBlank", line("A", "B", 'r') + " ", 0},
                                           FindRow{"EmptyText", "", 0},
                                           FindRow{"NeverUsedLineNeedsAZero", line("", "", ' '), 0}),
                         [](const ::testing::TestParamInfo<FindRow>& row) {
                             // GoogleTest builds the test's name from this, so each row needs a
                             // unique name of letters, digits or underscores.
                             return std::string(row.param.name);
                         });

TEST(HoldsWriteAccess, CountsOnlyALiveWriteOfThatSubjectAndObject) {
    Store s;
    putEntry(s, 1, "P", "A", 'r');
    putEntry(s, 2, "P", "B", 'w');
    putEntry(s, 3, "P", "A", ' ');  // A's write, given up
    EXPECT_FALSE(tarvin::HoldsWriteAccess(s, "A", "P"));
    EXPECT_TRUE(tarvin::HoldsWriteAccess(s, "B", "P"));
    EXPECT_FALSE(tarvin::HoldsWriteAccess(s, "B", "p"));
    putEntry(s, 50, "P", "A", 'w');  // every entry is looked at
    EXPECT_TRUE(tarvin::HoldsWriteAccess(s, "A", "P"));
    Store again;
    putEntry(again, 1, "P", "A", 'w');
    again.Entry(1).Mode = ' ';
    EXPECT_FALSE(tarvin::HoldsWriteAccess(again, "A", "P"));
    // The entry given up above does not block a new write by the same pair.
    ASSERT_TRUE(tarvin::RecordAccess(again, "P", "A", 'w'));
    EXPECT_TRUE(tarvin::HoldsWriteAccess(again, "A", "P"));
}

// ---- No never-used entry left ---------------------------------------------------

std::string pairName(int n) { return std::string("o").append(std::to_string(n)); }

// The second X/A record lands in entry 48, o48 and o49 fill 49 and 50, and nothing is left never
// used. The next record drops entries 1 and 10, moves the 48 live ones together and appends the
// new one as the 49th, leaving one place.
TEST(FullList, DropsReleasedEntriesKeepsTheLiveOnesInOrderAndAppends) {
    Store s;
    // 50 accesses: X/A, o2..o47 of A, X/A again (releasing entry 1), o48, o49.
    ASSERT_TRUE(tarvin::RecordAccess(s, "X", "A", 'r'));
    for (int n = 2; n <= 47; ++n) ASSERT_TRUE(tarvin::RecordAccess(s, pairName(n), "A", 'r'));
    ASSERT_TRUE(tarvin::RecordAccess(s, "X", "A", 'w'));
    ASSERT_TRUE(tarvin::RecordAccess(s, pairName(48), "A", 'e'));
    ASSERT_TRUE(tarvin::RecordAccess(s, pairName(49), "A", 'e'));
    ASSERT_EQ(neverUsedCount(s), 0);
    s.Entry(10).Mode = ' ';  // o10 given up, names kept

    ASSERT_TRUE(tarvin::RecordAccess(s, "new", "B", 'a'));
    std::vector<EntryView> want;
    for (int n = 2; n <= 47; ++n)
        if (n != 10) want.push_back({'r', pairName(n), "A"});
    want.push_back({'w', "X", "A"});
    want.push_back({'e', pairName(48), "A"});
    want.push_back({'e', pairName(49), "A"});
    want.push_back({'a', "new", "B"});
    EXPECT_EQ(used(s), want);
    EXPECT_EQ(neverUsedCount(s), 1);
}

// A full list does not refuse a pair that it already holds: the pair's own entry makes the room.
// o8 to o50 each move up one place and o7 returns at the end as entry 50.
TEST(FullList, AllLiveButTheSamePairReplacesIt) {
    Store s;
    for (int n = 1; n <= 50; ++n) ASSERT_TRUE(tarvin::RecordAccess(s, pairName(n), "A", 'r'));
    ASSERT_TRUE(tarvin::RecordAccess(s, pairName(7), "A", 'w'));
    std::vector<EntryView> want;
    for (int n = 1; n <= 50; ++n)
        if (n != 7) want.push_back({'r', pairName(n), "A"});
    want.push_back({'w', pairName(7), "A"});
    EXPECT_EQ(used(s), want);
}

TEST(FullList, FiftyLiveEntriesRefuseAndChangeNothing) {
    Store s;
    addSubject(s, 1, "A", "000", 4, 1);
    addObject(s, 1, "new", 3);
    // With the write right given, the request below is stopped by the full list and not by a
    // missing right.
    s.Matrix(1, 1, tarvin::RightWrite) = 1;
    for (int n = 1; n <= 50; ++n) ASSERT_TRUE(tarvin::RecordAccess(s, pairName(n), "A", 'r'));
    const std::vector<EntryView> before = used(s);

    EXPECT_FALSE(tarvin::RecordAccess(s, "new", "A", 'w'));
    EXPECT_EQ(used(s), before);

    const tarvin::RequestResult r = tarvin::AccessRequest(s, tarvin::RequestKind::Write, 1, 1);
    // The result names the full list as the cause and leaves levelDenied false, so a caller can
    // tell the two refusals apart.
    EXPECT_TRUE(r.listFull);
    EXPECT_FALSE(r.granted);
    EXPECT_FALSE(r.levelDenied);
    EXPECT_EQ(s.Subject(1).TekLev, 1);  // the current level is not raised either
    EXPECT_EQ(used(s), before);
}

}  // namespace
