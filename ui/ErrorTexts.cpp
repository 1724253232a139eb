// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ErrorTexts.h"

#include "store/ErrorWords.h"

// Turns the store's results and faults into text for the windows. Each function hands its argument
// to the store's matching word function and converts the UTF-8 string it gets back; nothing is
// added here, so an empty text stays empty.
QString loadFailureText(const tarvin::LoadResult& loaded) {
    return QString::fromStdString(tarvin::LoadFailureWords(loaded));
}

QString loadWarningText(const tarvin::LoadResult& loaded) {
    return QString::fromStdString(tarvin::LoadWarningWords(loaded));
}

QString saveFailureText(const tarvin::SaveResult& saved) {
    return QString::fromStdString(tarvin::SaveFailureWords(saved));
}

QString recoverFailureText(const tarvin::RecoverResult& recovered) {
    return QString::fromStdString(tarvin::RecoverFailureWords(recovered));
}

QString journalFailureText(const tarvin::JournalFault& fault) {
    return QString::fromStdString(tarvin::JournalFailureWords(fault));
}

QString lockFailureText(const tarvin::LockResult& locked) {
    return QString::fromStdString(tarvin::LockFailureWords(locked));
}
