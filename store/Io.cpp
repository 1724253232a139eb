// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Io.h"

#include <cerrno>
#include <random>

#include "store/Platform.h"

namespace tarvin {

// Moves whole files between memory and disk through the system interface, reporting failures as
// errno values. ReadWholeFile relies on OpenRegularFile to refuse whatever is not a regular file,
// then reads to the end and closes the descriptor. ReplaceWhole sends its bytes through WriteAll
// into a temporary file and renames that over the target only once every earlier step has
// succeeded.
int WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t off = 0; off < size;) {
        const std::ptrdiff_t put = sys::Write(fd, bytes + off, size - off);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        // Trying again after a write that took nothing could loop for ever.
        if (put == 0) return WroteNothing;
        off += static_cast<std::size_t>(put);
    }
    return 0;
}

ReadableFile OpenRegularFile(const std::string& path) {
    ReadableFile file;
    // When this look fails, the open below is still tried, and its errno tells a missing file from
    // a failure.
    if (sys::FileInfo st; sys::Status(path, st) == 0 && st.kind != sys::Kind::Regular) {
        file.state = ReadableFile::State::NotAFile;
        return file;
    }
    const int fd = sys::Open(path, sys::ReadOnly | sys::NonBlock);
    if (fd < 0) {
        if (errno != ENOENT) {
            file.error = errno;
            file.state = ReadableFile::State::Failed;
        }
        return file;
    }
    sys::FileInfo st;
    // Checked again through the descriptor, because the name may lead to something else since the
    // first look.
    if (sys::FileStatus(fd, st) != 0) {
        file.error = errno;
        file.state = ReadableFile::State::Failed;
    } else if (st.kind != sys::Kind::Regular) {
        file.state = ReadableFile::State::NotAFile;
    } else {
        file.state = ReadableFile::State::Opened;
        file.fd = fd;
        file.size = st.size;
        return file;
    }
    sys::Close(fd);
    return file;
}

int ReadWholeFile(const std::string& path, std::string& bytes, std::int64_t* mtime) {
    const ReadableFile f = OpenRegularFile(path);
    switch (f.state) {
        case ReadableFile::State::Opened:
            break;
        case ReadableFile::State::Missing:
            return ENOENT;
        case ReadableFile::State::NotAFile: {
            sys::FileInfo st;
            return sys::Status(path, st) == 0 && st.kind == sys::Kind::Directory ? EISDIR : EINVAL;
        }
        case ReadableFile::State::Failed:
            return f.error != 0 ? f.error : EIO;
    }
    if (mtime) {
        sys::FileInfo st;
        if (sys::FileStatus(f.fd, st) == 0) *mtime = st.modifiedSeconds;
    }
    char buffer[1 << 16];
    for (;;) {
        const std::ptrdiff_t got = sys::Read(f.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved before the close, which may change errno. Bytes read so far stay in `bytes`.
            const int error = errno;
            sys::Close(f.fd);
            return error;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    sys::Close(f.fd);
    return 0;
}

int ReplaceWhole(const std::string& path, std::string_view bytes) {
    std::random_device random;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = path + ".part" + std::to_string(random() % 1000000);
        fd = sys::Open(temp, sys::WriteOnly | sys::Create | sys::Exclusive | sys::NoFollow, 0666);
        // Only a name already taken is worth another number; after any other error, or 100 taken
        // names, errno still holds the last open's failure.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno;
    int error = WriteAll(fd, bytes.data(), bytes.size());
    if (error == WroteNothing) error = ENOSPC;
    if (error == 0 && sys::Sync(fd) != 0) error = errno;
    // The close runs even after a failure, but the first error is the one kept.
    if (sys::Close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && sys::Replace(temp, path) != 0) error = errno;
    if (error != 0) {
        sys::Remove(temp);
        return error;
    }
    const std::size_t slash = path.rfind('/');
    // The folder of "a/b" is "a", of "/b" is "/", and of "b" is ".".
    sys::SyncFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
    return 0;
}

}  // namespace tarvin
