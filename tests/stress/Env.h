// SPDX-License-Identifier: GPL-3.0-or-later
// The knobs of the stress tests, read from the environment: TARVIN_STRESS_SEED
// replays a run that failed (each test prints its seed), TARVIN_STRESS_STEPS
// makes a run longer or shorter by hand. Unset, every run is the same.
#pragma once

#include <cstdlib>

namespace stresstest {

// A number from the environment, or `fallback`.
inline unsigned long envNumber(const char* name, unsigned long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

}  // namespace stresstest
