// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a record of the store is as it was, as the live view tells a
// decision's changes: names compared as the texts they hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "store/Store.h"

namespace modelview {

// The same text: the same bytes, or the same characters before the bytes an
// earlier, longer name left behind them.
static_assert(std::is_trivially_copyable_v<tarvin::ShortName> &&
              sizeof(tarvin::ShortName) == tarvin::ShortName::Size);
inline bool sameName(const tarvin::ShortName& a, const tarvin::ShortName& b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || a.text() == b.text();
}
template <std::size_t N>
bool sameNames(const std::array<tarvin::ShortName, N>& a, const std::array<tarvin::ShortName, N>& b) {
    if (std::memcmp(a.data(), b.data(), sizeof(tarvin::ShortName) * N) == 0) return true;
    for (std::size_t n = 0; n < N; ++n)
        if (!sameName(a[n], b[n])) return false;
    return true;
}

inline bool sameSubject(const tarvin::TSubjectRec& a, const tarvin::TSubjectRec& b) {
    return sameName(a.Name, b.Name) && a.cats() == b.cats() && a.BaseLev == b.BaseLev && a.TekLev == b.TekLev;
}
inline bool sameObject(const tarvin::TObjectRec& a, const tarvin::TObjectRec& b) {
    return sameName(a.Name, b.Name) && a.cats() == b.cats() && a.Lev == b.Lev &&
           sameName(a.DadName, b.DadName);
}

}  // namespace modelview
