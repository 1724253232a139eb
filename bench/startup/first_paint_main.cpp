// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the start-up benchmark runs it: the shipped program's whole
// start, and one addition the shipped program never has, the first-paint
// hook (FirstPaint.h) on the login window.
#include "bench/startup/FirstPaint.h"
#include "frame/Application.h"
#include "frame/LoginWindow.h"
#include "frame/WindowSet.h"

int main(int argc, char* argv[]) {
    const int fd = firstPaintFd();
    FirstPaintTold painted(fd);
    return runApplication(argc, argv, [&painted, fd](WindowSet& windows) {
        if (fd >= 0) windows.Tarvin->installEventFilter(&painted);
    });
}
