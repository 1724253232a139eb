#include "StoreImage.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarvin {

const char* FileName(StoreFile f) {
    switch (f) {
        case StoreFile::Subjects:
            return SubjectsFile;
        case StoreFile::Objects:
            return ObjectsFile;
        case StoreFile::Matrix:
            return MatrixFile;
    }
    return "";
}

std::size_t RecordSize(StoreFile f) {
    switch (f) {
        case StoreFile::Subjects:
            return TSubjectRec::Size;
        case StoreFile::Objects:
            return TObjectRec::Size;
        case StoreFile::Matrix:
            return 1;
    }
    return 1;
}

int RecordCount(StoreFile f) {
    switch (f) {
        case StoreFile::Subjects:
            return MaxSubjects;
        case StoreFile::Objects:
            return MaxObjects;
        case StoreFile::Matrix:
            return MaxObjects * MaxSubjects * RightCount;
    }
    return 0;
}

FileImage& StoreImage::of(StoreFile f) {
    switch (f) {
        case StoreFile::Subjects:
            return subjects;
        case StoreFile::Objects:
            return objects;
        case StoreFile::Matrix:
            break;
    }
    return matrix;
}
const FileImage& StoreImage::of(StoreFile f) const { return const_cast<StoreImage*>(this)->of(f); }

bool Complete(const StoreImage& image, StoreFile f) {
    const FileImage& img = image.of(f);
    return img.present && img.bytes.size() == FileSize(f);
}

namespace {

std::string joinPath(const std::string& dir, const char* file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

bool readOne(const std::string& dir, StoreFile which, FileImage& img, std::string& error) {
    const std::string path = joinPath(dir, FileName(which));
    img = FileImage{};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    img.present = true;
    img.size = static_cast<std::uintmax_t>(st.st_size);
    const std::size_t want = FileSize(which);
    img.bytes.resize(want);
    const std::size_t got = std::fread(img.bytes.data(), 1, want, f);
    const bool failed = got < want && std::ferror(f);
    const int err = errno;
    std::fclose(f);
    if (failed) {
        error = path + ": " + std::strerror(err);
        return false;
    }
    img.bytes.resize(got);
    return true;
}

}  // namespace

bool ReadStoreImage(const std::string& dir, StoreImage& image, std::string& error) {
    struct stat st {};
    const std::string d = dir.empty() ? "." : dir;
    if (::stat(d.c_str(), &st) != 0) {
        error = d + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = d + ": not a directory";
        return false;
    }
    for (StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix})
        if (!readOne(dir, f, image.of(f), error)) return false;
    return true;
}

namespace {
// The bytes of record n (1-based), zero-padded past what the file holds.
std::vector<std::uint8_t> record(const FileImage& img, std::size_t size, int n) {
    std::vector<std::uint8_t> rec(size, 0);
    const std::size_t from = size * static_cast<std::size_t>(n - 1);
    for (std::size_t i = 0; i < size && from + i < img.bytes.size(); ++i) rec[i] = img.bytes[from + i];
    return rec;
}
}  // namespace

Store DecodeImage(const StoreImage& image) {
    Store s;
    for (int i = 1; i <= MaxSubjects; ++i)
        s.Subject(i).decode(record(image.subjects, TSubjectRec::Size, i).data());
    for (int j = 1; j <= MaxObjects; ++j)
        s.Object(j).decode(record(image.objects, TObjectRec::Size, j).data());
    for (std::size_t n = 0; n < s.matrix.size() && n < image.matrix.bytes.size(); ++n)
        s.matrix[n] = image.matrix.bytes[n];
    return s;
}

StoreImage EncodeStore(const Store& s) {
    StoreImage img;
    for (StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix}) {
        img.of(f).present = true;
        img.of(f).size = FileSize(f);
        img.of(f).bytes.assign(FileSize(f), 0);
    }
    for (int i = 1; i <= MaxSubjects; ++i)
        s.Subject(i).encode(img.subjects.bytes.data() + static_cast<std::size_t>(i - 1) * TSubjectRec::Size);
    for (int j = 1; j <= MaxObjects; ++j)
        s.Object(j).encode(img.objects.bytes.data() + static_cast<std::size_t>(j - 1) * TObjectRec::Size);
    img.matrix.bytes.assign(s.matrix.begin(), s.matrix.end());
    return img;
}

}  // namespace tarvin
