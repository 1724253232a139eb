// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows read from across a classroom (the two views and the
// administrator's matrix) share: a font size the reader sets with Ctrl+Plus,
// Ctrl+Minus, Ctrl+0 and Ctrl+wheel, and the settings where each keeps its
// size, splitters and zoom between runs.
#pragma once

#include <QObject>
#include <QSettings>
#include <functional>

class QAbstractScrollArea;
class QWidget;

// The settings of the program's windows.
QSettings viewSettings();

class ViewZoom : public QObject {
public:
    static constexpr int Smallest = 8;
    static constexpr int Largest = 32;

    // Zooms `window`, keeping its size under `key` in the settings. The window
    // applies the saved size with setPoints(points()) once its widgets are made.
    ViewZoom(QWidget* window, QString key);

    int points() const { return points_; }
    // Clamped to Smallest..Largest; the window's font and every font set on
    // one of its widgets take the size, and `changed` runs.
    void setPoints(int points);
    // The size of the program's font, where Ctrl+0 goes back to.
    static int normalPoints();
    // Ctrl+wheel over the area's viewport zooms instead of scrolling.
    void watch(QAbstractScrollArea* area);

    std::function<void()> changed;

    // The window's property that holds its size, for the tooltips shown over it.
    static constexpr const char* ZoomProperty = "tarvinZoom";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Once for the program: each tooltip shown at its window's size.
    static void installTipFonts();
    QWidget* window_;
    QString key_;
    int points_;
    int stored_;  // the size the settings hold, -1 for none
};
