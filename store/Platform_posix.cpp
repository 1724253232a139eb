// SPDX-License-Identifier: GPL-3.0-or-later
// The system's side on Linux (and other POSIX systems with /proc).
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <pthread.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "store/Platform.h"

namespace tarvin::sys {

namespace {

// Turns the OpenFlag bits into open(2) flags. The access mode is one choice among three, not a set
// of bits, so ReadWrite is tested first and wins over WriteOnly, and neither means reading only.
// O_CLOEXEC is in every result, which keeps the promise that no started program inherits a
// descriptor. WriteOnly | Create | Append gives O_CLOEXEC | O_WRONLY | O_CREAT | O_APPEND.
int posixFlags(unsigned flags) {
    int f = O_CLOEXEC;
    if (flags & ReadWrite)
        f |= O_RDWR;
    else if (flags & WriteOnly)
        f |= O_WRONLY;
    else
        f |= O_RDONLY;
    if (flags & Create) f |= O_CREAT;
    if (flags & Exclusive) f |= O_EXCL;
    if (flags & NoFollow) f |= O_NOFOLLOW;
    if (flags & NonBlock) f |= O_NONBLOCK;
    if (flags & Append) f |= O_APPEND;
    if (flags & OpenFolder) f |= O_DIRECTORY;
    return f;
}

std::int64_t nanoseconds(const struct timespec& t) {
    // The seconds are widened before the multiplication, so it is done in 64 bits whatever the
    // width of time_t: 1 s and 5 ns give 1'000'000'005.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The one translation behind Status, LinkStatus and FileStatus, so the three tell a file's
// identity and stamps alike and their results can be compared. Kind::Link can come only from
// lstat, since stat goes through the link.
void fill(const struct stat& st, FileInfo& info) {
    if (S_ISREG(st.st_mode))
        info.kind = Kind::Regular;
    else if (S_ISDIR(st.st_mode))
        info.kind = Kind::Directory;
    else if (S_ISLNK(st.st_mode))
        info.kind = Kind::Link;
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        info.kind = Kind::Device;
    else if (S_ISFIFO(st.st_mode))
        info.kind = Kind::Pipe;
    else if (S_ISSOCK(st.st_mode))
        info.kind = Kind::Socket;
    else
        info.kind = Kind::Other;
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.device = static_cast<std::uint64_t>(st.st_dev);
    info.inode = static_cast<std::uint64_t>(st.st_ino);
    info.modifiedNs = nanoseconds(st.st_mtim);
    info.changedNs = nanoseconds(st.st_ctim);
    info.modifiedSeconds = static_cast<std::int64_t>(st.st_mtime);
    // Drops the file type bits and keeps the permissions with set-user-ID, set-group-ID and
    // sticky: 0100644 becomes 0644.
    info.mode = static_cast<unsigned>(st.st_mode) & 07777u;
}

}  // namespace

int Open(const std::string& path, unsigned flags, unsigned mode) {
    return ::open(path.c_str(), posixFlags(flags), static_cast<mode_t>(mode));
}

int Close(int fd) { return ::close(fd); }

std::ptrdiff_t Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }

std::ptrdiff_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}

std::ptrdiff_t Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int Sync(int fd) { return ::fsync(fd); }

// Offset 0 with length 0 means the whole file to its end. The flag only starts the writing and
// waits for nothing, so a caller that needs the bytes to survive a power cut still has to call
// Sync.
void StartWriteback(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

int Truncate(int fd, std::uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)); }

void SetMode(int fd, unsigned mode) { ::fchmod(fd, static_cast<mode_t>(mode)); }

// On a failure `info` keeps what it held, as fill runs only after stat succeeds.
int Status(const std::string& path, FileInfo& info) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    fill(st, info);
    return 0;
}

int LinkStatus(const std::string& path, FileInfo& info) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return -1;
    fill(st, info);
    return 0;
}

int FileStatus(int fd, FileInfo& info) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    fill(st, info);
    return 0;
}

std::optional<std::string> LinkTarget(const std::string& path) {
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n <= 0) return std::nullopt;
    // readlink writes no ending zero, so the length has to come from its count.
    return std::string(target, static_cast<std::size_t>(n));
}

int Remove(const std::string& path) { return ::unlink(path.c_str()); }

int Replace(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these two codes mean that the call or its flag is not supported here; any other, EEXIST
    // among them, is the real answer and goes back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without renameat2: a link, which never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    // Between the link and the unlink both names lead to the same file, so this way is not one
    // step, but `to` is never replaced.
    return 0;
}

void SyncFolder(const std::string& dir) {
    // An empty folder name means the current folder, in keeping with joinPath, which gives the
    // bare file name for it.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool FolderNames(const std::string& dir, std::vector<std::string>& names) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        // Names are added after those already in the vector; nothing clears it first.
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    return true;
}

int MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700); }

std::string MakeTemporaryFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
    // mkdtemp writes the chosen letters over the six X in place, so `pattern` must be a writable
    // buffer ending in XXXXXX, and afterwards it is the folder's path.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

bool CanWriteIn(const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; }

// A signal can interrupt the wait for the lock, so EINTR tries again. EWOULDBLOCK ends the loop
// and is returned as -1.
int Lock(int fd, bool wait) {
    int r;
    do r = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r;
}

long long ProcessId() { return ::getpid(); }

std::string HostName() {
    utsname u{};
    return ::uname(&u) == 0 ? std::string(u.nodename) : std::string();
}

ProcessState StateOf(long long pid) {
    // Signal 0 delivers nothing and only checks that the process could be signalled. ESRCH means
    // no such process; a refusal such as EPERM means one may be there, hence Untold.
    if (::kill(static_cast<pid_t>(pid), 0) == 0) return ProcessState::Running;
    return errno == ESRCH ? ProcessState::Gone : ProcessState::Untold;
}

std::optional<std::string> ProgramOf(long long pid) {
    const std::string exe = std::string("/proc/").append(std::to_string(pid)).append("/exe");
    char buf[4096];
    const ssize_t got = ::readlink(exe.c_str(), buf, sizeof buf);
    // A result that fills the buffer may have been cut short, and a cut path would give a wrong
    // program name, so nothing is told.
    if (got <= 0 || static_cast<std::size_t>(got) >= sizeof buf) return std::nullopt;
    std::string_view path(buf, static_cast<std::size_t>(got));
    // A program replaced on the disk while it runs (a new build, an upgrade) is still the program.
    constexpr std::string_view Deleted = " (deleted)";
    if (path.size() > Deleted.size() && path.substr(path.size() - Deleted.size()) == Deleted)
        path.remove_suffix(Deleted.size());
    // "/opt/a/tool (deleted)" has lost its suffix by now and gives "tool". With no slash rfind
    // returns npos, and npos + 1 is 0, so the whole text is kept.
    return std::string(path.substr(path.rfind('/') + 1));
}

bool CanTellPrograms() { return ::access("/proc/self", F_OK) == 0; }

std::string StartOf(long long) { return {}; }

std::string SystemMachineId() { return {}; }

std::string AccountName() {
    // Holds the strings that `entry` points to, so it must outlive every use of `found`.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    // The comment field's first part is the full name ("Иван Петров,,," from adduser).
    std::string full = found->pw_gecos != nullptr ? found->pw_gecos : "";
    // Without a comma the whole field stays. A field of commas alone becomes empty, and the login
    // name is used below.
    full = full.substr(0, full.find(','));
    while (!full.empty() && full.back() == ' ') full.pop_back();
    if (!full.empty()) return full;
    return found->pw_name != nullptr ? found->pw_name : "";
}

namespace {

struct Started {
    void (*run)(void*);
    void* arg;
};

// Frees the heap copy before running the work, so the new thread owns `Started` from here on.
void* runStarted(void* p) {
    const Started s = *static_cast<Started*>(p);
    delete static_cast<Started*>(p);
    s.run(s.arg);
    return nullptr;
}

}  // namespace

bool StartBeside(Thread& thread, void (*run)(void*), void* arg) {
    pthread_attr_t attr;
    if (::pthread_attr_init(&attr) != 0) return false;
    cpu_set_t others;
    CPU_ZERO(&others);
    const int here = ::sched_getcpu();
    // The mask is narrowed only when something remains: from processors 0 to 3 with this one on 2,
    // the thread gets 0, 1 and 3; with 2 alone the attribute stays as it was, since an empty mask
    // would leave nowhere to run.
    if (here >= 0 && ::pthread_getaffinity_np(::pthread_self(), sizeof others, &others) == 0 &&
        CPU_ISSET(static_cast<std::size_t>(here), &others) && CPU_COUNT(&others) > 1) {
        CPU_CLR(static_cast<std::size_t>(here), &others);
        ::pthread_attr_setaffinity_np(&attr, sizeof others, &others);
    }
    auto* id = new pthread_t{};
    // On the heap because the new thread may read it after this function has returned.
    auto* started = new Started{run, arg};
    const bool ok = ::pthread_create(id, &attr, runStarted, started) == 0;
    ::pthread_attr_destroy(&attr);
    // No thread exists to free `started`, so both allocations are released here and
    // `thread.handle` is left unchanged.
    if (!ok) {
        delete started;
        delete id;
        return false;
    }
    thread.handle = id;
    return true;
}

void Join(Thread& thread) {
    auto* id = static_cast<pthread_t*>(thread.handle);
    if (!id) return;
    ::pthread_join(*id, nullptr);
    delete id;
    // Makes a second Join return at the null check instead of joining a finished thread again.
    thread.handle = nullptr;
}

bool LocalTime(std::time_t when, std::tm& out) { return ::localtime_r(&when, &out) != nullptr; }

void ReadTimeZone() { ::tzset(); }

std::int64_t NowNs() {
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
    return nanoseconds(now);
}

std::string UserLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset and the next is asked. The value is returned whole, as
        // "ru_RU.UTF-8", so callers should look at its beginning.
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

void UseUtf8Console() {}

void UseUtf8Characters() {
    const char* set = nl_langinfo(CODESET);
    const std::string_view name = set ? set : "";
    if (name == "UTF-8" || name == "utf8") return;
    // Changes the character type category alone, so number and date formats stay as they were.
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

void WriteError(const std::string& text) {
    [[maybe_unused]] const ssize_t n = ::write(2, text.data(), text.size());
}

std::string OwnProgram() {
    char self[4096];
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (size < 0) return {};
    if (static_cast<std::size_t>(size) >= sizeof self - 1) {
        errno = ENAMETOOLONG;
        return {};
    }
    return std::string(self, static_cast<std::size_t>(size));
}

// The braces pick the vector's iterator range constructor, as a char** cannot become a string;
// each argument is copied.
std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

// Descriptors from Open close as the new program takes over, because of O_CLOEXEC.
int RunInstead(const std::string& program, char** argv) {
    ::execv(program.c_str(), argv);
    return -1;
}

}  // namespace tarvin::sys
