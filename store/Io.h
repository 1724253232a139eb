// SPDX-License-Identifier: GPL-3.0-or-later
// The two ways the program and its tools touch a file's bytes directly, with
// standard C++ and the store's system interface alone, so that the store tool's front, which has no
// Qt, reads and writes as the rest does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvin {

// Writes all `size` bytes to `fd`, again after an interruption: 0 when they
// all went, the errno of a failed write, or WroteNothing for a write that
// took no byte (a full device can do that without an error).
inline constexpr int WroteNothing = -1;
int WriteAll(int fd, const void* data, std::size_t size);

// A file opened for reading only where it is a regular file (a link to one
// is followed): a pipe or a device in its place is never opened, and one put
// there since the look is not waited on.
struct ReadableFile {
    enum class State {
        Opened,    // `fd` is open, and its reader closes it; `size` as it was opened
        Missing,   // nothing at its name
        NotAFile,  // a directory, a pipe, a device
        Failed,    // it did not open, or could not be looked at: `error`
    };
    State state = State::Missing;
    int fd = -1;
    int error = 0;  // errno
    std::uint64_t size = 0;
};
ReadableFile OpenRegularFile(const std::string& path);

// Reads the whole regular file at `path` onto the end of `bytes`, and its
// change time in seconds into `mtime` where one is asked for: 0, ENOENT where
// nothing is at `path`, EISDIR where a directory is, EINVAL for a pipe or a
// device, or the errno of a failed open or read. Never 0 without the bytes.
int ReadWholeFile(const std::string& path, std::string& bytes, std::int64_t* mtime = nullptr);

// Writes `bytes` as the whole file at `path` (made with mode 0666 less the
// umask): first under a name of its own beside it, synced, then renamed over
// `path` and the folder synced, so that a failure leaves what was at `path` as
// it was. 0, or the errno of the failure (ENOSPC where a write took nothing).
int ReplaceWhole(const std::string& path, std::string_view bytes);

}  // namespace tarvin
