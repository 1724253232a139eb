// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/WorkPool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvin {

std::size_t PoolWorkers() {
    // hardware_concurrency counts every processor of the machine, also those
    // the process may not use: on two of fifteen it would start eight
    // threads that only take turns.
    std::size_t count = std::thread::hardware_concurrency();
#if defined(CPU_COUNT)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) count = static_cast<std::size_t>(CPU_COUNT(&set));
#endif
    return std::clamp<std::size_t>(count, 1, 8);
}

void InParallel(std::size_t count, const std::function<void(std::size_t)>& job, std::size_t workers) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr thrown;
    std::mutex failing;
    const auto work = [&] {
        for (std::size_t n = next++; n < count; n = next++) {
            try {
                job(n);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failing);
                if (!thrown) thrown = std::current_exception();
            }
        }
    };
    workers = std::clamp<std::size_t>(workers, 1, std::max<std::size_t>(count, 1));
    std::vector<std::thread> pool;
    for (std::size_t k = 1; k < workers; ++k) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    if (thrown) std::rethrow_exception(thrown);
}

}  // namespace tarvin
