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
    // Every other window is built the first time it is asked for, so that the
    // start does what the login window needs and nothing more.
    FormAdDO.build = [this] { return new TFormAdDO(*this); };
    FormAdCS.build = [this] { return new TFormAdCS(*this); };
    FormAdEMD.build = [this] { return new TFormAdEMD(*this); };
    FormAdCO.build = [this] { return new TFormAdCO(*this); };
    About.build = [this] { return new TAbout(*this); };
    FormAdMD.build = [this] { return new TFormAdMD(*this); };
    FormAdDS.build = [this] { return new TFormAdDS(*this); };
    FormAdmin.build = [this] { return new TFormAdmin(*this); };
    FormUser.build = [this] { return new TFormUser(*this); };
    FormAdTD.build = [this] { return new TFormAdTD(*this); };
    FormUsEdLZ.build = [this] { return new TFormUsEdLZ(*this); };
    FormUsCP.build = [this] { return new TFormUsCP(*this); };
    FormUsOtD.build = [this] { return new TFormUsOtD(*this); };
    Help_Create_Obj.build = [this] { return new THelp_Create_Obj(*this); };
    ZaprosonCreate.build = [this] { return new TZaprosonCreate(*this); };
    ZaprosOnDelete.build = [this] { return new TZaprosOnDelete(*this); };
    FormModel.build = [this] {
        model_ = std::make_unique<TFormModel>(*this);
        return model_.get();
    };
    FormJournal.build = [this] {
        journal_ = std::make_unique<TFormJournal>(*this);
        return journal_.get();
    };
    openModel = [this] { Tarvin->Model1->trigger(); };
    openJournal = [this] { Tarvin->Journal1->trigger(); };
}

// The dialogs are children of the login window and go with it; the two views
// go first.
WindowSet::~WindowSet() = default;
