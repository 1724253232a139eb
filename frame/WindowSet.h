// SPDX-License-Identifier: GPL-3.0-or-later
// The window set that start-up makes: the store's session and recorder, the
// login window, the main window, and the table of every other window, each
// built the first time it is asked for and kept after, so that the start
// builds only the login window. Each window is given what it uses; only this
// set knows the table, and opens a window by its class for the others.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "admin/AccessListView.h"
#include "admin/AdminMenu.h"
#include "admin/CreateObject.h"
#include "admin/CreateObjectHelp.h"
#include "admin/CreateSubject.h"
#include "admin/DeleteObject.h"
#include "admin/DeleteSubject.h"
#include "admin/MatrixCell.h"
#include "admin/MatrixGrid.h"
#include "frame/AboutBox.h"
#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/Form.h"
#include "ui/Lazy.h"
#include "ui/Opener.h"
#include "ui/Recorder.h"
#include "ui/Session.h"
#include "user/ChangeLevel.h"
#include "user/CreateRequest.h"
#include "user/DeleteRequest.h"
#include "user/PassRights.h"
#include "user/ReleaseAccess.h"
#include "user/Workspace.h"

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

struct WindowSet;

// A window of the table: built on first use, and found by its class.
template <typename T>
class Listed : public Lazy<T> {
public:
    Listed(WindowSet& set, std::function<T*()> builder);
};

struct WindowSet final : Opener {
    // `clock` stamps the journal's lines; it must outlive the set.
    WindowSet(tarvin::Store& store, MessageBoxes& boxes, ModalOpener& opener, std::string dir = ".",
              const tarvin::Clock& clock = tarvin::SystemClock());
    ~WindowSet() override;
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    tarvin::Store& store;
    // Who works and on which object.
    Session session;
    Recorder recorder;
    // The boxes every window shows, the recorder's.
    MessageBoxes& boxes;
    std::string& dir;          // where the store files lie
    tarvin::Journal& journal;  // the folder's journal, beside the store files

    std::unique_ptr<LoginWindow> Tarvin;
    // The login window, the main window: every dialog is its child.
    QWidget* mainWindow = nullptr;
    // Show the live view of the model and the journal window, raised and
    // active: Ctrl+M and Ctrl+J call them from the two views.
    std::function<void()> openModel;
    std::function<void()> openJournal;

    void showModal(Form& form) override;
    void showModel() override;
    void showJournal() override;
    void closeViews() override;

private:
    // Every window of the table, in the order buildEvery builds them, by its class.
    std::vector<std::pair<const QMetaObject*, std::function<Form*()>>> table_;
    template <typename T>
    friend class Listed;
    ModalOpener& modal_;

public:
    // One line for each window.
    Listed<DeleteObjectWindow> FormAdDO{
        *this, [this] { return new DeleteObjectWindow(store, recorder, boxes, mainWindow); }};
    Listed<CreateSubjectWindow> FormAdCS{
        *this, [this] { return new CreateSubjectWindow(store, recorder, boxes, mainWindow); }};
    Listed<MatrixCellWindow> FormAdEMD{
        *this, [this] { return new MatrixCellWindow(store, recorder, boxes, mainWindow); }};
    Listed<CreateObjectWindow> FormAdCO{
        *this, [this] { return new CreateObjectWindow(store, recorder, boxes, *this, mainWindow); }};
    Listed<AboutBox> About{*this, [this] { return new AboutBox(mainWindow); }};
    Listed<MatrixWindow> FormAdMD{*this, [this] { return new MatrixWindow(store, mainWindow); }};
    Listed<DeleteSubjectWindow> FormAdDS{
        *this, [this] { return new DeleteSubjectWindow(store, recorder, boxes, mainWindow); }};
    Listed<AdminMenu> FormAdmin{*this, [this] { return adminMenu(); }};
    Listed<Workspace> FormUser{*this, [this] { return workspace(); }};
    Listed<AccessListWindow> FormAdTD{*this, [this] { return new AccessListWindow(store, mainWindow); }};
    Listed<ChangeLevelWindow> FormUsEdLZ{
        *this, [this] { return new ChangeLevelWindow(store, session, recorder, boxes, mainWindow); }};
    Listed<PassRightsWindow> FormUsCP{
        *this, [this] { return new PassRightsWindow(store, session, recorder, boxes, mainWindow); }};
    Listed<ReleaseAccessWindow> FormUsOtD{
        *this, [this] { return new ReleaseAccessWindow(store, session, recorder, boxes, mainWindow); }};
    Listed<CreateObjectHelp> Help_Create_Obj{*this, [this] { return new CreateObjectHelp(mainWindow); }};
    Listed<CreateRequestWindow> ZaprosonCreate{
        *this, [this] { return new CreateRequestWindow(store, session, recorder, boxes, mainWindow); }};
    Listed<DeleteRequestWindow> ZaprosOnDelete{
        *this, [this] { return new DeleteRequestWindow(store, session, recorder, boxes, mainWindow); }};
    // The live view of the model, a window of its own beside the others.
    Lazy<LiveView> FormModel;
    // The journal's lines, a window of its own beside the others.
    Lazy<JournalWindow> FormJournal;
    // Builds every window not built yet, in the order above.
    void buildEvery();

protected:
    Form* window(const QMetaObject& type) override;

private:
    AdminMenu* adminMenu();
    Workspace* workspace();

    // Windows of their own, with no parent: a dialog that is modal to the
    // login window leaves them free. They go before the login window.
    std::unique_ptr<LiveView> model_;
    std::unique_ptr<JournalWindow> journal_;
    QWidget* workspace_ = nullptr;  // once built
    QWidget* view_ = nullptr;       // once built
    SideBySide sideBySide_{workspace_, view_};
};

template <typename T>
Listed<T>::Listed(WindowSet& set, std::function<T*()> builder) {
    this->build = std::move(builder);
    set.table_.emplace_back(&T::staticMetaObject, [this]() -> Form* { return this->get(); });
}
