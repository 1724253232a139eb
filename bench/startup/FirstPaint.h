// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's one hook, the same in the program it measures and
// in the bare window it measures against, so that both end alike: with
// TARVIN_FIRST_PAINT_FD naming an open descriptor, the watched window writes
// one byte into it once it has painted itself for the first time, and the
// run ends there, without a save or a box.
#pragma once

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

class FirstPaintTold final : public QObject {
public:
    explicit FirstPaintTold(int fd) : fd_(fd) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint event, once the window's pixels are flushed.
            QMetaObject::invokeMethod(
                qApp,
                [fd = fd_] {
                    const char painted = 'p';
                    [[maybe_unused]] const ssize_t put = ::write(fd, &painted, 1);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    int fd_;
};

// The descriptor TARVIN_FIRST_PAINT_FD names, or -1 when it names none.
inline int firstPaintFd() {
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("TARVIN_FIRST_PAINT_FD", &ok);
    return ok && fd > 2 ? fd : -1;
}
