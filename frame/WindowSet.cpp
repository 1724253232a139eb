// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/WindowSet.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "frame/LoginWindow.h"
#include "frame/view/JournalWindow.h"
#include "frame/view/LiveView.h"
#include "ui/Keyboard.h"
#include "ui/ViewZoom.h"

using namespace tarvin;

namespace {

const QString PlacedKey = QStringLiteral("windows/sideBySide");
const QString WorkspaceKey = QStringLiteral("workspace/position");

}  // namespace

Places sideBySide(const QRect& area, const QSize& workspace, const QSize& view, int viewLeast) {
    const QSize viewSize(std::min(view.width(), std::max(area.width() - workspace.width(), viewLeast)),
                         std::min(view.height(), area.height()));
    const int both = workspace.width() + viewSize.width();
    const auto middle = [&area](int height) {
        return area.top() + std::max(0, (area.height() - height) / 2);
    };
    const int left = area.left() + std::max(0, (area.width() - both) / 2);
    const int viewLeft =
        std::max(area.left(), std::min(left + workspace.width(), area.right() + 1 - viewSize.width()));
    return {QRect(QPoint(left, middle(workspace.height())), workspace),
            QRect(QPoint(viewLeft, middle(viewSize.height())), viewSize)};
}

bool SideBySide::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == workspace_) {
        // Before the window is on screen, so that it does not jump: the place
        // it had when it was last closed, as long as that is still on a screen.
        const QVariant kept = viewSettings().value(WorkspaceKey);
        if (kept.canConvert<QPoint>()) {
            const QPoint at = kept.toPoint();
            if (const QScreen* screen = QGuiApplication::screenAt(at)) {
                const QRect area = screen->availableGeometry();
                const QSize size = workspace_->frameGeometry().size();
                workspace_->move(
                    std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())),
                    std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
            }
        }
    } else if (event->type() == QEvent::Hide && watched == workspace_) {
        viewSettings().setValue(WorkspaceKey, workspace_->pos());
    }
    // The live view takes its size and place at its showing, after this
    // filter: both are placed once each has its own.
    if (event->type() == QEvent::Show && !queued_) {
        queued_ = true;
        QTimer::singleShot(0, this, [this] {
            queued_ = false;
            placeOnce();
        });
    }
    return false;
}

void SideBySide::placeOnce() {
    if (workspace_ == nullptr || view_ == nullptr || !workspace_->isVisible() || !view_->isVisible()) return;
    // With a second screen the person has room to place the windows as they
    // like; on one screen the workspace would cover the middle of the view.
    if (QGuiApplication::screens().size() != 1) return;
    QSettings settings = viewSettings();
    if (settings.value(PlacedKey).toBool()) return;
    settings.setValue(PlacedKey, true);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The frames' edges are the window manager's: the client areas are moved
    // and sized so that the frames stand where they are placed.
    const QSize viewEdges = view_->frameGeometry().size() - view_->size();
    const Places places = sideBySide(area, workspace_->frameGeometry().size(), view_->frameGeometry().size(),
                                     view_->minimumSizeHint().width() + viewEdges.width());
    workspace_->move(places.workspace.topLeft());
    view_->resize(places.view.size() - viewEdges);
    view_->move(places.view.topLeft());
}

WindowSet::WindowSet(Store& s, MessageBoxes& b, ModalOpener& o, std::string d, const Clock& c)
    : store(s),
      recorder(s, session, b, std::move(d), c),
      boxes(recorder.boxes()),
      dir(recorder.dir),
      journal(recorder.journal),
      modal_(o) {
    // The login window first: every other window is its child and it is the main window.
    Tarvin = std::make_unique<LoginWindow>(store, session, recorder, boxes, *this);
    mainWindow = Tarvin.get();
    giveMnemonics(Tarvin.get());
    nameControls(Tarvin.get());
    // Every other window is built the first time it is asked for, so that the
    // start does what the login window needs and nothing more.
    FormModel.build = [this] {
        model_ = std::make_unique<LiveView>(store, session, journal, boxes, mainWindow, [this] {
            if (openJournal) openJournal();
        });
        view_ = model_.get();
        giveMnemonics(model_.get());
        nameControls(model_.get());
        model_->installEventFilter(&sideBySide_);
        return model_.get();
    };
    FormJournal.build = [this] {
        journal_ = std::make_unique<JournalWindow>(journal, mainWindow, [this] {
            if (openModel) openModel();
        });
        giveMnemonics(journal_.get());
        nameControls(journal_.get());
        return journal_.get();
    };
    openModel = [this] { Tarvin->Model1->trigger(); };
    openJournal = [this] { Tarvin->Journal1->trigger(); };
}

// The dialogs are children of the login window and go with it; the two views
// go first.
WindowSet::~WindowSet() = default;

AdminMenu* WindowSet::adminMenu() {
    auto* admin = new AdminMenu(*this, mainWindow);
    QObject::connect(admin, &AdminMenu::leaving, Tarvin.get(), &LoginWindow::RefillLoginList);
    return admin;
}

Workspace* WindowSet::workspace() {
    auto* user = new Workspace(store, session, recorder, boxes, *this, mainWindow);
    workspace_ = user;
    user->installEventFilter(&sideBySide_);
    return user;
}

void WindowSet::buildEvery() {
    for (const auto& listed : table_) listed.second();
    FormModel.get();
    FormJournal.get();
}

Form* WindowSet::window(const QMetaObject& type) {
    for (const auto& listed : table_)
        if (listed.first == &type) return listed.second();
    return nullptr;
}

void WindowSet::showModal(Form& form) {
    form.FormShow();
    modal_.open(form);
}

void WindowSet::showModel() {
    FormModel->show();
    FormModel->raise();
    FormModel->activateWindow();
}

void WindowSet::showJournal() {
    FormJournal->show();
    FormJournal->raise();
    FormJournal->activateWindow();
}

void WindowSet::closeViews() {
    if (LiveView* model = FormModel.built()) model->close();
    if (JournalWindow* lines = FormJournal.built()) lines->close();
}
