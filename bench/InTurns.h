// SPDX-License-Identifier: GPL-3.0-or-later
// Every benchmark here measures the program against a floor in the same run:
// the two in pairs, each pair in the other order from the one before, so that
// a machine that slows down or warms up weighs on both alike.
#pragma once

// Runs round `n` of a pair: `measured` then `floor`, or the other way round.
template <typename Measured, typename Floor>
void inTurns(long n, Measured&& measured, Floor&& floor) {
    if (n % 2 == 0) {
        measured();
        floor();
    } else {
        floor();
        measured();
    }
}
