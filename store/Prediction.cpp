// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Prediction.h"

namespace tarvin {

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
    for (const LevelTest& t : r.levelFailures)
        out.set(t.kind == LevelTest::Kind::AboveClearance ? RefusalTest::BaseLevel
                                                          : RefusalTest::CurrentLevel);
    out.set(RefusalTest::FullList, r.listFull);
    return out;
}

PredictionResult JudgePrediction(const Prediction& expected, const RequestResult& r) {
    PredictionResult p;
    p.expected = expected;
    if (p.expected.granted) p.expected.refusedBy = {};
    p.actual = {r.granted, RefusedBy(r)};
    p.right = p.expected == p.actual;
    p.request = r;
    return p;
}

const char* TestWords(RefusalTest t) {
    switch (t) {
        case RefusalTest::Matrix:
            return "право в матрице доступа";
        case RefusalTest::Categories:
            return "категории";
        case RefusalTest::BaseLevel:
            return "базовый уровень";
        case RefusalTest::CurrentLevel:
            return "текущий уровень";
        case RefusalTest::FullList:
            return "полный список текущих доступов";
    }
    return "?";
}

const char* TestWordsAfterBy(RefusalTest t) {
    switch (t) {
        case RefusalTest::Matrix:
            return "праву в матрице доступа";
        case RefusalTest::Categories:
            return "категориям";
        case RefusalTest::BaseLevel:
            return "базовому уровню";
        case RefusalTest::CurrentLevel:
            return "текущему уровню";
        case RefusalTest::FullList:
            return "полному списку текущих доступов";
    }
    return "?";
}

}  // namespace tarvin
