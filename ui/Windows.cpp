// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Windows.h"

#include <QStringList>

#include "ui/ErrorTexts.h"

// Puts each decision of the windows into the folder's journal and saves the store when the
// decision changed a stored table. record() writes the entry's line and then calls save(), which
// journals a line of its own and turns the result into boxes. After a change those boxes wait in
// held_, the object boxes refers to. endSession() sets a flag that makes record() and save()
// return early from then on. The journal is built from the member dir, as d has been moved from by
// then, so dir and clock must stay declared before journal.
Windows::Windows(tarvin::Store& s, MessageBoxes& b, ModalOpener& o, std::string d, const tarvin::Clock& c)
    : held_(b), store(s), boxes(held_), opener(o), dir(std::move(d)), clock(c), journal(dir, clock) {}

// The windows are children of the main window and go with it.
Windows::~Windows() = default;

void Windows::buildEvery() {
    FormAdDO.get();
    FormAdCS.get();
    FormAdEMD.get();
    FormAdCO.get();
    About.get();
    FormAdMD.get();
    FormAdDS.get();
    FormAdmin.get();
    FormUser.get();
    FormAdTD.get();
    FormUsEdLZ.get();
    FormUsCP.get();
    FormUsOtD.get();
    Help_Create_Obj.get();
    ZaprosonCreate.get();
    ZaprosOnDelete.get();
    FormModel.get();
    FormJournal.get();
}

// FormShow runs at every opening, before the window is on screen, so a window kept from an earlier
// use starts from the current store and session.
void Windows::showModal(Form& form) {
    form.FormShow();
    opener.open(form);
}

namespace {

// Whether the entry tells a change made to a table the store files hold.
bool changesStoreFiles(const tarvin::JournalEntry& e) {
    using tarvin::Act;
    using tarvin::Verdict;
    // A refused request to create an object, say, changed no table and must not cause a save.
    if (e.verdict != Verdict::Done && e.verdict != Verdict::Granted) return false;
    switch (e.act) {
        case Act::CreateObject:
        case Act::ReplaceObject:
        case Act::DeleteObject:
        case Act::CreateSubject:
        case Act::ReplaceSubject:
        case Act::DeleteSubject:
        case Act::Rights:
        case Act::Pass:
        case Act::Withdraw:
            return true;
        // An act that changes a stored table has to be listed above; otherwise record() journals
        // it but leaves the change in memory until some later save.
        default:
            return false;
    }
}

// "a", "b": the names of kept copies as a box lists them.
QString copyNames(const std::vector<std::string>& copies) {
    QStringList names;
    for (const std::string& c : copies) names << QStringLiteral("\"%1\"").arg(QString::fromStdString(c));
    return names.join(QStringLiteral(", "));
}

}  // namespace

void Windows::record(const tarvin::JournalEntry& entry) {
    if (sessionEnded_) return;
    const bool change = changesStoreFiles(entry);
    if (!journal.write(entry)) tellJournalFailure(change);
    if (change) save(SaveTold::Change);
}

void Windows::tellJournalFailure(bool later) {
    if (journalFailureTold_) return;
    // Set even when the box is only held, and not cleared afterwards, so a run tells this once.
    journalFailureTold_ = true;
    const QString text =
        QStringLiteral(
            "Журнал не записывается: %1. Работа продолжается, но события, которые не удалось "
            "записать, в журнал не попадут.")
            .arg(journalFailureText(journal.failure()));
    if (later)
        held_.hold(BoxKind::Warning, text);
    else
        boxes.warning(text);
}

tarvin::SaveResult Windows::save(SaveTold told) {
    if (sessionEnded_) {
        // The result is a failure with a fault of its own kind, so a caller that goes on after the
        // end cannot take it for a finished save.
        tarvin::SaveResult none;
        none.ok = false;
        tarvin::FileFault ended;
        ended.kind = tarvin::FileFault::Kind::SessionEnded;
        none.faults.push_back(ended);
        return none;
    }
    bool journalled = false, written = true;
    const tarvin::SaveResult saved = tarvin::SaveStore(
        store, dir, told == SaveTold::Exit ? tarvin::MemoryLevels::ToOne : tarvin::MemoryLevels::Kept,
        tarvin::FileLevels::One, [&](const tarvin::SaveResult& done) {
            journalled = true;
            written = journal.write(tarvin::SaveEntry(done, store));
        });
    // The callback may not have run if the save stopped early; the line is then written here, so
    // each save is journalled either way.
    if (!journalled) written = journal.write(tarvin::SaveEntry(saved, store));
    // After a change, the window has yet to tell the change itself.
    const bool later = told == SaveTold::Change;
    if (!written) tellJournalFailure(later);
    if (told == SaveTold::Silent) return saved;
    const auto tell = [&](const QString& text) {
        if (later)
            held_.hold(BoxKind::Information, text);
        else
            boxes.information(text);
    };
    if (!saved.keptCopies.empty()) {
        tell(
            QStringLiteral(
                "Файлы, которые при запуске были загружены не полностью или не загружены вовсе, не потеряны: "
                "их прежнее содержимое сохранено в %1.")
                .arg(copyNames(saved.keptCopies)));
    }
    if (!saved.changedCopies.empty()) {
        tell(QStringLiteral("Файлы, которые изменились на диске во время работы программы, "
                            "не потеряны: их содержимое с диска сохранено в %1.")
                 .arg(copyNames(saved.changedCopies)));
    }
    if (saved.ok) {
        // Forgetting the told failure lets the same one be told again if it returns after a good
        // save.
        saveFailureTold_.clear();
    } else if (told == SaveTold::Exit) {
        boxes.error(saveFailureText(saved));
    } else if (const QString failure = saveFailureText(saved); saveFailureTold_ != failure) {
        // Failures A, A, B in a row give a box for the first A and for B; the second A is passed
        // over.
        saveFailureTold_ = failure;
        held_.hold(BoxKind::Warning,
                   QStringLiteral("Изменение не записано на диск.\n%1\nРабота продолжается: сохранение "
                                  "повторится после следующего изменения и при выходе.")
                       .arg(failure));
    }
    return saved;
}

void Windows::endSession() {
    // Set before the boxes are told, so that a handler going on because its box closed already
    // finds record() and save() shut.
    sessionEnded_ = true;
    boxes.sessionEnded();
}
