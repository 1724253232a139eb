// SPDX-License-Identifier: GPL-3.0-or-later
// The three-file commit of a save, and finishing or undoing one that a kill
// or a power cut interrupted.
#include "store/Commit.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "store/Errors.h"
#include "store/Format.h"
#include "store/JournalLine.h"
#include "store/Platform.h"
#include "store/Store.h"

namespace tarvin {

using Bytes = std::vector<std::uint8_t>;

std::string stagingName(const char* file) { return std::string(file) + ".new"; }
std::string copyTempName(const char* file) { return std::string(file) + ".bak.new"; }

void syncDir(const std::string& dir) { sys::SyncFolder(dir); }

namespace {

constexpr const char* SaveOrder[] = {MatrixFile, ObjectsFile, SubjectsFile};
constexpr const char* MarkerHead = "tarvin-commit 1";  // the staged files' names, sizes and checks follow
constexpr const char* MarkerEnd = "end";

// The marker's check of a staged file: FNV-1a over its bytes, as 16 hex
// digits. It tells a file cut short or another save's from the one marked;
// nobody forges these files, and a cryptographic digest would cost the save
// more than it is worth.
std::string hexDigest(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t n = 0; n < size; ++n) {
        h ^= data[n];
        h *= 1099511628211ull;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int k = 15; k >= 0; --k, h >>= 4) out[static_cast<std::size_t>(k)] = Hex[h & 0xF];
    return out;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size, std::string& why) {
    const int err = WriteAll(fd, data, size);
    if (err == 0) return true;
    why = err == WroteNothing ? std::string("не удалось записать все байты файла") : reasonText(err);
    return false;
}

// Creates `path` anew (whatever regular file had the name goes first) and
// writes `bytes`; the open file, or -1 with `why` set and nothing left.
int writeUnsynced(const std::string& path, const std::uint8_t* data, std::size_t size, unsigned mode,
                  bool setMode, std::string& why) {
    if (sys::Remove(path) != 0 && errno != ENOENT) {
        why = reasonText(errno);
        return -1;
    }
    const int fd = sys::Open(path, sys::WriteOnly | sys::Create | sys::Exclusive, 0666);
    if (fd < 0) {
        why = reasonText(errno);
        return -1;
    }
    if (setMode) sys::SetMode(fd, mode);
    if (!writeAll(fd, data, size, why)) {
        sys::Close(fd);
        sys::Remove(path);
        return -1;
    }
    return fd;
}

// Syncs and closes a file that writeUnsynced wrote; a failure removes it.
bool syncAndClose(int fd, const std::string& path, std::string& why) {
    bool ok = true;
    if (sys::Sync(fd) != 0) {
        why = reasonText(errno);
        ok = false;
    }
    if (sys::Close(fd) != 0 && ok) {
        why = reasonText(errno);
        ok = false;
    }
    if (!ok) sys::Remove(path);
    return ok;
}

// Creates `path` anew, writes `bytes`, syncs and closes it. A failure removes
// what was written.
bool writeNew(const std::string& path, const std::uint8_t* data, std::size_t size, unsigned mode,
              bool setMode, std::string& why) {
    const int fd = writeUnsynced(path, data, size, mode, setMode, why);
    return fd >= 0 && syncAndClose(fd, path, why);
}

// The permissions a staged file takes: those of the store file it replaces,
// or 0666 less the umask for a first one (`replacing` false).
unsigned modeToKeep(const std::string& dir, const char* file, bool& replacing) {
    sys::FileInfo old;
    replacing = sys::LinkStatus(joinPath(dir, file), old) == 0 && old.kind == sys::Kind::Regular;
    return old.mode;
}

// A regular file's bytes (never through a link); false when nothing readable
// is there.
bool readRegular(const std::string& path, Bytes& out) {
    out.clear();
    const int fd = sys::Open(path, sys::ReadOnly | sys::NoFollow | sys::NonBlock);
    if (fd < 0) return false;
    sys::FileInfo st;
    if (sys::FileStatus(fd, st) != 0 || st.kind != sys::Kind::Regular) {
        sys::Close(fd);
        return false;
    }
    std::uint8_t buf[65536];
    for (;;) {
        const std::ptrdiff_t got = sys::Read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            sys::Close(fd);
            return false;
        }
        if (got == 0) break;
        out.insert(out.end(), buf, buf + got);
    }
    sys::Close(fd);
    return true;
}

bool isRegular(const std::string& path) {
    sys::FileInfo st;
    return sys::LinkStatus(path, st) == 0 && st.kind == sys::Kind::Regular;
}

void removeRegular(const std::string& path) {
    if (isRegular(path)) sys::Remove(path);
}

struct MarkedFile {
    std::string name;
    std::size_t size = 0;
    std::string digest;
};

// The three files a whole marker names; nothing for a marker cut short.
bool parseMarker(const Bytes& bytes, std::vector<MarkedFile>& files) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    if (!std::getline(in, line) || line != MarkerHead) return false;
    for (const char* expected : SaveOrder) {
        if (!std::getline(in, line)) return false;
        std::istringstream fields(line);
        MarkedFile f;
        if (!(fields >> f.name >> f.size >> f.digest) || f.name != expected || f.digest.size() != 16)
            return false;
        files.push_back(f);
    }
    return std::getline(in, line) && line == MarkerEnd && in.peek() == std::char_traits<char>::eof();
}

bool matches(const Bytes& bytes, const MarkedFile& f) {
    return bytes.size() == f.size && hexDigest(bytes.data(), bytes.size()) == f.digest;
}

// "matrix.txt.Ab3xY9": a temporary that an earlier version of the program
// wrote before renaming it over the store file. Six letters and digits, not
// all small letters (a name a person gives, like "objects.txt.backup", is
// not one), and no longer than the store file.
bool earlierTemporary(const std::string& dir, const std::string& name) {
    for (const char* file : SaveOrder) {
        const std::string prefix = std::string(file) + ".";
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool mixed = false;
        for (std::size_t n = prefix.size(); n < name.size(); ++n) {
            const char c = name[n];
            const bool lower = c >= 'a' && c <= 'z';
            const bool other = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (!lower && !other) return false;
            mixed = mixed || other;
        }
        if (!mixed) return false;
        sys::FileInfo st;
        const std::string path = joinPath(dir, name);
        if (sys::LinkStatus(path, st) != 0 || st.kind != sys::Kind::Regular) return false;
        StoreFile kind = StoreFile::Matrix;
        if (std::strcmp(file, ObjectsFile) == 0) kind = StoreFile::Objects;
        if (std::strcmp(file, SubjectsFile) == 0) kind = StoreFile::Subjects;
        return st.size <= FileSize(kind);
    }
    return false;
}

// What saves cut short leave beside the store files and no save needs:
// unfinished copies and the temporaries of earlier versions. Whether an
// unfinished copy was among them: a save of this version was cut short.
bool removeLeftovers(const std::string& dir) {
    bool copies = false;
    for (const char* file : SaveOrder) {
        const std::string copy = joinPath(dir, copyTempName(file));
        copies = isRegular(copy) || copies;
        removeRegular(copy);
    }
    std::vector<std::string> names;
    if (!sys::FolderNames(dir, names)) return copies;
    std::vector<std::string> gone;
    for (const std::string& name : names)
        if (earlierTemporary(dir, name)) gone.push_back(name);
    for (const std::string& name : gone) sys::Remove(joinPath(dir, name));
    return copies;
}

// The digest of the three store files as they are; empty when one is not
// there to be read.
std::string digestNow(const std::string& dir) {
    Bytes subjects, objects, matrix;
    if (!readRegular(joinPath(dir, SubjectsFile), subjects) ||
        !readRegular(joinPath(dir, ObjectsFile), objects) || !readRegular(joinPath(dir, MatrixFile), matrix))
        return {};
    return FilesDigest(subjects, objects, matrix);
}

}  // namespace

bool stageFile(const std::string& dir, const char* file, const Bytes& bytes, std::string& why) {
    bool replacing = false;
    const unsigned mode = modeToKeep(dir, file, replacing);
    return writeNew(joinPath(dir, stagingName(file)), bytes.data(), bytes.size(), mode, replacing, why);
}

bool stageFiles(const std::string& dir, const std::vector<Staged>& files, const char*& failed,
                std::string& why) {
    std::vector<int> open;
    // A failure takes back every file staged so far.
    auto giveUp = [&](const char* file) {
        for (std::size_t n = 0; n < open.size(); ++n) {
            if (open[n] >= 0) sys::Close(open[n]);
            sys::Remove(joinPath(dir, stagingName(files[n].file)));
        }
        failed = file;
        return false;
    };
    for (const Staged& f : files) {
        bool replacing = false;
        const unsigned mode = modeToKeep(dir, f.file, replacing);
        const int fd = writeUnsynced(joinPath(dir, stagingName(f.file)), f.bytes->data(), f.bytes->size(),
                                     mode, replacing, why);
        if (fd < 0) return giveUp(f.file);
        // The disk starts on these bytes now, so that the syncs below find
        // them written, and the journal commit of the first carries them all.
        sys::StartWriteback(fd);
        open.push_back(fd);
    }
    // Each file is still synced on its own: the marker written after this
    // may only ever name bytes that a power cut cannot take back.
    for (std::size_t n = 0; n < files.size(); ++n) {
        const int fd = open[n];
        open[n] = -1;
        if (!syncAndClose(fd, joinPath(dir, stagingName(files[n].file)), why)) return giveUp(files[n].file);
    }
    return true;
}

bool writeCommitMarker(const std::string& dir, const std::vector<Staged>& files, std::string& why) {
    std::string text = std::string(MarkerHead) + "\n";
    for (const Staged& f : files)
        text += std::string(f.file) + " " + std::to_string(f.bytes->size()) + " " +
                hexDigest(f.bytes->data(), f.bytes->size()) + "\n";
    text += std::string(MarkerEnd) + "\n";
    return writeNew(joinPath(dir, CommitMarkerFile), reinterpret_cast<const std::uint8_t*>(text.data()),
                    text.size(), 0, false, why);
}

namespace {

// Whether anything was there to remove.
bool removeStaging(const std::string& dir) {
    bool found = false;
    for (const char* file : SaveOrder) {
        const std::string staged = joinPath(dir, stagingName(file));
        found = isRegular(staged) || found;
        removeRegular(staged);
    }
    const std::string marker = joinPath(dir, CommitMarkerFile);
    found = isRegular(marker) || found;
    removeRegular(marker);
    return found;
}

}  // namespace

void discardStaging(const std::string& dir) { removeStaging(dir); }

void ForgetInterruptedSave(const std::string& dir) {
    const std::string marker = joinPath(dir, CommitMarkerFile);
    if (isRegular(marker)) sys::Remove(marker);
}

RecoverResult FinishInterruptedSave(const std::string& dir, MarkerKept keep) {
    RecoverResult result;
    const std::string markerPath = joinPath(dir, CommitMarkerFile);
    // The finish acts on what the look finds, so that a reader of the folder
    // and the next start never disagree on what it holds.
    const SaveLeftOver view = LookAtInterruptedSave(dir);
    if (!view.committed) {
        // No commit: the staged files never replaced anything.
        const bool staged = removeStaging(dir);
        if (removeLeftovers(dir) || staged) {
            result.found = RecoverResult::Found::Undone;
            result.digest = digestNow(dir);
        }
        return result;
    }
    if (!view.ok) {
        result.ok = false;
        result.message = view.message;
        return result;
    }
    for (const std::string& name : view.staged) {
        const std::string target = joinPath(dir, name);
        if (sys::Replace(joinPath(dir, stagingName(name.c_str())), target) != 0) {
            result.ok = false;
            result.message = "Прерванное сохранение не удалось завершить: файл \"" + name +
                             "\" не заменён: " + reasonText(errno) + ".";
            return result;
        }
    }
    syncDir(dir);
    // A marker whose files were all in place already was left by a crash
    // between the renames and the save's journal line: the save is told as
    // finished all the same, so that the journal has a line for it.
    result.found = RecoverResult::Found::Finished;
    result.finished = !view.staged.empty();
    result.digest = digestNow(dir);
    if (keep == MarkerKept::No) sys::Remove(markerPath);
    removeLeftovers(dir);
    return result;
}

SaveLeftOver LookAtInterruptedSave(const std::string& dir) {
    SaveLeftOver view;
    const std::string markerPath = joinPath(dir, CommitMarkerFile);
    view.left = isRegular(markerPath);
    for (const char* file : SaveOrder) view.left = view.left || isRegular(joinPath(dir, stagingName(file)));
    Bytes marker;
    std::vector<MarkedFile> marked;
    // Without a whole marker the start removes what is staged: the store
    // files stay as they are.
    if (!view.left || !readRegular(markerPath, marker) || !parseMarker(marker, marked)) return view;
    view.committed = true;
    // Each marked file is either still staged or already renamed, and either
    // way holds what the marker names: the marker is written only once all
    // three staged files are on disk.
    for (const MarkedFile& f : marked) {
        Bytes bytes;
        const std::string staged = joinPath(dir, stagingName(f.name.c_str()));
        if (isRegular(staged)) {
            if (readRegular(staged, bytes) && matches(bytes, f)) {
                view.staged.push_back(f.name);
                continue;
            }
        } else if (readRegular(joinPath(dir, f.name), bytes) && matches(bytes, f)) {
            continue;
        }
        view.ok = false;
        view.staged.clear();
        view.file = f.name;
        view.message = "Прерванное сохранение не удалось завершить: файл \"" + f.name +
                       "\" не совпадает с записанным в отметке \"" + CommitMarkerFile +
                       "\". Файлы хранилища могут быть из разных сохранений.";
        return view;
    }
    return view;
}

}  // namespace tarvin
