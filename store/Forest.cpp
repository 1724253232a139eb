// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Store.h"

namespace tarvin {

namespace {
// The slot of the first object bearing `name`, or 0.
int parentSlot(const Store& s, int obj) {
    const TObjectRec& o = s.Object(obj);
    if (o.DadName.empty()) return 0;
    return FindObject(s, o.DadName.text());
}

void addSubtree(const Store& s, const std::array<int, MaxObjects>& parent, int obj, int depth,
                ForestNode::Start start, std::array<bool, MaxObjects>& placed, std::vector<ForestNode>& out) {
    placed[static_cast<std::size_t>(obj - 1)] = true;
    out.push_back({obj, depth, start});
    for (int j = 1; j <= MaxObjects; ++j)
        if (!placed[static_cast<std::size_t>(j - 1)] && parent[static_cast<std::size_t>(j - 1)] == obj &&
            !s.Object(j).Name.empty())
            addSubtree(s, parent, j, depth + 1, ForestNode::Start::Child, placed, out);
}
}  // namespace

std::vector<ForestNode> ObjectForest(const Store& s) {
    std::array<int, MaxObjects> parent{};
    std::array<bool, MaxObjects> placed{};
    for (int j = 1; j <= MaxObjects; ++j) {
        if (s.Object(j).Name.empty())
            placed[static_cast<std::size_t>(j - 1)] = true;  // a free slot is no object
        else
            parent[static_cast<std::size_t>(j - 1)] = parentSlot(s, j);
    }
    std::vector<ForestNode> out;
    for (int j = 1; j <= MaxObjects; ++j) {
        if (placed[static_cast<std::size_t>(j - 1)] || parent[static_cast<std::size_t>(j - 1)] != 0) continue;
        const ForestNode::Start start =
            s.Object(j).DadName.empty() ? ForestNode::Start::Root : ForestNode::Start::MissingParent;
        addSubtree(s, parent, j, 0, start, placed, out);
    }
    // What is left hangs below a cycle of parents: walk up from the lowest slot
    // left until a slot repeats, and start there.
    for (int j = 1; j <= MaxObjects; ++j) {
        if (placed[static_cast<std::size_t>(j - 1)]) continue;
        std::array<bool, MaxObjects> seen{};
        int k = j;
        while (!seen[static_cast<std::size_t>(k - 1)]) {
            seen[static_cast<std::size_t>(k - 1)] = true;
            k = parent[static_cast<std::size_t>(k - 1)];
        }
        addSubtree(s, parent, k, 0, ForestNode::Start::Cycle, placed, out);
    }
    return out;
}

}  // namespace tarvin
