// SPDX-License-Identifier: GPL-3.0-or-later
// A student's prediction of the monitor's answer to one access request, and
// how it compares with the answer the monitor gave. The answer is always the
// monitor's own result: nothing here asks a rule a second time.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "store/Store.h"

namespace tarvin {

// The tests an access request can be refused by, as a student names them.
enum class RefusalTest {
    Matrix,        // the right is not in the access matrix
    Categories,    // the subject's categories do not cover the object's
    BaseLevel,     // the object's level above the subject's base level
    CurrentLevel,  // a comparison with the subject's current level
    FullList,      // every entry of the current-access list is taken
};
inline constexpr std::array<RefusalTest, 5> RefusalTests{RefusalTest::Matrix, RefusalTest::Categories,
                                                         RefusalTest::BaseLevel, RefusalTest::CurrentLevel,
                                                         RefusalTest::FullList};

class RefusalSet {
public:
    RefusalSet() = default;
    RefusalSet(std::initializer_list<RefusalTest> tests) {
        for (const RefusalTest t : tests) set(t);
    }
    bool has(RefusalTest t) const { return (bits_ & bit(t)) != 0; }
    void set(RefusalTest t, bool on = true) { bits_ = on ? bits_ | bit(t) : bits_ & ~bit(t); }
    bool empty() const { return bits_ == 0; }
    // In the order of RefusalTests.
    std::vector<RefusalTest> tests() const {
        std::vector<RefusalTest> out;
        for (const RefusalTest t : RefusalTests)
            if (has(t)) out.push_back(t);
        return out;
    }
    bool operator==(const RefusalSet&) const = default;

private:
    static unsigned bit(RefusalTest t) { return 1u << static_cast<unsigned>(t); }
    unsigned bits_ = 0;
};

// The tests the monitor can run for a request of `kind`, in its order: the
// modification compares the current level only, the execution no level.
std::vector<RefusalTest> TestsOf(RequestKind kind);
// The tests that refused the request; empty for a grant. A test that did not
// run (the read and write level rules after a failed matrix or category
// test) refused nothing.
RefusalSet RefusedBy(const RequestResult& r);

// "Монитор разрешит", or "Монитор откажет" by the tests named.
struct Prediction {
    bool granted = false;
    RefusalSet refusedBy;  // empty when `granted`
    bool operator==(const Prediction&) const = default;
};
struct PredictionResult {
    Prediction expected;
    Prediction actual;
    bool right = false;     // the same verdict, and for a refusal the same tests
    RequestResult request;  // the monitor's answer, with its failed tests
};
PredictionResult JudgePrediction(const Prediction& expected, const RequestResult& r);

// The test's name ("текущий уровень"), and its form after "отказа по"
// ("текущему уровню").
const char* TestWords(RefusalTest t);
const char* TestWordsAfterBy(RefusalTest t);

}  // namespace tarvin
