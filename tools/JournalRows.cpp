// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/JournalRows.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/Cp1251.h"
#include "store/Format.h"
#include "store/Io.h"
#include "store/Platform.h"
#include "tools/Tr.h"

namespace tarvin {

namespace {

// A journal file opened for reading: only a regular file (OpenRegularFile).
struct OpenPart {
    std::string path;
    int fd = -1;
    std::uint64_t size = 0;
    std::string failure;  // "PATH: reason"; empty when it opened or is missing
    ~OpenPart() {
        if (fd >= 0) sys::Close(fd);
    }
};

void openPart(const std::string& dir, const char* name, OpenPart& part) {
    part.path = joinPath(dir, name);
    const ReadableFile file = OpenRegularFile(part.path);
    switch (file.state) {
        case ReadableFile::State::Opened:
            part.fd = file.fd;
            part.size = file.size;
            return;
        case ReadableFile::State::Missing:
            return;
        case ReadableFile::State::NotAFile:
            part.failure = part.path + ": " + Txt(Tx::tr("not a regular file"));
            return;
        case ReadableFile::State::Failed:
            part.failure = part.path + ": " + std::strerror(file.error);
            return;
    }
}

// Reads up to `size` bytes into `to`; the bytes read, or -1 with errno.
std::ptrdiff_t readSome(int fd, char* to, std::size_t size) {
    for (;;) {
        const std::ptrdiff_t n = sys::Read(fd, to, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Calls `each` with every line of `text` (the break left out) and its number,
// from `number` + 1; the text after the last break when it holds anything, a
// last line whose break is missing or torn off, only when `last`. Returns
// where the unfinished rest begins.
template <typename Each>
std::size_t eachLine(std::string_view text, bool last, int& number, Each&& each) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            if (!last) break;
            each(text.substr(start), ++number);
            return text.size();
        }
        each(text.substr(start, end - start), ++number);
        start = end + 1;
    }
    return start;
}

}  // namespace

JournalRows ReadJournalRows(const std::string& dir) {
    JournalRows out;
    ReadJournalRows(dir, out);
    return out;
}

void ReadJournalRows(const std::string& dir, JournalRows& out) {
    // The texts and the rows of the journal read before are written over
    // where no copy holds them: a class's journals read one after the other
    // take the memory of one.
    std::shared_ptr<JournalTexts> texts;
    if (out.texts && out.texts.use_count() == 1) texts = std::const_pointer_cast<JournalTexts>(out.texts);
    out.texts.reset();
    if (!texts) texts = std::make_shared<JournalTexts>();
    out.present = false;
    out.failure.clear();
    out.rows.clear();
    const char* const names[] = {OlderJournalFile, JournalFile};
    for (std::size_t k = 0; k < 2; ++k) {
        texts->paths[k].clear();
        std::string& text = texts->texts[k];
        text.clear();
        OpenPart part;
        openPart(dir, names[k], part);
        if (!part.failure.empty()) {
            if (out.failure.empty()) out.failure = part.failure;
            continue;
        }
        if (part.fd < 0) continue;
        // Room for the whole file and a block more, so that the read that
        // finds its end needs no more memory.
        text.resize(static_cast<std::size_t>(part.size) + 4096);
        std::size_t used = 0;
        for (;;) {
            // A file that grew since its size was taken is read to its end.
            if (text.size() - used < 4096) text.resize(text.size() * 2);
            const std::ptrdiff_t n = readSome(part.fd, text.data() + used, text.size() - used);
            if (n < 0) {
                if (out.failure.empty()) out.failure = part.path + ": " + std::strerror(errno);
                break;
            }
            if (n == 0) break;
            used += static_cast<std::size_t>(n);
        }
        text.resize(used);
        texts->paths[k] = std::move(part.path);
        out.present = true;
    }
    out.rows.reserve(
        static_cast<std::size_t>(std::count(texts->texts[0].begin(), texts->texts[0].end(), '\n') +
                                 std::count(texts->texts[1].begin(), texts->texts[1].end(), '\n')) +
        2);
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string_view path = texts->paths[k];
        int number = 0;
        eachLine(texts->texts[k], true, number, [&](std::string_view line, int n) {
            out.rows.push_back({path, n, line, ParseJournalLineView(line)});
        });
    }
    out.texts = std::move(texts);
}

JournalRead ForEachJournalRow(const std::string& dir, const std::function<void(const JournalRow&)>& each) {
    JournalRead out;
    OpenPart parts[2];
    openPart(dir, OlderJournalFile, parts[0]);
    openPart(dir, JournalFile, parts[1]);
    for (const OpenPart& part : parts) {
        if (out.failure.empty()) out.failure = part.failure;
        out.present = out.present || part.fd >= 0;
    }
    if (!out.failure.empty()) return out;
    static constexpr std::size_t Block = 65536;
    std::string buffer;
    for (const OpenPart& part : parts) {
        if (part.fd < 0) continue;
        buffer.clear();
        int number = 0;
        const auto row = [&](std::string_view line, int n) {
            each(JournalRow{part.path, n, line, ParseJournalLineView(line)});
        };
        for (;;) {
            const std::size_t kept = buffer.size();
            buffer.resize(kept + Block);
            const std::ptrdiff_t n = readSome(part.fd, buffer.data() + kept, Block);
            buffer.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            if (n < 0) {
                out.failure = part.path + ": " + std::strerror(errno);
                return out;
            }
            // The unfinished line is kept for the next block; the file's end
            // finishes it.
            const std::size_t done = eachLine(buffer, n == 0, number, row);
            if (n == 0) break;
            buffer.erase(0, done);
        }
    }
    return out;
}

std::optional<std::string> JournalWho(std::string_view typed, std::string& why) {
    // The program's own lines and the administrator's are written under
    // their names bare; a subject's under its name in quotes.
    if (typed == AdministratorWho) return std::string(AdministratorWho);
    if (typed == ProgramWho) return std::string(ProgramWho);
    std::string bytes;
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < typed.size();) {
        const std::optional<char32_t> c = cp1251::nextUtf8(typed, pos);
        if (!c) {
            why = Txt(Tx::tr("the name is not valid UTF-8"));
            return std::nullopt;
        }
        const std::optional<unsigned char> b = cp1251::fromUnicode(*c);
        if (!b) {
            why = Txt(Tx::tr("the character '%1' has no place in Windows-1251: no subject's name holds it")
                          .arg(q(cp1251::utf8Of(*c))));
            return std::nullopt;
        }
        bytes += static_cast<char>(*b);
        ++chars;
    }
    if (bytes.empty()) {
        why = Txt(Tx::tr("the name is empty"));
        return std::nullopt;
    }
    if (chars > static_cast<std::size_t>(NameLen)) {
        why = Txt(Tx::tr("the name has %n characters: no subject's name is over 50", nullptr,
                         static_cast<int>(chars)));
        return std::nullopt;
    }
    return QuoteName(bytes);
}

}  // namespace tarvin
