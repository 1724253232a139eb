// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the live view's tables and the nodes of its trees as it draws
// them, and how a redraw touches only the rows that changed.
#pragma once

#include <QStringList>
#include <utility>
#include <vector>

class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace modelview {

class Sign;

// What a drawing changed: every row (rows came or went, a tree took another
// shape), or the rows it made anew and the cells whose width may differ.
struct Touched {
    bool all = false;
    std::vector<int> rows;
    std::vector<std::pair<int, int>> cells;  // (row, column)

    static Touched everything() {
        Touched t;
        t.all = true;
        return t;
    }
};

// A row of a table as the window draws it: its cells, whether the last
// decision changed it, whether it is the working subject's.
struct Row {
    QStringList cells;
    bool marked = false;
    bool bold = false;
    QStringList tips;  // a cell's tooltip where it says more than its text
    bool operator==(const Row&) const = default;
};

// Shows `rows` in the table, `shown` holding what it shows now: only the
// cells that differ are made anew, so that a change redraws the rows it
// touched.
Touched putRows(QTableWidget* t, std::vector<Row>& shown, std::vector<Row> rows, const Sign& sign);

// A node of a tree as the window draws it, at its depth under the node before.
struct Node {
    int depth = 0;
    QStringList cells;
    bool marked = false;
    int slot = 0;              // the object's slot, kept as the item's data; 0 for none
    bool numberRight = false;  // the first cell, a number, aligned right
    bool spanned = false;      // one text over every column
    bool operator==(const Node&) const = default;
};

// What a tree shows: its nodes and their items, in the same order.
struct TreeShown {
    std::vector<Node> nodes;
    std::vector<QTreeWidgetItem*> items;
};

// Shows `nodes` in the tree: where the tree keeps its shape only the nodes
// that differ change, in place; another shape is built anew, every node open.
Touched putNodes(QTreeWidget* t, TreeShown& shown, std::vector<Node> nodes, const Sign& sign);

}  // namespace modelview
