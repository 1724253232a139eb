// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Submission.h"

#include <cerrno>

#include "store/Format.h"
#include "store/Io.h"
#include "store/Journal.h"
#include "store/Platform.h"
#include "store/Zip.h"

namespace tarvin {

// Gathers a student's hand-in into one zip archive and makes text fit for a file name. One fixed
// list of names sets both what is read and the archive's order. Each file is read whole into
// memory first, and the archive is written only after the last read, so a failed read ends the
// work before WriteZip is called.
const std::vector<std::string>& SubmissionFiles() {
    static const std::vector<std::string> files = {SubjectsFile, ObjectsFile, MatrixFile, OlderJournalFile,
                                                   JournalFile};
    return files;
}

namespace {

enum class Got { Read, Missing, Failed };

Got readWhole(const std::string& path, std::string& bytes, std::int64_t& mtime, int& error) {
    error = ReadWholeFile(path, bytes, &mtime);
    return error == 0 ? Got::Read : error == ENOENT ? Got::Missing : Got::Failed;
}

bool isStoreFile(const std::string& name) {
    return name == SubjectsFile || name == ObjectsFile || name == MatrixFile;
}

}  // namespace

SubmissionWritten WriteSubmission(const std::string& dir, const std::string& zipPath) {
    SubmissionWritten written;
    std::vector<ZipMember> members;
    for (const std::string& name : SubmissionFiles()) {
        ZipMember m{name, {}, 0};
        int error = 0;
        const Got got = readWhole(joinPath(dir, name), m.bytes, m.mtime, error);
        // Only a journal part may be absent; one that exists but can't be read still fails the
        // hand-in below.
        if (got == Got::Missing && !isStoreFile(name)) continue;
        if (got != Got::Read) {
            written.ok = false;
            written.file = name;
            written.error = got == Got::Missing ? ENOENT : error;
            return written;
        }
        members.push_back(std::move(m));
    }
    const ZipWritten zip = WriteZip(zipPath, members);
    // `file` stays empty here, which tells the caller that writing failed, not reading.
    if (!zip.ok) {
        written.ok = false;
        written.error = zip.error;
        written.detail = zip.detail;
        return written;
    }
    for (const ZipMember& m : members) written.files.push_back(m.name);
    return written;
}

std::string AccountHolderName() { return sys::AccountName(); }

std::string FileNameOf(const std::string& name) {
    std::string out;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes are negative and would pass as control characters;
        // unsigned, they are 0x80 or more and are kept.
        const auto u = static_cast<unsigned char>(c);
        const bool bad =
            u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        out += bad ? '_' : c;
    }
    // Windows drops a trailing dot or blank from a name; a leading blank is only awkward.
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    std::size_t start = out.find_first_not_of(' ');
    out = start == std::string::npos ? std::string() : out.substr(start);
    return out.empty() ? std::string("работа") : out;
}

}  // namespace tarvin
