// The window set: every window of the program, created once at start in a
// fixed order and living until the end, with the store, the message boxes and
// the modal opener they all share. A window reaches the others through it.
#pragma once

#include <memory>

#include "Boxes.h"
#include "Form.h"
#include "Store.h"

class TTarvin;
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

struct Windows {
    Windows(tarvin::Store& store, MessageBoxes& boxes, ModalOpener& opener, std::string dir = ".");
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    tarvin::Store& store;
    MessageBoxes& boxes;
    ModalOpener& opener;
    std::string dir;  // where the store files lie

    // Runs the window's show handler, then opens it modally.
    void showModal(Form& form);

    // In the order of creation; the login window first, as the main window.
    std::unique_ptr<TTarvin> Tarvin;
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
};
