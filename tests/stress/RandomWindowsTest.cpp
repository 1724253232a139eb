// SPDX-License-Identifier: GPL-3.0-or-later
// Long random runs of everything the windows can do, from sound store files,
// with the invariants of the tables checked after every step. The seed is
// printed with any failure; TARVIN_STRESS_SEED and TARVIN_STRESS_STEPS choose
// the seed and the number of steps for longer runs by hand.
#include <QTemporaryDir>
#include <cstdio>

#include "tests/stress/WindowDriver.h"

namespace tarvin::test {
namespace {

class RandomWindows : public WindowTest {
protected:
    RandomWindows() = default;

    // A small sound model: a tree of objects, subjects of every level, rights
    // enough for requests to pass now and then.
    void saveSoundStore() {
        Store start;
        const char* subjects[] = {"\xC0\xED\xED\xE0", "\xC1\xEE\xF0\xE8\xF1", "\xC2\xE5\xF0\xE0",
                                  "\xC3\xEB\xE5\xE1"};  // Анна, Борис, Вера, Глеб
        for (int i = 1; i <= 4; ++i) {
            start.Subject(i).Name.assign(subjects[i - 1]);
            start.Subject(i).BaseLev = i;
            start.Subject(i).TekLev = 1;
            start.Subject(i).setCat(i == 4 ? 1 : 3, true);
        }
        struct O {
            const char* name;
            const char* dad;
            int lev;
        } objects[] = {{"\xCA\xEE\xF0\xE5\xED\xFC", "", 4},                  // Корень
                       {"\xCF\xEB\xE0\xED", "\xCA\xEE\xF0\xE5\xED\xFC", 2},  // План under Корень
                       {"\xD1\xF5\xE5\xEC\xE0", "\xCA\xEE\xF0\xE5\xED\xFC", 3},  // Схема under Корень
                       {"\xC0\xF0\xF5\xE8\xE2", "\xCF\xEB\xE0\xED", 1}};         // Архив under План
        for (int j = 1; j <= 4; ++j) {
            start.Object(j).Name.assign(objects[j - 1].name);
            start.Object(j).DadName.assign(objects[j - 1].dad);
            start.Object(j).Lev = objects[j - 1].lev;
        }
        for (int j = 1; j <= 4; ++j)
            for (int i = 1; i <= 4; ++i)
                for (int k = 1; k <= RightCount; ++k)
                    start.Matrix(j, i, k) = static_cast<std::uint8_t>((i + j + k) % 2);
        ASSERT_TRUE(SaveStore(start, w->dir).ok);
    }

    QTemporaryDir& dir = folder;  // the window set's own folder
};

TEST_F(RandomWindows, EveryStepKeepsTheTablesSound) {
    const unsigned seed = static_cast<unsigned>(envNumber("TARVIN_STRESS_SEED", 20250611));
    const unsigned long steps = envNumber("TARVIN_STRESS_STEPS", 2500);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with TARVIN_STRESS_SEED=" + std::to_string(seed) +
                 ")");
    saveSoundStore();
    w->Tarvin->show();
    ASSERT_EQ(boxes.take(), std::vector<Box>{});

    WindowDriver driver(store, boxes, opener, *w, seed);
    driver.adoptList();
    driver.check(true);
    for (unsigned long n = 1; n <= steps; ++n) {
        driver.step();
        driver.check(true);
        if (HasFailure()) {
            ADD_FAILURE() << "at step " << n << " of seed " << seed << "; the last actions:\n"
                          << driver.trail();
            return;
        }
    }
    std::printf(
        "%lu steps: %zu accesses granted, %zu refused again, %zu objects created and %zu deleted by "
        "subjects, %zu rights dialogs, %zu level changes\n",
        steps, driver.grants, driver.refusals, driver.creations, driver.deletions, driver.passes,
        driver.levelChanges);
    // The run's activity is real, not a walk past closed doors.
    EXPECT_GT(driver.grants, steps / 40);
    EXPECT_GT(driver.passes, 0u);
    EXPECT_GT(driver.refusals, 0u);
    EXPECT_GT(driver.creations, 0u);
    EXPECT_GT(driver.deletions, 0u);
    EXPECT_GT(driver.levelChanges, 0u);

    opener.actions.clear();
    w->Tarvin->Close1->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Работа с программой завершена"))}));
}

}  // namespace
}  // namespace tarvin::test
