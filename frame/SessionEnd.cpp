// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/SessionEnd.h"

#include <QCoreApplication>

#include "store/SessionNotifier.h"

SessionEnd::SessionEnd(QObject* parent) : QObject(parent), notifier_(new tarvin::SessionEndNotifier(this)) {
    connect(notifier_, &tarvin::SessionEndNotifier::requested, this, &SessionEnd::received);
}

SessionEnd::~SessionEnd() = default;

void SessionEnd::received() {
    // One end a run.
    notifier_->stopTelling();
    // exit(0) runs only while no function is set, so one given to onEnd() has to end the event
    // loop itself for the program to stop.
    if (end_)
        end_();
    else
        QCoreApplication::exit(0);
}
