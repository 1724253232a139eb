// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QTableView>
#include <array>
#include <functional>
#include <vector>

#include "frame/view/JournalWindow.h"

namespace journalview {

class JournalScrollBar;

// A table drawn as a list of lines: no grid, the focus over the whole current
// row. Rows are as high as their reasons need, sized as they come in sight:
// a table that sized every row to its contents would measure twenty thousand.
class JournalTable final : public QTableView {
public:
    explicit JournalTable(QWidget* parent);
    // The scroll bars and the rows' places after rows changed their heights.
    void settle() { updateGeometries(); }
    // Lays the rows out now rather than at the event loop's next turn.
    void layOutNow() { executeDelayedItemsLayout(); }

    JournalScrollBar* bar;
    // Runs when the rows' width changes (the window, or the scroll bar came or went).
    std::function<void()> widthChanged;
    std::vector<char> sized;  // each shown row sized at the reason's width `sizedAt`
    int sizedAt = -1;
    // Each column's width wanted, and the width each text of it needs.
    std::array<int, JournalWindow::ColumnCount> want{};
    std::array<QHash<QString, int>, JournalWindow::ColumnCount> widths;

protected:
    bool viewportEvent(QEvent* event) override;
    // As a list of lines: Home and End go to the first and the last line.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // The focus is drawn over the whole row: the whole row is drawn again
    // when it comes or goes.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void updateRow(const QModelIndex& index);
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace journalview
