// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/JournalTail.h"

#include <algorithm>

#include "store/Io.h"

namespace tarvin {

namespace {

// The piece read at each step back: a line is far shorter.
constexpr std::uint64_t Piece = 64 * 1024;

}  // namespace

JournalTail LastJournalLine(const std::string& path, const std::function<bool(std::string_view)>& wanted,
                            std::uint64_t reach) {
    JournalTail out;
    ReadableFile file = OpenRegularFile(path);
    switch (file.state) {
        case ReadableFile::State::Opened:
            break;
        case ReadableFile::State::Missing:
            out.state = JournalTail::State::Missing;
            return out;
        case ReadableFile::State::NotAFile:
            out.state = JournalTail::State::NotAFile;
            return out;
        case ReadableFile::State::Failed:
            out.state = JournalTail::State::Failed;
            out.error = file.error;
            return out;
    }
    out = LastJournalLine(file, wanted, reach);
    CloseFile(file);
    return out;
}

JournalTail LastJournalLine(const ReadableFile& file, const std::function<bool(std::string_view)>& wanted,
                            std::uint64_t reach) {
    JournalTail out;
    // The size as opened: lines the journal appends meanwhile are not looked at.
    const std::uint64_t floor = file.size > reach ? file.size - reach : 0;
    std::uint64_t at = file.size;  // where `held` begins in the file
    // The bytes from `at` to the end of the lines not offered yet; after each
    // step only the start of a line whose beginning is in a piece not read.
    std::string held;
    const auto take = [&](std::string_view line) {
        if (line.empty() || !wanted(line)) return false;
        out.state = JournalTail::State::Found;
        out.line = std::string(line);
        return true;
    };
    for (;;) {
        std::size_t end = held.size();
        for (std::size_t nl; end > 0 && (nl = held.rfind('\n', end - 1)) != std::string::npos; end = nl)
            if (take(std::string_view(held).substr(nl + 1, end - nl - 1))) break;
        if (out.state == JournalTail::State::Found) break;
        held.resize(end);
        if (at == floor) {
            // At the file's start the bytes left are its first line whole; at
            // the reach, the end of a line begun before it.
            if (at == 0) take(held);
            break;
        }
        const std::uint64_t piece = std::min(Piece, at - floor);
        std::string before(static_cast<std::size_t>(piece), '\0');
        if (const int error = ReadAt(file, at - piece, before.data(), before.size())) {
            out.state = JournalTail::State::Failed;
            out.error = error;
            break;
        }
        at -= piece;
        held.insert(0, before);
    }
    return out;
}

}  // namespace tarvin
