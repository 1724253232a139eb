// Loading and saving the three store files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Store.h"

namespace tarvin {

namespace {

std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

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
bool readRecords(const std::string& dir, const char* file, std::size_t size, int count, LoadResult& result,
                 bool& longer, Take take) {
    longer = false;
    const std::string path = joinPath(dir, file);
    result.file = file;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        result.ok = false;
        result.message = err == ENOENT
                             ? "Файл " + quoted(file) + " не найден (File not found)."
                             : "Не удалось открыть файл " + quoted(file) + ": " + std::strerror(err) + ".";
        return false;
    }
    // Only a regular file is read: a directory cannot be, and a pipe or device
    // would block the start of the program or never end.
    if (!S_ISREG(st.st_mode)) {
        result.ok = false;
        result.message = "Не удалось открыть файл " + quoted(file) + ": на его месте стоит " +
                         (S_ISDIR(st.st_mode) ? "каталог." : "не обычный файл.");
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        result.ok = false;
        result.message = "Не удалось открыть файл " + quoted(file) + ": " + std::strerror(errno) + ".";
        return false;
    }
    std::vector<std::uint8_t> buf(size);
    for (int n = 1; n <= count; ++n) {
        std::fill(buf.begin(), buf.end(), 0);
        const std::size_t got = std::fread(buf.data(), 1, size, f);
        const bool full = got == size;
        const bool readError = !full && std::ferror(f);
        const int err = errno;
        if (got > 0 && !take(n, buf.data())) {
            std::fclose(f);
            result.ok = false;
            result.record = n;
            result.message = "Файл " + quoted(file) + " повреждён: в записи " + std::to_string(n) +
                             " длина имени больше 50. Загрузка остановлена.";
            return false;
        }
        if (!full) {
            std::fclose(f);
            result.ok = false;
            result.record = n;
            result.message = readError ? "Ошибка чтения файла " + quoted(file) + " в записи " +
                                             std::to_string(n) + ": " + std::strerror(err) + "."
                                       : "Файл " + quoted(file) + " кончается внутри записи " +
                                             std::to_string(n) + " (Read beyond end of file).";
            return false;
        }
    }
    longer = std::fgetc(f) != EOF;
    std::fclose(f);
    return true;
}

std::string longerText(const char* file, int count) {
    return "Файл " + quoted(file) + " длиннее своих " + std::to_string(count) +
           " записей: загружены только они, остальные байты не прочитаны. Прежний файл целиком сохранится в "
           "копии при выходе.";
}

}  // namespace

LoadResult LoadStore(Store& s, const std::string& dir) {
    LoadResult result;
    s.unloaded = {};
    // A file longer than its records loads them and goes on with the next
    // file; the bytes after them were never read, so the file is kept whole
    // in a copy before the save replaces it, and the box says so.
    bool objectsLonger = false, subjectsLonger = false, matrixLonger = false;
    const bool objectsOk = readRecords(dir, ObjectsFile, TObjectRec::Size, MaxObjects, result, objectsLonger,
                                       [&](int n, const std::uint8_t* rec) {
                                           TObjectRec o;
                                           o.decode(rec);
                                           if (!o.namesSound()) return false;
                                           s.Object(n) = o;
                                           return true;
                                       });
    const bool subjectsOk =
        objectsOk && readRecords(dir, SubjectsFile, TSubjectRec::Size, MaxSubjects, result, subjectsLonger,
                                 [&](int n, const std::uint8_t* rec) {
                                     TSubjectRec u;
                                     u.decode(rec);
                                     if (!u.namesSound()) return false;
                                     s.Subject(n) = u;
                                     return true;
                                 });
    const bool matrixOk =
        subjectsOk && readRecords(dir, MatrixFile, 1, static_cast<int>(s.matrix.size()), result, matrixLonger,
                                  [&](int n, const std::uint8_t* rec) {
                                      s.matrix[static_cast<std::size_t>(n - 1)] = rec[0];
                                      return true;
                                  });
    // A file that is there but was not loaded in full must survive the next save.
    s.unloaded.objects = objectsLonger || (!objectsOk && exists(joinPath(dir, ObjectsFile)));
    s.unloaded.subjects = subjectsLonger || (!subjectsOk && exists(joinPath(dir, SubjectsFile)));
    s.unloaded.matrix = matrixLonger || (!matrixOk && exists(joinPath(dir, MatrixFile)));

    std::string longer;
    auto note = [&](bool isLonger, const char* file, int count) {
        if (!isLonger) return;
        if (!longer.empty()) longer += '\n';
        longer += longerText(file, count);
    };
    note(objectsLonger, ObjectsFile, MaxObjects);
    note(subjectsLonger, SubjectsFile, MaxSubjects);
    note(matrixLonger, MatrixFile, static_cast<int>(s.matrix.size()));
    if (matrixOk) {
        // Every record loaded: the tables are whole, and the box only tells of
        // the bytes that were not read.
        result.file.clear();
        result.message = longer;
        return result;
    }
    // The failure that stopped the load names its file; the longer ones before it are told first.
    if (!longer.empty()) result.message = longer + "\n" + result.message;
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
        why = std::strerror(errno);
        return Copy::Failed;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        why = std::strerror(errno);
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
        why = std::strerror(errno);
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
    if (!ok) why = std::strerror(errno);
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (!ok) {
        if (why.empty()) why = std::strerror(errno);
        ::unlink(joinPath(dir, kept).c_str());
        return Copy::Failed;
    }
    syncDir(dir);
    return Copy::Kept;
}

// Replaces `file` by `bytes` as a whole: a failure leaves the old file as it was.
bool writeWhole(const std::string& dir, const char* file, const std::vector<std::uint8_t>& bytes,
                std::string& why) {
    QSaveFile f(QString::fromStdString(joinPath(dir, file)));
    f.setDirectWriteFallback(false);
    // Unbuffered: a buffered write can fail inside commit() unnoticed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why = f.errorString().toStdString();
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (f.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        why = f.errorString().toStdString();
        if (why.empty() || why == "Unknown error") why = "не удалось записать все байты файла";
        f.cancelWriting();
        f.commit();
        return false;
    }
    if (!f.commit()) {
        why = f.errorString().toStdString();
        return false;
    }
    syncDir(dir);
    return true;
}

}  // namespace

SaveResult SaveStore(Store& s, const std::string& dir) {
    SaveResult result;
    auto fail = [&](const char* file, const std::string& message) {
        result.ok = false;
        result.file = file;
        result.message = message;
        return result;
    };
    auto step = [&](const char* file, bool& unloaded, auto&& makeBytes) -> bool {
        if (unloaded) {
            std::string kept, why;
            switch (keepCopy(dir, file, kept, why)) {
                case Copy::Failed:
                    fail(file, "Не удалось сохранить копию незагруженного файла " + quoted(file) + ": " +
                                   why + ". Файл не перезаписан.");
                    return false;
                case Copy::Kept:
                    result.keptCopies.push_back(kept);
                    break;
                case Copy::Nothing:
                    break;
            }
        }
        unloaded = false;
        std::string why;
        if (!writeWhole(dir, file, makeBytes(), why)) {
            fail(file, "Не удалось записать файл " + quoted(file) + ": " + why + ".");
            return false;
        }
        return true;
    };
    if (!step(MatrixFile, s.unloaded.matrix,
              [&] { return std::vector<std::uint8_t>(s.matrix.begin(), s.matrix.end()); }))
        return result;
    if (!step(ObjectsFile, s.unloaded.objects, [&] {
            std::vector<std::uint8_t> bytes(TObjectRec::Size * MaxObjects);
            for (int j = 1; j <= MaxObjects; ++j)
                s.Object(j).encode(bytes.data() + static_cast<std::size_t>(j - 1) * TObjectRec::Size);
            return bytes;
        }))
        return result;
    if (!step(SubjectsFile, s.unloaded.subjects, [&] {
            std::vector<std::uint8_t> bytes(TSubjectRec::Size * MaxSubjects);
            for (int i = 1; i <= MaxSubjects; ++i) {
                s.Subject(i).TekLev = 1;
                s.Subject(i).encode(bytes.data() + static_cast<std::size_t>(i - 1) * TSubjectRec::Size);
            }
            return bytes;
        }))
        return result;
    return result;
}

}  // namespace tarvin
