// SPDX-License-Identifier: GPL-3.0-or-later
// A few workers side by side for jobs that share nothing, as many as the
// processors this process may run on (at most eight): a class's folders are
// graded each by one of them. On one processor the jobs run on the calling
// thread alone.
#pragma once

#include <cstddef>
#include <functional>

namespace tarvin {

// The workers a pool takes: the processors this process may run on (its
// affinity, which `taskset` narrows), from 1 to 8.
std::size_t PoolWorkers();

// Runs job(0) .. job(count - 1), each once, on up to `workers` threads, the
// calling one among them, and returns when all are done. An exception thrown
// by a job is thrown again here once the others have ended (the first one).
void InParallel(std::size_t count, const std::function<void(std::size_t)>& job,
                std::size_t workers = PoolWorkers());

}  // namespace tarvin
