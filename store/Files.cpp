// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the three store files.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "store/Commit.h"
#include "store/Errors.h"
#include "store/Platform.h"
#include "store/Store.h"

namespace tarvin {

std::string reasonText(int err) {
    switch (err) {
        case ENOENT:
            return "нет такого файла или папки";
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case ENOSPC:
            return "на диске нет места";
        case sys::QuotaExceeded:
            return "превышена дисковая квота";
        case EROFS:
            return "файловая система доступна только для чтения";
        case EISDIR:
            return "на его месте стоит каталог";
        case EIO:
            return "ошибка ввода-вывода";
        case EFBIG:
            return "файл больше допустимого размера";
        default:
            return std::strerror(err);
    }
}

std::string notAFile(const std::string& path) {
    sys::FileInfo st;
    if (sys::LinkStatus(path, st) != 0 || st.kind == sys::Kind::Regular) return {};
    switch (st.kind) {
        case sys::Kind::Link:
            if (const std::optional<std::string> target = sys::LinkTarget(path))
                return "символическая ссылка на \"" + *target + "\"";
            return "символическая ссылка";
        case sys::Kind::Directory:
            return "каталог";
        case sys::Kind::Device:
            return "устройство";
        case sys::Kind::Pipe:
            return "именованный канал";
        case sys::Kind::Socket:
            return "сокет";
        default:
            return "не обычный файл";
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

std::string quoted(const std::string& file) { return "\"" + file + "\""; }

// Why a store file could not be read at all, for the load's box; empty when
// its bytes are there to decode.
std::string unreadable(const FileBytes& found, const char* file) {
    switch (found.state) {
        case FileBytes::State::Read:
            return {};
        case FileBytes::State::LookupFailed:
            return found.error == ENOENT
                       ? "Файл " + quoted(file) + " не найден."
                       : "Не удалось открыть файл " + quoted(file) + ": " + reasonText(found.error) + ".";
        // Only a regular file is read: a directory cannot be, and a pipe or
        // device would block the start of the program or never end.
        case FileBytes::State::Directory:
            return "Не удалось открыть файл " + quoted(file) + ": на его месте стоит каталог.";
        case FileBytes::State::NotRegular:
            return "Не удалось открыть файл " + quoted(file) + ": на его месте стоит не обычный файл.";
        case FileBytes::State::OpenFailed:
            return "Не удалось открыть файл " + quoted(file) + ": " + reasonText(found.error) + ".";
    }
    return {};
}

// Why the load stops at record `n`, the first that the file holds only
// `got` bytes of: a read that failed, or the file's end.
std::string cutShort(const FileBytes& found, const char* file, std::size_t size, int count, int n,
                     std::size_t got) {
    if (found.error != 0)
        return "Ошибка чтения файла " + quoted(file) + " в записи " + std::to_string(n) + ": " +
               reasonText(found.error) + ".";
    return "Файл " + quoted(file) + " кончается внутри записи " + std::to_string(n) + ": в нём " +
           std::to_string(static_cast<std::size_t>(n - 1) * size + got) + " из " +
           std::to_string(static_cast<std::size_t>(count) * size) + " байт.";
}

// Stops the load at record `n`, `message` telling why.
bool stopAt(LoadResult& result, int n, std::string message) {
    result.ok = false;
    result.record = n;
    result.message = std::move(message);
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
    if (std::string why = unreadable(found, file); !why.empty()) {
        result.ok = false;
        result.message = std::move(why);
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
        if (got > 0 && !take(n, rec))
            return stopAt(result, n,
                          "Файл " + quoted(file) + " повреждён: в записи " + std::to_string(n) +
                              " длина имени больше 50. Загрузка остановлена.");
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
bool settled(const sys::FileInfo& st) {
    const std::int64_t now = sys::NowNs();
    if (now == 0) return false;
    const std::int64_t before = now - StampStepNs;
    return st.changedNs < before && st.modifiedNs < before;
}

// The store files of a directory on disk.
class DirectorySource final : public FileSource {
public:
    explicit DirectorySource(const std::string& dir) : dir_(dir) {}

    FileBytes read(const char* file, std::size_t limit) override {
        const std::string path = joinPath(dir_, file);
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
        buf_.resize(limit);
        std::size_t got = 0;
        while (got < limit) {
            const std::ptrdiff_t n = sys::Read(f, buf_.data() + got, limit - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) found.error = errno != 0 ? errno : EIO;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // Taken after the read: a write while it ran shows in the times.
        if (sys::FileInfo read; sys::FileStatus(f, read) == 0) noteStamp(file, read);
        sys::Close(f);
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
    void noteStamp(const char* file, const sys::FileInfo& st) {
        stamps_.push_back({file, stampOf(st), settled(st)});
    }

    std::string dir_;
    std::vector<std::uint8_t> buf_;
    std::vector<Stamped> stamps_;
};

// `unit` counts what the file holds: records, or bytes for the matrix.
std::string longerText(const char* file, int count, const char* unit) {
    std::string text = "Файл ";
    text += quoted(file);
    text += " длиннее своих ";
    text += std::to_string(count);
    text += unit;
    text +=
        ": загружены только они, остальные байты не прочитаны. Прежний файл целиком сохранится в копии "
        "при выходе.";
    return text;
}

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

    auto note = [&](bool isLonger, const char* file, int count, const char* unit) {
        if (!isLonger) return;
        if (!result.warning.empty()) result.warning += '\n';
        result.warning += longerText(file, count, unit);
    };
    note(objectsLonger, ObjectsFile, MaxObjects, " записей");
    note(subjectsLonger, SubjectsFile, MaxSubjects, " записей");
    note(matrixLonger, MatrixFile, static_cast<int>(s.matrix.size()), " байт");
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

LoadResult LoadStore(Store& s, const std::string& dir) {
    DirectorySource source(dir);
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
Copy keepCopy(const std::string& dir, const char* file, std::string& kept, std::string& why) {
    const std::string path = joinPath(dir, file);
    const int in = sys::Open(path, sys::ReadOnly | sys::NonBlock);
    if (in < 0) {
        if (errno == ENOENT) return Copy::Nothing;
        why = reasonText(errno);
        return Copy::Failed;
    }
    sys::FileInfo st;
    if (sys::FileStatus(in, st) != 0) {
        why = reasonText(errno);
        sys::Close(in);
        return Copy::Failed;
    }
    if (st.kind != sys::Kind::Regular) {
        sys::Close(in);
        return Copy::Nothing;
    }
    const std::string temp = joinPath(dir, copyTempName(file));
    if (isDirectory(temp)) {
        why = "на месте \"" + copyTempName(file) + "\" стоит каталог";
        sys::Close(in);
        return Copy::Failed;
    }
    sys::Remove(temp);
    const int out = sys::Open(temp, sys::WriteOnly | sys::Create | sys::Exclusive, 0644);
    if (out < 0) {
        why = reasonText(errno);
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
    if (!ok) why = reasonText(errno);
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
    if (why.empty()) why = reasonText(errno);
    sys::Remove(temp);
    return Copy::Failed;
}

// The file at `path` now: absent, or its bytes. `err` is set when something
// stands there that cannot be read.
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
    sys::Close(fd);
    return now;
}

// Whether the file at `path` is as `seen` says: by its stamp where that tells,
// else by its bytes. `err` is set when something stands there that cannot be
// read; `now` receives what was read.
bool unchanged(const Store::Seen& seen, const std::string& path, Store::Seen& now, int& err) {
    err = 0;
    sys::FileInfo st;
    if (seen.stamped && sys::LinkStatus(path, st) == 0 && st.kind == sys::Kind::Regular &&
        stampOf(st) == seen.stamp)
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
        sys::Remove(joinPath(dir_, CommitMarkerFile));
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

    // One line per file that stops the save; the first names the result's file.
    void fail(const char* file, const std::string& line) {
        if (result_.ok) result_.file = file;
        result_.ok = false;
        if (!result_.message.empty()) result_.message += '\n';
        result_.message += line;
    }

    // Every failure that returns this comes before the first store file is replaced.
    SaveResult nothingReplaced() {
        result_.message += "\nНичего не заменено: все три файла хранилища остались прежними.";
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
            if (const std::string what = notAFile(joinPath(dir_, step.file)); !what.empty())
                fail(step.file, inTheWay(step.file, what));
            const std::string staging = stagingName(step.file);
            if (isDirectory(joinPath(dir_, staging))) fail(step.file, inTheWay(staging, "каталог"));
        }
        return result_.ok;
    }
    static std::string inTheWay(const std::string& name, const std::string& what) {
        return "Не удалось записать файл " + quoted(name) + ": на его месте стоит " + what +
               ", а программа заменяет только обычные файлы в своей папке.";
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
        std::string kept, why;
        switch (keepCopy(dir_, step.file, kept, why)) {
            case Copy::Failed:
                fail(step.file, "Не удалось сохранить копию незагруженного файла " + quoted(step.file) +
                                    ": " + why + ". Файл не перезаписан.");
                return false;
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
            fail(step.file, "Не удалось прочитать файл " + quoted(step.file) +
                                " перед заменой: " + reasonText(err) + ". Файл не перезаписан.");
            return false;
        }
        std::string kept, why;
        switch (keepCopy(dir_, step.file, kept, why)) {
            case Copy::Failed:
                fail(step.file, "Не удалось сохранить копию файла " + quoted(step.file) +
                                    ", изменённого на диске во время работы: " + why +
                                    ". Файл не перезаписан.");
                return false;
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
        if (std::string why; !stageFiles(dir_, staged, failed, why)) {
            fail(failed, "Не удалось записать файл " + quoted(failed) + ": " + why + ".");
            return false;
        }
        if (std::string why; !writeCommitMarker(dir_, staged, why)) {
            fail(CommitMarkerFile, "Не удалось записать файл " + quoted(CommitMarkerFile) + ": " + why + ".");
            return false;
        }
        return true;
    }

    enum class Replaced { All, Some, None };

    // Past the marker the save is made: a rename that fails after the first
    // is finished by the next save or the next start.
    Replaced replaceAll() {
        for (const Step& step : steps_) {
            if (sys::Replace(joinPath(dir_, stagingName(step.file)), joinPath(dir_, step.file)) == 0)
                continue;
            const std::string why = reasonText(errno);
            if (&step == &steps_[0]) {
                fail(step.file, "Не удалось заменить файл " + quoted(step.file) + ": " + why + ".");
                return Replaced::None;
            }
            fail(step.file,
                 "Не удалось заменить файл " + quoted(step.file) + ": " + why +
                     ". Сохранение будет завершено при следующем сохранении или запуске программы.");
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
