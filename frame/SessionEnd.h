// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a session that nobody answers a box for: SIGTERM (a logout, a
// shutdown), SIGINT (Ctrl+C in the terminal that started the program) and
// SIGHUP (that terminal closed). A signal handler may do next to nothing, so
// it only writes the signal's number into a pipe; the event loop reads it and
// calls `end`, which saves and quits as any exit does. The handlers stay
// installed after the first signal, and the later ones are let go: a logout
// sends its signals close together, and none of them may cut the exit's save
// short. The default actions come back only when this object goes, which the
// program makes the last thing before it leaves, once the folder is released.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class SessionEnd final : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

    // What the first signal does. Until it is set, or after it is cleared, a
    // signal ends the event loop and nothing else.
    void onEnd(std::function<void()> end) { end_ = std::move(end); }

private:
    void received();

    std::function<void()> end_;
    QSocketNotifier* notifier_ = nullptr;
};
