// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/StoreImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "store/Commit.h"
#include "store/Platform.h"
#include "tools/Tr.h"

namespace tarvin {

// Reads the three store files into memory and converts between those bytes and Store records.
// ReadStoreImage first finds out which files an interrupted save has staged, then lets readOne
// fetch each file from its staging name or its own. A missing file is no failure and just leaves
// present false, and a short one keeps the bytes it had. DecodeImage and EncodeStore loop over the
// same StoreFiles list without touching the disk.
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
// The cast lends the switch above to const images; that overload changes nothing, and the result
// is const again on return.
const FileImage& StoreImage::of(StoreFile f) const { return const_cast<StoreImage*>(this)->of(f); }

bool Complete(const StoreImage& image, StoreFile f) {
    // bytes is capped at the expected size, so an overlong file counts as complete.
    const FileImage& img = image.of(f);
    return img.present && img.bytes.size() == FileSize(f);
}

namespace {

bool readOne(const std::string& dir, StoreFile which, bool staged, FileImage& img, std::string& error) {
    const std::string path = joinPath(dir, staged ? stagingName(FileName(which)) : FileName(which));
    img = FileImage{};
    sys::FileInfo st;
    if (sys::Status(path, st) != 0) {
        if (errno == ENOENT) return true;
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (st.kind != sys::Kind::Regular) {
        error = path + ": " + Txt(Tx::tr("not a regular file"));
        return false;
    }
    const int f = sys::Open(path, sys::ReadOnly);
    if (f < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    img.present = true;
    img.size = static_cast<std::uintmax_t>(st.size);
    const std::size_t want = FileSize(which);
    // Room is made for the full expected size and cut back to got after the loop, so bytes holds
    // what was really read even if that differs from the size Status told.
    img.bytes.resize(want);
    std::size_t got = 0;
    bool failed = false;
    int err = 0;
    while (got < want) {
        const std::ptrdiff_t n = sys::Read(f, img.bytes.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        // The error is put aside at once, because Close may overwrite errno before the message is
        // built.
        if (n < 0) failed = true, err = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    sys::Close(f);
    if (failed) {
        error = path + ": " + std::strerror(err);
        return false;
    }
    img.bytes.resize(got);
    return true;
}

}  // namespace

bool ReadStoreImage(const std::string& dir, StoreImage& image, std::string& error) {
    sys::FileInfo st;
    const std::string d = dir.empty() ? "." : dir;
    if (sys::Status(d, st) != 0) {
        error = d + ": " + std::strerror(errno);
        return false;
    }
    if (st.kind != sys::Kind::Directory) {
        error = Txt(Tx::tr("%1: not a folder").arg(q(d)));
        return false;
    }
    image.leftOver = LookAtInterruptedSave(d);
    image.blocked.clear();
    for (const std::string& name : {stagingName(MatrixFile), stagingName(ObjectsFile),
                                    stagingName(SubjectsFile), std::string(CommitMarkerFile)}) {
        sys::FileInfo at;
        if (sys::LinkStatus(joinPath(d, name), at) == 0 && at.kind != sys::Kind::Regular)
            image.blocked.push_back(name);
    }
    const std::vector<std::string>& staged = image.leftOver.staged;
    // Stops at the first file that cannot be read, so after a false return the image may be partly
    // filled.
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
