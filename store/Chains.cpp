// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Chains.h"

#include <functional>

namespace tarvin {

namespace {

bool holds(const Store& s, int obj, int sub, int right) {
    return !s.Subject(sub).Name.empty() && s.Holds(obj, sub, right);
}

// The first holder of the right named `name`, 0 when none. An empty name is
// nobody's: a free slot's empty name never counts as a grantor.
int holderNamed(const Store& s, int obj, int right, std::string_view name) {
    if (name.empty()) return 0;
    for (int i = 1; i <= MaxSubjects; ++i)
        if (holds(s, obj, i, right) && s.Subject(i).Name.equals(name)) return i;
    return 0;
}

}  // namespace

GrantorState GrantorStateOf(const Store& s, int obj, int right, std::string_view grantor) {
    if (grantor.empty()) return GrantorState::Administrator;
    if (holderNamed(s, obj, right, grantor) != 0) return GrantorState::Holder;
    return FindSubject(s, grantor) != 0 ? GrantorState::HoldsNot : GrantorState::Gone;
}

std::vector<HeldRight> HeldRights(const Store& s, int obj, int sub) {
    std::vector<HeldRight> held;
    for (int k = 1; k <= RightCount; ++k) {
        if (!s.Holds(obj, sub, k)) continue;
        std::string grantor = s.Subject(sub).Grantor(obj, k).text();
        const GrantorState state = GrantorStateOf(s, obj, k, grantor);
        held.push_back({k, std::move(grantor), state});
    }
    return held;
}

std::vector<ChainNode> PassingChains(const Store& s, int obj, int right) {
    // Each holder's parent: the first holder named as its grantor, 0 for none.
    std::array<int, MaxSubjects + 1> parent{};
    std::vector<int> holders;
    for (int i = 1; i <= MaxSubjects; ++i) {
        if (!holds(s, obj, i, right)) continue;
        holders.push_back(i);
        parent[static_cast<std::size_t>(i)] =
            holderNamed(s, obj, right, s.Subject(i).Grantor(obj, right).text());
    }
    std::array<bool, MaxSubjects + 1> shown{};
    std::vector<ChainNode> out;
    std::function<void(int, int, ChainNode::Kind)> walk = [&](int sub, int depth, ChainNode::Kind kind) {
        shown[static_cast<std::size_t>(sub)] = true;
        out.push_back({kind, sub, s.Subject(sub).Name.text(), depth});
        for (int h : holders)
            if (!shown[static_cast<std::size_t>(h)] && parent[static_cast<std::size_t>(h)] == sub)
                walk(h, depth + 1, ChainNode::Kind::Passed);
    };

    for (int h : holders) {
        if (shown[static_cast<std::size_t>(h)] || parent[static_cast<std::size_t>(h)] != 0) continue;
        const std::string grantor = s.Subject(h).Grantor(obj, right).text();
        if (grantor.empty()) {
            walk(h, 0, ChainNode::Kind::Administrator);
            continue;
        }
        // A grantor who holds nothing now, once, above every holder that names it.
        const bool gone = GrantorStateOf(s, obj, right, grantor) == GrantorState::Gone;
        out.push_back({gone ? ChainNode::Kind::Gone : ChainNode::Kind::HoldsNot, 0, grantor, 0});
        for (int other : holders)
            if (!shown[static_cast<std::size_t>(other)] && parent[static_cast<std::size_t>(other)] == 0 &&
                s.Subject(other).Grantor(obj, right).equals(grantor))
                walk(other, 1, ChainNode::Kind::Passed);
    }
    // What is left hangs on a cycle of grantors: each cycle starts at a holder
    // on it, found by following the grantors up from the first holder left.
    for (int h : holders) {
        if (shown[static_cast<std::size_t>(h)]) continue;
        std::array<bool, MaxSubjects + 1> seen{};
        int on = h;
        while (!seen[static_cast<std::size_t>(on)]) {
            seen[static_cast<std::size_t>(on)] = true;
            on = parent[static_cast<std::size_t>(on)];
        }
        walk(on, 0, ChainNode::Kind::Cycle);
    }
    return out;
}

}  // namespace tarvin
