// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/TwoLines.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

namespace modelview {

// Shows a label's text in a fixed height of two lines. The constructor and each font change set
// that height through fixHeight. paintEvent lays the text out itself, wrapping the first line and
// eliding the second, and event offers the whole text as the tooltip.
TwoLines::TwoLines(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    fixHeight();
}

void TwoLines::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) fixHeight();
}

bool TwoLines::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !text().isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void TwoLines::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRect box = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    // The width decides where the first line ends, so it must be set before the second line is
    // created.
    if (first.isValid()) first.setLineWidth(box.width());
    QTextLine second = layout.createLine();
    if (second.isValid()) second.setLineWidth(box.width());
    layout.endLayout();
    if (!first.isValid()) return;
    const int y = box.top() + metrics.ascent();
    painter.drawText(box.left(), y, text().mid(first.textStart(), first.textLength()).trimmed());
    // Takes all the remaining text, not just the second line's stretch, so that elidedText sees
    // what does not fit.
    if (second.isValid())
        painter.drawText(
            box.left(), y + metrics.lineSpacing(),
            metrics.elidedText(text().mid(second.textStart()).simplified(), Qt::ElideRight, box.width()));
}

void TwoLines::fixHeight() {
    const QMargins margins = contentsMargins();
    // With a line spacing of 15 and margins of 2 above and below, 2 * 15 + 2 + 2 = 34.
    setFixedHeight(2 * fontMetrics().lineSpacing() + margins.top() + margins.bottom());
}

}  // namespace modelview
