// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/ShownRows.h"

#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

#include "frame/view/ChangeMark.h"

namespace modelview {

namespace {

// Brings tables and trees in line with new rows or nodes by comparing them with those shown last,
// and reports in a Touched what changed. putRows makes a new item through cellItem for each cell
// that differs. putNodes rewrites items in place through setNode while the tree keeps its shape,
// and otherwise builds it again from nodeItem. Both compare with the caller's record and not with
// the widget, so a cell changed elsewhere goes unnoticed.
QTableWidgetItem* cellItem(const QString& text, const QString& tip, bool marked, bool bold,
                           const Sign* sign) {
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(tip);
    if (bold || marked) item->setFont(boldFont());
    if (marked) {
        item->setBackground(markBrush());
        item->setForeground(markText());
        item->setData(MarkRole, true);
        item->setData(Qt::AccessibleDescriptionRole, ChangedWords);
        item->setToolTip(tip + QStringLiteral("\n(") + ChangedWords + QLatin1Char(')'));
        if (sign) item->setIcon(sign->icon());
    }
    return item;
}

// Sets each role of the mark either way: the item may have been marked before, and an empty
// QVariant takes the old colours, font, icon and description off again.
void setNode(QTreeWidgetItem* item, const Node& node, const Sign& sign) {
    for (int c = 0; c < node.cells.size(); ++c) {
        const QString& text = node.cells[c];
        item->setText(c, text);
        item->setData(c, Qt::BackgroundRole, node.marked ? QVariant(markBrush()) : QVariant());
        item->setData(c, Qt::ForegroundRole, node.marked ? QVariant(markText()) : QVariant());
        item->setData(c, Qt::FontRole, node.marked ? QVariant(boldFont()) : QVariant());
        item->setData(c, MarkRole, node.marked ? QVariant(true) : QVariant());
        item->setData(c, Qt::AccessibleDescriptionRole, node.marked ? QVariant(ChangedWords) : QVariant());
        item->setToolTip(c,
                         node.marked ? text + QStringLiteral("\n(") + ChangedWords + QLatin1Char(')') : text);
    }
    item->setData(0, Qt::DecorationRole, node.marked ? QVariant(sign.icon()) : QVariant());
    if (node.numberRight) item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    if (node.slot != 0) item->setData(0, Qt::UserRole, node.slot);
}

QTreeWidgetItem* nodeItem(const Node& node, const Sign& sign) {
    auto* item = new QTreeWidgetItem(node.cells);
    for (int c = 0; c < node.cells.size(); ++c) item->setToolTip(c, node.cells[c]);
    if (node.numberRight) item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    if (node.slot != 0) item->setData(0, Qt::UserRole, node.slot);
    // A new item has no old mark to clear, so an unmarked node can do without setNode.
    if (node.marked) setNode(item, node, sign);
    return item;
}

}  // namespace

Touched putRows(QTableWidget* t, std::vector<Row>& shown, std::vector<Row> rows, const Sign& sign) {
    const int columns = t->columnCount();
    Touched touched;
    if (rows == shown) return touched;
    if (rows.size() != shown.size()) {
        // Drops the rows past the new end or adds empty ones there. The loop still compares by
        // position: going from 3 rows to 5, rows 0 to 2 are checked against the old ones and 3 and
        // 4 are filled whole.
        t->setRowCount(static_cast<int>(rows.size()));
        touched.all = true;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row* old = r < shown.size() ? &shown[r] : nullptr;
        const Row& row = rows[r];
        if (old && *old == row) continue;
        const int at = static_cast<int>(r);
        touched.rows.push_back(at);
        for (int c = 0; c < columns; ++c) {
            const auto i = static_cast<qsizetype>(c);
            const bool has = i < row.cells.size();
            const QString text = has ? row.cells[i] : QString();
            const QString tip = i < row.tips.size() && !row.tips[i].isEmpty() ? row.tips[i] : text;
            // A missing tip counts as an empty one, so a row that only gains an empty tip keeps
            // its items, though it is still listed in touched.rows.
            const bool same = old && old->marked == row.marked && old->bold == row.bold &&
                              (i < old->cells.size()) == has && (!has || old->cells[i] == text) &&
                              (i < old->tips.size() ? old->tips[i] : QString()) ==
                                  (i < row.tips.size() ? row.tips[i] : QString());
            // Past here the item is made anew, but a cell that differs only in its tip stays out
            // of touched.cells, since its width is the same.
            if (same) continue;
            if (has)
                t->setItem(at, c, cellItem(text, tip, row.marked, row.bold, c == 0 ? &sign : nullptr));
            else
                delete t->takeItem(at, c);
            // The sign takes room in the first cell, the mark's bold text in every one.
            if (!old || old->bold != row.bold || old->marked != row.marked ||
                (i < old->cells.size() ? old->cells[i] : QString()) != text)
                touched.cells.emplace_back(at, c);
        }
    }
    // `old` points into `shown`, so the new rows may replace it only after the loop.
    shown = std::move(rows);
    return touched;
}

Touched putNodes(QTreeWidget* t, TreeShown& shown, std::vector<Node> nodes, const Sign& sign) {
    Touched touched;
    if (nodes == shown.nodes) return touched;
    // Text, mark and slot may differ within one shape. The span and the right alignment may not:
    // setNode never takes an alignment off, and the span is set only when the tree is built. Equal
    // cell counts also let the loop below index the old cells.
    const bool sameShape =
        nodes.size() == shown.nodes.size() &&
        std::equal(nodes.begin(), nodes.end(), shown.nodes.begin(), [](const Node& a, const Node& b) {
            return a.depth == b.depth && a.spanned == b.spanned && a.cells.size() == b.cells.size() &&
                   a.numberRight == b.numberRight;
        });
    if (sameShape) {
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            const Node& old = shown.nodes[n];
            const Node& node = nodes[n];
            if (old == node) continue;
            setNode(shown.items[n], node, sign);
            touched.rows.push_back(static_cast<int>(n));
            for (qsizetype c = 0; c < node.cells.size(); ++c)
                if (old.cells[c] != node.cells[c] || old.marked != node.marked)
                    touched.cells.emplace_back(static_cast<int>(n), static_cast<int>(c));
        }
        shown.nodes = std::move(nodes);
        return touched;
    }
    touched.all = true;
    // Deletes the items, so the pointers to them in shown.items must go too.
    t->clear();
    shown.items.clear();
    std::vector<QTreeWidgetItem*> path;  // the last item at each depth
    for (const Node& node : nodes) {
        QTreeWidgetItem* item = nodeItem(node, sign);
        // Cuts the path back to the node's ancestors. For depths 0, 1, 2, 1 the last node finds
        // three items, keeps one and becomes a child of the first. A node may lie at most one
        // level below the node before it, or the path would end in a null pointer.
        path.resize(static_cast<std::size_t>(node.depth));
        if (node.depth == 0 || path.empty())
            t->addTopLevelItem(item);
        else
            path.back()->addChild(item);
        // Qt ignores this call for an item that is not yet in a tree, so it comes after the
        // adding.
        if (node.spanned) item->setFirstColumnSpanned(true);
        path.push_back(item);
        shown.items.push_back(item);
    }
    t->expandAll();
    shown.nodes = std::move(nodes);
    return touched;
}

}  // namespace modelview
