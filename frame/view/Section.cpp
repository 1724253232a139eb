// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/Section.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace modelview {

// Sizes and paints a titled group box and builds one around given contents. minimumSizeHint keeps
// the measured width of the shortened title in titleWidth_, where -1 means not measured, and
// changeEvent sets it back to -1 when the font or the style changes. paintEvent takes over only
// under the Fusion style: the frame goes first, in clipped bands, then the title over it.
QSize Section::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    if (titleWidth_ < 0)
        titleWidth_ = metrics.horizontalAdvance(shortTitle()) + metrics.horizontalAdvance(QLatin1Char(' '));
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QSize size =
        style()->sizeFromContents(QStyle::CT_GroupBox, &option, QSize(titleWidth_, metrics.height()), this);
    // QWidget's hint is what the layout needs; QGroupBox's own would measure the whole title
    // again.
    return size.expandedTo(QWidget::minimumSizeHint());
}

void Section::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) titleWidth_ = -1;
    QGroupBox::changeEvent(event);
}

void Section::paintEvent(QPaintEvent* event) {
    if (style()->name() != QLatin1String("fusion")) return QGroupBox::paintEvent(event);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(option);
    frame.features = option.features;
    frame.lineWidth = option.lineWidth;
    frame.midLineWidth = option.midLineWidth;
    frame.rect = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    if (option.subControls & QStyle::SC_GroupBoxFrame) {
        // A row of the box shows in as many pieces as the region to draw
        // has rectangles side by side (the tables cover the middle).
        std::map<int, int> sideBySide;  // the rectangles at each top
        int pieces = 1;
        for (const QRect& rect : event->region()) pieces = std::max(pieces, ++sideBySide[rect.top()]);
        // One piece gives bands of 95 rows; two side by side give 95 / 2 = 47, so 94 spans, still
        // under Spans. At least 1, or the loop below would not move on.
        const int band = std::max(1, (Spans - 1) / pieces);
        const QRect area = event->rect();
        for (int top = area.top(); top <= area.bottom(); top += band) {
            // The whole frame is drawn each time and only the clip moves down, the last band cut
            // at the area's end.
            painter.setClipRect(
                QRect(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top)));
            style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
        }
        painter.setClipping(false);
    }
    // The frame is already there; left in, it would be drawn again in one unclipped fill.
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    // A title the box is too narrow for ends in an ellipsis at the box's edge.
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    if (label.right() > option.rect.right())
        option.text = fontMetrics().elidedText(option.text, Qt::ElideRight,
                                               std::max(option.rect.right() - label.left() - 2, 0));
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

QGroupBox* group(QWidget* parent, const QString& name, const QString& title, QWidget* content,
                 QWidget* above) {
    auto* box = new Section(title, parent);
    box->setObjectName(name);
    box->setAccessibleName(title);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    if (above) layout->addWidget(above);
    // The layout makes the box the parent of `content`, as it does of `above`.
    layout->addWidget(content);
    return box;
}

}  // namespace modelview
