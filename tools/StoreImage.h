// SPDX-License-Identifier: GPL-3.0-or-later
// The three store files as bytes, read without LoadStore's stop at the first
// damage, so that the tool can tell everything that is wrong with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/Store.h"

namespace tarvin {

// The files, their names and sizes: Format.h.
struct FileImage {
    bool present = false;
    std::uintmax_t size = 0;          // the file's size on disk
    std::vector<std::uint8_t> bytes;  // at most the size the file should have
};

struct StoreImage {
    FileImage subjects, objects, matrix;
    // A save cut short, as the next start of the program would finish it: the
    // files above are then read from where the start would take them.
    SaveLeftOver leftOver;
    // Names a save writes to (a staging name, the commit marker) where
    // something other than a regular file stands: no save gets past them.
    std::vector<std::string> blocked;
    FileImage& of(StoreFile f);
    const FileImage& of(StoreFile f) const;
};

// True when the file holds every record in full.
bool Complete(const StoreImage& image, StoreFile f);

// Reads the three files of `dir` as the program's next start would find them,
// a save cut short finished (nothing in the folder is changed). A missing
// file is told by `present`; false and `error` set when `dir` or a file that
// is there cannot be read.
bool ReadStoreImage(const std::string& dir, StoreImage& image, std::string& error);

// The records the files hold, as LoadStore would take them: a record the file
// ends inside gets the bytes that are there, the rest zero; a missing record
// stays zero. Name lengths are not checked here.
Store DecodeImage(const StoreImage& image);
// The files a save of `s` writes (every TekLev as it stands).
StoreImage EncodeStore(const Store& s);

}  // namespace tarvin
