// The window set that start-up makes: it creates every window of the program
// once, in a fixed order, the login window first as the main window, and wires
// the few calls a window makes into a layer above it.
#pragma once

#include <memory>

#include "Windows.h"

class TTarvin;

struct WindowSet final : Windows {
    WindowSet(tarvin::Store& store, MessageBoxes& boxes, ModalOpener& opener, std::string dir = ".");
    ~WindowSet() override;

    std::unique_ptr<TTarvin> Tarvin;
};
