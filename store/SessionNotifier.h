// SPDX-License-Identifier: GPL-3.0-or-later
// The system's request that the program end, with nobody there to answer a
// box: a logout or a shut-down, Ctrl+C, the terminal or console that started
// it closed (SIGTERM, SIGINT, SIGHUP on Linux; the console's control events
// on Windows). The request is told in the event loop as `requested`, so that
// the program ends as a normal exit does: it saves, journals, releases its
// folder and quits. What the system allows in its own handler is next to
// nothing, so that handler only passes the request on (a byte into a pipe on
// Linux, a queued call on Windows).
//
// A request the program was started to ignore (nohup) stays ignored. The
// handling stays after the first request and the later ones are let go: a
// logout sends its requests close together, and none may cut the exit's save
// short. The system's own handling comes back only when this object goes,
// which the program makes the last thing before it leaves; where the system
// waits on the program's end before it goes on (Windows ends a program when
// its handler of a console's close returns), it waits until then.
#pragma once

#include <QObject>
#include <memory>

namespace tarvin {

class SessionEndNotifier final : public QObject {
    Q_OBJECT
public:
    explicit SessionEndNotifier(QObject* parent = nullptr);
    ~SessionEndNotifier() override;

    // Later requests are let go from here on.
    void stopTelling();

signals:
    void requested();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

}  // namespace tarvin
