// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a session that nobody answers a box for (a logout, a shutdown,
// Ctrl+C, the terminal or console closed), as the store's notifier tells it:
// the first request calls `end`, which saves and quits as any exit does, and
// the later ones are let go. The system's own handling comes back only when
// this object goes, which the program makes the last thing before it leaves,
// once the folder is released.
#pragma once

#include <QObject>
#include <functional>

namespace tarvin {
class SessionEndNotifier;
}

class SessionEnd final : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

    // What the first request does. Until it is set, or after it is cleared, a
    // request ends the event loop and nothing else.
    void onEnd(std::function<void()> end) { end_ = std::move(end); }

private:
    void received();

    std::function<void()> end_;
    tarvin::SessionEndNotifier* notifier_ = nullptr;
};
