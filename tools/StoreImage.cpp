// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/StoreImage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "store/Commit.h"
#include "tools/Tr.h"

namespace tarvin {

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

bool readOne(const std::string& dir, StoreFile which, bool staged, FileImage& img, std::string& error) {
    const std::string path = joinPath(dir, staged ? stagingName(FileName(which)) : FileName(which));
    img = FileImage{};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": " + Txt(Tx::tr("not a regular file"));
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
        error = Txt(Tx::tr("%1: not a folder").arg(q(d)));
        return false;
    }
    image.leftOver = LookAtInterruptedSave(d);
    image.blocked.clear();
    for (const std::string& name : {stagingName(MatrixFile), stagingName(ObjectsFile),
                                    stagingName(SubjectsFile), std::string(CommitMarkerFile)}) {
        struct stat at {};
        if (::lstat(joinPath(d, name).c_str(), &at) == 0 && !S_ISREG(at.st_mode))
            image.blocked.push_back(name);
    }
    const std::vector<std::string>& staged = image.leftOver.staged;
    for (StoreFile f : StoreFiles)
        if (!readOne(d, f, std::find(staged.begin(), staged.end(), FileName(f)) != staged.end(), image.of(f),
                     error))
            return false;
    return true;
}

Store DecodeImage(const StoreImage& image) {
    Store s;
    for (StoreFile f : StoreFiles) DecodeFile(s, f, image.of(f).bytes);
    return s;
}

StoreImage EncodeStore(const Store& s) {
    StoreImage img;
    for (StoreFile f : StoreFiles) {
        img.of(f).present = true;
        img.of(f).size = FileSize(f);
        img.of(f).bytes = EncodeFile(s, f);
    }
    return img;
}

}  // namespace tarvin
