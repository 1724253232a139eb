// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes' words for a load or a save that failed, chosen here from the
// store's codes: every window says a failure through these. Today they are
// the journal's own words; a window that speaks another language changes
// them here, and the journal keeps its form.
#pragma once

#include <QString>

#include "store/FolderLock.h"
#include "store/Store.h"

// Why the load stopped; empty when it did not.
QString loadFailureText(const tarvin::LoadResult& loaded);
// The files longer than their records, a line each; empty for none.
QString loadWarningText(const tarvin::LoadResult& loaded);
// Why the save failed, a line for each file; empty when it did not.
QString saveFailureText(const tarvin::SaveResult& saved);
// Why a save cut short could not be finished; empty when it was.
QString recoverFailureText(const tarvin::RecoverResult& recovered);
// Why the folder's lock was not taken; empty when it was.
QString lockFailureText(const tarvin::LockResult& locked);
// Why a journal line was not written, naming the file; empty when it was.
QString journalFailureText(const tarvin::JournalFault& fault);
