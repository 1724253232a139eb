// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the program's start: a bare main window with a menu bar, a
// label, an editable combo box and two buttons, which ends its run after its
// first paint, telling it into the descriptor TARVIN_FIRST_PAINT_FD names, as
// the program does.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include "bench/startup/BareWindow.h"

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
    QApplication app(argc, argv);
    QMainWindow window;
    buildBareLoginWindow(window);
    FirstPaintTold painted(firstPaintFd());
    if (firstPaintFd() >= 0) window.installEventFilter(&painted);
    window.show();
    return app.exec();
}
