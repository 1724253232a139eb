// SPDX-License-Identifier: GPL-3.0-or-later
// tarvin-store as a person types it: a small program on standard C++ and
// the store's system interface alone. Loading Qt takes longer than reading a journal of megabytes,
// so `tarvin-store journal [DIR] [--subject NAME] [--since TIME]`, the
// command a teacher runs over large journals, is served here. Every other
// command line, and every case in which this program would have to tell the
// user something before it has printed a line (a help, a bad option, a
// missing folder or journal, a file it cannot open), it hands to the tool's
// Qt program with the same arguments, in this process's place and before it
// has written a byte: the Qt program's behaviour and texts stay the one source.
//
// Two messages can only come once lines are printed: a line not in the
// journal's form (the torn last line of a run that stopped while writing),
// and a filter that let no line through. Their texts, in both languages, are
// tarvin-store_ru.ts's own, turned into a table at build time.
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Format.h"
#include "store/Io.h"
#include "store/Journal.h"
#include "store/JournalForm.h"
#include "store/Platform.h"
#include "tools/JournalTime.h"
#include "tools/Language.h"
#include "tools/Printable.h"
#include "tools/RussianTexts.h"

namespace {

using namespace tarvin;

// The exit codes the tool gives for what this program meets itself.
constexpr int ExitOk = 0, ExitFindings = 1, ExitIo = 3;

constexpr std::string_view Lead = "tarvin-store journal: ";

// How much is read, and gathered for printing, at a time: the memory stays
// that of a block and of the longest line, whatever the journal's size.
constexpr std::size_t Block = 64 * 1024;

// ---- Handing the command line to the Qt program ----

// The Qt program beside this one (the build tree), then where an install puts
// it, relative to this program's own file: never looked for along PATH or in
// the current folder, so that nothing from outside chooses what runs.
[[noreturn]] void handOver(char** argv) {
    errno = 0;
    const std::string path = sys::OwnProgram();
    std::string tried = "/proc/self/exe";
    int error = errno != 0 ? errno : ENAMETOOLONG;
    if (!path.empty()) {
        const std::string dir(path.substr(0, path.rfind('/') + 1));
        for (const char* name : {TARVIN_QT_PROGRAM, TARVIN_QT_PROGRAM_INSTALLED}) {
            tried = dir + name;
            sys::RunInstead(tried, argv);
            error = errno;
            if (error != ENOENT) break;
        }
    }
    // An install without its Qt program: told in the system's words.
    std::setlocale(LC_ALL, "");
    const std::string told = std::string("tarvin-store: ")
                                 .append(Printable(tried))
                                 .append(": ")
                                 .append(std::strerror(error))
                                 .append("\n");
    sys::WriteError(told);
    std::_Exit(ExitIo);
}

// Whether the Qt program would start without a word. It says on standard
// error that it switches to UTF-8 when the locale's character set is another;
// a locale named so is left to it.
bool quietLocale() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    if (name == nullptr) return true;
    const std::string_view locale(name);
    if (locale == "C" || locale == "POSIX") return true;
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    std::string codeset(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
    for (char& c : codeset)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return codeset == "utf-8" || codeset == "utf8";
}

// ---- The command line this program serves ----

struct Request {
    std::string dir = ".";
    std::optional<std::string> who;    // the "who" field the lines must have
    std::optional<std::string> since;  // in the journal's own form
};

// The "who" field of a typed name, where it needs no code page to find: the
// administrator's word, or a name of printable ASCII (no quote, no
// backslash) and Cyrillic letters, up to the 50 characters of a name, which
// the journal writes in quotes just as typed. Nothing for any other name:
// the Qt program judges it.
std::optional<std::string> plainWho(std::string_view typed) {
    if (typed == AdministratorWho) return std::string(AdministratorWho);
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < typed.size(); ++chars) {
        const auto b = static_cast<unsigned char>(typed[pos]);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            ++pos;
            continue;
        }
        if (pos + 1 >= typed.size()) return std::nullopt;
        const auto c = static_cast<unsigned char>(typed[pos + 1]);
        // U+0401 Ё, U+0410..U+044F А..я, U+0451 ё.
        const bool cyrillic = (b == 0xD0 && (c == 0x81 || (c >= 0x90 && c <= 0xBF))) ||
                              (b == 0xD1 && ((c >= 0x80 && c <= 0x8F) || c == 0x91));
        if (!cyrillic) return std::nullopt;
        pos += 2;
    }
    if (chars == 0 || chars > static_cast<std::size_t>(NameLen)) return std::nullopt;
    return std::string("\"").append(typed).append("\"");
}

// Reads the command line as the Qt program splits it; false for anything
// but `journal [DIR] [--subject NAME] [--since TIME]` with a name and a time
// this program reads alike.
bool understood(int argc, char** argv, Request& r) {
    if (argc < 2 || std::string_view(argv[1]) != "journal") return false;
    bool operands = false;
    std::optional<std::string> subject, since;
    std::vector<std::string_view> positional;
    for (int n = 2; n < argc; ++n) {
        const std::string_view arg = argv[n];
        if (!operands && arg == "--") {
            operands = true;
        } else if (!operands && arg.size() > 1 && arg[0] == '-') {
            // --help, --check, an unknown option, a value missing or given twice.
            const std::string_view key = arg.substr(0, arg.find('='));
            std::optional<std::string>* value = key == "--subject" ? &subject
                                                : key == "--since" ? &since
                                                                   : nullptr;
            if (value == nullptr || value->has_value()) return false;
            if (key.size() < arg.size())
                *value = std::string(arg.substr(key.size() + 1));
            else if (n + 1 < argc)
                *value = std::string(argv[++n]);
            else
                return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() > 1) return false;
    if (!positional.empty()) r.dir = std::string(positional[0]);
    if (subject && !(r.who = plainWho(*subject))) return false;
    if (since && !(r.since = JournalTime(*since))) return false;
    sys::FileInfo st;
    return sys::Status(r.dir, st) == 0 && st.kind == sys::Kind::Directory;
}

// ---- The journal files ----

struct Part {
    std::string path;
    int fd = -1;  // -1 for a file that is not there
};

// Opens a journal file as the tool does (OpenRegularFile). False where the
// tool would tell why it cannot be read.
bool openPart(const std::string& dir, const char* name, Part& part) {
    part.path = joinPath(dir, name);
    const ReadableFile file = OpenRegularFile(part.path);
    part.fd = file.fd;
    return file.state == ReadableFile::State::Opened || file.state == ReadableFile::State::Missing;
}

// ---- Printing ----

// A text of the tool in the user's language. (Not named tr: lupdate would
// take these texts for new ones of a context of their own.)
const char* inLanguage(const char* source) {
    static const bool russian = RussianLocale();
    if (russian)
        for (const RussianText& t : RussianTexts)
            if (std::strcmp(t.source, source) == 0) return t.russian;
    return source;
}

// The text with every %1 replaced by `value`, as Qt's arg() does.
std::string arg(std::string_view text, std::string_view value) {
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t mark = text.find("%1", at);
        out.append(text.substr(at, mark - at));
        if (mark == std::string_view::npos) return out;
        out.append(value);
        at = mark + 2;
    }
}

// Writes all of `bytes` to `fd`. A stream that fails takes nothing more, and
// the work goes on, as with the Qt program's streams.
void writeAll(int fd, std::string_view bytes, bool& broken) {
    if (!broken) broken = WriteAll(fd, bytes.data(), bytes.size()) != 0;
}

class Printer {
public:
    explicit Printer(const Request& r) : r_(r) { out_.reserve(Block + 4096); }

    // Prints the lines of one file; false, after telling why, when a read fails.
    bool print(const Part& part) {
        std::string buffer(Block, '\0');
        std::size_t kept = 0;  // an unfinished line from the block before
        int number = 0;
        for (;;) {
            // A line longer than the block takes the room it needs.
            if (kept == buffer.size()) buffer.resize(2 * buffer.size());
            std::ptrdiff_t n = 0;
            do n = sys::Read(part.fd, buffer.data() + kept, buffer.size() - kept);
            while (n < 0 && errno == EINTR);
            if (n < 0) {
                const int error = errno;
                flush();
                std::setlocale(LC_ALL, "");
                tell(Printable(std::string(part.path).append(": ").append(std::strerror(error))));
                return false;
            }
            const std::size_t end = kept + static_cast<std::size_t>(n);
            const char* const data = buffer.data();
            std::size_t start = 0;
            // Only the new bytes can hold the end of the kept line.
            for (std::size_t from = kept;;) {
                const void* found = std::memchr(data + from, '\n', end - from);
                if (found == nullptr) break;
                const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
                line(part, std::string_view(data + start, at - start), ++number);
                start = from = at + 1;
            }
            if (n == 0) {
                // The file's end finishes a last line whose break is missing.
                if (start < end) line(part, std::string_view(data + start, end - start), ++number);
                return true;
            }
            std::memmove(buffer.data(), data + start, end - start);
            kept = end - start;
        }
    }

    // What is left to print, then the exit code: a filter that lets no line
    // through says so, since an empty answer would look like an empty journal.
    int finish() {
        flush();
        if (printed_ == 0 && (r_.who || r_.since)) {
            if (r_.who && !anyOfWho_)
                tell(Printable(arg(inLanguage("no line of the journal is by %1"), *r_.who)));
            else
                tell(arg(inLanguage("no line of the journal passes %1"),
                         r_.who ? inLanguage("--subject and --since") : "--since"));
            return ExitFindings;
        }
        return torn_ ? ExitFindings : ExitOk;
    }

    void flush() {
        writeAll(1, out_, outBroken_);
        out_.clear();
    }

    // A message on standard error after the lines printed before it.
    void tell(std::string_view text) {
        flush();
        std::string told(Lead);
        told.append(text).append("\n");
        writeAll(2, told, errBroken_);
    }

private:
    const Request& r_;
    std::string out_;
    std::size_t printed_ = 0;
    bool anyOfWho_ = false, torn_ = false, outBroken_ = false, errBroken_ = false;

    void line(const Part& part, std::string_view text, int number) {
        const std::optional<JournalLineView> v = ParseJournalLineView(text);
        if (!v) {
            tell(Printable(part.path)
                     .append(":")
                     .append(std::to_string(number))
                     .append(": ")
                     .append(inLanguage("not a journal line, left out")));
            torn_ = true;
            return;
        }
        if (r_.who && v->who != *r_.who) return;
        anyOfWho_ = true;
        if (r_.since && v->time < *r_.since) return;
        AppendPrintable(out_, v->shown);
        out_ += '\n';
        ++printed_;
        if (out_.size() >= Block) flush();
    }
};

int run(int argc, char** argv) {
    Request r;
    if (!quietLocale() || !understood(argc, argv, r)) handOver(argv);
    Part parts[2];
    if (!openPart(r.dir, OlderJournalFile, parts[0]) || !openPart(r.dir, JournalFile, parts[1]) ||
        (parts[0].fd < 0 && parts[1].fd < 0))
        handOver(argv);
    Printer printer(r);
    for (const Part& part : parts)
        if (part.fd >= 0 && !printer.print(part)) return ExitIo;
    return printer.finish();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        sys::UseUtf8Console();
        // The arguments as UTF-8, whatever the system handed over.
        std::vector<std::string> args = sys::Arguments(argc, argv);
        std::vector<char*> utf8;
        for (std::string& a : args) utf8.push_back(a.data());
        utf8.push_back(nullptr);
        return run(argc, utf8.data());
    } catch (const std::exception& e) {
        const std::string told = std::string("tarvin-store: ").append(Printable(e.what())).append("\n");
        sys::WriteError(told);
        return ExitIo;
    }
}
