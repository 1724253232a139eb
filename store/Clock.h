// SPDX-License-Identifier: GPL-3.0-or-later
// The time the program asks for: the journal's stamps, and whether a store
// file's last change lies far enough in the past for its stamp to tell every
// later one. Everything that asks goes through a Clock, so that a test sets
// the time instead of waiting for it. A file's own times (its modification
// and change times) come from the file system, not from here.
#pragma once

#include <cstdint>
#include <ctime>

namespace tarvin {

class Clock {
public:
    virtual ~Clock() = default;
    // The wall-clock time now, in nanoseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t nowNs() const = 0;
    // The same, in whole seconds (rounded down, before 1970 too).
    std::time_t nowSeconds() const {
        const std::int64_t ns = nowNs();
        const std::int64_t s = ns / 1'000'000'000;
        return static_cast<std::time_t>(ns % 1'000'000'000 < 0 ? s - 1 : s);
    }
};

// The system's wall clock: every clock the program itself uses.
const Clock& SystemClock();

// A clock that stands at the time it is given and moves only when told.
class FixedClock final : public Clock {
public:
    explicit FixedClock(std::int64_t ns = 0) : ns_(ns) {}
    static FixedClock atSeconds(std::time_t s) {
        return FixedClock(static_cast<std::int64_t>(s) * 1'000'000'000);
    }
    std::int64_t nowNs() const override { return ns_; }
    void setNs(std::int64_t ns) { ns_ = ns; }
    void advanceNs(std::int64_t ns) { ns_ += ns; }
    void advanceSeconds(std::int64_t s) { ns_ += s * 1'000'000'000; }

private:
    std::int64_t ns_;
};

}  // namespace tarvin
