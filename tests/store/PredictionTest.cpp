// SPDX-License-Identifier: GPL-3.0-or-later
// A prediction judged against the monitor's own answer: the same verdict, and
// for a refusal the same tests; its journal line and the box that tells it.
#include <gtest/gtest.h>

#include "store/Entries.h"
#include "store/Prediction.h"
#include "tests/store/StoreBuild.h"

namespace {

using namespace tarvin;
using storetest::addObject;
using storetest::addSubject;
using storetest::putEntry;

// A grant carries an empty set of tests; a refusal carries the tests expected to refuse.
Prediction grant() { return {true, {}}; }
Prediction refusal(RefusalSet tests) { return {false, tests}; }

// One row of the table: the store to build, the student's guess, and the two texts that must come
// out. The levels and categories describe one subject and one object.
struct PredictionCase {
    const char* name;
    RequestKind kind;
    int base, tek, objLev;
    // One character per category, 1 where it is held. In the first row the subject's "010" is told
    // as военная and the object's "100" as атомная, so the subject lacks what the object needs.
    const char* subCats;
    const char* objCats;
    bool right;          // the matrix holds the request's right
    bool fullList;       // every current-access entry taken by others
    Prediction guessed;  // what the student expected
    const char* line;    // the journal's text of the prediction
    const char* box;     // the box after the request's own boxes
};

// Builds a store per row, lets the monitor answer the request, judges the guess against that
// answer, and compares both texts word for word. A change of wording in the journal line or the
// box therefore needs a change here.
TEST(Prediction, JudgedAgainstTheMonitorsAnswerByItsTests) {
    using T = RefusalTest;
    // A guess is right only when its set of tests equals the monitor's; an overlap is not enough.
    // In the fourth row the current level did refuse, yet naming the matrix as well makes the
    // guess wrong. In the second row the object's level 1 is below the current level 3, which
    // would also bar a write, but the categories refuse first and are the sole test reported.
    const PredictionCase cases[] = {
        {"categories, called right", RequestKind::Read, 3, 3, 1, "010", "100", true, false,
         refusal({T::Categories}),
         R"("S" | прогноз | "O" | верно | чтение; ждали: отказ (категории); монитор: отказ (категории))",
         "Прогноз верен. Монитор отказал: категории субъекта (военная) не покрывают категорий объекта "
         "(атомная)."},
        {"categories, taken for the level", RequestKind::Write, 3, 3, 1, "010", "100", true, false,
         refusal({T::CurrentLevel}),
         R"("S" | прогноз | "O" | неверно | запись; ждали: отказ (текущий уровень); монитор: отказ (категории))",
         "Прогноз неверен. Монитор отказал: категории субъекта (военная) не покрывают категорий объекта "
         "(атомная); вы ждали отказа по текущему уровню."},
        {"the current level, called right", RequestKind::Write, 4, 3, 2, "000", "000", true, false,
         refusal({T::CurrentLevel}),
         R"("S" | прогноз | "O" | верно | запись; ждали: отказ (текущий уровень); монитор: отказ (текущий уровень))",
         "Прогноз верен. Монитор отказал: уровень объекта 2 ниже текущего уровня субъекта 3."},
        {"the current level, one test too many", RequestKind::Modify, 4, 3, 2, "000", "000", true, false,
         refusal({T::Matrix, T::CurrentLevel}),
         R"("S" | прогноз | "O" | неверно | модификация; ждали: отказ (право в матрице доступа, текущий уровень); монитор: отказ (текущий уровень))",
         "Прогноз неверен. Монитор отказал: текущий уровень субъекта 3 выше уровня объекта 2; вы ждали "
         "отказа по праву в матрице доступа и текущему уровню."},
        {"a full list, called right", RequestKind::Execute, 1, 1, 1, "000", "000", true, true,
         refusal({T::FullList}),
         R"("S" | прогноз | "O" | верно | исполнение; ждали: отказ (полный список текущих доступов); монитор: отказ (полный список текущих доступов))",
         "Прогноз верен. Монитор отказал: список текущего доступа заполнен: все 50 записей заняты."},
        {"a full list, taken for a grant", RequestKind::Execute, 1, 1, 1, "000", "000", true, true, grant(),
         R"("S" | прогноз | "O" | неверно | исполнение; ждали: разрешение; монитор: отказ (полный список текущих доступов))",
         "Прогноз неверен. Монитор отказал: список текущего доступа заполнен: все 50 записей заняты; вы "
         "ждали "
         "разрешения."},
        {"a grant, called right", RequestKind::Read, 3, 2, 2, "000", "000", true, false, grant(),
         R"("S" | прогноз | "O" | верно | чтение; ждали: разрешение; монитор: разрешение)",
         "Прогноз верен. Монитор разрешил доступ."},
        {"a grant, taken for a refusal", RequestKind::Read, 3, 2, 2, "000", "000", true, false,
         refusal({T::BaseLevel, T::CurrentLevel}),
         R"("S" | прогноз | "O" | неверно | чтение; ждали: отказ (базовый уровень, текущий уровень); монитор: разрешение)",
         "Прогноз неверен. Монитор разрешил доступ; вы ждали отказа по базовому уровню и текущему уровню."},
    };
    for (const PredictionCase& c : cases) {
        // Names the row in a failure message, as all rows share the same assertions.
        SCOPED_TRACE(c.name);
        // A fresh store for each row, so neither rights nor access entries carry over to the next.
        Store s;
        addSubject(s, 1, "S", c.subCats, c.base, c.tek);
        // This subject and the object "Busy" exist to occupy the access list, so that a full list
        // holds no entry of S or O themselves.
        addSubject(s, 2, "Other");
        addObject(s, 1, "O", c.objLev, "", c.objCats);
        addObject(s, 2, "Busy");
        // Sets just the right that the request's kind asks for. Every row has it set, so the
        // refusal for a missing right is left to the next test.
        s.Matrix(1, 1, RightOf(c.kind)) = c.right ? 1 : 0;
        // Entries are numbered from 1 to MaxAccess inclusive. One left free would let the request
        // through, and the text about all 50 being taken would not appear.
        if (c.fullList)
            for (int n = 1; n <= MaxAccess; ++n) putEntry(s, n, "Busy", "Other", 'r');
        const RequestResult r = AccessRequest(s, c.kind, 1, 1);
        // Judged from the monitor's result alone, so the request has to be made first.
        const PredictionResult p = JudgePrediction(c.guessed, r);
        EXPECT_EQ(JournalText(PredictionEntry(s, p)), c.line);
        EXPECT_EQ(PredictionVerdictText(p), c.box);
    }
}

// A level test that the monitor did not run refuses nothing: after a missing
// right the read rule is not asked, so a prediction naming it is wrong.
TEST(Prediction, OnlyTheTestsThatRanRefused) {
    Store s;
    addSubject(s, 1, "S", "000", 1, 1);
    // Object level 4 stands above the subject's level 1, so a read would fail on level too if it
    // were asked. No right is set in the matrix, and that refusal comes first.
    addObject(s, 1, "O", 4);
    const RequestResult r = AccessRequest(s, RequestKind::Read, 1, 1);
    EXPECT_EQ(RefusedBy(r), (RefusalSet{RefusalTest::Matrix}));
    // Naming the base level along with the matrix is wrong, because that test never ran, even
    // though the levels would have failed it.
    EXPECT_FALSE(JudgePrediction({false, {RefusalTest::Matrix, RefusalTest::BaseLevel}}, r).right);
    EXPECT_TRUE(JudgePrediction({false, {RefusalTest::Matrix}}, r).right);
    // Compared as a list, so the order counts as well as the members. Modification has no base
    // level test, and the full list is asked about last.
    EXPECT_EQ(TestsOf(RequestKind::Modify),
              (std::vector<RefusalTest>{RefusalTest::Matrix, RefusalTest::Categories,
                                        RefusalTest::CurrentLevel, RefusalTest::FullList}));
}

}  // namespace
