// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the program per folder. Two copies working on the same store
// files would each save its own tables at exit, and the one that exits last
// would silently replace what the other saved; so the program holds a lock file
// in its folder for the whole run, and a second copy started there stops before
// it reads or writes any store file.
#pragma once

#include <string>
#include <vector>

namespace tarvin {

inline constexpr const char* LockFileName = ".tarvin.lock";

struct LockResult {
    bool ok = true;
    bool held = false;    // another copy of the program holds the folder now
    std::string message;  // why the folder cannot be taken, in Russian (UTF-8), for the error box
};

class FolderLock {
public:
    FolderLock();
    ~FolderLock();  // releases the folder: the lock file goes
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder `dir` for as long as this object lives. A lock file left
    // by a run that ended without releasing it (killed, crashed) is taken over,
    // and so is one that a kill or a power cut left empty or cut short.
    LockResult take(const std::string& dir);

private:
    void release();

    int fd_ = -1;  // the lock file, open and locked while the folder is ours
    std::string path_;
};

// The program that holds a folder's lock, for a tool that must not read a
// store a running program has not saved yet: `pid` 0 when no program on this
// computer holds it (no lock file, a stale one, one written elsewhere).
struct FolderHolder {
    long long pid = 0;
};
// Only looks: the lock file is neither taken nor removed.
FolderHolder FolderInUse(const std::string& dir);

// Where this computer's identity is read from: its machine id, the first of
// `machineIds` that holds one (32 hexadecimal digits), and its boot id, which
// with the computer's name stands in for a machine id where there is none.
// A test points them elsewhere to play a computer that has none of them.
struct MachineIdFiles {
    std::vector<std::string> machineIds{"/etc/machine-id", "/var/lib/dbus/machine-id",
                                        "/usr/local/var/lib/dbus/machine-id"};
    std::string bootId = "/proc/sys/kernel/random/boot_id";
};
void UseMachineIdFiles(const MachineIdFiles& files);

// This computer's id, as its lock files name it; empty when nothing tells it,
// and an empty id is never taken for any computer's own.
std::string MachineId();

}  // namespace tarvin
