// SPDX-License-Identifier: GPL-3.0-or-later
// Name fields and finds by name.
#include <gtest/gtest.h>

#include "store/Store.h"
#include "tests/store/StoreBuild.h"

namespace {

using namespace storetest;
using tarvin::ShortName;
using tarvin::Store;
using Bytes = std::vector<std::uint8_t>;

// The field as encode writes it, length byte first, so that tests can see the bytes behind the
// length, which text() hides.
Bytes image(const ShortName& n) {
    Bytes b(ShortName::Size);
    n.encode(b.data());
    return b;
}

TEST(ShortName, KeepsTheFirst50AndTheBytesBehindTheLength) {
    ShortName n;
    // The name is cut at 50 but the text given to equals is not, so the 60 characters just
    // assigned do not match their own stored form.
    n.assign(std::string(60, 'x'));
    EXPECT_EQ(n.text(), std::string(50, 'x'));
    EXPECT_FALSE(n.equals(std::string(60, 'x')));
    EXPECT_TRUE(n.equals(std::string(50, 'x')));
    n.assign("ab");
    // Only the length and the first two characters are rewritten; the x's of the longer name stay
    // behind them.
    Bytes want(ShortName::Size, 'x');
    want[0] = 2;
    want[1] = 'a';
    want[2] = 'b';
    EXPECT_EQ(image(n), want);
    EXPECT_EQ(n.text(), "ab");
    n.assign("");
    EXPECT_TRUE(n.empty());
    EXPECT_TRUE(n.equals(""));
    // Assigning an empty text sets the length to 0 and leaves the old characters, here the 'a' of
    // "ab".
    EXPECT_EQ(image(n)[1], 'a');
}

TEST(ShortName, ComparesWholeAndExactly) {
    ShortName n;
    n.assign("\xC8\xE2\xE0\xED");  // "Иван"
    EXPECT_TRUE(n.equals("\xC8\xE2\xE0\xED"));
    EXPECT_FALSE(n.equals("\xE8\xE2\xE0\xED"));   // "иван"
    EXPECT_FALSE(n.equals("\xC8\xE2\xE0\xED "));  // trailing blank
    EXPECT_FALSE(n.equals("\xC8\xE2\xE0"));
    EXPECT_FALSE(n.equals(""));
}

TEST(ShortName, AnEmptyViewWithoutStorageEmptiesAndMatchesAnEmptyName) {
    ShortName n;
    n.assign("\xC8\xE2\xE0\xED");
    // A default string_view has a null data pointer and size 0, so neither call may read through
    // it.
    n.assign(std::string_view());
    EXPECT_TRUE(n.empty());
    EXPECT_TRUE(n.equals(std::string_view()));
    // The characters behind the length stay as they were.
    Bytes expected(ShortName::Size, 0);
    expected[1] = 0xC8, expected[2] = 0xE2, expected[3] = 0xE0, expected[4] = 0xED;
    EXPECT_EQ(image(n), expected);
}

TEST(ShortName, ADamagedLengthNeverReadsPastTheField) {
    Bytes raw(ShortName::Size, 'q');
    // A length of 200 is more than the field holds. text() stops at 50, equals matches neither 50
    // nor 200 characters, and encode gives the damaged byte back unchanged.
    raw[0] = 200;
    ShortName n;
    n.decode(raw.data());
    EXPECT_EQ(n.rawLength(), 200);
    EXPECT_EQ(n.text(), std::string(50, 'q'));
    EXPECT_FALSE(n.equals(std::string(50, 'q')));
    EXPECT_FALSE(n.equals(std::string(200, 'q')));
    EXPECT_EQ(image(n), raw);
}

TEST(Finds, ScanInSlotOrderAndStopWhereTheyShould) {
    Store s;
    // Slot 2 stays free. FindSubject passes over it and returns the first B, in slot 3, while the
    // BeforeFree search ends there and returns 0 for not found.
    addSubject(s, 1, "A");
    addSubject(s, 3, "B");
    addSubject(s, 5, "B");
    EXPECT_EQ(tarvin::FindSubject(s, "B"), 3);
    EXPECT_EQ(tarvin::FindSubjectBeforeFree(s, "B"), 0);
    EXPECT_EQ(tarvin::FindSubjectBeforeFree(s, "A"), 1);
    EXPECT_EQ(tarvin::FindSubject(s, "b"), 0);
    EXPECT_EQ(tarvin::FindSubject(s, ""), 2);  // the empty text equals a free slot
    EXPECT_EQ(tarvin::FirstFreeSubject(s), 2);
    EXPECT_EQ(tarvin::SubjectNames(s), (std::vector<std::string>{"A", "B", "B"}));
    EXPECT_EQ(tarvin::SubjectNamesBeforeFree(s), (std::vector<std::string>{"A"}));
    // With all ten slots taken there is no free one, which is told as 0.
    for (int i = 1; i <= 10; ++i) s.Subject(i).Name.assign(std::string("s").append(std::to_string(i)));
    EXPECT_EQ(tarvin::FirstFreeSubject(s), 0);
    EXPECT_EQ(tarvin::FindSubject(s, "s10"), 10);

    // Slot 1 is free, so the search that stops at a free slot never reaches X in slot 2.
    addObject(s, 2, "X");
    addObject(s, 20, "Y");
    EXPECT_EQ(tarvin::FindObject(s, "Y"), 20);
    EXPECT_EQ(tarvin::FindObjectBeforeFree(s, "X"), 0);
    EXPECT_EQ(tarvin::FirstFreeObject(s), 1);
    EXPECT_EQ(tarvin::ObjectNames(s), (std::vector<std::string>{"X", "Y"}));
}

TEST(Categories, ReadAsASetWrittenAsOnesAndZeros) {
    Store s;
    // Each digit becomes a byte of Cat, and any byte but 0 counts as held: 2, 0, 5 reads as the
    // first and third.
    tarvin::TSubjectRec& u = addSubject(s, 1, "S", "205");
    EXPECT_EQ(u.cats(), (tarvin::CategorySet{true, false, true}));
    // One flag written alone leaves the other bytes as the file had them.
    u.setCat(2, true);
    EXPECT_EQ(u.Cat, (std::array<std::uint8_t, 3>{2, 1, 5}));
    // Writing the whole set replaces all three bytes, so the 2 and the 5 are lost.
    u.setCats({false, true, true});
    EXPECT_EQ(u.Cat, (std::array<std::uint8_t, 3>{0, 1, 1}));
    tarvin::TObjectRec& o = addObject(s, 1, "O", 1, "", "030");
    EXPECT_TRUE(u.cats().covers(o.cats()));
    EXPECT_FALSE(o.cats().covers(u.cats()));
    // Categories are numbered from 1.
    EXPECT_THROW(tarvin::CategorySet{}.has(0), std::out_of_range);
}

TEST(Slots, AnIndexOutsideATableIsRefused) {
    Store s;
    EXPECT_THROW(s.Subject(0), std::out_of_range);
    EXPECT_THROW(s.Subject(11), std::out_of_range);
    EXPECT_THROW(s.Object(21), std::out_of_range);
    EXPECT_THROW(s.Entry(51), std::out_of_range);
    EXPECT_THROW(s.Matrix(1, 11, 1), std::out_of_range);
    EXPECT_THROW(s.Matrix(1, 1, 6), std::out_of_range);
    EXPECT_THROW(s.Subject(1).Grantor(21, 1), std::out_of_range);
    EXPECT_THROW(s.Subject(1).hasCat(4), std::out_of_range);
    // The matrix runs by object, then subject, then right, with 10 subjects of 5 rights to an
    // object: 1 * 50 + 2 * 5 + 3 = 63.
    EXPECT_EQ(&s.Matrix(2, 3, 4), &s.matrix[63]);
}

}  // namespace
