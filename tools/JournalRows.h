// SPDX-License-Identifier: GPL-3.0-or-later
// A folder's journal as the tool reads it: every line with its file and line
// number, read back by the store's own line reader, and the choices of
// `tarvin-store journal` (whose lines, since when).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Journal.h"

namespace tarvin {

struct JournalRow {
    std::string path;                 // journal.1.txt or journal.txt in the folder
    int number = 0;                   // its line in that file, from 1
    std::string text;                 // without the line break
    std::optional<JournalLine> line;  // nothing for a line not in the journal's form
};

struct JournalRows {
    bool present = false;  // a journal file was there
    // Why a journal file could not be read ("PATH: reason"); empty when each
    // was read or was not there.
    std::string failure;
    std::vector<JournalRow> rows;  // the older part first
};

// Reads the journal of `dir` (which must be a folder: it is not looked at).
JournalRows ReadJournalRows(const std::string& dir);

// A moment as the teacher types it, YYYY-MM-DD, YYYY-MM-DD HH:MM or
// YYYY-MM-DD HH:MM:SS ('T' for the blank too), in the journal's own form
// "YYYY-MM-DD HH:MM:SS", the missing parts 0; nothing for another text or a
// day or hour that does not exist.
std::optional<std::string> JournalTime(std::string_view text);

// The "who" field of the lines of a subject typed by name (UTF-8): the
// administrator's word for AdministratorWho, else the name quoted as the
// journal quotes it. Nothing, with `why` set, for a name no subject can bear.
std::optional<std::string> JournalWho(std::string_view typed, std::string& why);

}  // namespace tarvin
