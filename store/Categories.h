// SPDX-License-Identifier: GPL-3.0-or-later
// The three categories a subject holds or an object needs (1 атомная,
// 2 военная, 3 другие) as one value.
#pragma once

#include <array>
#include <stdexcept>

namespace tarvin {

inline constexpr int CategoryCount = 3;

class CategorySet {
public:
    constexpr CategorySet() = default;
    constexpr CategorySet(bool cat1, bool cat2, bool cat3) : held_{cat1, cat2, cat3} {}

    // Category k (1..3); another index throws std::out_of_range.
    bool has(int k) const { return held_[index(k)]; }
    void set(int k, bool held) { held_[index(k)] = held; }
    // True when every category of `needed` is in this set.
    bool covers(CategorySet needed) const {
        for (std::size_t k = 0; k < held_.size(); ++k)
            if (needed.held_[k] && !held_[k]) return false;
        return true;
    }
    bool operator==(const CategorySet&) const = default;

private:
    static std::size_t index(int k) {
        if (k < 1 || k > CategoryCount) throw std::out_of_range("category index");
        return static_cast<std::size_t>(k - 1);
    }
    std::array<bool, CategoryCount> held_{};
};

}  // namespace tarvin
