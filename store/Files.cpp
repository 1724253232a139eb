// Loading and saving the three store files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "Errors.h"
#include "Store.h"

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
        case EDQUOT:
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
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0) return "символическая ссылка";
        return "символическая ссылка на \"" + std::string(target, static_cast<std::size_t>(n)) + "\"";
    }
    if (S_ISDIR(st.st_mode)) return "каталог";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "устройство";
    if (S_ISFIFO(st.st_mode)) return "именованный канал";
    if (S_ISSOCK(st.st_mode)) return "сокет";
    return "не обычный файл";
}

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string quoted(const std::string& file) { return "\"" + file + "\""; }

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
    if (found.state == FileBytes::State::LookupFailed) {
        const int err = found.error;
        result.ok = false;
        result.message = err == ENOENT
                             ? "Файл " + quoted(file) + " не найден."
                             : "Не удалось открыть файл " + quoted(file) + ": " + reasonText(err) + ".";
        return false;
    }
    // Only a regular file is read: a directory cannot be, and a pipe or device
    // would block the start of the program or never end.
    if (found.state == FileBytes::State::Directory || found.state == FileBytes::State::NotRegular) {
        result.ok = false;
        result.message = "Не удалось открыть файл " + quoted(file) + ": на его месте стоит " +
                         (found.state == FileBytes::State::Directory ? "каталог." : "не обычный файл.");
        return false;
    }
    if (found.state == FileBytes::State::OpenFailed) {
        result.ok = false;
        result.message = "Не удалось открыть файл " + quoted(file) + ": " + reasonText(found.error) + ".";
        return false;
    }
    const std::size_t have = found.bytes.size();
    std::vector<std::uint8_t> buf(size);
    for (int n = 1; n <= count; ++n) {
        const std::size_t at = std::min(size * static_cast<std::size_t>(n - 1), have);
        const std::size_t got = std::min(size, have - at);
        const bool full = got == size;
        const bool readError = !full && found.error != 0;
        const int err = found.error;
        const std::uint8_t* rec = found.bytes.data() + at;
        if (!full) {
            // The rest of a record the file ends inside stays zero.
            std::fill(std::copy_n(rec, got, buf.begin()), buf.end(), 0);
            rec = buf.data();
        }
        if (got > 0 && !take(n, rec)) {
            result.ok = false;
            result.record = n;
            result.message = "Файл " + quoted(file) + " повреждён: в записи " + std::to_string(n) +
                             " длина имени больше 50. Загрузка остановлена.";
            return false;
        }
        if (!full) {
            result.ok = false;
            result.record = n;
            result.message =
                readError ? "Ошибка чтения файла " + quoted(file) + " в записи " + std::to_string(n) + ": " +
                                reasonText(err) + "."
                          : "Файл " + quoted(file) + " кончается внутри записи " + std::to_string(n) +
                                ": в нём " + std::to_string(static_cast<std::size_t>(n - 1) * size + got) +
                                " из " + std::to_string(static_cast<std::size_t>(count) * size) + " байт.";
            return false;
        }
    }
    longer = have > wanted;
    return true;
}

// The store files of a directory on disk.
class DirectorySource final : public FileSource {
public:
    explicit DirectorySource(const std::string& dir) : dir_(dir) {}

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
        std::fclose(f);
        found.bytes = std::span<const std::uint8_t>(buf_.data(), got);
        return found;
    }

    bool exists(const char* file) override { return tarvin::exists(joinPath(dir_, file)); }

private:
    std::string dir_;
    std::vector<std::uint8_t> buf_;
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

Store::Seen seenBytes(const Bytes& bytes) {
    Store::Seen seen;
    seen.known = true;
    seen.present = true;
    seen.size = bytes.size();
    seen.digest = QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<qsizetype>(bytes.size())),
                                           QCryptographicHash::Sha256)
                      .toStdString();
    return seen;
}

bool sameFile(const Store::Seen& a, const Store::Seen& b) {
    return a.present == b.present && (!a.present || (a.size == b.size && a.digest == b.digest));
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
void rememberLoaded(Store& s, FileSource& src, bool objectsWhole, bool subjectsWhole, bool matrixWhole) {
    s.seen = {};
    auto note = [&](Store::Seen& seen, const char* file, bool whole, auto&& image) {
        if (whole)
            seen = seenBytes(image());
        else if (!src.exists(file))
            seen.known = true;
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

void syncDir(const std::string& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

enum class Copy { Kept, Nothing, Failed };

// Copies `path` to the first of "F.bak", "F.1.bak", "F.2.bak", ... that does
// not exist yet; an earlier copy is never overwritten. Only a regular file holds
// bytes worth keeping: a dangling link or a directory in the file's place has
// none, and the write that follows reports what stands in its way.
Copy keepCopy(const std::string& dir, const char* file, std::string& kept, std::string& why) {
    const std::string path = joinPath(dir, file);
    const int in = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (in < 0) {
        if (errno == ENOENT) return Copy::Nothing;
        why = reasonText(errno);
        return Copy::Failed;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        why = reasonText(errno);
        ::close(in);
        return Copy::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return Copy::Nothing;
    }
    int out = -1;
    for (int n = 0; n < 10000 && out < 0; ++n) {
        kept = file;
        if (n > 0) kept += '.' + std::to_string(n);
        kept += ".bak";
        out = ::open(joinPath(dir, kept).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (out < 0 && errno != EEXIST) break;
    }
    if (out < 0) {
        why = reasonText(errno);
        ::close(in);
        return Copy::Failed;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buf, sizeof buf);
        if (got == 0) break;
        if (got < 0) {
            ok = false;
            break;
        }
        for (ssize_t off = 0; off < got;) {
            const ssize_t put = ::write(out, buf + off, static_cast<std::size_t>(got - off));
            if (put <= 0) {
                ok = false;
                break;
            }
            off += put;
        }
        if (!ok) break;
    }
    if (!ok) why = reasonText(errno);
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (!ok) {
        if (why.empty()) why = reasonText(errno);
        ::unlink(joinPath(dir, kept).c_str());
        return Copy::Failed;
    }
    syncDir(dir);
    return Copy::Kept;
}

// The file at `path` now: absent, or its size and digest. `err` is set when
// something stands there that cannot be read.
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
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        hash.addData(QByteArrayView(buf, got));
        now.size += static_cast<std::uint64_t>(got);
    }
    ::close(fd);
    now.digest = hash.result().toStdString();
    return now;
}

// Replaces `file` by `bytes` as a whole: the bytes go to a new file beside it,
// reach the disk, and only then take over the name. rename() replaces the entry
// of that name itself and never follows a link, so nothing outside the folder is
// written even when a link appears there after the save looked. The new file
// keeps the old one's permissions (a first one gets 0666 less the umask). A
// failure leaves the old file as it was and removes the new one.
bool writeWhole(const std::string& dir, const char* file, const Bytes& bytes, std::string& why) {
    const std::string path = joinPath(dir, file);
    struct stat old {};
    const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::mt19937 rng(std::random_device{}());
    std::string temp;
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        temp = path + ".";
        for (int n = 0; n < 6; ++n) temp += Letters[rng() % (sizeof Letters - 1)];
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why = reasonText(errno);
        return false;
    }
    auto fail = [&](const std::string& reason) {
        why = reason;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (replacing) ::fchmod(fd, old.st_mode & 07777);
    for (std::size_t off = 0; off < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return fail(reasonText(errno));
        if (put == 0) return fail("не удалось записать все байты файла");
        off += static_cast<std::size_t>(put);
    }
    if (::fsync(fd) != 0) return fail(reasonText(errno));
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(reasonText(errno));
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(reasonText(errno));
    syncDir(dir);
    return true;
}

}  // namespace

SaveResult SaveStore(Store& s, const std::string& dir) {
    SaveResult result;
    // One line per file that was not saved; the first names the result's file.
    auto report = [&](const char* file, const std::string& line) {
        if (result.ok) result.file = file;
        result.ok = false;
        if (!result.message.empty()) result.message += '\n';
        result.message += line;
    };
    // What this store knows of the files is of the folder it loaded from or
    // saved to last; of another folder it knows nothing.
    if (s.seen.dir != dir) {
        s.seen = {};
        s.seen.dir = dir;
    }
    // False when the save must stop here.
    auto step = [&](const char* file, bool& unloaded, auto&& makeBytes) -> bool {
        const std::string path = joinPath(dir, file);
        if (const std::string what = notAFile(path); !what.empty()) {
            report(file, "Не удалось записать файл " + quoted(file) + ": на его месте стоит " + what +
                             ", а программа заменяет только обычные файлы в своей папке.");
            return true;  // the other files still save
        }
        Store::Seen& seen = seenFor(s, file);
        if (unloaded) {
            std::string kept, why;
            switch (keepCopy(dir, file, kept, why)) {
                case Copy::Failed:
                    report(file, "Не удалось сохранить копию незагруженного файла " + quoted(file) + ": " +
                                     why + ". Файл не перезаписан.");
                    return false;
                case Copy::Kept:
                    result.keptCopies.push_back(kept);
                    break;
                case Copy::Nothing:
                    break;
            }
        } else if (seen.known) {
            // Changed on disk since this store read or wrote it: something else
            // wrote it, and its version is kept before this one replaces it.
            int err = 0;
            const Store::Seen now = onDisk(path, err);
            if (err != 0) {
                report(file, "Не удалось прочитать файл " + quoted(file) +
                                 " перед заменой: " + reasonText(err) + ". Файл не перезаписан.");
                return false;
            }
            if (!sameFile(now, seen)) {
                std::string kept, why;
                switch (keepCopy(dir, file, kept, why)) {
                    case Copy::Failed:
                        report(file, "Не удалось сохранить копию файла " + quoted(file) +
                                         ", изменённого на диске во время работы: " + why +
                                         ". Файл не перезаписан.");
                        return false;
                    case Copy::Kept:
                        result.changedCopies.push_back(kept);
                        // The copy holds that version: a retry after a failed
                        // write below does not keep it twice.
                        seen = now;
                        break;
                    case Copy::Nothing:
                        break;
                }
            }
        }
        unloaded = false;
        const Bytes bytes = makeBytes();
        std::string why;
        if (!writeWhole(dir, file, bytes, why)) {
            report(file, "Не удалось записать файл " + quoted(file) + ": " + why + ".");
            return false;
        }
        seen = seenBytes(bytes);
        return true;
    };
    if (!step(MatrixFile, s.unloaded.matrix, [&] { return EncodeFile(s, StoreFile::Matrix); })) return result;
    if (!step(ObjectsFile, s.unloaded.objects, [&] { return objectsImage(s); })) return result;
    // Every run starts at current level 1; only the file gets it here, so a
    // failed save leaves the running model exactly as it was.
    if (!step(SubjectsFile, s.unloaded.subjects, [&] { return EncodeFile(s, StoreFile::Subjects, true); }))
        return result;
    if (!result.ok) return result;  // a file refused: the run goes on as it was
    for (TSubjectRec& subject : s.subjects) subject.TekLev = 1;
    s.changed.emitChanged();
    return result;
}

}  // namespace tarvin
