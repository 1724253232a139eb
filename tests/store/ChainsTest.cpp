// SPDX-License-Identifier: GPL-3.0-or-later
// The chains of passing: who stands under whom, what a grantor that holds
// nothing is shown as, and that the chains agree with what a withdrawal takes.
#include <gtest/gtest.h>

#include "store/Chains.h"
#include "tests/store/StoreBuild.h"

using namespace tarvin;
using storetest::addObject;
using storetest::addSubject;

namespace {

// The chains one line a node: two blanks a level, the kind, the name and the slot.
std::vector<std::string> drawn(const Store& s, int obj, int right) {
    std::vector<std::string> lines;
    for (const ChainNode& n : PassingChains(s, obj, right)) {
        static const char* kinds[] = {"admin", "passed", "gone", "holds-not", "cycle"};
        lines.push_back(std::string(static_cast<std::size_t>(n.depth) * 2, ' ') +
                        kinds[static_cast<int>(n.kind)] + " " + n.name + " " + std::to_string(n.sub));
    }
    return lines;
}

using Lines = std::vector<std::string>;

class Chains : public ::testing::Test {
protected:
    Chains() {
        for (int i = 1; i <= 6; ++i) addSubject(s, i, std::string(1, static_cast<char>('A' + i - 1)));
        addObject(s, 1, "obj");
    }
    void give(int sub, const std::string& grantor) {
        s.Matrix(1, sub, RightRead) = 1;
        s.Subject(sub).Grantor(1, RightRead).assign(grantor);
    }
    Store s;
};

TEST_F(Chains, EachHolderStandsUnderItsGrantorAndAWithdrawalTakesTheSubtree) {
    give(1, "");   // A: set by the administrator
    give(2, "A");  // A -> B -> C, A -> D
    give(3, "B");
    give(4, "A");
    give(5, "");                     // E alone
    s.Matrix(1, 6, RightWrite) = 1;  // another right: not in these chains
    EXPECT_EQ(drawn(s, 1, RightRead),
              (Lines{"admin A 1", "  passed B 2", "    passed C 3", "  passed D 4", "admin E 5"}));
    EXPECT_TRUE(drawn(s, 1, RightExec).empty());

    // The withdrawal from B takes what stands under B, and the chains show it.
    EXPECT_EQ(WithdrawRight(s, 1, 2, RightRead), (std::vector<std::string>{"C"}));
    EXPECT_EQ(drawn(s, 1, RightRead), (Lines{"admin A 1", "  passed D 4", "admin E 5"}));
}

TEST_F(Chains, AGrantorGoneOrHoldingNothingStandsAboveItsHolders) {
    give(2, "Z");  // nobody is "Z"
    give(3, "A");  // A is there but holds nothing
    give(4, "Z");
    give(5, "C");
    EXPECT_EQ(drawn(s, 1, RightRead), (Lines{"gone Z 0", "  passed B 2", "  passed D 4", "holds-not A 0",
                                             "  passed C 3", "    passed E 5"}));
    EXPECT_EQ(GrantorStateOf(s, 1, RightRead, "Z"), GrantorState::Gone);
    EXPECT_EQ(GrantorStateOf(s, 1, RightRead, "A"), GrantorState::HoldsNot);
    EXPECT_EQ(GrantorStateOf(s, 1, RightRead, "C"), GrantorState::Holder);
    EXPECT_EQ(GrantorStateOf(s, 1, RightRead, ""), GrantorState::Administrator);

    // A grantor deleted: the name stays with the right and now names nobody.
    DeleteSubject(s, 3);
    EXPECT_EQ(drawn(s, 1, RightRead),
              (Lines{"gone Z 0", "  passed B 2", "  passed D 4", "gone C 0", "  passed E 5"}));
}

TEST_F(Chains, ACycleOfGrantorsAndNamesakesDrawEveryHolderOnce) {
    give(1, "B");  // A and B passed to each other; C has it from B
    give(2, "A");
    give(3, "B");
    give(4, "D");  // D names itself
    EXPECT_EQ(drawn(s, 1, RightRead), (Lines{"cycle A 1", "  passed B 2", "    passed C 3", "cycle D 4"}));

    // Two subjects named "A": a holder naming "A" stands under the first.
    Store t;
    addObject(t, 1, "obj");
    addSubject(t, 1, "A");
    addSubject(t, 2, "A");
    addSubject(t, 3, "B");
    for (int i = 1; i <= 3; ++i) t.Matrix(1, i, RightControl) = 1;
    t.Subject(3).Grantor(1, RightControl).assign("A");
    EXPECT_EQ(drawn(t, 1, RightControl), (Lines{"admin A 1", "  passed B 3", "admin A 2"}));
}

TEST_F(Chains, HeldRightsNameEachGrantorAndWhatItIsNow) {
    give(2, "A");
    s.Matrix(1, 2, RightControl) = 1;
    s.Matrix(1, 1, RightRead) = 1;
    const std::vector<HeldRight> held = HeldRights(s, 1, 2);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].right, RightRead);
    EXPECT_EQ(held[0].grantor, "A");
    EXPECT_EQ(held[0].state, GrantorState::Holder);
    EXPECT_EQ(held[1].right, RightControl);
    EXPECT_EQ(held[1].grantor, "");
    EXPECT_EQ(held[1].state, GrantorState::Administrator);
    EXPECT_TRUE(HeldRights(s, 1, 3).empty());
}

}  // namespace
