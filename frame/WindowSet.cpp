// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/WindowSet.h"
#include "admin/HelpCreatObj.h"
#include "admin/Unit3.h"
#include "admin/fmACO.h"
#include "admin/fmACS.h"
#include "admin/fmADO.h"
#include "admin/fmADS.h"
#include "admin/fmAEMD.h"
#include "admin/fmAMD.h"
#include "admin/fmATD.h"
#include "frame/JournalView.h"
#include "frame/Model.h"
#include "frame/Unit1.h"
#include "frame/Unit2.h"
#include "user/fmUsCnPr.h"
#include "user/fmUsELZ.h"
#include "user/fmUsMenu.h"
#include "user/fmUsOD.h"
#include "user/fmZapCreateObj.h"
#include "user/fmZapDelete.h"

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
