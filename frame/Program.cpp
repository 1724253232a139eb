// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Program.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>

#include "frame/LoginWindow.h"
#include "frame/SessionEnd.h"
#include "frame/WindowSet.h"
#include "ui/Boxes.h"
#include "ui/ErrorTexts.h"

using namespace tarvin;

int runProgram(MessageBoxes& boxes, const std::function<void(WindowSet&)>& started) {
    // First made, last gone: from the first signal on, the later ones are
    // let go until the folder's lock, which goes before this, is released.
    SessionEnd ending;
    Store store;
    // The store files lie in the directory the program was started in. The
    // folder is this copy's for the whole run: the lock is taken first, then
    // the store read, on a thread of their own while the login window is
    // built. A second copy started in the folder shows why it cannot work
    // there and ends before touching a store file.
    const Clock& clock = SystemClock();
    StartReading reading(store, ".", clock);
    ExecOpener opener;
    WindowSet windows(store, boxes, opener, ".", clock);
    if (const LockResult& locked = reading.locked(); !locked.ok) {
        boxes.error(lockFailureText(locked));
        return 1;
    }
    windows.Tarvin->useStartReading(reading);
    // A logout, a shutdown, Ctrl+C or a closed terminal: the work is saved and
    // journalled, and the program ends as at "Выход", without a box.
    const auto end = [&windows] {
        const SaveResult saved = windows.Tarvin->EndSession();
        if (!saved.ok)
            std::fprintf(stderr, "Tarvin: сохранение при завершении не удалось: %s\n",
                         saveFailureText(saved).toUtf8().constData());
    };
    ending.onEnd(end);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, windows.Tarvin.get(),
                     [&end](QSessionManager&) { end(); });
    // Shown from the event loop, so that a box of the start (a damaged store)
    // runs inside it and a signal that comes meanwhile ends the run too.
    QTimer::singleShot(0, windows.Tarvin.get(), [&windows] { windows.Tarvin->show(); });
    if (started) started(windows);
    const int code = QApplication::exec();
    // The windows go before the folder is released; a signal from here on
    // finds nothing to save.
    ending.onEnd({});
    return code;
}
