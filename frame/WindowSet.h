// SPDX-License-Identifier: GPL-3.0-or-later
// The window set that start-up makes: it creates the login window, the main
// window, tells how every other window is built on its first use, and wires
// the few calls a window makes into a layer above it.
#pragma once

#include <QObject>
#include <QRect>
#include <memory>

#include "ui/Windows.h"

class QWidget;
class LoginWindow;
class LiveView;
class JournalWindow;

// Where the two frames go in `area`: side by side, centred, the view on the
// right and no narrower than `viewLeast` (its frame's edges counted); where
// even that does not fit, each at its edge of the screen, the view over part
// of the workspace. The view's frame is made no larger than the area.
struct Places {
    QRect workspace, view;
};
Places sideBySide(const QRect& area, const QSize& workspace, const QSize& view, int viewLeast);

// Where the workspace and the live view stand on a single screen. The first
// time both are open they are put side by side, the live view on the right,
// as far as the screen allows; from then on each keeps its place, the
// workspace's kept here and the live view's by the view itself.
class SideBySide final : public QObject {
public:
    SideBySide(QWidget*& workspace, QWidget*& view) : workspace_(workspace), view_(view) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Places the two now, if they are both open and were never placed.
    void placeOnce();

private:
    QWidget*& workspace_;
    QWidget*& view_;
    bool queued_ = false;
};

struct WindowSet final : Windows {
    WindowSet(tarvin::Store& store, MessageBoxes& boxes, ModalOpener& opener, std::string dir = ".",
              const tarvin::Clock& clock = tarvin::SystemClock());
    ~WindowSet() override;

    std::unique_ptr<LoginWindow> Tarvin;

private:
    // Windows of their own, with no parent: a dialog that is modal to the
    // login window leaves them free. They go before the login window.
    std::unique_ptr<LiveView> model_;
    std::unique_ptr<JournalWindow> journal_;
    QWidget* workspace_ = nullptr;  // once built
    QWidget* view_ = nullptr;       // once built
    SideBySide sideBySide_{workspace_, view_};
};
