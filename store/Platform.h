// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the program asks of the operating system, in one place, so that
// Linux and Windows differ in two files only (Platform_posix.cpp and
// Platform_win.cpp) and every other file reads the same on both.
//
// The calls keep the shape of the POSIX ones they stand for: a file is an int
// descriptor, a failure returns -1 (or false, or nothing) and leaves its cause
// in errno, with the POSIX codes on both systems (Windows' own errors are
// mapped to them), so the store tells a failure in the same words everywhere.
// Paths are UTF-8 strings on both systems; Windows gets them as UTF-16 at the
// boundary, so that a folder named in Cyrillic is found whatever the ANSI code
// page.
//
// No Qt here: the store tool's small front, which starts without Qt, uses it.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace tarvin::sys {

// A disk quota reached: a code of its own where the system has one.
#ifdef EDQUOT
inline constexpr int QuotaExceeded = EDQUOT;
#else
inline constexpr int QuotaExceeded = -2;  // never set: the system tells a quota as a full disk
#endif

// ---- Files ----------------------------------------------------------------

enum OpenFlag : unsigned {
    ReadOnly = 0,
    WriteOnly = 1u << 0,
    ReadWrite = 1u << 1,
    Create = 1u << 2,
    Exclusive = 1u << 3,   // with Create: fails with EEXIST where anything has the name
    NoFollow = 1u << 4,    // a link in the last place is not followed: ELOOP
    NonBlock = 1u << 5,    // a pipe or a device does not hold the opener
    Append = 1u << 6,      // every write goes to the end
    OpenFolder = 1u << 7,  // a folder, opened to be synced
};

// A descriptor for `path`, or -1 with errno. Never inherited by a program
// this one starts. `mode` is the permissions of a file made (less the umask).
int Open(const std::string& path, unsigned flags, unsigned mode = 0666);
int Close(int fd);
// The count of bytes moved, 0 at the end, or -1 with errno.
std::ptrdiff_t Read(int fd, void* buffer, std::size_t size);
std::ptrdiff_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset);
std::ptrdiff_t Write(int fd, const void* data, std::size_t size);
// The file's bytes on the disk, so that a power cut cannot take them back.
int Sync(int fd);
// Starts the disk on a file's bytes without waiting for them (a hint only).
void StartWriteback(int fd);
int Truncate(int fd, std::uint64_t size);
// The permission bits a file takes, where the system has them.
void SetMode(int fd, unsigned mode);

enum class Kind { Regular, Directory, Link, Device, Pipe, Socket, Other };

// What a file is, and what tells it from another file and from itself
// before a change: its identity (device and file number) and its stamps.
struct FileInfo {
    Kind kind = Kind::Other;
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedNs = 0;  // the last write of its bytes
    std::int64_t changedNs = 0;   // the last change of anything about it
    std::int64_t modifiedSeconds = 0;
    unsigned mode = 0;  // the permission bits
};
// 0, or -1 with errno. Status follows a link; LinkStatus tells the link itself.
int Status(const std::string& path, FileInfo& info);
int LinkStatus(const std::string& path, FileInfo& info);
int FileStatus(int fd, FileInfo& info);
// Where the link at `path` points; nothing where it is none or cannot be read.
std::optional<std::string> LinkTarget(const std::string& path);

int Remove(const std::string& path);
// Gives `from` the name `to` in one step, replacing a file there: at any
// moment the name holds the old file or the new one, whole.
int Replace(const std::string& from, const std::string& to);
// As Replace, but never replaces: EEXIST where `to` is taken.
int RenameNoReplace(const std::string& from, const std::string& to);
// Makes the names given and taken in folder `dir` survive a power cut.
void SyncFolder(const std::string& dir);
// The names in folder `dir` ("." and ".." left out); false when it cannot be read.
bool FolderNames(const std::string& dir, std::vector<std::string>& names);
int MakeFolder(const std::string& path);  // for this user alone where the system has modes
// A new folder of this user's own for temporary files, named from `prefix`
// in the system's place for them; empty with errno when none could be made.
std::string MakeTemporaryFolder(const std::string& prefix);
// Whether this user may make and write files in folder `dir`; false with errno.
bool CanWriteIn(const std::string& dir);

// ---- Locks and processes ---------------------------------------------------

// Takes the file's lock, held until the descriptor closes; `wait` false
// fails at once (EWOULDBLOCK) where another holds it. Only another Lock is
// kept out: reading and writing the file stay open to everyone.
int Lock(int fd, bool wait);

long long ProcessId();
std::string HostName();
enum class ProcessState { Gone, Running, Untold };
// Whether a process of number `pid` runs on this computer now (Untold: one
// may, but this user may not look at it).
ProcessState StateOf(long long pid);
// The file name (no folder) of the program process `pid` runs; nothing when
// it cannot be told. Whether `CanTellPrograms` says the system tells it at all.
std::optional<std::string> ProgramOf(long long pid);
bool CanTellPrograms();
// When process `pid` started, as a text that changes for a new process of the
// same number; empty where the system does not tell it or the lock need not
// (Linux tells a restart by its boot id).
std::string StartOf(long long pid);
// This computer's id as the system keeps it, where it keeps one other than in
// files the lock reads itself; empty otherwise.
std::string SystemMachineId();
// The name of the account this program runs as, and its full name where
// the system keeps one.
std::string AccountName();

// A thread started on any processor this one may use but the one it runs on
// now, where there is another: a new thread is put on its parent's processor
// and runs there first, so the parent would wait for what it started beside
// itself. Joined once, and only when started.
struct Thread {
    void* handle = nullptr;
};
bool StartBeside(Thread& thread, void (*run)(void*), void* arg);
void Join(Thread& thread);

// ---- Time, language, console ----------------------------------------------

bool LocalTime(std::time_t when, std::tm& out);
// Reads the time zone again, for the local times that follow.
void ReadTimeZone();
std::int64_t NowNs();  // the wall clock, in nanoseconds since 1970
// The user's language as a POSIX locale name would begin ("ru", "en"):
// from LC_ALL, LC_MESSAGES or LANG on Linux, from the user's Windows
// language on Windows; empty where nothing tells it.
std::string UserLanguage();
// Standard output and error take UTF-8 text as it is.
void UseUtf8Console();
// Where the C library's idea of the characters decides how text reaches the
// window system (X11), makes them UTF-8's, the rest of the locale left as it is.
void UseUtf8Characters();
// Writes to standard error, bypassing every buffer (for a last word).
void WriteError(const std::string& text);

// The command line as UTF-8 (Windows hands `argv` over in its ANSI code page,
// which cannot hold every name; the wide command line can).
std::vector<std::string> Arguments(int argc, char** argv);

// The full path of this program's own file; empty when it cannot be told.
std::string OwnProgram();
// Runs `program` in place of this process, with `argv` (ending in nullptr);
// returns only on a failure, with errno.
int RunInstead(const std::string& program, char** argv);

}  // namespace tarvin::sys
