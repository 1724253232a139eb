// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace tarvin {

int WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t off = 0; off < size;) {
        const ssize_t put = ::write(fd, bytes + off, size - off);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return WroteNothing;
        off += static_cast<std::size_t>(put);
    }
    return 0;
}

ReadableFile OpenRegularFile(const std::string& path) {
    ReadableFile file;
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        file.state = ReadableFile::State::NotAFile;
        return file;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) {
            file.error = errno;
            file.state = ReadableFile::State::Failed;
        }
        return file;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        file.error = errno;
        file.state = ReadableFile::State::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        file.state = ReadableFile::State::NotAFile;
    } else {
        file.state = ReadableFile::State::Opened;
        file.fd = fd;
        file.size = static_cast<std::uint64_t>(st.st_size);
        return file;
    }
    ::close(fd);
    return file;
}

int ReadAt(const ReadableFile& file, std::uint64_t at, char* data, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = ::pread(file.fd, data + got, size - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

void CloseFile(ReadableFile& file) {
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
}

int ReadWholeFile(const std::string& path, std::string& bytes, std::int64_t* mtime) {
    const ReadableFile f = OpenRegularFile(path);
    switch (f.state) {
        case ReadableFile::State::Opened:
            break;
        case ReadableFile::State::Missing:
            return ENOENT;
        case ReadableFile::State::NotAFile: {
            struct stat st {};
            return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        }
        case ReadableFile::State::Failed:
            return f.error != 0 ? f.error : EIO;
    }
    if (mtime) {
        struct stat st {};
        if (::fstat(f.fd, &st) == 0) *mtime = st.st_mtime;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(f.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(f.fd);
            return error;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(f.fd);
    return 0;
}

int ReplaceWhole(const std::string& path, std::string_view bytes) {
    std::random_device random;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = path + ".part" + std::to_string(random() % 1000000);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno;
    int error = WriteAll(fd, bytes.data(), bytes.size());
    if (error == WroteNothing) error = ENOSPC;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return 0;
}

}  // namespace tarvin
