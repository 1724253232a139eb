// Passing and withdrawing rights in the matrix.
#include "Store.h"

namespace tarvin {

void PassRight(Store& s, int obj, int target, int right, std::string_view grantor) {
    s.Matrix(obj, target, right) = 1;
    s.Subject(target).Grantor(obj, right).assign(grantor);
    s.changed.emitChanged();
}

bool PassHeldRight(Store& s, int obj, int passer, int target, int right) {
    if (s.Matrix(obj, passer, right) == 0) return false;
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
            if (subject.Name.empty() || s.Matrix(obj, i, right) == 0) continue;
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

std::vector<RightMove> PassRights(Store& s, int obj, int passer, int target,
                                  const std::array<bool, RightCount>& ticked) {
    std::vector<RightMove> moves;
    if (passer == 0) return moves;
    for (int k = 1; k <= RightCount; ++k)
        if (ticked[static_cast<std::size_t>(k - 1)])
            moves.push_back({k, PassHeldRight(s, obj, passer, target, k), {}});
    return moves;
}

std::vector<RightMove> WithdrawRights(Store& s, int obj, int target,
                                      const std::array<bool, RightCount>& kept) {
    std::vector<RightMove> moves;
    for (int k = 1; k <= RightCount; ++k) {
        if (kept[static_cast<std::size_t>(k - 1)]) continue;
        const bool held = s.Matrix(obj, target, k) != 0;
        moves.push_back({k, held, WithdrawRight(s, obj, target, k)});
    }
    return moves;
}

std::array<bool, RightCount> CellRights(const Store& s, int obj, int sub) {
    std::array<bool, RightCount> held{};
    for (int k = 1; k <= RightCount; ++k) held[static_cast<std::size_t>(k - 1)] = s.Matrix(obj, sub, k) != 0;
    return held;
}

void SetRights(Store& s, int obj, int sub, const std::array<bool, RightCount>& held) {
    for (int k = 1; k <= RightCount; ++k)
        s.Matrix(obj, sub, k) = held[static_cast<std::size_t>(k - 1)] ? 1 : 0;
    s.changed.emitChanged();
}

}  // namespace tarvin
