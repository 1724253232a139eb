// SPDX-License-Identifier: GPL-3.0-or-later
// The model as a Graphviz graph: the object tree and the subjects with the
// rights they hold, for a picture of a store (`tarvin-store dot`).
#pragma once

#include <string>

#include "store/Store.h"

namespace tarvin {

// A `digraph` in UTF-8: each object a box with its level and categories and an
// edge to its parent (the first object bearing the parent's name; a parent
// that names no object is a node of its own, drawn dashed); each subject an
// ellipse with its clearance and categories, and an edge to every object on
// which it holds a right, labelled with the letters.
std::string StoreDot(const Store& s);

}  // namespace tarvin
