#include "Windows.h"

Windows::Windows(tarvin::Store& s, MessageBoxes& b, ModalOpener& o, std::string d)
    : store(s), boxes(b), opener(o), dir(std::move(d)) {}

// The windows are children of the main window and go with it.
Windows::~Windows() = default;

void Windows::showModal(Form& form) {
    form.FormShow();
    opener.open(form);
}
