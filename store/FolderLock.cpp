// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/FolderLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <thread>

namespace tarvin {

FolderLock::FolderLock() = default;
FolderLock::~FolderLock() = default;

namespace {

// The lock file's bytes, at most a few hundred; empty when it cannot be read.
std::string lockBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    char buf[1024];
    const ssize_t got = ::read(fd, buf, sizeof buf);
    ::close(fd);
    return got > 0 ? std::string(buf, static_cast<std::size_t>(got)) : std::string();
}

// Whether the lock file holds what a lock writes in one go: the process
// number, the program's name and the machine's, each on a line of its own.
// One that a kill or a power cut left empty or cut short holds less.
bool wholeLock(const std::string& bytes) {
    std::size_t lines = 0;
    for (const char c : bytes) lines += c == '\n';
    const std::size_t pidEnd = bytes.find('\n');
    if (lines < 3 || bytes.back() != '\n' || pidEnd == 0) return false;
    for (std::size_t n = 0; n < pidEnd; ++n)
        if (bytes[n] < '0' || bytes[n] > '9') return false;
    return true;
}

}  // namespace

LockResult FolderLock::take(const std::string& dir) {
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + LockFileName;
    lock_ = std::make_unique<QLockFile>(QString::fromStdString(path));
    // Never by age: the lock is held for the whole run, however long. A lock
    // is stale only when its owner is gone (its process ended, or the machine
    // restarted since), which the lock file tells.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return {};
    if (lock_->error() == QLockFile::LockFailedError && !wholeLock(lockBytes(path))) {
        // A copy that is taking the lock right now writes it at once: a lock
        // file still not whole a moment later was left by one that ended
        // while writing it. Its removal is guarded as Qt guards its own.
        const std::string seen = lockBytes(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        QLockFile guard(QString::fromStdString(path + ".rmlock"));
        if (lockBytes(path) == seen && !wholeLock(seen) && guard.tryLock(0) && lockBytes(path) == seen)
            lock_->removeStaleLockFile();
        guard.unlock();
        if (lock_->tryLock(0)) return {};
    }
    LockResult result;
    result.ok = false;
    switch (lock_->error()) {
        case QLockFile::LockFailedError:
            result.held = true;
            if (lock_->getLockInfo(nullptr, nullptr, nullptr))
                result.message =
                    "Программа уже работает в этой папке. Вторая копия закрывается, не прочитав и не записав "
                    "файлов хранилища: продолжайте работу в первой.";
            else
                // Only a program that failed while creating it leaves a lock
                // file that cannot be read; what wrote it cannot be told.
                result.message =
                    std::string("Папка занята: в ней есть файл \"") + LockFileName +
                    "\", по которому нельзя узнать, какая копия программы его оставила. Если "
                    "программа в этой папке не запущена, удалите этот файл и запустите её снова.";
            break;
        case QLockFile::PermissionError:
            result.message =
                std::string("Программа не может работать в этой папке: в ней нельзя создать файл \"") +
                LockFileName +
                "\" (нет прав на запись или папка доступна только для чтения), а значит, нельзя "
                "будет и сохранить работу.";
            break;
        default:
            result.message =
                std::string("Программа не может работать в этой папке: не удалось создать в ней файл \"") +
                LockFileName + "\", а значит, нельзя будет и сохранить работу.";
            break;
    }
    lock_.reset();
    return result;
}

FolderHolder FolderInUse(const std::string& dir) {
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + LockFileName;
    // Only a regular file is read: a pipe in its place would hold the reader for ever.
    if (struct stat st{}; ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    QLockFile lock(QString::fromStdString(path));
    qint64 pid = 0;
    QString host, app;
    // A lock file that tells no owner is taken over by the next start.
    if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0) return {};
    // Whether a process on another computer still runs cannot be told from here.
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return {};
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return {};
    // A process that took over the number of a program that ended is not it:
    // told, as the lock itself tells it, by the program's name.
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (!app.isEmpty() && !exe.isEmpty() && QFileInfo(exe).fileName() != app) return {};
    return {pid};
}

}  // namespace tarvin
