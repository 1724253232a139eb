// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing the store files that a save changes. A save first writes each new
// file under a fixed staging name beside it and makes it reach the disk, then
// renames it over the store file and syncs the folder. A rename is atomic by
// itself, so a save that changes one file needs nothing more for the folder to
// hold either the old file or the new one. A save that changes several writes
// the commit marker beside them, which names each staged file with its size
// and a check of its bytes, and renames only once the staged files and the
// marker are on disk; the marker goes after the folder's sync. A save cut
// short before the marker was whole on disk leaves staging files that the
// next start removes; one cut short after it leaves a marker, and the next
// start finishes the renames. Either way the store files are all from one save.
//
// The barriers a save of several files waits for are two: the staged files
// and the marker together (their writes all go out before the first sync
// waits), so that no rename reaches the disk ahead of the bytes and the
// marker that finish the others; and the folder after the renames, before
// the marker goes, so that its removal cannot reach the disk ahead of a
// rename. The marker may reach the disk before a staged file does; the check
// of their bytes then tells, while nothing is renamed yet, a save that never
// committed. A save of one file waits for the file, then the folder.
//
// The save of one file writes a marker too, unsynced, and removes it after the
// save's journal line: not for the files, whose rename is atomic, but so that
// a kill between the rename and that line leaves the next start a save to
// tell. It costs no barrier: a power cut that takes it back takes back the
// journal's line as well, and the files stay whole either way.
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
// Stages every file as stageFile does and writes the marker that commits
// them, all of them synced before this returns, in one barrier where the file
// system allows. False with `failed` naming the file (or the marker) and `why`
// set, and none of them left, when one cannot be.
bool stageAndMark(const std::string& dir, const std::vector<Staged>& files, const char*& failed, Cause& why);

enum class MarkerSync { Yes, No };
// Writes the marker that commits the staged files; synced unless `sync` says
// not, for a save whose one rename needs no marker to be whole.
bool writeCommitMarker(const std::string& dir, const std::vector<Staged>& files, Cause& why,
                       MarkerSync sync = MarkerSync::Yes);

// Removes the staging files and the marker of a save that did not commit.
void discardStaging(const std::string& dir);

// Syncs the directory's entries.
void syncDir(const std::string& dir);

}  // namespace tarvin
