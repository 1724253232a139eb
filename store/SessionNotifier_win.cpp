// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the session on Windows: the console's control events. A log-off
// or shut-down of a program with windows comes as WM_QUERYENDSESSION, which
// Qt tells as QGuiApplication::commitDataRequest; the program answers both
// alike.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <QMetaObject>
#include <atomic>
#include <mutex>

#include "store/SessionNotifier.h"

namespace tarvin {

namespace {

std::mutex current;
SessionEndNotifier* listening = nullptr;
std::atomic<bool> telling{false};
HANDLE finished = nullptr;  // set once the notifier goes: all is saved and released

BOOL WINAPI onControl(DWORD event) {
    {
        const std::lock_guard<std::mutex> guard(current);
        if (!listening) return FALSE;
        if (telling.exchange(false)) {
            SessionEndNotifier* notifier = listening;
            QMetaObject::invokeMethod(
                notifier, [notifier] { emit notifier->requested(); }, Qt::QueuedConnection);
        }
    }
    // Windows ends the program as soon as this returns from a console's close,
    // a log-off or a shut-down: it returns once the program has saved, told
    // the journal and released its folder (or the system's patience ends).
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::WaitForSingleObject(finished, INFINITE);
    return TRUE;
}

}  // namespace

struct SessionEndNotifier::Private {};

SessionEndNotifier::SessionEndNotifier(QObject* parent) : QObject(parent), d_(std::make_unique<Private>()) {
    const std::lock_guard<std::mutex> guard(current);
    if (!finished) finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::ResetEvent(finished);
    listening = this;
    telling = true;
    ::SetConsoleCtrlHandler(onControl, TRUE);
}

SessionEndNotifier::~SessionEndNotifier() {
    {
        const std::lock_guard<std::mutex> guard(current);
        listening = nullptr;
        telling = false;
    }
    ::SetEvent(finished);
    ::SetConsoleCtrlHandler(onControl, FALSE);
}

void SessionEndNotifier::stopTelling() { telling = false; }

}  // namespace tarvin
