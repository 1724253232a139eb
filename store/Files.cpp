// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the three store files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "store/Store.h"

namespace tarvin {

Standing StandingAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0) return {Standing::Kind::Link, {}};
        return {Standing::Kind::Link, std::string(target, static_cast<std::size_t>(n))};
    }
    if (S_ISDIR(st.st_mode)) return {Standing::Kind::Directory, {}};
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return {Standing::Kind::Device, {}};
    if (S_ISFIFO(st.st_mode)) return {Standing::Kind::Pipe, {}};
    if (S_ISSOCK(st.st_mode)) return {Standing::Kind::Socket, {}};
    return {Standing::Kind::Other, {}};
}

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

std::int64_t nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

Store::Seen::Stamp stampOf(const struct stat& st) {
    Store::Seen::Stamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.modifiedNs = nanoseconds(st.st_mtim);
    stamp.changedNs = nanoseconds(st.st_ctim);
    return stamp;
}

// Whether a stamp taken now tells every later change of the file.
bool settled(const struct stat& st, const Clock& clock) {
    const std::int64_t before = clock.nowNs() - StampStepNs;
    return nanoseconds(st.st_ctim) < before && nanoseconds(st.st_mtim) < before;
}

// The store files of a directory on disk.
class DirectorySource final : public FileSource {
public:
    DirectorySource(const std::string& dir, const Clock& clock) : dir_(dir), clock_(clock) {}

    FileBytes read(const char* file, std::size_t limit) override {
        const std::string path = joinPath(dir_, file);
        FileBytes found;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            found.state = FileBytes::State::LookupFailed;
            found.error = errno;
            return found;
        }
        if (!S_ISREG(st.st_mode)) {
            found.state = S_ISDIR(st.st_mode) ? FileBytes::State::Directory : FileBytes::State::NotRegular;
            return found;
        }
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            found.state = FileBytes::State::OpenFailed;
            found.error = errno;
            return found;
        }
        buf_.resize(limit);
        const std::size_t got = std::fread(buf_.data(), 1, limit, f);
        if (got < limit && std::ferror(f)) found.error = errno != 0 ? errno : EIO;
        // Taken after the read: a write while it ran shows in the times.
        struct stat read {};
        if (::fstat(::fileno(f), &read) == 0) noteStamp(file, read);
        std::fclose(f);
        found.bytes = std::span<const std::uint8_t>(buf_.data(), got);
        return found;
    }

    bool exists(const char* file) override { return tarvin::exists(joinPath(dir_, file)); }

    // The stamp of `file` as it was read, when that alone tells a later change.
    bool settledStamp(const char* file, Store::Seen::Stamp& stamp) const {
        for (const Stamped& s : stamps_)
            if (std::strcmp(s.file, file) == 0 && s.settled) {
                stamp = s.stamp;
                return true;
            }
        return false;
    }

private:
    struct Stamped {
        const char* file;
        Store::Seen::Stamp stamp;
        bool settled;
    };
    void noteStamp(const char* file, const struct stat& st) {
        stamps_.push_back({file, stampOf(st), settled(st, clock_)});
    }

    std::string dir_;
    const Clock& clock_;
    std::vector<std::uint8_t> buf_;
    std::vector<Stamped> stamps_;
};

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
    DirectorySource source(dir, clock);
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
    const int in = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        if (errno == ENOENT) return Copy::Nothing;
        why = Cause::fromErrno(errno);
        return Copy::Failed;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        why = Cause::fromErrno(errno);
        ::close(in);
        return Copy::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return Copy::Nothing;
    }
    const std::string temp = joinPath(dir, copyTempName(file));
    if (isDirectory(temp)) {
        why = {Cause::Kind::DirectoryAt, 0, copyTempName(file)};
        ::close(in);
        return Copy::Failed;
    }
    ::unlink(temp.c_str());
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        why = Cause::fromErrno(errno);
        ::close(in);
        return Copy::Failed;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buf, sizeof buf);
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
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    ::close(in);
    // The first free name; renameat2 never replaces one that appears meanwhile.
    for (int n = 0; ok && n < 10000; ++n) {
        kept = file;
        if (n > 0) kept += '.' + std::to_string(n);
        kept += ".bak";
        const std::string name = joinPath(dir, kept);
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            syncDir(dir);
            return Copy::Kept;
        }
        if (errno == EEXIST) continue;
        // A file system without renameat2: a link, which never replaces either.
        if ((errno == EINVAL || errno == ENOSYS) && ::link(temp.c_str(), name.c_str()) == 0) {
            ::unlink(temp.c_str());
            syncDir(dir);
            return Copy::Kept;
        }
        if (errno == EEXIST) continue;
        break;
    }
    if (!failed) why = Cause::fromErrno(errno);
    ::unlink(temp.c_str());
    return Copy::Failed;
}

// The file at `path` now: absent, or its bytes. `err` is set when something
// stands there that cannot be read.
Store::Seen onDisk(const std::string& path, int& err) {
    Store::Seen now;
    now.known = true;
    err = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) err = errno;
        return now;
    }
    now.present = true;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) now.bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        now.bytes.insert(now.bytes.end(), buf, buf + got);
    }
    ::close(fd);
    return now;
}

// Whether the file at `path` is as `seen` says: by its stamp where that tells,
// else by its bytes. `err` is set when something stands there that cannot be
// read; `now` receives what was read.
bool unchanged(const Store::Seen& seen, const std::string& path, Store::Seen& now, int& err) {
    err = 0;
    struct stat st {};
    if (seen.stamped && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && stampOf(st) == seen.stamp)
        return true;
    now = onDisk(path, err);
    return err == 0 && sameFile(now, seen);
}

// One save of a store into a folder, its parts in the order they run.
class Saving {
public:
    Saving(Store& s, const std::string& dir, FileLevels files) : s_(s), dir_(dir), files_(files) {}

    SaveResult run(MemoryLevels levels, const std::function<void(const SaveResult&)>& journal) {
        forgetOtherFolder();
        // A save of an earlier run cut short is finished first; one that cannot
        // be finished is given up, since this save writes all three anew.
        if (!FinishInterruptedSave(dir_).ok) discardStaging(dir_);
        if (!noneInTheWay() || !keepWhatWouldBeLost()) return nothingReplaced();
        encode();
        if (!stageAndMark()) {
            discardStaging(dir_);
            return nothingReplaced();
        }
        switch (replaceAll()) {
            case Replaced::None:
                discardStaging(dir_);
                return nothingReplaced();
            case Replaced::Some:
                return result_;
            case Replaced::All:
                break;
        }
        // The renames on disk before the marker goes: without it a power
        // cut could keep the marker's removal and lose a rename.
        syncDir(dir_);
        // The marker goes only after the save's journal line: a crash between
        // the two leaves it, for the next start to tell the save.
        if (journal) journal(result_);
        ::unlink(joinPath(dir_, CommitMarkerFile).c_str());
        for (Step& step : steps_) seenFor(s_, step.file) = seenBytes(std::move(step.bytes));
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
    };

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
    bool keepWhatWouldBeLost() {
        for (Step& step : steps_) {
            if (*step.unloaded) {
                if (!keepUnloaded(step)) return false;
            } else if (seenFor(s_, step.file).known) {
                if (!keepChanged(step)) return false;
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

    bool keepChanged(const Step& step) {
        Store::Seen& seen = seenFor(s_, step.file);
        Store::Seen now;
        int err = 0;
        if (unchanged(seen, joinPath(dir_, step.file), now, err)) return true;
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

    // The three new files on disk under their staging names, and then the
    // marker that commits them.
    bool stageAndMark() {
        std::vector<Staged> staged;
        for (const Step& step : steps_) staged.push_back({step.file, &step.bytes});
        const char* failed = nullptr;
        if (Cause why; !stageFiles(dir_, staged, failed, why)) {
            FileFault f = fault(FileFault::Kind::WriteFailed, failed);
            f.cause = std::move(why);
            fail(failed, std::move(f));
            return false;
        }
        if (Cause why; !writeCommitMarker(dir_, staged, why)) {
            FileFault f = fault(FileFault::Kind::WriteFailed, CommitMarkerFile);
            f.cause = std::move(why);
            fail(CommitMarkerFile, std::move(f));
            return false;
        }
        return true;
    }

    enum class Replaced { All, Some, None };

    // Past the marker the save is made: a rename that fails after the first
    // is finished by the next save or the next start.
    Replaced replaceAll() {
        for (const Step& step : steps_) {
            if (::rename(joinPath(dir_, stagingName(step.file)).c_str(), joinPath(dir_, step.file).c_str()) ==
                0)
                continue;
            FileFault f = fault(FileFault::Kind::ReplaceFailed, step.file);
            f.error = errno;
            if (&step == &steps_[0]) {
                fail(step.file, std::move(f));
                return Replaced::None;
            }
            f.finishedLater = true;
            fail(step.file, std::move(f));
            // What the folder holds once that is done.
            for (const Step& each : steps_) seenFor(s_, each.file) = seenBytes(each.bytes);
            return Replaced::Some;
        }
        return Replaced::All;
    }

    Store& s_;
    const std::string& dir_;
    const FileLevels files_;
    SaveResult result_;
    Step steps_[3] = {
        {MatrixFile, &s_.unloaded.matrix, {}},
        {ObjectsFile, &s_.unloaded.objects, {}},
        {SubjectsFile, &s_.unloaded.subjects, {}},
    };
};

}  // namespace

SaveResult SaveStore(Store& s, const std::string& dir, MemoryLevels levels, FileLevels files,
                     const std::function<void(const SaveResult&)>& journal) {
    return Saving(s, dir, files).run(levels, journal);
}

}  // namespace tarvin
