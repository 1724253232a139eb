// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file operation failed, as codes with the file, errno and the numbers
// compared, never words: whoever tells a failure chooses the words from the
// code (ErrorWords.h for the journal and the store tool, ui/ErrorTexts.h for
// the windows). The store files and the journal tell their failures alike,
// and write their bytes through the one loop, WriteAll (store/Io.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "store/Io.h"

namespace tarvin {

// What stands at a path where a regular file or nothing was expected. A
// store file or the journal is never written there: a link would have the
// write go where it points, outside the folder (a device, another file), and
// a directory or a special file holds no store.
struct Standing {
    enum class Kind {
        None,       // a regular file, or nothing
        Link,       // a symbolic link: `target`, when it could be read
        Directory,  //
        Device,     // a character or block device
        Pipe,       // a named pipe
        Socket,     //
        Other,      // any other kind of file
    };
    Kind kind = Kind::None;
    std::string target;
    bool operator==(const Standing&) const = default;
};
// What stands at `path`; Kind::None for a regular file or nothing.
Standing StandingAt(const std::string& path);

// Why a write, a copy or a rename failed.
struct Cause {
    enum class Kind {
        Errno,        // `error`
        ShortWrite,   // the disk took only part of the bytes, telling no error
        DirectoryAt,  // a directory stands at `name`, where the bytes had to go first
    };
    Kind kind = Kind::Errno;
    int error = 0;
    std::string name;
    static Cause fromErrno(int err) { return {Kind::Errno, err, {}}; }
    bool operator==(const Cause&) const = default;
};

// Why one store file stopped a load or a save.
struct FileFault {
    enum class Kind {
        // The load.
        NotFound,      // nothing at `file`
        OpenFailed,    // its name could not be looked up, or it did not open: `error`
        NotAFile,      // `standing` is in its place (a directory, a pipe, a device)
        ReadFailed,    // a read failed within record `record`: `error`
        EndsInRecord,  // it ends inside record `record`: `have` of the `want` bytes
        NameTooLong,   // record `record` holds a name longer than a name may be
        // The save.
        InTheWay,            // `standing` is at `file` (the store file or its staging name)
        UnloadedCopyFailed,  // the copy of `file`, not loaded in full, failed: `cause`
        ReadBeforeReplace,   // `file` could not be read to tell whether it changed: `error`
        ChangedCopyFailed,   // the copy of `file`, changed on disk, failed: `cause`
        WriteFailed,         // `file`'s new bytes (or the marker) not written: `cause`
        ReplaceFailed,       // `file` not renamed into place: `error`; `finishedLater` when
                             // the save is past its marker and the next save or start ends it
        SessionEnded,        // the session has ended: nothing is saved any more
        // Finishing a save that a crash cut short.
        FinishReplaceFailed,  // the staged `file` not renamed into place: `error`
        FinishMismatch,       // `file` is not what the commit marker names
    };
    Kind kind = Kind::NotFound;
    std::string file;
    int error = 0;  // errno
    int record = 0;
    std::uint64_t have = 0, want = 0;
    Standing standing;
    Cause cause;
    bool finishedLater = false;
    bool operator==(const FileFault&) const = default;
};

// Why a journal line was not written, or the full journal not moved aside.
struct JournalFault {
    enum class Kind {
        None,      // written
        Errno,     // `file`: `error`
        Standing,  // `standing` is at `file`
        NotMoved,  // the full journal not moved to the older part's name: `error`
    };
    Kind kind = Kind::None;
    std::string file;
    int error = 0;
    Standing standing;
    bool operator==(const JournalFault&) const = default;
};

}  // namespace tarvin
