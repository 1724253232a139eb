// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/FolderLock.h"

#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "store/Io.h"
#include "store/Platform.h"

// The lock file is the one Qt's QLockFile made in earlier versions, so that a
// folder taken by either is refused by the other: five lines (the process
// number, the program's name, the computer's name, its machine id and its boot
// id; where the system tells when a process started, as Windows does and
// reuses process numbers soon, a sixth line with that), the file created
// exclusively and held by its lock for as long as the
// folder is taken. No one may remove a lock file without holding its lock, so
// a living owner's lock is never taken away, whatever its contents say.
//
// Unlike QLockFile, the file is never synced to the disk: the lock lives no
// longer than its process, and what a power cut does to it is told on the next
// start by the boot id, or by a file left empty or cut short, both taken over.

namespace tarvin {

FolderLock::FolderLock() = default;
FolderLock::~FolderLock() { release(); }

namespace {

std::string lockPath(const std::string& dir) {
    return (dir.empty() ? std::string(".") : dir) + "/" + LockFileName;
}

// Up to `most` bytes from `fd`'s start.
std::string readFrom(int fd, std::size_t most) {
    std::string bytes(most, '\0');
    std::size_t got = 0;
    while (got < most) {
        const std::ptrdiff_t n = sys::ReadAt(fd, bytes.data() + got, most - got, got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// A small file's bytes, at most `most`; empty when it cannot be read. Never
// follows a link in the last place, and a pipe there does not hold the reader.
std::string fileBytes(const char* path, std::size_t most, unsigned flags = sys::NoFollow) {
    const int fd = sys::Open(path, sys::ReadOnly | sys::NonBlock | flags);
    if (fd < 0) return {};
    std::string bytes = readFrom(fd, most);
    sys::Close(fd);
    return bytes;
}

// A lock is a few hundred bytes; more than this is not one.
constexpr std::size_t LockMost = 4096;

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

struct LockInfo {
    long long pid = 0;
    std::string app, host, hostId, bootId, started;
};

// The owner a lock file names, read as QLockFile read it: a line each, its
// last character (the newline) dropped; nothing when the first line is no
// process number above 0.
std::optional<LockInfo> lockInfo(std::string_view bytes) {
    std::size_t at = 0;
    const auto line = [&] {
        std::size_t end = bytes.find('\n', at);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        std::string_view l = bytes.substr(at, end - at);
        at = end;
        if (!l.empty()) l.remove_suffix(1);
        return std::string(l);
    };
    std::string pid = line();
    LockInfo info;
    info.app = line();
    info.host = line();
    info.hostId = line();
    info.bootId = line();
    info.started = line();
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t from = 0, to = pid.size();
    while (from < to && space(pid[from])) ++from;
    while (to > from && space(pid[to - 1])) --to;
    if (from < to && pid[from] == '+') ++from;
    if (from == to) return std::nullopt;
    for (std::size_t n = from; n < to; ++n) {
        if (pid[n] < '0' || pid[n] > '9' || info.pid > (0x7fffffffffffffffLL - 9) / 10) return std::nullopt;
        info.pid = info.pid * 10 + (pid[n] - '0');
    }
    if (info.pid <= 0) return std::nullopt;
    return info;
}

std::string hostName() { return sys::HostName(); }

std::mutex idFilesMutex;
MachineIdFiles& idFiles() {
    static MachineIdFiles files;
    return files;
}

// This boot's id, as `path` tells it: it changes at every start of the computer.
std::string bootIdFrom(const std::string& path) {
    constexpr std::size_t Length = 36;  // a UUID's text
    std::string id = fileBytes(path.c_str(), Length, 0);
    return id.size() == Length ? id : std::string();
}

std::string bootId() {
    const std::lock_guard<std::mutex> guard(idFilesMutex);
    return bootIdFrom(idFiles().bootId);
}

// A machine id file's id: 32 hexadecimal digits and, at most, a newline. An
// image made to be copied onto many computers leaves the file empty or says
// "uninitialized" there, which names no computer.
std::string machineIdIn(const std::string& path) {
    constexpr std::size_t Length = 32;
    std::string id = fileBytes(path.c_str(), Length + 2, 0);
    if (id.size() == Length + 1 && id.back() == '\n') id.pop_back();
    if (id.size() != Length) return {};
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return {};
    return id;
}

// The file name of the program process `pid` runs; nothing when it cannot be
// told (the process is gone, or not ours to look into, or the system does not say).
std::optional<std::string> programOf(long long pid) { return sys::ProgramOf(pid); }

std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

enum class Owner { Gone, Running, Untold };

// Whether the lock's owner has surely gone: it ran on this computer, and
// either the computer has started again since, or no process of that number
// runs that program now. Whether one on another computer still runs cannot be
// told from here; nor whether a lock that names no machine id is this
// computer's, where another computer of the same name may have written it.
Owner ownerOf(const LockInfo& info) {
    const std::string ours = MachineId();
    if (!info.hostId.empty() && !ours.empty() && info.hostId != ours) {
        // Two ids that stand in for a machine id, of computers of one name:
        // this one before a restart, or another one without an id either.
        const std::size_t at = info.hostId.find('@'), ourAt = ours.find('@');
        const bool sameName = at != std::string::npos && ourAt != std::string::npos &&
                              info.hostId.compare(at, std::string::npos, ours, ourAt) == 0;
        return sameName ? Owner::Untold : Owner::Running;
    }
    if (info.hostId.empty() || ours.empty())
        return !info.host.empty() && info.host != hostName() ? Owner::Running : Owner::Untold;
    if (!info.bootId.empty() && info.bootId != bootId()) return Owner::Gone;
    if (sys::StateOf(info.pid) == sys::ProcessState::Gone) return Owner::Gone;
    // A number taken over by another program, or one this user may not look
    // into: if its owner still held the lock, its lock keeps it all the same.
    // Only where the system tells no program at all is the process taken to be it.
    const std::optional<std::string> program = programOf(info.pid);
    if (!program) return sys::CanTellPrograms() ? Owner::Gone : Owner::Running;
    if (*program != baseName(info.app)) return Owner::Gone;
    // The same program under a number used again: a later start.
    if (!info.started.empty()) {
        const std::string started = sys::StartOf(info.pid);
        if (!started.empty() && started != info.started) return Owner::Gone;
    }
    return Owner::Running;
}

// What this run writes into its lock file.
std::string lockContents() {
    const long long pid = sys::ProcessId();
    std::string started = sys::StartOf(pid);
    if (!started.empty()) started.append("\n");
    return std::to_string(pid)
        .append("\n")
        .append(programOf(pid).value_or(std::string()))
        .append("\n")
        .append(hostName())
        .append("\n")
        .append(MachineId())
        .append("\n")
        .append(bootId())
        .append("\n")
        .append(started);
}

bool sameFile(const sys::FileInfo& a, const sys::FileInfo& b) {
    return a.device == b.device && a.inode == b.inode;
}

// Whether `path` still names the file open as `fd`.
bool stillThere(int fd, const std::string& path) {
    sys::FileInfo open, named;
    return sys::FileStatus(fd, open) == 0 && sys::LinkStatus(path, named) == 0 && sameFile(open, named);
}

enum class Wait { No, Yes };
bool lockNow(int fd, Wait wait) { return sys::Lock(fd, wait == Wait::Yes) == 0; }

enum class Left { Removed, Held, Untold };

// The lock file in the way of a new one: removed when it is left over (its
// owner gone, or empty or cut short) and nobody holds it; `Removed` too when
// it went meanwhile, so that the lock is tried again; `Untold` when whose it
// is cannot be told from here.
Left removeIfLeft(const std::string& path) {
    const int fd = sys::Open(path, sys::ReadOnly | sys::NoFollow | sys::NonBlock);
    if (fd < 0) return errno == ENOENT ? Left::Removed : Left::Held;
    Left result = Left::Held;
    sys::FileInfo st;
    if (sys::FileStatus(fd, st) == 0 && st.kind == sys::Kind::Regular) {
        const std::string bytes = readFrom(fd, LockMost);
        const std::optional<LockInfo> info = lockInfo(bytes);
        // An empty or cut-short file is left over once nobody holds it: a
        // copy that creates one takes its lock before it writes.
        const Owner owner = info ? ownerOf(*info) : Owner::Running;
        const bool leftOver = !wholeLock(bytes) || owner == Owner::Gone;
        // Whose it is cannot be told, but a copy holding it now, anywhere
        // its lock reaches, is surely running.
        if (!leftOver && owner == Owner::Untold) result = lockNow(fd, Wait::No) ? Left::Untold : Left::Held;
        // The lock proves nobody holds it; only then may it go, and only the
        // very file read (not one another copy made in its place meanwhile).
        if (leftOver && lockNow(fd, Wait::No)) {
            if (!stillThere(fd, path)) {
                result = Left::Removed;
            } else if (readFrom(fd, LockMost) == bytes && sys::Remove(path) == 0) {
                result = Left::Removed;
            }
        }
    }
    sys::Close(fd);
    return result;
}

LockResult failure(int error) {
    LockResult result;
    result.ok = false;
    if (error == EACCES || error == EROFS)
        result.message =
            std::string("Программа не может работать в этой папке: в ней нельзя создать файл \"") +
            LockFileName +
            "\" (нет прав на запись или папка доступна только для чтения), а значит, нельзя "
            "будет и сохранить работу.";
    else
        result.message =
            std::string("Программа не может работать в этой папке: не удалось создать в ней файл \"") +
            LockFileName + "\", а значит, нельзя будет и сохранить работу.";
    return result;
}

LockResult held(const std::string& path, bool untold) {
    LockResult result;
    result.ok = false;
    result.held = true;
    // The copy that holds it may be writing it this very moment: a little
    // while for it to say who it is.
    bool told = lockInfo(fileBytes(path.c_str(), LockMost)).has_value();
    for (int n = 0; n < 20 && !told && !untold; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        told = lockInfo(fileBytes(path.c_str(), LockMost)).has_value();
    }
    if (told && !untold)
        result.message =
            "Программа уже работает в этой папке. Вторая копия закрывается, не прочитав и не записав "
            "файлов хранилища: продолжайте работу в первой.";
    else
        // Only a program that failed while creating it leaves a lock
        // file that cannot be read; what wrote it cannot be told. Nor can
        // it where neither the lock nor this computer names a machine.
        result.message = std::string("Папка занята: в ней есть файл \"") + LockFileName +
                         "\", по которому нельзя узнать, какая копия программы его оставила. Если "
                         "программа в этой папке не запущена, удалите этот файл и запустите её снова.";
    return result;
}

}  // namespace

void FolderLock::release() {
    if (fd_ < 0) return;
    // Removed while its lock is still held, and only if it is still ours.
    if (stillThere(fd_, path_)) sys::Remove(path_);
    sys::Close(fd_);
    fd_ = -1;
}

LockResult FolderLock::take(const std::string& dir) {
    release();
    const std::string path = lockPath(dir);
    // Never by age: the lock is held for the whole run, however long. A lock
    // is stale only when its owner is gone (its process ended, or the machine
    // restarted since), which the lock file tells. A few rounds at most, for
    // copies that start together and remove and make the file in turns.
    bool untold = false;
    for (int round = 0; round < 8; ++round) {
        const int fd = sys::Open(path, sys::ReadWrite | sys::Create | sys::Exclusive | sys::NoFollow, 0666);
        if (fd < 0) {
            if (errno != EEXIST) return failure(errno);
            const Left left = removeIfLeft(path);
            if (left == Left::Removed) continue;
            untold = left == Left::Untold;
            break;
        }
        // Waits only for a copy that took the lock to remove what it took
        // for a cut-short lock: then the file is no longer the folder's lock,
        // and the round begins again. (A file system without file locks keeps
        // the lock by the file alone, as QLockFile did there.)
        lockNow(fd, Wait::Yes);
        if (!stillThere(fd, path)) {
            sys::Close(fd);
            continue;
        }
        const std::string contents = lockContents();
        if (const int err = WriteAll(fd, contents.data(), contents.size()); err != 0) {
            // A full disk: no lock is left half written.
            sys::Remove(path);
            sys::Close(fd);
            return failure(err == WroteNothing ? ENOSPC : err);
        }
        fd_ = fd;
        path_ = path;
        return {};
    }
    return held(path, untold);
}

FolderHolder FolderInUse(const std::string& dir) {
    const std::string path = lockPath(dir);
    // Only a regular file is read: a pipe in its place would hold the reader for ever.
    if (sys::FileInfo st; sys::Status(path, st) != 0 || st.kind != sys::Kind::Regular) return {};
    // A lock file that tells no owner is taken over by the next start.
    const std::optional<LockInfo> info = lockInfo(fileBytes(path.c_str(), LockMost, 0));
    if (!info) return {};
    // Whether a process on another computer still runs cannot be told from here.
    if (!info->host.empty() && info->host != hostName()) return {};
    if (const std::string ours = MachineId(); !info->hostId.empty() && !ours.empty() && info->hostId != ours)
        return {};
    if (sys::StateOf(info->pid) == sys::ProcessState::Gone) return {};
    // A process that took over the number of a program that ended is not it:
    // told, as the lock itself tells it, by the program's name.
    const std::optional<std::string> exe = programOf(info->pid);
    if (!info->app.empty() && exe && *exe != info->app) return {};
    return {info->pid};
}

void UseMachineIdFiles(const MachineIdFiles& files) {
    const std::lock_guard<std::mutex> guard(idFilesMutex);
    idFiles() = files;
}

std::string MachineId() {
    const std::lock_guard<std::mutex> guard(idFilesMutex);
    for (const std::string& path : idFiles().machineIds)
        if (std::string id = machineIdIn(path); !id.empty()) return id;
    // Without one, this boot of this computer: it names no computer for
    // longer than the boot, but never two of them, and a lock left before a
    // restart is then told by its owner's, not taken for ours.
    if (std::string id = sys::SystemMachineId(); !id.empty()) return id;
    const std::string boot = bootIdFrom(idFiles().bootId);
    if (boot.empty()) return {};
    return boot + "@" + hostName();
}

}  // namespace tarvin
