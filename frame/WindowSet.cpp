#include "WindowSet.h"
#include "HelpCreatObj.h"
#include "JournalView.h"
#include "Model.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "fmACO.h"
#include "fmACS.h"
#include "fmADO.h"
#include "fmADS.h"
#include "fmAEMD.h"
#include "fmAMD.h"
#include "fmATD.h"
#include "fmUsCnPr.h"
#include "fmUsELZ.h"
#include "fmUsMenu.h"
#include "fmUsOD.h"
#include "fmZapCreateObj.h"
#include "fmZapDelete.h"

using namespace tarvin;

WindowSet::WindowSet(Store& s, MessageBoxes& b, ModalOpener& o, std::string d)
    : Windows(s, b, o, std::move(d)) {
    // The login window first: every other window is its child and it is the main window.
    Tarvin = std::make_unique<TTarvin>(*this);
    mainWindow = Tarvin.get();
    refillLoginList = [this] { Tarvin->RefillLoginList(); };
    FormAdDO = new TFormAdDO(*this);
    FormAdCS = new TFormAdCS(*this);
    FormAdEMD = new TFormAdEMD(*this);
    FormAdCO = new TFormAdCO(*this);
    About = new TAbout(*this);
    FormAdMD = new TFormAdMD(*this);
    FormAdDS = new TFormAdDS(*this);
    FormAdmin = new TFormAdmin(*this);
    FormUser = new TFormUser(*this);
    FormAdTD = new TFormAdTD(*this);
    FormUsEdLZ = new TFormUsEdLZ(*this);
    FormUsCP = new TFormUsCP(*this);
    FormUsOtD = new TFormUsOtD(*this);
    Help_Create_Obj = new THelp_Create_Obj(*this);
    ZaprosonCreate = new TZaprosonCreate(*this);
    ZaprosOnDelete = new TZaprosOnDelete(*this);
    model_ = std::make_unique<TFormModel>(*this);
    FormModel = model_.get();
    journal_ = std::make_unique<TFormJournal>(*this);
    FormJournal = journal_.get();
    openModel = [this] { Tarvin->Model1->trigger(); };
    openJournal = [this] { Tarvin->Journal1->trigger(); };
}

// The dialogs are children of the login window and go with it; the two views
// go first.
WindowSet::~WindowSet() = default;
