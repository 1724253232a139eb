// SPDX-License-Identifier: GPL-3.0-or-later
// Passing and withdrawing rights in the matrix.
#include "store/Store.h"

namespace tarvin {

void PassRight(Store& s, int obj, int target, int right, std::string_view grantor) {
    s.Matrix(obj, target, right) = 1;
    s.Subject(target).Grantor(obj, right).assign(grantor);
    s.changed.emitChanged();
}

bool PassHeldRight(Store& s, int obj, int passer, int target, int right) {
    if (!s.Holds(obj, passer, right)) return false;
    PassRight(s, obj, target, right, s.Subject(passer).Name.text());
    return true;
}

std::vector<std::string> WithdrawRight(Store& s, int obj, int target, int right) {
    std::vector<std::string> cascade{s.Subject(target).Name.text()};
    auto listed = [&](const std::string& name) {
        for (const std::string& c : cascade)
            if (c == name) return true;
        return false;
    };
    for (std::size_t cursor = 0; cursor < cascade.size(); ++cursor) {
        for (int i = 1; i <= MaxSubjects; ++i) {
            const TSubjectRec& subject = s.Subject(i);
            if (subject.Name.empty() || !s.Holds(obj, i, right)) continue;
            const std::string name = subject.Name.text();
            // An empty Grantor means no pass was made (the administrator set the
            // right): it links to nobody, also not to a free slot's empty name.
            const ShortName& grantor = subject.Grantor(obj, right);
            if (!grantor.empty() && grantor.equals(cascade[cursor]) && !listed(name)) cascade.push_back(name);
        }
    }
    // The target by its slot (a second subject of the same name would hide it
    // from a lookup by name), everyone it reached by name.
    s.Matrix(obj, target, right) = 0;
    for (std::size_t n = 1; n < cascade.size(); ++n) {
        const int i = FindSubject(s, cascade[n]);
        if (i != 0) s.Matrix(obj, i, right) = 0;
    }
    s.changed.emitChanged();
    cascade.erase(cascade.begin());
    return cascade;
}

std::vector<RightMove> PassRights(Store& s, int obj, int passer, int target, const RightSet& ticked) {
    std::vector<RightMove> moves;
    if (passer == 0) return moves;
    for (int k = 1; k <= RightCount; ++k)
        if (ticked.has(k)) moves.push_back({k, PassHeldRight(s, obj, passer, target, k), {}});
    return moves;
}

std::vector<RightMove> WithdrawRights(Store& s, int obj, int target, const RightSet& kept) {
    std::vector<RightMove> moves;
    for (int k = 1; k <= RightCount; ++k) {
        if (kept.has(k)) continue;
        const bool held = s.Holds(obj, target, k);
        moves.push_back({k, held, WithdrawRight(s, obj, target, k)});
    }
    return moves;
}

RightSet CellRights(const Store& s, int obj, int sub) {
    RightSet held;
    for (int k = 1; k <= RightCount; ++k) held.set(k, s.Holds(obj, sub, k));
    return held;
}

void SetRights(Store& s, int obj, int sub, const RightSet& held) {
    for (int k = 1; k <= RightCount; ++k) s.Matrix(obj, sub, k) = held.has(k) ? 1 : 0;
    s.changed.emitChanged();
}

}  // namespace tarvin
