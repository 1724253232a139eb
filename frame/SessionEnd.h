// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a session that nobody answers a box for: SIGTERM (a logout, a
// shutdown), SIGINT (Ctrl+C in the terminal that started the program) and
// SIGHUP (that terminal closed). A signal handler may do next to nothing, so
// it only writes the signal's number into a pipe; the event loop reads it and
// calls `end`, which saves and quits as any exit does. After the first signal
// the default action is back, so that a second one ends a program that hangs.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class SessionEnd final : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(std::function<void()> end, QObject* parent = nullptr);
    ~SessionEnd() override;

private:
    void received();

    std::function<void()> end_;
    QSocketNotifier* notifier_ = nullptr;
};
