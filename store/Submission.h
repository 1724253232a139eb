// SPDX-License-Identifier: GPL-3.0-or-later
// What a student hands in: the folder's three store files and its journal,
// both parts of it, as one zip archive with each file at the top under its
// own name, the form the teacher's tool grades. Nothing else of the folder
// goes in: not the lock, nor a save's staging files, nor the student's
// other files.
#pragma once

#include <string>
#include <vector>

namespace tarvin {

// The names of the files handed in, in the archive's order; those of them
// the folder does not hold are left out (journal.1.txt is there only once
// the journal has grown past its limit).
const std::vector<std::string>& SubmissionFiles();

struct SubmissionWritten {
    bool ok = true;
    // Where it failed: reading `file` of the folder (`error` its errno, 0 when
    // it is not a regular file), or writing the archive (`file` empty:
    // `error` an errno, or `detail` the archive library's words).
    std::string file;
    int error = 0;
    std::string detail;
    std::vector<std::string> files;  // the files the archive holds, in its order
};

// Writes the files of `dir` that SubmissionFiles names into a new archive at
// `zipPath`. A store file missing from the folder fails the hand-in: there
// would be nothing to grade.
SubmissionWritten WriteSubmission(const std::string& dir, const std::string& zipPath);

// The name of the person the program runs for, as the system knows it: the
// full name of the account where it has one, else the account's name; empty
// when there is none. For the archive's name.
std::string AccountHolderName();

// A file name made of `name`: every character a file name cannot hold on
// Linux or Windows (/ \ : * ? " < > | and control characters) becomes '_',
// blanks at its ends go. "работа" for a name with nothing left.
std::string FileNameOf(const std::string& name);

}  // namespace tarvin
