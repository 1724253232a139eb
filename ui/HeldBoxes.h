// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes every window shows, with room for boxes that must wait: a save
// after a change runs before the window has said that the change was made,
// and its warning must not come ahead of that.
#pragma once

#include <QObject>
#include <QString>
#include <utility>
#include <vector>

#include "ui/Boxes.h"

// Shows every box through `to`. A box held comes after the next box shown
// (the answer of the step that held it), or, when the step shows none, as
// soon as the event loop runs again with no box open. A held box is never lost.
class HeldBoxes final : public MessageBoxes {
public:
    explicit HeldBoxes(MessageBoxes& to) : to_(to) {}
    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    Answer askYesNo(const QString& text) override;
    // Nobody is there to read what is still held: it goes.
    void sessionEnded() override;

    // `kind` is not a question.
    void hold(BoxKind kind, const QString& text);

private:
    template <typename Show>
    auto shown(Show show);
    void closed();
    void flush();

    MessageBoxes& to_;
    int open_ = 0;  // boxes on screen now
    std::vector<std::pair<BoxKind, QString>> held_;
    QObject context_;  // the late flush's, which goes with this
};
