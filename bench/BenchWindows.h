// SPDX-License-Identifier: GPL-3.0-or-later
// What the window benchmarks share: the full store they load (FullStore.h),
// the windows' boxes and opener that show nothing, and the wait for a
// window's first paint.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "bench/startup/FullStore.h"
#include "ui/Boxes.h"
#include "ui/Form.h"

class SilentBoxes final : public MessageBoxes {
public:
    void error(const QString&) override { ++shown; }
    void warning(const QString&) override { ++shown; }
    void information(const QString&) override { ++shown; }
    Answer askYesNo(const QString&) override { return Answer::No; }
    int shown = 0;
};

class NoOpener final : public ModalOpener {
public:
    void open(Form&) override {}
};

// Waits until the window has painted itself once.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget& window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
    void wait() {
        for (int i = 0; i < 1000 && !painted; ++i) QApplication::processEvents();
    }
    bool painted = false;
};
