// SPDX-License-Identifier: GPL-3.0-or-later
// The pool that grades a class: every job once, a job's exception passed on,
// and no more workers than the processors the process may run on.
#include <gtest/gtest.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>

#include "tools/WorkPool.h"

namespace {

using tarvin::InParallel;
using tarvin::PoolWorkers;

TEST(WorkPool, RunsEveryJobOnceWhateverTheWorkers) {
    for (const std::size_t workers : {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{50}})
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
            std::vector<std::atomic<int>> ran(count);
            InParallel(
                count, [&](std::size_t n) { ++ran[n]; }, workers);
            for (std::size_t n = 0; n < count; ++n)
                ASSERT_EQ(ran[n].load(), 1) << "job " << n << " of " << count << " on " << workers;
        }
}

TEST(WorkPool, PassesOnAJobsExceptionOnceTheOthersHaveRun) {
    std::atomic<int> ran{0};
    EXPECT_THROW(InParallel(
                     100,
                     [&](std::size_t n) {
                         ++ran;
                         if (n == 17) throw std::runtime_error("job 17");
                     },
                     4),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 100);
}

#ifdef __linux__
// Pinned to one processor (as `taskset -c 0` does) the pool takes one worker,
// not one for each processor of the machine.
TEST(WorkPool, TakesTheProcessorsTheProcessMayRunOn) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    const int mine = CPU_COUNT(&allowed);
    EXPECT_EQ(PoolWorkers(), static_cast<std::size_t>(std::min(mine, 8)));
    std::size_t first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(PoolWorkers(), 1u);
    ASSERT_EQ(::sched_setaffinity(0, sizeof allowed, &allowed), 0);
}
#endif

}  // namespace
