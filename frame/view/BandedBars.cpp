// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/BandedBars.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

#include "frame/view/Section.h"

namespace modelview {

// Draws a scroll bar as strips from top to bottom: the base style paints each strip into a picture
// of its own, which is then laid in place, with no gap or overlap between them. Other controls,
// and bars no taller than one strip, go straight to the base style.
void BandedBars::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    // Each row of a band's own picture is one span of a fill.
    constexpr int Band = Spans - 1;
    const QRect rect = option->rect;
    if (control != CC_ScrollBar || rect.height() <= Band)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const qreal ratio = painter->device()->devicePixelRatioF();
    for (int top = rect.top(); top <= rect.bottom(); top += Band) {
        // QRect::bottom() is the last row itself, hence the + 1: were a strip 10 rows, a bar of 25
        // would give 10, 10 and 5.
        const QRect band(rect.left(), top, rect.width(), std::min(Band, rect.bottom() + 1 - top));
        QImage image((QSizeF(band.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter part(&image);
            part.setRenderHints(painter->renderHints());
            part.setFont(painter->font());
            part.setPen(painter->pen());
            // The style still draws the whole bar at its usual coordinates; the shift brings this
            // strip to the picture's origin, and the picture's edges cut off the rest.
            part.translate(-band.topLeft());
            QProxyStyle::drawComplexControl(control, option, &part, widget);
        }
        painter->drawImage(band.topLeft(), image);
    }
}

}  // namespace modelview
