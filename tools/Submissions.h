// SPDX-License-Identifier: GPL-3.0-or-later
// The class's work as Moodle's "Download all submissions" hands it out,
// unpacked into a folder: each participant's files in a folder of their own,
// "Иван Петров_123456_assignsubmission_file_" (the number is the one the
// worksheet's Identifier ends in), or, with "Download submissions in folders"
// off, each file at the top with that name in front of its own.
//
// A student hands in the folder's files themselves or one .zip of them (the
// program's "Сдать работу…" makes one). The files are graded where they lie;
// an archive's are read out by the archive library into a folder of this
// tool's own, which is removed again with the HandIns that made it. An
// archive is read only as far as it is safe (store/Zip.h), and only its store
// files, a save's staging files and marker, and its journals are taken out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/Zip.h"

namespace tarvin {

enum class HandInProblem {
    None,
    Nothing,         // neither store files nor an archive among the files
    Several,         // more than one folder of store files or archive: `names`
    Archive,         // the archive is refused: `zip`
    ArchiveNoStore,  // the archive holds no store file
    ArchiveSeveral,  // the archive holds store files in more than one folder: `names`
    Unpacked,        // its files could not be written out: `error` (errno)
};

struct HandIn {
    std::string id;
    // What the work was found in, as the submissions folder names it: a
    // folder of store files, or an archive.
    std::string source;
    bool archive = false;
    std::string dir;  // the folder to grade; empty when there is a problem
    HandInProblem problem = HandInProblem::None;
    std::vector<std::string> names;
    ZipRead zip;
    int error = 0;
};

class HandIns {
public:
    // Lists `root`, the submissions folder; `error()` tells the errno when it
    // cannot be read.
    explicit HandIns(std::string root);
    ~HandIns();
    HandIns(const HandIns&) = delete;
    HandIns& operator=(const HandIns&) = delete;

    int error() const { return error_; }
    // The participant's work; nothing when the folder holds no entry of that number.
    std::optional<HandIn> of(const std::string& id);
    // The participants' numbers the folder holds work of, each once, in order.
    std::vector<std::string> ids() const;

private:
    struct Entry {
        std::string name;  // in the submissions folder
        std::string rest;  // a file at the top: its own name after the participant's part
        bool folder = false;
    };
    std::string root_;
    std::string temp_;  // made at the first archive, removed at the end
    int error_ = 0;
    std::map<std::string, std::vector<Entry>> entries_;  // by participant's number

    bool unpackInto(const std::string& id, const std::vector<ZipMember>& members, std::string& dir,
                    int& error);
    bool copyInto(const std::string& id, const std::vector<std::pair<std::string, std::string>>& files,
                  std::string& dir, int& error);
    bool makeFolder(const std::string& id, std::string& dir, int& error);
};

// The name under which a folder of store files or an archive keeps each file
// a hand-in is graded from: the store files, a save's staging files and its
// marker, and the journal's two parts.
bool HandInFile(std::string_view name);

}  // namespace tarvin
