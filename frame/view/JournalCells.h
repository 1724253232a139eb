// SPDX-License-Identifier: GPL-3.0-or-later
// How the journal window draws its cells: the reason wrapped, every other
// field on one line.
#pragma once

#include <QStyledItemDelegate>

class QHeaderView;

namespace journalview {

// The reason wraps to its column's width: a row is as high as its reason
// needs there.
class ReasonDelegate final : public QStyledItemDelegate {
public:
    ReasonDelegate(QHeaderView* header, QObject* parent) : QStyledItemDelegate(parent), header_(header) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The current row's focus is drawn over the whole row by the table.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QHeaderView* header_;
};

// Every other column's cells: one line each, a text too long for its column
// cut short (whole in the tooltip), and the focus drawn over the whole row, as
// for the reason's.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace journalview
