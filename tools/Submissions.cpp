// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Submissions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "store/Commit.h"
#include "store/Format.h"
#include "store/Io.h"
#include "store/Journal.h"
#include "store/Platform.h"

namespace fs = std::filesystem;

namespace tarvin {

namespace {

// Moodle names a participant's files PREFIX_NUMBER_assignsubmission_TYPE_,
// TYPE the kind of submission; only files are graded.
constexpr std::string_view Plugin = "_assignsubmission_";
constexpr std::string_view FilePlugin = "file_";

// The participant's number and what follows "file_", where `name` is in that form.
std::optional<std::pair<std::string, std::string>> participantOf(const std::string& name) {
    const std::size_t at = name.rfind(Plugin);
    if (at == std::string::npos) return std::nullopt;
    std::size_t digits = at;
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    if (digits == at || digits == 0 || name[digits - 1] != '_') return std::nullopt;
    const std::string_view after = std::string_view(name).substr(at + Plugin.size());
    if (!after.starts_with(FilePlugin)) return std::nullopt;
    return std::make_pair(name.substr(digits, at - digits), std::string(after.substr(FilePlugin.size())));
}

bool isStoreFile(std::string_view base) {
    return base == SubjectsFile || base == ObjectsFile || base == MatrixFile;
}

bool isArchive(std::string_view base) {
    if (base.size() < 4) return false;
    std::string tail(base.substr(base.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return char(std::tolower(c)); });
    return tail == ".zip";
}

std::string_view baseOf(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string_view folderOf(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

// Names are kept in UTF-8. A path goes to and comes from the system through
// these, never through the narrow forms, which on Windows go through the ANSI
// code page and lose a Cyrillic participant's name.
fs::path pathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string textOf(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}
std::string genericTextOf(const fs::path& p) {
    const std::u8string s = p.generic_u8string();
    return std::string(s.begin(), s.end());
}

// Writes a new file, never over one that is there nor through a link.
int writeNew(const std::string& path, const std::string& bytes) {
    const int fd = sys::Open(path, sys::WriteOnly | sys::Create | sys::Exclusive | sys::NoFollow, 0600);
    if (fd < 0) return errno;
    int error = WriteAll(fd, bytes.data(), bytes.size());
    if (error == WroteNothing) error = ENOSPC;
    if (sys::Close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

bool HandInFile(std::string_view name) {
    for (const char* f : {SubjectsFile, ObjectsFile, MatrixFile})
        if (name == f || name == stagingName(f)) return true;
    return name == CommitMarkerFile || name == JournalFile || name == OlderJournalFile;
}

HandIns::HandIns(std::string root) : root_(std::move(root)) {
    std::error_code ec;
    fs::directory_iterator it(pathOf(root_), ec);
    if (ec) {
        error_ = ec.value();
        return;
    }
    for (const fs::directory_entry& e : it) {
        const std::string name = textOf(e.path().filename());
        const auto p = participantOf(name);
        if (!p) continue;
        std::error_code kind;
        const bool folder = e.is_directory(kind) && !e.is_symlink(kind);
        // A folder's own name ends at "file_"; a file at the top has its name after it.
        if (folder ? !p->second.empty() : p->second.empty() || !e.is_regular_file(kind)) continue;
        entries_[p->first].push_back({name, p->second, folder});
    }
    for (auto& [id, list] : entries_)
        std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

HandIns::~HandIns() {
    if (temp_.empty()) return;
    std::error_code ec;
    fs::remove_all(pathOf(temp_), ec);
}

std::vector<std::string> HandIns::ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, list] : entries_) ids.push_back(id);
    return ids;
}

std::optional<HandIn> HandIns::of(const std::string& id) {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return std::nullopt;
    HandIn h;
    h.id = id;
    // Each place store files lie in (a folder, or the files at the top) and
    // each archive, by the name it is shown under.
    struct Place {
        std::string shown, dir;
        std::vector<std::pair<std::string, std::string>> files;  // at the top: own name, path
    };
    std::map<std::string, Place> stores;
    std::vector<std::pair<std::string, std::string>> archives;  // shown, path
    for (const Entry& e : found->second) {
        const std::string path = textOf(pathOf(root_) / pathOf(e.name));
        if (!e.folder) {
            if (isArchive(e.rest)) archives.emplace_back(e.name, path);
            if (HandInFile(e.rest)) {
                Place& top = stores[std::string()];
                top.shown = e.name.substr(0, e.name.size() - e.rest.size());
                top.files.emplace_back(e.rest, path);
            }
            continue;
        }
        std::error_code ec;
        fs::recursive_directory_iterator it(pathOf(path), fs::directory_options::skip_permission_denied, ec);
        std::size_t seen = 0;
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // A student's upload is a few files; a folder that is not one is not walked for ever.
            if (++seen > 10000 || it.depth() > 16) break;
            std::error_code kind;
            if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
            const std::string base = textOf(it->path().filename());
            const std::string shown =
                genericTextOf(pathOf(e.name) / fs::relative(it->path(), pathOf(path), kind));
            if (isArchive(base)) archives.emplace_back(shown, textOf(it->path()));
            if (isStoreFile(base)) {
                const std::string dir = textOf(it->path().parent_path());
                Place& place = stores[dir];
                place.dir = dir;
                place.shown = std::string(folderOf(shown)) + "/";
            }
        }
    }
    std::erase_if(stores, [](const auto& kv) {
        const Place& p = kv.second;
        return p.dir.empty() && std::none_of(p.files.begin(), p.files.end(),
                                             [](const auto& f) { return isStoreFile(f.first); });
    });
    if (stores.size() + archives.size() == 0) {
        h.problem = HandInProblem::Nothing;
        h.source = found->second.front().name + (found->second.front().folder ? "/" : "");
        return h;
    }
    if (stores.size() + archives.size() > 1) {
        h.problem = HandInProblem::Several;
        for (const auto& [key, place] : stores) h.names.push_back(place.shown);
        for (const auto& [shown, path] : archives) h.names.push_back(shown);
        std::sort(h.names.begin(), h.names.end());
        h.source = h.names.front();
        return h;
    }
    if (!stores.empty()) {
        const Place& place = stores.begin()->second;
        h.source = place.shown;
        if (!place.dir.empty()) {
            h.dir = place.dir;
        } else if (!copyInto(id, place.files, h.dir, h.error)) {
            h.problem = HandInProblem::Unpacked;
        }
        return h;
    }
    h.archive = true;
    h.source = archives.front().first;
    h.zip = ReadZip(archives.front().second, [](std::string_view name) { return HandInFile(baseOf(name)); });
    if (!h.zip.ok()) {
        h.problem = HandInProblem::Archive;
        return h;
    }
    // The folder inside the archive that holds the store: a student may zip
    // the files or the folder they lie in.
    std::set<std::string> folders;
    for (const ZipMember& m : h.zip.members)
        if (isStoreFile(baseOf(m.name))) folders.insert(std::string(folderOf(m.name)));
    if (folders.empty()) {
        h.problem = HandInProblem::ArchiveNoStore;
        return h;
    }
    if (folders.size() > 1) {
        h.problem = HandInProblem::ArchiveSeveral;
        for (const std::string& f : folders) h.names.push_back(f.empty() ? std::string("/") : f + "/");
        return h;
    }
    std::vector<ZipMember> taken;
    for (ZipMember& m : h.zip.members)
        if (folderOf(m.name) == *folders.begin())
            taken.push_back({std::string(baseOf(m.name)), std::move(m.bytes), m.mtime});
    h.zip.members.clear();
    if (!unpackInto(id, taken, h.dir, h.error)) h.problem = HandInProblem::Unpacked;
    return h;
}

bool HandIns::makeFolder(const std::string& id, std::string& dir, int& error) {
    if (temp_.empty()) {
        temp_ = sys::MakeTemporaryFolder("tarvin-grade-");
        if (temp_.empty()) return error = errno, false;
    }
    dir = temp_ + "/" + id;
    if (sys::MakeFolder(dir) != 0) return error = errno, false;
    return true;
}

bool HandIns::unpackInto(const std::string& id, const std::vector<ZipMember>& members, std::string& dir,
                         int& error) {
    if (!makeFolder(id, dir, error)) return false;
    std::set<std::string> written;
    for (const ZipMember& m : members) {
        // The same name twice in an archive: the first stands, as unzip's would.
        if (!written.insert(m.name).second) continue;
        if ((error = writeNew(dir + "/" + m.name, m.bytes)) != 0) return false;
    }
    return true;
}

bool HandIns::copyInto(const std::string& id, const std::vector<std::pair<std::string, std::string>>& files,
                       std::string& dir, int& error) {
    std::vector<ZipMember> members;
    for (const auto& [name, path] : files) {
        ZipMember m{name, {}, 0};
        if ((error = ReadWholeFile(path, m.bytes)) != 0) return false;
        members.push_back(std::move(m));
    }
    return unpackInto(id, members, dir, error);
}

}  // namespace tarvin
