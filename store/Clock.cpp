// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Clock.h"

#include <chrono>

namespace tarvin {

namespace {

// Reads the system clock as nanoseconds since its epoch, through one shared instance that is built
// on first use and lent by reference.
class WallClock final : public Clock {
public:
    std::int64_t nowNs() const override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace

const Clock& SystemClock() {
    static const WallClock clock;
    return clock;
}

}  // namespace tarvin
