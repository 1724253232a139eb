// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing the three store files together. A save first writes each new file
// under a fixed staging name beside it and makes it reach the disk; only when
// all three are there does it write the commit marker, which names each file
// with its size and a check of its bytes, and then rename the three over the store files,
// sync the folder and remove the marker. A save cut short before the marker
// leaves staging files that the next start removes; one cut short after it
// leaves a marker, and the next start finishes the renames. Either way the
// store files are all three from one save.
//
// Each sync a save makes is there for that: each staged file's before the
// marker is written, so that the marker never reaches the disk ahead of the
// bytes it names; the marker's before the first rename, so that no rename
// reaches it without the marker that finishes the others; and the folder's
// after the renames, before the marker goes, so that its removal cannot reach
// the disk ahead of a rename.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/Errors.h"

namespace tarvin {

inline constexpr const char* CommitMarkerFile = ".tarvin.commit";

// "matrix.txt.new": where the next version of a store file is staged.
std::string stagingName(const char* file);
// "matrix.txt.bak.new": where a copy is written before it takes its name.
std::string copyTempName(const char* file);

// Writes `bytes` to `file`'s staging name in `dir` and syncs them, with the
// permissions of the file it will replace (0666 less the umask for a first
// one). False with `why` set, and nothing staged, when that fails.
bool stageFile(const std::string& dir, const char* file, const std::vector<std::uint8_t>& bytes, Cause& why);

struct Staged {
    const char* file;
    const std::vector<std::uint8_t>* bytes;
};
// Stages every file as stageFile does, each synced before this returns; the
// writes all go first and the syncs after, so that the disk takes the files
// together rather than one after another. False with `failed` naming the file
// and `why` set, and none of them staged, when one cannot be.
bool stageFiles(const std::string& dir, const std::vector<Staged>& files, const char*& failed, Cause& why);

// Writes and syncs the marker that commits the staged files.
bool writeCommitMarker(const std::string& dir, const std::vector<Staged>& files, Cause& why);

// Removes the staging files and the marker of a save that did not commit.
void discardStaging(const std::string& dir);

// Syncs the directory's entries.
void syncDir(const std::string& dir);

}  // namespace tarvin
