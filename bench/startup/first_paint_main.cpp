// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the start-up benchmark runs it: the shipped program's whole
// start, and one addition the shipped program never has. With
// TARVIN_FIRST_PAINT_FD naming an open descriptor, it writes one byte into it
// once the login window has painted itself for the first time, and ends its
// run there without a save or a box, as the bare window it is measured
// against does.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

#include "frame/Application.h"
#include "frame/LoginWindow.h"
#include "frame/WindowSet.h"

namespace {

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
int firstPaintFd() {
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("TARVIN_FIRST_PAINT_FD", &ok);
    return ok && fd > 2 ? fd : -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int fd = firstPaintFd();
    FirstPaintTold painted(fd);
    return runApplication(argc, argv, [&painted, fd](WindowSet& windows) {
        if (fd >= 0) windows.Tarvin->installEventFilter(&painted);
    });
}
