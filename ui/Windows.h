// SPDX-License-Identifier: GPL-3.0-or-later
// The window set as every window sees it: the store, the message boxes and the
// modal opener they all share, and every window of the program, each reached
// through it. WindowSet makes the set and tells how each window is built; a
// window is built the first time it is asked for and kept after, so that the
// start builds only the login window. Here the windows are only named, so
// that no window depends on the layer that creates them.
#pragma once

#include <functional>
#include <string>

#include "store/Clock.h"
#include "store/Entries.h"
#include "store/Journal.h"
#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/Form.h"
#include "ui/HeldBoxes.h"
#include "ui/Session.h"

class QWidget;

// A window built the first time it is asked for, and kept after. It reads as
// a pointer to the window; `built` tells the window without building it.
template <typename T>
class Lazy {
public:
    T* get() const {
        if (!window_ && build) window_ = build();
        return window_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    T* built() const { return window_; }

    std::function<T*()> build;

private:
    mutable T* window_ = nullptr;
};

class DeleteObjectWindow;
class CreateSubjectWindow;
class MatrixCellWindow;
class CreateObjectWindow;
class AboutBox;
class MatrixWindow;
class DeleteSubjectWindow;
class AdminMenu;
class Workspace;
class AccessListWindow;
class ChangeLevelWindow;
class PassRightsWindow;
class ReleaseAccessWindow;
class CreateObjectHelp;
class CreateRequestWindow;
class DeleteRequestWindow;
class LiveView;
class JournalWindow;

struct Windows {
    // `clock` stamps the journal's lines and the load's stamps of the store
    // files; it must outlive the set.
    Windows(tarvin::Store& store, MessageBoxes& boxes, ModalOpener& opener, std::string dir = ".",
            const tarvin::Clock& clock = tarvin::SystemClock());
    virtual ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

private:
    // Every box of the windows goes through it, so that what a save after a
    // change has to tell comes after the change's own boxes.
    HeldBoxes held_;

public:
    tarvin::Store& store;
    MessageBoxes& boxes;
    ModalOpener& opener;
    std::string dir;  // where the store files lie
    // The time every window and the journal ask for.
    const tarvin::Clock& clock;
    // The folder's journal, beside the store files.
    tarvin::Journal journal;
    // Who works and on which object.
    Session session;

    // Puts the entry into the journal. A journal that cannot be written never
    // stops the work: the first failure of the run is told in a warning box,
    // the later ones only keep their lines out. An entry that tells a change
    // of the store files' tables (a subject, an object, a matrix cell, a pass
    // or a withdrawal) is followed by a save, so that each change is on disk
    // at once; requests, level changes and given-up accesses live in memory
    // only and save nothing. What that save has to tell waits for the boxes
    // the window shows after this, which tell the change itself.
    void record(const tarvin::JournalEntry& entry);

    // How a save tells what became of it. At exit: copies kept in boxes, a
    // failure in an error box (the window stays). After a change: the same
    // boxes, but a failure is a warning, told once until a save succeeds or
    // fails for another reason, and the work goes on. At the end of a
    // session (a signal, the session manager): no box, nobody is there.
    enum class SaveTold { Exit, Change, Silent };
    // Saves the store into `dir` and puts the save's line into the journal,
    // before the save's last step, so that a crash between the two is told
    // at the next start. Only the exit's save sets the current levels in
    // memory to 1.
    tarvin::SaveResult save(SaveTold told);

    // The session has ended (a signal, the session manager) and its last save
    // is journalled: from here on nothing is journalled or saved, and no box
    // is shown. The exit closes the boxes and dialogs on screen, and their
    // handlers go on as after any answer; whatever they would change stays
    // out of the folder, whose last word is that save.
    void endSession();
    bool sessionEnded() const { return sessionEnded_; }

    // Runs the window's show handler, then opens it modally.
    void showModal(Form& form);

    // The login window, the main window: every other window is its child.
    QWidget* mainWindow = nullptr;
    // Clears the login list and fills it anew from the store; the
    // administrator's "Назад" calls it, so that subjects created or deleted
    // there appear in, or leave, the list.
    std::function<void()> refillLoginList;
    // Show the live view of the model and the journal window, raised and
    // active: Ctrl+M and Ctrl+J call them from every window.
    std::function<void()> openModel;
    std::function<void()> openJournal;

    // Built on first use; buildEvery builds them all in this order, after the login window.
    Lazy<DeleteObjectWindow> FormAdDO;
    Lazy<CreateSubjectWindow> FormAdCS;
    Lazy<MatrixCellWindow> FormAdEMD;
    Lazy<CreateObjectWindow> FormAdCO;
    Lazy<AboutBox> About;
    Lazy<MatrixWindow> FormAdMD;
    Lazy<DeleteSubjectWindow> FormAdDS;
    Lazy<AdminMenu> FormAdmin;
    Lazy<Workspace> FormUser;
    Lazy<AccessListWindow> FormAdTD;
    Lazy<ChangeLevelWindow> FormUsEdLZ;
    Lazy<PassRightsWindow> FormUsCP;
    Lazy<ReleaseAccessWindow> FormUsOtD;
    Lazy<CreateObjectHelp> Help_Create_Obj;
    Lazy<CreateRequestWindow> ZaprosonCreate;
    Lazy<DeleteRequestWindow> ZaprosOnDelete;
    // The live view of the model, a window of its own beside the others.
    Lazy<LiveView> FormModel;
    // The journal's lines, a window of its own beside the others.
    Lazy<JournalWindow> FormJournal;
    // Builds every window not built yet, in the order above.
    void buildEvery();

private:
    bool sessionEnded_ = false;
    // The first failure of the run to write the journal, in a warning box,
    // held for the step's own boxes with `later`.
    void tellJournalFailure(bool later);
    bool journalFailureTold_ = false;
    QString saveFailureTold_;  // the failure of the last save after a change, once told
};
