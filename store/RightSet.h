// SPDX-License-Identifier: GPL-3.0-or-later
// The five rights of a matrix cell (r e w a c) as one value, and the one way
// a matrix byte is read.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/Format.h"

namespace tarvin {

// The letters of rights 1..5, in the matrix's order.
inline constexpr std::string_view RightLetterTable = "rewac";

// A matrix byte holds its right when it is not 0, as the access rules have
// always read it: a damaged byte (2, 255) is held wherever it is shown or
// decided on, and the file keeps it until a change writes that cell.
constexpr bool HeldByte(std::uint8_t byte) { return byte != 0; }

class RightSet {
public:
    constexpr RightSet() = default;
    // Flags in the order r e w a c: the ticks of a window's five boxes.
    constexpr RightSet(const std::array<bool, RightCount>& held)
        : held_(held) {}  // NOLINT: implicit on purpose

    // Right k (1..5); another index throws std::out_of_range.
    bool has(int k) const { return held_[index(k)]; }
    void set(int k, bool held) { held_[index(k)] = held; }
    bool any() const {
        for (bool h : held_)
            if (h) return true;
        return false;
    }
    // The letters of the held rights in order ("rwc"); empty for none.
    std::string letters() const {
        std::string out;
        for (std::size_t k = 0; k < held_.size(); ++k)
            if (held_[k]) out += RightLetterTable[k];
        return out;
    }
    const std::array<bool, RightCount>& flags() const { return held_; }
    bool operator==(const RightSet&) const = default;

private:
    static std::size_t index(int k) {
        if (k < 1 || k > RightCount) throw std::out_of_range("right index");
        return static_cast<std::size_t>(k - 1);
    }
    std::array<bool, RightCount> held_{};
};

}  // namespace tarvin
