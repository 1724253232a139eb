// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/JournalScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace journalview {

// Spares the redraws that would change nothing. paintEvent records the look it draws, and
// sliderChange passes a change on only when the present look differs; while a Hold lives it merely
// notes the change for the release to judge.
void JournalScrollBar::sliderChange(SliderChange change) {
    if (held_ > 0)
        changed_ = true;
    else if (moved())
        QScrollBar::sliderChange(change);
}

void JournalScrollBar::paintEvent(QPaintEvent* event) {
    drawn_ = look();
    QScrollBar::paintEvent(event);
}

JournalScrollBar::Look JournalScrollBar::look() const {
    QStyleOptionSlider o;
    initStyleOption(&o);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, this),
            value() <= minimum(), value() >= maximum(), minimum() < maximum()};
}

// Before the first paint no look is recorded, which counts as moved.
bool JournalScrollBar::moved() const { return !drawn_ || look() != *drawn_; }

}  // namespace journalview
