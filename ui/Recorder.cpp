// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Recorder.h"

#include <QStringList>

#include "store/Cp1251.h"
#include "ui/ErrorTexts.h"

// Journals what happens in a session and saves the store after an entry that tells a successful
// change to its tables. record() writes the entry and then calls save(), which journals its own
// outcome; both report a failed journal write through tellJournalFailure(). Boxes go through
// held_, which shows them at once or after the window's own answer. After endSession(), record()
// and save() write nothing. The journal is built from the members dir and clock, so both must be
// declared before it.
Recorder::Recorder(tarvin::Store& s, const Session& session, MessageBoxes& shown, std::string d,
                   const tarvin::Clock& c)
    : held_(shown), store_(s), session_(session), dir(std::move(d)), clock(c), journal(dir, clock) {}

namespace {

// Whether the entry tells a change made to a table the store files hold.
bool changesStoreFiles(const tarvin::JournalEntry& e) {
    using tarvin::Act;
    using tarvin::Verdict;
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
        // An act not listed above is journalled without a save, so a new act that changes a stored
        // table must join the list.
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

void Recorder::record(const tarvin::JournalEntry& entry) {
    if (sessionEnded_) return;
    const bool change = changesStoreFiles(entry);
    bool written = false;
    if (entry.who.empty()) {
        tarvin::JournalEntry named = entry;
        named.who = tarvin::QuoteName(session_.subjectName());
        written = journal.write(named);
    } else {
        written = journal.write(entry);
    }
    // The entry goes to the journal before the save, so the change stands ahead of the save's own
    // line.
    if (!written) tellJournalFailure(change);
    if (change) save(SaveTold::Change);
}

void Recorder::tellJournalFailure(bool later) {
    if (journalFailureTold_) return;
    journalFailureTold_ = true;
    const QString text =
        QStringLiteral(
            "Журнал не записывается: %1. Работа продолжается, но события, которые не удалось "
            "записать, в журнал не попадут.")
            .arg(journalFailureText(journal.failure()));
    if (later)
        held_.hold(BoxKind::Warning, text);
    else
        held_.warning(text);
}

tarvin::SaveResult Recorder::save(SaveTold told) {
    // A refused save returns a failed result with its own fault kind, so the caller cannot take it
    // for a success.
    if (sessionEnded_) {
        tarvin::SaveResult none;
        none.ok = false;
        tarvin::FileFault ended;
        ended.kind = tarvin::FileFault::Kind::SessionEnded;
        none.faults.push_back(ended);
        return none;
    }
    bool journalled = false, written = true;
    const tarvin::SaveResult saved = tarvin::SaveStore(
        store_, dir, told == SaveTold::Exit ? tarvin::MemoryLevels::ToOne : tarvin::MemoryLevels::Kept,
        tarvin::FileLevels::One, [&](const tarvin::SaveResult& done) {
            journalled = true;
            written = journal.write(tarvin::SaveEntry(done, store_));
        });
    // Where SaveStore returns without running the callback, the entry is written here from the
    // returned result.
    if (!journalled) written = journal.write(tarvin::SaveEntry(saved, store_));
    // After a change, the window has yet to tell the change itself.
    const bool later = told == SaveTold::Change;
    if (!written) tellJournalFailure(later);
    // A silent save still journals and may report a journal failure, but leaves saveFailureTold_
    // as it was.
    if (told == SaveTold::Silent) return saved;
    const auto tell = [&](const QString& text) {
        if (later)
            held_.hold(BoxKind::Information, text);
        else
            held_.information(text);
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
        // A good save lets the same failure be told again: of fail, fail, success, fail with one
        // text, the first and last open a box.
        saveFailureTold_.clear();
    } else if (told == SaveTold::Exit) {
        // Shown at once even if the same text was told before.
        held_.error(saveFailureText(saved));
    } else if (const QString failure = saveFailureText(saved); saveFailureTold_ != failure) {
        saveFailureTold_ = failure;
        held_.hold(BoxKind::Warning,
                   QStringLiteral("Изменение не записано на диск.\n%1\nРабота продолжается: сохранение "
                                  "повторится после следующего изменения и при выходе.")
                       .arg(failure));
    }
    return saved;
}

void Recorder::endSession() {
    sessionEnded_ = true;
    held_.sessionEnded();
}
