// SPDX-License-Identifier: GPL-3.0-or-later
// Who passed a right to whom: the grantors of the rights one subject holds,
// and the chains of passing of one right on one object, each holder under the
// subject named as its grantor. A withdrawal follows these chains
// (WithdrawRight), so a reader sees what it will take before it happens.
#pragma once

#include <string>
#include <vector>

#include "store/Store.h"

namespace tarvin {

// What the grantor named with a held right is now.
enum class GrantorState {
    Administrator,  // no name: the administrator set the right, nobody passed it
    Holder,         // a subject of that name holds the right too
    HoldsNot,       // a subject of that name is there but no longer holds the right
    Gone,           // no subject bears the name any more
};
GrantorState GrantorStateOf(const Store& s, int obj, int right, std::string_view grantor);

// One right a subject holds on an object, with its grantor (store bytes).
struct HeldRight {
    int right = 0;
    std::string grantor;
    GrantorState state = GrantorState::Administrator;
};
// The rights `sub` holds on `obj`, r e w a c order.
std::vector<HeldRight> HeldRights(const Store& s, int obj, int sub);

// One line of the chains of passing, parents before their children.
struct ChainNode {
    enum class Kind {
        Administrator,  // a holder nobody passed the right to: the start of a chain
        Passed,         // a holder under the first holder named as its grantor
        Gone,           // a grantor no subject bears the name of, above the holders it names
        HoldsNot,       // a grantor that holds the right no more, above the holders it names
        Cycle,          // a holder whose grantors lead back to itself: starts a chain of its own
    };
    Kind kind = Kind::Administrator;
    int sub = 0;       // the holder's slot; 0 for a grantor shown above its holders
    std::string name;  // the holder's name, or the grantor's as its holders name it
    int depth = 0;     // 0 for the start of a chain
};
// Every holder of `right` on `obj` once, in chains: each start in the slot
// order of its first holder, children in slot order. Empty when nobody holds it.
std::vector<ChainNode> PassingChains(const Store& s, int obj, int right);

}  // namespace tarvin
