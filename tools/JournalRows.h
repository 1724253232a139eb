// SPDX-License-Identifier: GPL-3.0-or-later
// A folder's journal as the tool reads it: every line with its file and line
// number, read back by the store's own line reader, and the choices of
// `tarvin-store journal` (whose lines, since when).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/Journal.h"
#include "tools/JournalTime.h"

namespace tarvin {

// A line of the journal as views into the text it was read from: valid as
// long as the JournalRows that holds it (or a copy of them), or, for a row
// given to ForEachJournalRow's `each`, during that call.
struct JournalRow {
    std::string_view path;                // journal.1.txt or journal.txt in the folder
    int number = 0;                       // its line in that file, from 1
    std::string_view text;                // without the line break
    std::optional<JournalLineView> line;  // nothing for a line not in the journal's form
};

// The paths and the texts of a folder's journal files, as read.
struct JournalTexts {
    std::string paths[2];
    std::string texts[2];
};

struct JournalRows {
    bool present = false;  // a journal file was there
    // Why a journal file could not be read ("PATH: reason"); empty when each
    // was read or was not there.
    std::string failure;
    std::vector<JournalRow> rows;  // the older part first
    // What the rows view; shared by copies, so that a copy stays valid.
    std::shared_ptr<const JournalTexts> texts;
};

// Reads the journal of `dir` (which must be a folder: it is not looked at),
// each file at once.
JournalRows ReadJournalRows(const std::string& dir);
// The same into `out`, its memory used again where no copy of it holds that.
void ReadJournalRows(const std::string& dir, JournalRows& out);

// Reads the journal of `dir` a block at a time and gives each row to `each`
// as it is read, so that memory stays that of the longest line. Both files
// are opened before the first row: one that cannot be is the failure, and no
// row is given. A read that fails later stops there, its failure set.
struct JournalRead {
    bool present = false;
    std::string failure;
};
JournalRead ForEachJournalRow(const std::string& dir, const std::function<void(const JournalRow&)>& each);
// The same, the rows of each block read given together, the older part
// first; the rows and what they view are valid during that call.
JournalRead ForEachJournalBlock(const std::string& dir,
                                const std::function<void(std::span<const JournalRow>)>& each);

// The "who" field of the lines of a subject typed by name (UTF-8): the
// administrator's word for AdministratorWho, else the name quoted as the
// journal quotes it. Nothing, with `why` set, for a name no subject can bear.
std::optional<std::string> JournalWho(std::string_view typed, std::string& why);

}  // namespace tarvin
