// SPDX-License-Identifier: GPL-3.0-or-later
// The newest line of a journal file that a reader looks for, read back from
// the file's end a piece at a time: a journal part may hold a megabyte, and
// what is sought is nearly always among its last lines. The journal looks for
// the last line in its form, to chain the next one to it; the live view for
// the last line that tells a decision.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvin {

struct JournalTail {
    enum class State {
        Found,     // `line` is the newest line taken
        None,      // no line within reach was taken
        Missing,   // nothing at the file's name
        NotAFile,  // a directory, a pipe, a device: never opened for long, never waited on
        Failed,    // it did not open or a read failed: `error`
    };
    State state = State::None;
    std::string line;  // without its line break
    int error = 0;     // errno
};

// Offers `wanted` the lines of the journal file at `path` from the newest
// back, empty lines passed over, until it takes one. A last line without its
// line break (a write cut short) is offered as it is. The look goes no
// further back than `reach` bytes before the end (a link may lead to any file
// at all): a line begun before that is left out.
JournalTail LastJournalLine(const std::string& path, const std::function<bool(std::string_view)>& wanted,
                            std::uint64_t reach);

struct ReadableFile;
// The same of a file already open for reading (OpenRegularFile's, or one its
// caller opened and checked alike), which stays open.
JournalTail LastJournalLine(const ReadableFile& file, const std::function<bool(std::string_view)>& wanted,
                            std::uint64_t reach);

}  // namespace tarvin
