// SPDX-License-Identifier: GPL-3.0-or-later
// The window set that start-up makes: it creates the login window, the main
// window, tells how every other window is built on its first use, and wires
// the few calls a window makes into a layer above it.
#pragma once

#include <memory>

#include "ui/Windows.h"

class TTarvin;
class TFormModel;
class TFormJournal;

struct WindowSet final : Windows {
    WindowSet(tarvin::Store& store, MessageBoxes& boxes, ModalOpener& opener, std::string dir = ".");
    ~WindowSet() override;

    std::unique_ptr<TTarvin> Tarvin;

private:
    // Windows of their own, with no parent: a dialog that is modal to the
    // login window leaves them free. They go before the login window.
    std::unique_ptr<TFormModel> model_;
    std::unique_ptr<TFormJournal> journal_;
};
