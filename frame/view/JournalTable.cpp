// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/JournalTable.h"

#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "frame/view/JournalScrollBar.h"

namespace journalview {

JournalTable::JournalTable(QWidget* parent) : QTableView(parent) {
    // A row sized here is drawn again here, with the rows below it: the
    // table's own answer would draw every row from it to the bottom at
    // the next turn of the event loop, the new line's whole page again.
    // (Made by name in the table: a pointer to the member does not find it.)
    disconnect(verticalHeader(), SIGNAL(sectionResized(int, int, int)), this,
               SLOT(rowResized(int, int, int)));
    bar = new JournalScrollBar(this);
    setVerticalScrollBar(bar);
}

bool JournalTable::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize && widthChanged) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width()) widthChanged();
    }
    return QTableView::viewportEvent(event);
}

QModelIndex JournalTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

void JournalTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    updateRow(previous);
    updateRow(current);
}

void JournalTable::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    updateRow(currentIndex());
}

void JournalTable::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    updateRow(currentIndex());
}

void JournalTable::updateRow(const QModelIndex& index) {
    if (index.isValid())
        viewport()->update(
            QRect(0, rowViewportPosition(index.row()), viewport()->width(), rowHeight(index.row())));
}

void JournalTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(hasFocus() || viewport()->hasFocus())) return;
    const int y = rowViewportPosition(current.row());
    const int height = rowHeight(current.row());
    if (y + height < 0 || y > viewport()->height()) return;
    QPainter painter(viewport());
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    o.backgroundColor = palette().color(QPalette::Window);
    o.rect = QRect(-horizontalOffset(), y, horizontalHeader()->length(), height);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &painter, this);
}

}  // namespace journalview
