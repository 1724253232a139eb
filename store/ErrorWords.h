// SPDX-License-Identifier: GPL-3.0-or-later
// The words for a failure (Errors.h) as the journal writes them and the
// store tool prints them, in Russian (UTF-8): the common causes in words of
// their own, anything else in the platform's. The journal is a file of its
// own form, read back by the tool, so these words are not translated; the
// windows choose theirs in ui/ErrorTexts.h.
#pragma once

#include <string>

#include "store/Errors.h"
#include "store/FolderLock.h"
#include "store/Store.h"

namespace tarvin {

// Why a file operation failed, for errno `err`.
std::string reasonText(int err);
// What stands at a path ("каталог", "символическая ссылка на \"…\"");
// empty for Kind::None.
std::string StandingWords(const Standing& standing);
// What stands at `path`, in those words; empty for a regular file or nothing.
std::string notAFile(const std::string& path);
std::string CauseWords(const Cause& cause);
// One failure, as a sentence.
std::string FaultWords(const FileFault& fault);

// Why the load stopped; empty when it did not.
std::string LoadFailureWords(const LoadResult& loaded);
// The files longer than their records, a line each; empty for none.
std::string LoadWarningWords(const LoadResult& loaded);
// Why the save failed, a line for each file; empty when it did not.
std::string SaveFailureWords(const SaveResult& saved);
// Why a save cut short could not be finished; empty when it was.
std::string RecoverFailureWords(const RecoverResult& recovered);
// Why the folder's lock was not taken; empty when it was.
std::string LockFailureWords(const LockResult& locked);
// Why a journal line was not written, naming the file; empty when it was.
std::string JournalFailureWords(const JournalFault& fault);

}  // namespace tarvin
