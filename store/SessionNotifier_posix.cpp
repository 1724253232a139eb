// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the session on Linux: the signals, through a pipe.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "store/SessionNotifier.h"

namespace tarvin {

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};
int signalPipe[2] = {-1, -1};

void onSignal(int sig) {
    const int saved = errno;
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t put = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

struct SessionEndNotifier::Private {
    QSocketNotifier* notifier = nullptr;
};

SessionEndNotifier::SessionEndNotifier(QObject* parent) : QObject(parent), d_(std::make_unique<Private>()) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    d_->notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(d_->notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        emit requested();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : EndSignals) {
        struct sigaction before {};
        if (::sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &action, nullptr);
    }
}

SessionEndNotifier::~SessionEndNotifier() {
    for (const int sig : EndSignals) {
        struct sigaction now {};
        if (::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == onSignal) ::signal(sig, SIG_DFL);
    }
}

// The signals that follow only fill the pipe, which nobody reads any more
// (and a full one drops them), while the save runs.
void SessionEndNotifier::stopTelling() {
    if (d_->notifier) d_->notifier->setEnabled(false);
}

}  // namespace tarvin
