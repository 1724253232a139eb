// SPDX-License-Identifier: GPL-3.0-or-later
// The object tree: parents, descendants and their removal.
#include "store/Store.h"

namespace tarvin {

// Works on the object tree, which is held as names: each record gives its parent's name in
// DadName, so finding children means scanning the slots. CollectDescendants gathers an object and
// its subtree into a list, and RemoveCollected then frees the slots on that list, so collection
// comes first. ParentLevel gives level 1 for an empty or unknown parent.
int ParentLevel(const Store& s, std::string_view parent) {
    // An empty text names no object (free slots are never parents).
    if (parent.empty()) return 1;
    const int slot = FindObject(s, parent);
    return slot == 0 ? 1 : s.Object(slot).Lev;
}

void ClearMatrixRow(Store& s, int obj) {
    for (int i = 1; i <= MaxSubjects; ++i)
        for (int k = 1; k <= RightCount; ++k) s.Matrix(obj, i, k) = 0;
}

void CollectDescendants(Store& s, int start, bool clearRights, DescendantList& list) {
    list = DescendantList{};
    std::array<bool, MaxObjects> inList{};
    list.names[0] = s.Object(start).Name.text();
    list.objSlots[0] = start;
    inList[static_cast<std::size_t>(start - 1)] = true;
    std::size_t count = 1;
    // The list is also the queue: children are appended and later scanned as parents. With A and B
    // under the root and C under A, it grows to root, A, B, C.
    for (std::size_t cursor = 0; cursor < list.size() && !list.names[cursor].empty(); ++cursor) {
        for (int j = 1; j <= MaxObjects; ++j) {
            const TObjectRec& o = s.Object(j);
            if (o.Name.empty() || inList[static_cast<std::size_t>(j - 1)] ||
                !o.DadName.equals(list.names[cursor]))
                continue;
            // Marking the slot keeps parents that form a loop from being collected twice.
            inList[static_cast<std::size_t>(j - 1)] = true;
            list.names[count] = o.Name.text();
            list.objSlots[count] = j;
            ++count;
            if (clearRights) ClearMatrixRow(s, j);
        }
    }
    if (clearRights) s.changed.emitChanged();
}

void RemoveCollected(Store& s, const DescendantList& list, bool clearRights) {
    for (std::size_t e = 0; e < list.size(); ++e) {
        const int m = list.objSlots[e];
        // A slot renamed or freed since collection is left alone.
        if (m == 0 || list.names[e].empty() || !s.Object(m).Name.equals(list.names[e])) continue;
        s.Object(m).Name.assign("");
        if (clearRights) ClearMatrixRow(s, m);
    }
    s.changed.emitChanged();
}

std::vector<std::string> FillObjectChoices(const Store& s) {
    std::vector<std::string> out;
    for (const TObjectRec& o : s.objects) {
        if (o.Name.empty()) continue;
        const std::string name = o.Name.text();
        // A name that a subject also bears is not offered.
        if (FindSubject(s, name) == 0) out.push_back(name);
    }
    return out;
}

}  // namespace tarvin
