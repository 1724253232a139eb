// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/ChangeMark.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <iterator>

namespace modelview {

// Gives a marked row its look: fixed brushes, a bold font and an icon engine that draws an arrow.
// The engine's pixmap draws through its paint onto a transparent picture and keeps the result by
// size.
QBrush markBrush() { return QBrush(QColor(0x7a, 0x3e, 0x00)); }
QBrush markText() { return QBrush(Qt::white); }
QFont boldFont() {
    // Only the weight is set: the size and the family stay the view's.
    QFont font;
    font.setBold(true);
    return font;
}

void ArrowEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // The arrow is laid out on a grid of 64 by 64 and scaled by the shorter side: in 32 by 16 the
    // unit is 0.25, so the tip at (60, 32) falls at (15, 8).
    const qreal unit = std::min(rect.width(), rect.height()) / 64.0;
    painter->scale(unit, unit);
    painter->setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(QColor(0xff, 0xd4, 0x00));
    const QPointF arrow[] = {{6, 22}, {34, 22}, {34, 6}, {60, 32}, {34, 58}, {34, 42}, {6, 42}};
    painter->drawPolygon(arrow, static_cast<int>(std::size(arrow)));
    painter->restore();
}

QPixmap ArrowEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // Size alone is the key, since paint ignores the mode and the state.
    const auto key = std::make_pair(size.width(), size.height());
    auto found = drawn_.find(key);
    if (found == drawn_.end()) {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        // The painter must let go of the picture before it is copied into the map.
        painter.end();
        found = drawn_.emplace(key, picture).first;
    }
    return found->second;
}

}  // namespace modelview
