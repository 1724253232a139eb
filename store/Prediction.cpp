// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Prediction.h"

namespace tarvin {

// Turns the monitor's result for a request into a set of refusing tests and checks a student's
// prediction against that set. JudgePrediction gets the actual side from RefusedBy, then compares
// whole predictions. TestsOf and the wording functions stand apart from that path, and nothing
// here keeps state between calls.
std::vector<RefusalTest> TestsOf(RequestKind kind) {
    switch (kind) {
        case RequestKind::Read:
        case RequestKind::Write:
            return {RefusalTests.begin(), RefusalTests.end()};
        case RequestKind::Modify:
            return {RefusalTest::Matrix, RefusalTest::Categories, RefusalTest::CurrentLevel,
                    RefusalTest::FullList};
        case RequestKind::Execute:
            return {RefusalTest::Matrix, RefusalTest::Categories, RefusalTest::FullList};
    }
    return {};
}

RefusalSet RefusedBy(const RequestResult& r) {
    RefusalSet out;
    if (r.granted) return out;
    out.set(RefusalTest::Matrix, r.matrixMissing);
    out.set(RefusalTest::Categories, r.categoryFailed);
    // Failures of one kind collapse into one bit: two that are not AboveClearance set CurrentLevel
    // once.
    for (const LevelTest& t : r.levelFailures)
        out.set(t.kind == LevelTest::Kind::AboveClearance ? RefusalTest::BaseLevel
                                                          : RefusalTest::CurrentLevel);
    out.set(RefusalTest::FullList, r.listFull);
    return out;
}

PredictionResult JudgePrediction(const Prediction& expected, const RequestResult& r) {
    PredictionResult p;
    p.expected = expected;
    // Equality also compares refusedBy, so a predicted grant still carrying Matrix would not match
    // an actual grant, whose set is empty.
    if (p.expected.granted) p.expected.refusedBy = {};
    p.actual = {r.granted, RefusedBy(r)};
    // Part of the tests is not enough: Matrix alone is wrong when Matrix and Categories both
    // refused.
    p.right = p.expected == p.actual;
    p.request = r;
    return p;
}

namespace {

// Each test's name, and its form after "отказа по", in the order of RefusalTests.
struct TestNames {
    RefusalTest test;
    const char* words;
    const char* afterBy;
};
constexpr TestNames Names[] = {
    {RefusalTest::Matrix, "право в матрице доступа", "праву в матрице доступа"},
    {RefusalTest::Categories, "категории", "категориям"},
    {RefusalTest::BaseLevel, "базовый уровень", "базовому уровню"},
    {RefusalTest::CurrentLevel, "текущий уровень", "текущему уровню"},
    {RefusalTest::FullList, "полный список текущих доступов", "полному списку текущих доступов"},
};
// Checks the count only; a test listed twice in place of another still compiles, and the one left
// out gets the first row's words.
static_assert(std::size(Names) == RefusalTests.size());

const TestNames& namesOf(RefusalTest t) {
    for (const TestNames& n : Names)
        if (n.test == t) return n;
    return Names[0];
}

}  // namespace

const char* TestWords(RefusalTest t) { return namesOf(t).words; }

const char* TestWordsAfterBy(RefusalTest t) { return namesOf(t).afterBy; }

}  // namespace tarvin
