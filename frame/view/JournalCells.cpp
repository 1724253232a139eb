// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/JournalCells.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>

#include "frame/view/JournalWindow.h"

namespace journalview {

// Measures and paints the journal's cells through two delegates. ReasonDelegate wraps its text to
// the header's present section width, so a row's height holds only until that column is resized;
// CellDelegate turns wrapping off in the options the base class has filled in. Both drop the focus
// state before the base class paints.
QSize ReasonDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const int margin = 2 * (o.widget ? o.widget->style() : QApplication::style())
                               ->pixelMetric(QStyle::PM_FocusFrameHMargin, &o, o.widget) +
                       2;
    // The floor of 16 pixels leaves a positive width to wrap in when the column is very narrow.
    const int width = std::max(header_->sectionSize(JournalWindow::Reason) - margin, 16);
    const QRect text =
        o.fontMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, o.text);
    // An empty reason may measure no height at all, so a row gets at least one line of the font.
    return {width, std::max(text.height(), o.fontMetrics.height()) + 4};
}

void ReasonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem o(option);
    o.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, o, index);
}

void CellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->features &= ~QStyleOptionViewItem::WrapText;
    option->textElideMode = Qt::ElideRight;
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem o(option);
    o.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, o, index);
}

}  // namespace journalview
