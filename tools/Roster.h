// SPDX-License-Identifier: GPL-3.0-or-later
// A class roster: the teacher's text file of the class, one student a line.
// `tarvin-store build --class` makes each student a folder of their own with
// a random identity (store/Journal.h), and writes that identity and the
// folder's name before the student's name on the line:
//
//   Иванов Иван
//   3f0c9d2e8b7a41a6b5d40c1e9f2a7b61 Петрова_Анна Петрова Анна
//
// A line with no identity is a student whose folder is still to be made.
// '#' at the start of a line makes it a comment, kept as it is.
#pragma once

#include <string>
#include <vector>

namespace tarvin {

struct RosterEntry {
    int line = 0;          // 1-based
    std::string identity;  // empty: no folder made yet
    std::string folder;    // the folder's own name, without the folders above it
    std::string student;   // UTF-8, as the teacher wrote it
};

struct RosterError {
    int line = 0;
    std::string text;
};

struct Roster {
    std::vector<std::string> lines;  // the file's lines as they stand, comments too
    bool lastBreak = false;          // the last line ends in a line break
    std::vector<RosterEntry> entries;
    std::vector<RosterError> errors;
    // The entry of an identity or folder name; nullptr for none.
    const RosterEntry* byIdentity(const std::string& identity) const;
    const RosterEntry* byFolder(const std::string& folder) const;
};

Roster ParseRoster(const std::string& text);

// The roster's text with each entry's line as its fields now stand.
std::string RosterText(const Roster& roster);

// A folder name for `student`, unlike every name in `taken`: its letters and
// digits, '_' for a blank or any other sign, "-2", "-3" ... after a name taken.
std::string FolderNameFor(const std::string& student, const std::vector<std::string>& taken);

// FolderIdentityDigits hex digits from the system's source of randomness.
std::string NewFolderIdentity();

}  // namespace tarvin
