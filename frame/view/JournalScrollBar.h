// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QScrollBar>
#include <optional>

namespace journalview {

// The table's scroll bar, drawn again only when what it shows changes: a line
// taken in at the end of a long journal moves its range, but with the slider
// at its least length and at the end not one of its pixels, and a scroll bar
// drawn again draws the window's background behind it as well.
class JournalScrollBar final : public QScrollBar {
public:
    explicit JournalScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

    // While held, the range and the value may pass through any steps: the
    // slider is drawn again at the release, if it then looks otherwise.
    class Hold {
    public:
        explicit Hold(JournalScrollBar& bar) : bar_(bar) { ++bar_.held_; }
        ~Hold() {
            if (--bar_.held_ == 0 && bar_.changed_) {
                bar_.changed_ = false;
                if (bar_.moved()) bar_.update();
            }
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        JournalScrollBar& bar_;
    };

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the style draws from the slider's place: the slider and whether
    // each end's arrow can move it further.
    struct Look {
        QRect slider;
        bool atStart, atEnd, scrolls;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    bool moved() const;

    std::optional<Look> drawn_;  // as last drawn
    int held_ = 0;
    bool changed_ = false;
};

}  // namespace journalview
