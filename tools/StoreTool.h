// SPDX-License-Identifier: GPL-3.0-or-later
// tarvin-store: the teacher's command-line tool for the store files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarvin {

// Exit codes of tarvin-store.
enum ExitCode : int {
    ExitOk = 0,        // done; check found nothing
    ExitFindings = 1,  // check found something, a scenario has errors, or dump met a damaged store
    ExitUsage = 2,     // bad command line
    ExitIo = 3,        // a file or folder could not be read or written
    ExitJournal = 4,   // journal --check: a journal cannot be trusted, or folders are the same work
};

// Runs the tool on `args` (without the program name), printing results on
// `out` and messages on `err`; returns the exit code. "build -" reads std::cin.
int RunStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tarvin
