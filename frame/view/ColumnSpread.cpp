// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/ColumnSpread.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace modelview {

// Finds one cap for all the columns that may give way, the largest with which the total still
// fits, and cuts only the columns wider than it. The three vectors run in step, one entry a
// column.
std::vector<int> spread(const std::vector<int>& want, const std::vector<int>& least,
                        const std::vector<bool>& whole, int available) {
    const std::size_t n = want.size();
    std::vector<int> width(want);
    const auto total = [&](int cap) {
        int sum = 0;
        for (std::size_t c = 0; c < n; ++c)
            sum += whole[c] ? want[c] : std::max(std::min(least[c], want[c]), std::min(want[c], cap));
        return sum;
    };
    // With wants of 100, 60 and 20, leasts of 10 and 150 available, the total of 180 is too much;
    // the search ends at a cap of 70, giving 70, 60 and 20.
    int cap = want.empty() ? 0 : *std::max_element(want.begin(), want.end());
    if (total(cap) > available) {
        int lo = 0, hi = cap;
        while (lo < hi) {
            // Rounding up makes lo = mid always advance; rounded down, the loop would never end
            // once hi is lo + 1.
            const int mid = (lo + hi + 1) / 2;
            if (total(mid) <= available)
                lo = mid;
            else
                hi = mid - 1;
        }
        // Where not even the least widths fit, lo stays 0 and the columns that give way stand at
        // their least.
        cap = lo;
    }
    for (std::size_t c = 0; c < n; ++c)
        if (!whole[c]) width[c] = std::max(std::min(least[c], want[c]), std::min(want[c], cap));
    const int used = std::accumulate(width.begin(), width.end(), 0);
    if (n > 0 && used < available) width.back() += available - used;
    return width;
}

}  // namespace modelview
