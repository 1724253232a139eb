// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the program's start: a bare main window with a menu bar, a
// label, an editable combo box and two buttons, which ends its run after its
// first paint, telling it into the descriptor TARVIN_FIRST_PAINT_FD names, as
// the program does (FirstPaint.h).
#include <QApplication>
#include <QMainWindow>

#include "bench/startup/BareWindow.h"
#include "bench/startup/FirstPaint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    buildBareLoginWindow(window);
    FirstPaintTold painted(firstPaintFd());
    if (firstPaintFd() >= 0) window.installEventFilter(&painted);
    window.show();
    return app.exec();
}
