// The window set as every window sees it: the store, the message boxes and the
// modal opener they all share, and every window of the program, each reached
// through it. The set is made, and the windows created in their fixed order,
// by WindowSet at start-up; here the windows are only named, so that no window
// depends on the layer that creates them.
#pragma once

#include <functional>
#include <string>

#include "Boxes.h"
#include "Form.h"
#include "Journal.h"
#include "Session.h"
#include "Store.h"

class QWidget;
class TFormAdDO;
class TFormAdCS;
class TFormAdEMD;
class TFormAdCO;
class TAbout;
class TFormAdMD;
class TFormAdDS;
class TFormAdmin;
class TFormUser;
class TFormAdTD;
class TFormUsEdLZ;
class TFormUsCP;
class TFormUsOtD;
class THelp_Create_Obj;
class TZaprosonCreate;
class TZaprosOnDelete;
class TFormModel;
class TFormJournal;

struct Windows {
    Windows(tarvin::Store& store, MessageBoxes& boxes, ModalOpener& opener, std::string dir = ".");
    virtual ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    tarvin::Store& store;
    MessageBoxes& boxes;
    ModalOpener& opener;
    std::string dir;  // where the store files lie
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
    // only and save nothing.
    void record(const tarvin::JournalEntry& entry);

    // How a save tells what became of it. At exit: copies kept in boxes, a
    // failure in an error box (the window stays). After a change: the same
    // boxes, but a failure is a warning, told once until a save succeeds or
    // fails for another reason, and the work goes on. At the end of a
    // session (a signal, the session manager): no box, nobody is there.
    enum class SaveTold { Exit, Change, Silent };
    // Saves the store into `dir` and puts the save's line into the journal.
    // Only the exit's save sets the current levels in memory to 1.
    tarvin::SaveResult save(SaveTold told);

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

    // In the order of creation, after the login window.
    TFormAdDO* FormAdDO = nullptr;
    TFormAdCS* FormAdCS = nullptr;
    TFormAdEMD* FormAdEMD = nullptr;
    TFormAdCO* FormAdCO = nullptr;
    TAbout* About = nullptr;
    TFormAdMD* FormAdMD = nullptr;
    TFormAdDS* FormAdDS = nullptr;
    TFormAdmin* FormAdmin = nullptr;
    TFormUser* FormUser = nullptr;
    TFormAdTD* FormAdTD = nullptr;
    TFormUsEdLZ* FormUsEdLZ = nullptr;
    TFormUsCP* FormUsCP = nullptr;
    TFormUsOtD* FormUsOtD = nullptr;
    THelp_Create_Obj* Help_Create_Obj = nullptr;
    TZaprosonCreate* ZaprosonCreate = nullptr;
    TZaprosOnDelete* ZaprosOnDelete = nullptr;
    // The live view of the model, a window of its own beside the others.
    TFormModel* FormModel = nullptr;
    // The journal's lines, a window of its own beside the others.
    TFormJournal* FormJournal = nullptr;

private:
    bool journalFailureTold_ = false;
    std::string saveFailureTold_;  // the failure of the last save after a change, once told
};
