#include "Windows.h"

Windows::Windows(tarvin::Store& s, MessageBoxes& b, ModalOpener& o, std::string d)
    : store(s), boxes(b), opener(o), dir(std::move(d)), journal(dir) {}

// The windows are children of the main window and go with it.
Windows::~Windows() = default;

void Windows::showModal(Form& form) {
    form.FormShow();
    opener.open(form);
}

void Windows::record(const tarvin::JournalEntry& entry) {
    if (journal.write(entry) || journalFailureTold_) return;
    journalFailureTold_ = true;
    boxes.warning(
        QStringLiteral("Журнал не записывается: %1. Работа продолжается, но события, которые не удалось "
                       "записать, в журнал не попадут.")
            .arg(QString::fromStdString(journal.failure())));
}
