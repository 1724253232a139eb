// SPDX-License-Identifier: GPL-3.0-or-later
// `tarvin-store grade` of a class: each folder graded against the task from
// one read of its files (the store as the program's next start would load
// it, the files' digest taken from those very bytes, the journal read once a
// block at a time, its chain checked, its lines graded and its work printed
// as they come), and the folders that hold the same work named together.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/Grade.h"
#include "tools/Roster.h"

namespace tarvin {

// What grading one folder found.
struct GradedFolder {
    std::string notGraded;  // why it was not graded; empty when it was
    Grade g;
    bool trusted = true;
    std::string problem;             // why the journal is not trusted
    std::vector<std::string> notes;  // TrustNotes
    std::vector<std::string> work;   // WorkPrints
    std::string said;                // for the error stream, told before the report
    std::string student;             // with a roster: whose the folder is
    std::string owner;               // with a roster: whose the journal is, told
    std::string notOwn;              // with a roster: why the journal is not the folder's own
};

// One folder; `roster` may be null.
GradedFolder GradeFolderOnDisk(const Task& task, const std::string& dir, const Roster* roster);

struct GradedClass {
    std::vector<GradedFolder> folders;           // in the order of `dirs`
    std::vector<std::vector<std::size_t>> same;  // for each, the others with the same work
};

// Every folder, by the workers of a pool (WorkPool.h), each folder's journal
// let go once graded, so that a class's journals are never held all at once.
// Only the journals whose quick print of their work another shares are read
// once more, for the digests that decide.
GradedClass GradeClass(const Task& task, const std::vector<std::string>& dirs, const Roster* roster);

// What is said of a folder whose save cut short could not be finished.
std::string UnfinishedSaveText(const std::string& dir);

}  // namespace tarvin
