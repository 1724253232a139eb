// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the three store files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "store/Clock.h"
#include "store/Commit.h"
#include "store/Errors.h"
#include "store/FolderSource.h"
#include "store/Platform.h"
#include "store/Store.h"

namespace tarvin {

Standing StandingAt(const std::string& path) {
    sys::FileInfo st;
    if (sys::LinkStatus(path, st) != 0 || st.kind == sys::Kind::Regular) return {};
    switch (st.kind) {
        case sys::Kind::Link: {
            const std::optional<std::string> target = sys::LinkTarget(path);
            return {Standing::Kind::Link, target ? *target : std::string()};
        }
        case sys::Kind::Directory:
            return {Standing::Kind::Directory, {}};
        case sys::Kind::Device:
            return {Standing::Kind::Device, {}};
        case sys::Kind::Pipe:
            return {Standing::Kind::Pipe, {}};
        case sys::Kind::Socket:
            return {Standing::Kind::Socket, {}};
        default:
            return {Standing::Kind::Other, {}};
    }
}

namespace {

bool exists(const std::string& path) {
    sys::FileInfo st;
    return sys::LinkStatus(path, st) == 0;
}

bool isDirectory(const std::string& path) {
    sys::FileInfo st;
    return sys::LinkStatus(path, st) == 0 && st.kind == sys::Kind::Directory;
}

// Why a store file could not be read at all; false when its bytes are there
// to decode.
bool unreadable(const FileBytes& found, const char* file, FileFault& fault) {
    fault = {};
    fault.file = file;
    switch (found.state) {
        case FileBytes::State::Read:
            return false;
        case FileBytes::State::LookupFailed:
            fault.kind = found.error == ENOENT ? FileFault::Kind::NotFound : FileFault::Kind::OpenFailed;
            fault.error = found.error;
            return true;
        // Only a regular file is read: a directory cannot be, and a pipe or
        // device would block the start of the program or never end.
        case FileBytes::State::Directory:
            fault.kind = FileFault::Kind::NotAFile;
            fault.standing.kind = Standing::Kind::Directory;
            return true;
        case FileBytes::State::NotRegular:
            fault.kind = FileFault::Kind::NotAFile;
            fault.standing.kind = Standing::Kind::Other;
            return true;
        case FileBytes::State::OpenFailed:
            fault.kind = FileFault::Kind::OpenFailed;
            fault.error = found.error;
            return true;
    }
    return false;
}

// Why the load stops at record `n`, the first that the file holds only
// `got` bytes of: a read that failed, or the file's end.
FileFault cutShort(const FileBytes& found, const char* file, std::size_t size, int count, int n,
                   std::size_t got) {
    FileFault fault;
    fault.file = file;
    fault.record = n;
    if (found.error != 0) {
        fault.kind = FileFault::Kind::ReadFailed;
        fault.error = found.error;
        return fault;
    }
    fault.kind = FileFault::Kind::EndsInRecord;
    fault.have = static_cast<std::size_t>(n - 1) * size + got;
    fault.want = static_cast<std::size_t>(count) * size;
    return fault;
}

// Stops the load at record `n`, `fault` telling why.
bool stopAt(LoadResult& result, int n, FileFault fault) {
    result.ok = false;
    result.record = n;
    result.fault = std::move(fault);
    return false;
}

// Reads `count` records of `size` bytes; `take` receives each full record and
// the zero-padded rest of a record the file ends inside. `take` returns false
// for a damaged record, which stops the load before the record is stored.
// `longer` tells whether bytes follow the last record: they are not read.
template <typename Take>
bool readRecords(FileSource& src, const char* file, std::size_t size, int count, LoadResult& result,
                 bool& longer, Take take) {
    longer = false;
    result.file = file;
    // One byte past the records tells a longer file.
    const std::size_t wanted = size * static_cast<std::size_t>(count);
    const FileBytes found = src.read(file, wanted + 1);
    if (FileFault fault; unreadable(found, file, fault)) {
        result.ok = false;
        result.fault = std::move(fault);
        return false;
    }
    const std::size_t have = found.bytes.size();
    std::vector<std::uint8_t> buf(size);
    for (int n = 1; n <= count; ++n) {
        const std::size_t at = std::min(size * static_cast<std::size_t>(n - 1), have);
        const std::size_t got = std::min(size, have - at);
        const bool full = got == size;
        const std::uint8_t* rec = found.bytes.data() + at;
        if (!full) {
            // The rest of a record the file ends inside stays zero.
            std::fill(std::copy_n(rec, got, buf.begin()), buf.end(), 0);
            rec = buf.data();
        }
        if (got > 0 && !take(n, rec)) {
            FileFault fault;
            fault.kind = FileFault::Kind::NameTooLong;
            fault.file = file;
            fault.record = n;
            return stopAt(result, n, std::move(fault));
        }
        if (!full) return stopAt(result, n, cutShort(found, file, size, count, n, got));
    }
    longer = have > wanted;
    return true;
}

// ---- Telling a changed file by its stamp -----------------------------------
//
// Before a save replaces a file it learns whether something else changed the
// file since this store read or wrote it. Comparing its bytes always tells;
// the stamp (device, inode, size, modification and change times) tells only
// sometimes. File systems keep times in steps (the kernel's tick of a few
// milliseconds, a second, two seconds on FAT), and a write within the same
// step as the change before it can leave both times as they were, and the
// size too when it writes as many bytes. The change time is never set back by
// a program (only a clock set back moves it back). So a stamp taken when the
// file's last change was more than a step in the past tells every later
// change: a later write gets a later change time, a replacement another inode.
// A stamp taken sooner is not kept, and the bytes are compared instead. That
// is always so for what a save has just written; the stamp spares the read of
// files that were loaded long after their last change, as at the start.
constexpr std::int64_t StampStepNs = 2'000'000'000;  // the coarsest step: FAT's two seconds

Store::Seen::Stamp stampOf(const sys::FileInfo& st) {
    Store::Seen::Stamp stamp;
    stamp.device = st.device;
    stamp.inode = st.inode;
    stamp.size = static_cast<std::int64_t>(st.size);
    stamp.modifiedNs = st.modifiedNs;
    stamp.changedNs = st.changedNs;
    return stamp;
}

// Whether a stamp taken now tells every later change of the file.
bool settled(const sys::FileInfo& st, const Clock& clock) {
    const std::int64_t now = clock.nowNs();
    if (now == 0) return false;
    const std::int64_t before = now - StampStepNs;
    return st.changedNs < before && st.modifiedNs < before;
}

}  // namespace

DirectorySource::DirectorySource(std::string dir, std::vector<std::string> staged, const Clock& clock)
    : dir_(std::move(dir)), staged_(std::move(staged)), clock_(clock) {}

std::string DirectorySource::pathOf(const char* file) const {
    const bool isStaged = std::find(staged_.begin(), staged_.end(), file) != staged_.end();
    return joinPath(dir_, isStaged ? stagingName(file) : std::string(file));
}

DirectorySource::Buffer& DirectorySource::bufferOf(const char* file) {
    for (Buffer& b : buffers_)
        if (b.file == file) return b;
    buffers_.push_back({file, false, 0, {}});
    return buffers_.back();
}

FileBytes DirectorySource::read(const char* file, std::size_t limit) {
    const std::string path = pathOf(file);
    Buffer& buf = bufferOf(file);
    buf.read = false;
    FileBytes found;
    sys::FileInfo st;
    if (sys::Status(path, st) != 0) {
        found.state = FileBytes::State::LookupFailed;
        found.error = errno;
        return found;
    }
    if (st.kind != sys::Kind::Regular) {
        found.state =
            st.kind == sys::Kind::Directory ? FileBytes::State::Directory : FileBytes::State::NotRegular;
        return found;
    }
    const int f = sys::Open(path, sys::ReadOnly);
    if (f < 0) {
        found.state = FileBytes::State::OpenFailed;
        found.error = errno;
        return found;
    }
    buf.bytes.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const std::ptrdiff_t n = sys::Read(f, buf.bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) found.error = errno != 0 ? errno : EIO;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    buf.bytes.resize(got);
    buf.read = true;
    buf.size = static_cast<std::int64_t>(st.size);
    // Taken after the read: a write while it ran shows in the times.
    if (sys::FileInfo read; sys::FileStatus(f, read) == 0) {
        noteStamp(file, read);
        buf.size = static_cast<std::int64_t>(read.size);
    }
    sys::Close(f);
    found.bytes = std::span<const std::uint8_t>(buf.bytes.data(), got);
    return found;
}

bool DirectorySource::exists(const char* file) { return tarvin::exists(pathOf(file)); }

bool DirectorySource::settledStamp(const char* file, Store::Seen::Stamp& stamp) const {
    for (const Stamped& s : stamps_)
        if (std::strcmp(s.file, file) == 0 && s.settled) {
            stamp = s.stamp;
            return true;
        }
    return false;
}

DirectorySource::Taken DirectorySource::taken(const char* file) const {
    for (const Buffer& b : buffers_)
        if (b.file == file && b.read) return {true, b.size, b.bytes};
    return {};
}

void DirectorySource::noteStamp(const char* file, const sys::FileInfo& st) {
    stamps_.push_back({file, stampOf(st), settled(st, clock_)});
}

namespace {

// ---- What the store last found or left in each file --------------------------

using Bytes = std::vector<std::uint8_t>;

Store::Seen seenBytes(Bytes bytes) {
    Store::Seen seen;
    seen.known = true;
    seen.present = true;
    seen.bytes = std::move(bytes);
    return seen;
}

bool sameFile(const Store::Seen& a, const Store::Seen& b) {
    return a.present == b.present && (!a.present || a.bytes == b.bytes);
}

Store::Seen& seenFor(Store& s, const char* file) {
    if (std::strcmp(file, SubjectsFile) == 0) return s.seen.subjects;
    if (std::strcmp(file, ObjectsFile) == 0) return s.seen.objects;
    return s.seen.matrix;
}

// The tables as their files hold them, TekLev as it stands.
Bytes objectsImage(const Store& s) { return EncodeFile(s, StoreFile::Objects); }
Bytes subjectsImage(const Store& s) { return EncodeFile(s, StoreFile::Subjects); }

// A file loaded in full held exactly the image of its table as loaded; a file
// that is not there is remembered as absent; a file that is there but was not
// loaded in full is kept in a copy at the save anyway, and stays unknown.
// The folder is set by the caller that knows it.
void rememberLoaded(Store& s, DirectorySource& src, bool objectsWhole, bool subjectsWhole, bool matrixWhole) {
    s.seen = {};
    auto note = [&](Store::Seen& seen, const char* file, bool whole, auto&& image) {
        if (whole) {
            seen = seenBytes(image());
            seen.stamped = src.settledStamp(file, seen.stamp);
        } else if (!src.exists(file)) {
            seen.known = true;
        }
    };
    note(s.seen.objects, ObjectsFile, objectsWhole, [&] { return objectsImage(s); });
    note(s.seen.subjects, SubjectsFile, subjectsWhole, [&] { return subjectsImage(s); });
    note(s.seen.matrix, MatrixFile, matrixWhole, [&] { return Bytes(s.matrix.begin(), s.matrix.end()); });
}

}  // namespace

namespace {
// Which files loaded in full, for the check before the save replaces them.
struct Whole {
    bool objects = false, subjects = false, matrix = false;
};

LoadResult loadFrom(Store& s, FileSource& src, Whole& whole) {
    LoadResult result;
    s.unloaded = {};
    // A file longer than its records loads them and goes on with the next
    // file; the bytes after them were never read, so the file is kept whole
    // in a copy before the save replaces it, and the box says so.
    bool objectsLonger = false, subjectsLonger = false, matrixLonger = false;
    // Each record is decoded here and stored only when sound; decode sets every field.
    TObjectRec o;
    TSubjectRec u;
    const bool objectsOk = readRecords(src, ObjectsFile, TObjectRec::Size, MaxObjects, result, objectsLonger,
                                       [&](int n, const std::uint8_t* rec) {
                                           o.decode(rec);
                                           if (!o.namesSound()) return false;
                                           s.Object(n) = o;
                                           return true;
                                       });
    const bool subjectsOk =
        objectsOk && readRecords(src, SubjectsFile, TSubjectRec::Size, MaxSubjects, result, subjectsLonger,
                                 [&](int n, const std::uint8_t* rec) {
                                     u.decode(rec);
                                     if (!u.namesSound()) return false;
                                     s.Subject(n) = u;
                                     return true;
                                 });
    const bool matrixOk =
        subjectsOk && readRecords(src, MatrixFile, 1, static_cast<int>(s.matrix.size()), result, matrixLonger,
                                  [&](int n, const std::uint8_t* rec) {
                                      s.matrix[static_cast<std::size_t>(n - 1)] = rec[0];
                                      return true;
                                  });
    // A file that is there but was not loaded in full must survive the next save.
    s.unloaded.objects = objectsLonger || (!objectsOk && src.exists(ObjectsFile));
    s.unloaded.subjects = subjectsLonger || (!subjectsOk && src.exists(SubjectsFile));
    s.unloaded.matrix = matrixLonger || (!matrixOk && src.exists(MatrixFile));
    whole = {objectsOk && !objectsLonger, subjectsOk && !subjectsLonger, matrixOk && !matrixLonger};

    auto note = [&](bool isLonger, const char* file, int count, bool bytes) {
        if (isLonger) result.longer.push_back({file, count, bytes});
    };
    note(objectsLonger, ObjectsFile, MaxObjects, false);
    note(subjectsLonger, SubjectsFile, MaxSubjects, false);
    note(matrixLonger, MatrixFile, static_cast<int>(s.matrix.size()), true);
    // Every record loaded: the tables are whole and nothing stopped the load.
    if (matrixOk) result.file.clear();
    s.changed.emitChanged();
    return result;
}

}  // namespace

LoadResult LoadStore(Store& s, FileSource& src) {
    // Bytes from elsewhere tell nothing of what a folder holds.
    s.seen = {};
    Whole whole;
    return loadFrom(s, src, whole);
}

LoadResult LoadStore(Store& s, const std::string& dir, const Clock& clock) {
    DirectorySource source(dir, {}, clock);
    Whole whole;
    LoadResult result = loadFrom(s, source, whole);
    // What was loaded from this folder is what its next save checks against.
    rememberLoaded(s, source, whole.objects, whole.subjects, whole.matrix);
    s.seen.dir = dir;
    return result;
}

namespace {

enum class Copy { Kept, Nothing, Failed };

// Copies `path` to the first of "F.bak", "F.1.bak", "F.2.bak", ... that does
// not exist yet; an earlier copy is never overwritten. The bytes go to a
// temporary name first and take the copy's name only once they are on disk,
// so that a copy by that name is always whole. Only a regular file holds
// bytes worth keeping: a dangling link or a directory in the file's place has
// none, and the save reports what stands in its way.
Copy keepCopy(const std::string& dir, const char* file, std::string& kept, Cause& why) {
    bool failed = false;
    const std::string path = joinPath(dir, file);
    const int in = sys::Open(path, sys::ReadOnly | sys::NonBlock);
    if (in < 0) {
        if (errno == ENOENT) return Copy::Nothing;
        why = Cause::fromErrno(errno);
        return Copy::Failed;
    }
    sys::FileInfo st;
    if (sys::FileStatus(in, st) != 0) {
        why = Cause::fromErrno(errno);
        sys::Close(in);
        return Copy::Failed;
    }
    if (st.kind != sys::Kind::Regular) {
        sys::Close(in);
        return Copy::Nothing;
    }
    const std::string temp = joinPath(dir, copyTempName(file));
    if (isDirectory(temp)) {
        why = {Cause::Kind::DirectoryAt, 0, copyTempName(file)};
        sys::Close(in);
        return Copy::Failed;
    }
    sys::Remove(temp);
    const int out = sys::Open(temp, sys::WriteOnly | sys::Create | sys::Exclusive, 0644);
    if (out < 0) {
        why = Cause::fromErrno(errno);
        sys::Close(in);
        return Copy::Failed;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const std::ptrdiff_t got = sys::Read(in, buf, sizeof buf);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (const int err = WriteAll(out, buf, static_cast<std::size_t>(got)); err != 0) {
            errno = err == WroteNothing ? EIO : err;
            ok = false;
            break;
        }
    }
    if (!ok) {
        why = Cause::fromErrno(errno);
        failed = true;
    }
    ok = ok && sys::Sync(out) == 0;
    ok = (sys::Close(out) == 0) && ok;
    sys::Close(in);
    // The first free name, never replacing one that appears meanwhile.
    for (int n = 0; ok && n < 10000; ++n) {
        kept = file;
        if (n > 0) kept += '.' + std::to_string(n);
        kept += ".bak";
        const std::string name = joinPath(dir, kept);
        if (sys::RenameNoReplace(temp, name) == 0) {
            syncDir(dir);
            return Copy::Kept;
        }
        if (errno == EEXIST) continue;
        break;
    }
    if (!failed) why = Cause::fromErrno(errno);
    sys::Remove(temp);
    return Copy::Failed;
}

// The file at `path` now: absent, or its bytes, and its stamp in `now` when
// that tells every later change. `err` is set when something stands there
// that cannot be read.
Store::Seen onDisk(const std::string& path, int& err) {
    Store::Seen now;
    now.known = true;
    err = 0;
    const int fd = sys::Open(path, sys::ReadOnly | sys::NoFollow | sys::NonBlock);
    if (fd < 0) {
        if (errno != ENOENT) err = errno;
        return now;
    }
    now.present = true;
    sys::FileInfo st;
    if (sys::FileStatus(fd, st) == 0 && st.kind == sys::Kind::Regular) now.bytes.reserve(st.size);
    std::uint8_t buf[65536];
    for (;;) {
        const std::ptrdiff_t got = sys::Read(fd, buf, sizeof buf);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        now.bytes.insert(now.bytes.end(), buf, buf + got);
    }
    // Taken after the read, as at the load: a write while it ran shows in the times.
    if (err == 0 && sys::FileStatus(fd, st) == 0 && st.kind == sys::Kind::Regular &&
        settled(st, SystemClock())) {
        now.stamp = stampOf(st);
        now.stamped = true;
    }
    sys::Close(fd);
    return now;
}

// Whether the file at `path` is as `seen` says: by its stamp where that tells,
// else by its bytes. `err` is set when something stands there that cannot be
// read; `now` receives what was read.
// A file whose bytes prove it unchanged keeps the stamp taken as they were
// read, when that stamp tells every later change: the next save then needs
// only the stamp. So a file the save just wrote is read back once, at the
// first save after it, and not again while its stamp holds.
bool unchanged(Store::Seen& seen, const std::string& path, Store::Seen& now, int& err) {
    err = 0;
    sys::FileInfo st;
    if (seen.stamped && sys::LinkStatus(path, st) == 0 && st.kind == sys::Kind::Regular &&
        stampOf(st) == seen.stamp)
        return true;
    now = onDisk(path, err);
    if (err != 0 || !sameFile(now, seen)) return false;
    seen.stamp = now.stamp;
    seen.stamped = now.stamped;
    return true;
}

// One save of a store into a folder, its parts in the order they run.
class Saving {
public:
    Saving(Store& s, const std::string& dir, FileLevels files) : s_(s), dir_(dir), files_(files) {}

    SaveResult run(MemoryLevels levels, const std::function<void(const SaveResult&)>& journal) {
        forgetOtherFolder();
        // A save of an earlier run cut short is finished first; one that cannot
        // be finished is given up, since this save writes its files anew.
        if (!FinishInterruptedSave(dir_).ok) discardStaging(dir_);
        encode();
        if (!noneInTheWay() || !keepWhatWouldBeLost()) return nothingReplaced();
        std::vector<Step*> writing;
        for (Step& step : steps_)
            if (step.write) writing.push_back(&step);
        // Only the files whose bytes change are replaced: each of the others
        // still holds, as the check above found, exactly what this save
        // would write into it.
        if (!writing.empty() && !replace(writing)) return result_;
        // The marker goes only after the save's journal line: a crash between
        // the two leaves it, for the next start to tell the save.
        if (journal) journal(result_);
        if (!writing.empty()) sys::Remove(joinPath(dir_, CommitMarkerFile));
        for (Step* step : writing) seenFor(s_, step->file) = seenBytes(std::move(step->bytes));
        if (levels == MemoryLevels::ToOne) {
            for (TSubjectRec& subject : s_.subjects) subject.TekLev = 1;
            s_.changed.emitChanged();
        }
        return result_;
    }

private:
    struct Step {
        const char* file;
        bool* unloaded;
        Bytes bytes;
        bool write = true;  // the file on disk does not hold `bytes`
    };

    // The files in `writing` replaced, the folder synced after the renames;
    // false when the save stopped, `result_` saying why.
    bool replace(const std::vector<Step*>& writing) {
        std::vector<Staged> staged;
        for (const Step* step : writing) staged.push_back({step->file, &step->bytes});
        const bool one = writing.size() == 1;
        if (!(one ? stageOne(staged) : stageAndMarkAll(staged))) {
            discardStaging(dir_);
            nothingReplaced();
            return false;
        }
        switch (replaceAll(writing)) {
            case Replaced::None:
                discardStaging(dir_);
                nothingReplaced();
                return false;
            case Replaced::Some:
                return false;
            case Replaced::All:
                break;
        }
        // The renames on disk before the marker goes: without it a power
        // cut could keep the marker's removal and lose a rename.
        syncDir(dir_);
        return true;
    }

    // One fault per file that stops the save; the first names the result's file.
    void fail(const char* file, FileFault fault) {
        if (result_.ok) result_.file = file;
        result_.ok = false;
        result_.faults.push_back(std::move(fault));
    }
    static FileFault fault(FileFault::Kind kind, std::string file) {
        FileFault f;
        f.kind = kind;
        f.file = std::move(file);
        return f;
    }

    // Every failure that returns this comes before the first store file is replaced.
    SaveResult nothingReplaced() {
        result_.nothingReplaced = true;
        return result_;
    }

    // What this store knows of the files is of the folder it loaded from or
    // saved to last; of another folder it knows nothing.
    void forgetOtherFolder() {
        if (s_.seen.dir == dir_) return;
        s_.seen = {};
        s_.seen.dir = dir_;
    }

    // Nothing but a regular file is replaced; every file in the way is told.
    // A directory at a file's staging name is in the way too (anything else
    // there is removed before the staging), and the box names that entry:
    // it is what the person has to move away.
    bool noneInTheWay() {
        for (const Step& step : steps_) {
            if (Standing what = StandingAt(joinPath(dir_, step.file)); what.kind != Standing::Kind::None)
                fail(step.file, inTheWay(step.file, std::move(what)));
            const std::string staging = stagingName(step.file);
            if (isDirectory(joinPath(dir_, staging)))
                fail(step.file, inTheWay(staging, {Standing::Kind::Directory, {}}));
        }
        return result_.ok;
    }
    static FileFault inTheWay(const std::string& name, Standing what) {
        FileFault f = fault(FileFault::Kind::InTheWay, name);
        f.standing = std::move(what);
        return f;
    }

    // Copies of what would be lost: a file not loaded in full, or one that
    // something else changed since this store read or wrote it.
    // Each file that is to be replaced is marked so: one not loaded in full,
    // one this store knows nothing of, one changed on disk or absent, and one
    // whose bytes this save changes.
    bool keepWhatWouldBeLost() {
        for (Step& step : steps_) {
            const Store::Seen& seen = seenFor(s_, step.file);
            step.write = true;
            if (*step.unloaded) {
                if (!keepUnloaded(step)) return false;
            } else if (seen.known) {
                bool same = false;
                if (!keepChanged(step, same)) return false;
                step.write = !same || !seen.present || seen.bytes != step.bytes;
            }
        }
        return true;
    }

    bool keepUnloaded(Step& step) {
        std::string kept;
        Cause why;
        switch (keepCopy(dir_, step.file, kept, why)) {
            case Copy::Failed: {
                FileFault f = fault(FileFault::Kind::UnloadedCopyFailed, step.file);
                f.cause = std::move(why);
                fail(step.file, std::move(f));
                return false;
            }
            case Copy::Kept:
                result_.keptCopies.push_back(kept);
                break;
            case Copy::Nothing:
                break;
        }
        // The copy holds those bytes: a retry after a failure below does
        // not keep them twice.
        *step.unloaded = false;
        return true;
    }

    // `same`: the file is as this store last read or wrote it.
    bool keepChanged(const Step& step, bool& same) {
        Store::Seen& seen = seenFor(s_, step.file);
        Store::Seen now;
        int err = 0;
        same = unchanged(seen, joinPath(dir_, step.file), now, err);
        if (same) return true;
        if (err != 0) {
            FileFault f = fault(FileFault::Kind::ReadBeforeReplace, step.file);
            f.error = err;
            fail(step.file, std::move(f));
            return false;
        }
        std::string kept;
        Cause why;
        switch (keepCopy(dir_, step.file, kept, why)) {
            case Copy::Failed: {
                FileFault f = fault(FileFault::Kind::ChangedCopyFailed, step.file);
                f.cause = std::move(why);
                fail(step.file, std::move(f));
                return false;
            }
            case Copy::Kept:
                result_.changedCopies.push_back(kept);
                seen = now;
                break;
            case Copy::Nothing:
                break;
        }
        return true;
    }

    // Every run starts at current level 1; only the file gets it here (but
    // for a build that gives the levels byte by byte).
    void encode() {
        steps_[0].bytes = EncodeFile(s_, StoreFile::Matrix);
        steps_[1].bytes = objectsImage(s_);
        steps_[2].bytes = EncodeFile(s_, StoreFile::Subjects, files_ == FileLevels::One);
    }

    // One file: staged and synced; its rename is atomic, and the marker,
    // unsynced, is there only to tell a kill before the journal's line.
    bool stageOne(const std::vector<Staged>& staged) {
        const char* file = staged.front().file;
        if (Cause why; !stageFile(dir_, file, *staged.front().bytes, why)) {
            FileFault f = fault(FileFault::Kind::WriteFailed, file);
            f.cause = std::move(why);
            fail(file, std::move(f));
            return false;
        }
        if (Cause why; !writeCommitMarker(dir_, staged, why, MarkerSync::No)) {
            FileFault f = fault(FileFault::Kind::WriteFailed, CommitMarkerFile);
            f.cause = std::move(why);
            fail(CommitMarkerFile, std::move(f));
            return false;
        }
        return true;
    }

    // Several files: the new files under their staging names and the marker
    // that commits them, on disk together.
    bool stageAndMarkAll(const std::vector<Staged>& staged) {
        const char* failed = nullptr;
        if (Cause why; !stageAndMark(dir_, staged, failed, why)) {
            FileFault f = fault(FileFault::Kind::WriteFailed, failed);
            f.cause = std::move(why);
            fail(failed, std::move(f));
            return false;
        }
        return true;
    }

    enum class Replaced { All, Some, None };

    // Past the marker the save is made: a rename that fails after the first
    // is finished by the next save or the next start.
    Replaced replaceAll(const std::vector<Step*>& writing) {
        for (const Step* step : writing) {
            if (sys::Replace(joinPath(dir_, stagingName(step->file)), joinPath(dir_, step->file)) == 0)
                continue;
            FileFault f = fault(FileFault::Kind::ReplaceFailed, step->file);
            f.error = errno;
            if (step == writing.front()) {
                fail(step->file, std::move(f));
                return Replaced::None;
            }
            f.finishedLater = true;
            fail(step->file, std::move(f));
            // What the folder holds once that is done.
            for (const Step* each : writing) seenFor(s_, each->file) = seenBytes(each->bytes);
            return Replaced::Some;
        }
        return Replaced::All;
    }

    Store& s_;
    const std::string& dir_;
    const FileLevels files_;
    SaveResult result_;
    Step steps_[3] = {
        {MatrixFile, &s_.unloaded.matrix, {}, true},
        {ObjectsFile, &s_.unloaded.objects, {}, true},
        {SubjectsFile, &s_.unloaded.subjects, {}, true},
    };
};

}  // namespace

SaveResult SaveStore(Store& s, const std::string& dir, MemoryLevels levels, FileLevels files,
                     const std::function<void(const SaveResult&)>& journal) {
    return Saving(s, dir, files).run(levels, journal);
}

}  // namespace tarvin
