// SPDX-License-Identifier: GPL-3.0-or-later
// A section of the live view: a titled group box around one of its views.
#pragma once

#include <QGroupBox>
#include <QSize>
#include <QString>

namespace modelview {

// The fewest spans (a row's run of pixels) of one fill that Qt's raster
// engine hands to its threads, and waits for.
constexpr int Spans = 96;

// A section of the window, a group box that measures its title once for each
// font (the splitters and the layouts above it ask for its least size again
// and again while the window opens and lays itself out, and the group box
// measured its title at each asking) and draws its frame in bands.
class Section final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // As the group box's own, but for the title's start only, or what the
    // contents need: a long title at a large zoom would hold the splitter
    // beside it where it is. A title cut short ends in an ellipsis.
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    // As the Fusion style draws a group box, its frame and then its title, but
    // the frame a band of rows at a time. Qt's raster engine hands a fill of
    // `Spans` spans or more to its threads and waits for them, and Fusion's
    // frame, a picture stretched behind the tables, is such a fill at each of
    // its pieces: handing over and waiting cost more than the filling. A band
    // gives the engine fewer spans at each piece. Another style draws its group
    // box its own way.
    void paintEvent(QPaintEvent* event) override;

private:
    QString shortTitle() const { return title().size() > 8 ? title().left(6) + QChar(0x2026) : title(); }
    mutable int titleWidth_ = -1;
};

// A section titled `title` around `content`, with `above` over it when given.
QGroupBox* group(QWidget* parent, const QString& name, const QString& title, QWidget* content,
                 QWidget* above = nullptr);

}  // namespace modelview
