// SPDX-License-Identifier: GPL-3.0-or-later
// The system's side on Windows. Paths come in as UTF-8 and go to the wide
// (UTF-16) calls, so a name in Cyrillic works whatever the ANSI code page;
// descriptors are the C runtime's, made from handles opened here, so the rest
// of the program holds an int as on Linux.
//
// Why a save stays whole on NTFS. A save writes the three new files under
// staging names, flushes each (FlushFileBuffers: its bytes and its size on the
// disk), writes and flushes the marker, and only then gives each staged file
// its store name with MoveFileExW(MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH). NTFS logs every change of a folder's names in its
// journal before it makes it, so a rename is either wholly done or not done
// after a power cut, never a name without a file or a file with half its
// bytes; WRITE_THROUGH returns only once the rename is on the disk, which on
// Linux the folder's fsync makes sure of, so the folder needs no sync of its
// own here. A kill or a power cut between two renames leaves the marker, and
// the next start finishes them as on Linux. What NTFS does not promise is the
// order of unflushed data and metadata; every file's bytes are flushed before
// any name points at them, so that order never matters.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "store/Platform.h"

namespace tarvin::sys {

namespace {

std::wstring wide(std::string_view text) {
    if (text.empty()) return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                              nullptr, nullptr);
    return out;
}

std::wstring widePath(const std::string& path) { return wide(path.empty() ? std::string_view(".") : path); }

// The POSIX code for a Windows error, so the store tells it in its own words.
int codeOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_PRIVILEGE_NOT_HELD:
            return EACCES;
        case ERROR_LOCK_VIOLATION:
            return EWOULDBLOCK;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return ENOSYS;
        default:
            return EIO;
    }
}

int failed() {
    errno = codeOf(::GetLastError());
    return -1;
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// 100-nanosecond steps since 1601, as nanoseconds since 1970.
std::int64_t nanoseconds(LARGE_INTEGER t) { return (t.QuadPart - 116444736000000000LL) * 100; }
std::int64_t nanoseconds(FILETIME t) {
    LARGE_INTEGER l;
    l.LowPart = t.dwLowDateTime;
    l.HighPart = static_cast<LONG>(t.dwHighDateTime);
    return nanoseconds(l);
}

int statusOf(HANDLE h, FileInfo& info) {
    switch (::GetFileType(h) & ~static_cast<DWORD>(FILE_TYPE_REMOTE)) {
        case FILE_TYPE_DISK:
            break;
        case FILE_TYPE_CHAR:
            info = FileInfo{};
            info.kind = Kind::Device;
            return 0;
        case FILE_TYPE_PIPE:
            info = FileInfo{};
            info.kind = Kind::Pipe;
            return 0;
        default:
            info = FileInfo{};
            return 0;
    }
    BY_HANDLE_FILE_INFORMATION by{};
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandle(h, &by) ||
        !::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
        return failed();
    if (by.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        info.kind = Kind::Link;
    else if (by.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        info.kind = Kind::Directory;
    else
        info.kind = Kind::Regular;
    info.size = (static_cast<std::uint64_t>(by.nFileSizeHigh) << 32) | by.nFileSizeLow;
    info.device = by.dwVolumeSerialNumber;
    info.inode = (static_cast<std::uint64_t>(by.nFileIndexHigh) << 32) | by.nFileIndexLow;
    info.modifiedNs = nanoseconds(basic.LastWriteTime);
    info.changedNs = nanoseconds(basic.ChangeTime);
    info.modifiedSeconds = info.modifiedNs / 1'000'000'000;
    info.mode = (by.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444u : 0666u;
    return 0;
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int statusAt(const std::string& path, FileInfo& info, bool follow) {
    const DWORD how = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const HANDLE h = ::CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                   OPEN_EXISTING, how, nullptr);
    if (h == INVALID_HANDLE_VALUE) return failed();
    const int r = statusOf(h, info);
    const int saved = errno;
    ::CloseHandle(h);
    errno = saved;
    return r;
}

// A command line's argument quoted so that the C runtime of the program run
// reads it back as it was.
void appendQuoted(std::wstring& line, const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    for (std::size_t n = 0;; ++n) {
        std::size_t slashes = 0;
        while (n < arg.size() && arg[n] == L'\\') {
            ++n;
            ++slashes;
        }
        if (n == arg.size()) {
            line.append(slashes * 2, L'\\');
            break;
        }
        if (arg[n] == L'"')
            line.append(slashes * 2 + 1, L'\\');
        else
            line.append(slashes, L'\\');
        line += arg[n];
    }
    line += L'"';
}

}  // namespace

int Open(const std::string& path, unsigned flags, unsigned) {
    DWORD access = GENERIC_READ;
    int crt = _O_BINARY | _O_NOINHERIT | _O_RDONLY;
    if (flags & ReadWrite) {
        access = GENERIC_READ | GENERIC_WRITE;
        crt = _O_BINARY | _O_NOINHERIT | _O_RDWR;
    } else if (flags & WriteOnly) {
        access = GENERIC_WRITE;
        crt = _O_BINARY | _O_NOINHERIT | _O_WRONLY;
    }
    if (flags & Append) crt |= _O_APPEND;
    DWORD disposition = OPEN_EXISTING;
    if ((flags & Create) && (flags & Exclusive))
        disposition = CREATE_NEW;
    else if (flags & Create)
        disposition = OPEN_ALWAYS;
    DWORD how = FILE_ATTRIBUTE_NORMAL;
    if (flags & OpenFolder) how |= FILE_FLAG_BACKUP_SEMANTICS;
    if (flags & NoFollow) how |= FILE_FLAG_OPEN_REPARSE_POINT;
    const std::wstring name = widePath(path);
    // Shared for deleting and renaming too, so that a save may replace a
    // file another reader holds open, as on Linux.
    const HANDLE h = ::CreateFileW(name.c_str(), access, ShareAll, nullptr, disposition, how, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A folder in the file's place, as Linux tells it.
        if (error == ERROR_ACCESS_DENIED && isFolder(name)) {
            errno = (flags & (WriteOnly | ReadWrite)) ? EISDIR : EACCES;
            return -1;
        }
        errno = codeOf(error);
        return -1;
    }
    if (flags & NoFollow) {
        BY_HANDLE_FILE_INFORMATION by{};
        if (::GetFileInformationByHandle(h, &by) && (by.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            ::CloseHandle(h);
            errno = ELOOP;
            return -1;
        }
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), crt);
    if (fd < 0) {
        ::CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

int Close(int fd) { return ::_close(fd); }

std::ptrdiff_t Read(int fd, void* buffer, std::size_t size) {
    const auto most = static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30));
    return ::_read(fd, buffer, most);
}

std::ptrdiff_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    const HANDLE h = handleOf(fd);
    // Read at the offset and the file's position left where it was, as pread does.
    LARGE_INTEGER here{}, zero{};
    if (!::SetFilePointerEx(h, zero, &here, FILE_CURRENT)) return failed();
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const DWORD most = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
    const BOOL ok = ::ReadFile(h, buffer, most, &got, &at);
    const DWORD error = ::GetLastError();
    ::SetFilePointerEx(h, here, nullptr, FILE_BEGIN);
    if (!ok && error == ERROR_HANDLE_EOF) return 0;
    if (!ok) {
        errno = codeOf(error);
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

std::ptrdiff_t Write(int fd, const void* data, std::size_t size) {
    const auto most = static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30));
    const int put = ::_write(fd, data, most);
    // The C runtime tells a full disk as ENOSPC with nothing written.
    return put;
}

int Sync(int fd) { return ::FlushFileBuffers(handleOf(fd)) ? 0 : failed(); }

void StartWriteback(int) {}

int Truncate(int fd, std::uint64_t size) {
    const errno_t error = ::_chsize_s(fd, static_cast<long long>(size));
    if (error == 0) return 0;
    errno = error;
    return -1;
}

void SetMode(int, unsigned) {}

int Status(const std::string& path, FileInfo& info) { return statusAt(path, info, true); }
int LinkStatus(const std::string& path, FileInfo& info) { return statusAt(path, info, false); }
int FileStatus(int fd, FileInfo& info) { return statusOf(handleOf(fd), info); }

std::optional<std::string> LinkTarget(const std::string& path) {
    const HANDLE h = ::CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    wchar_t buffer[4096];
    const DWORD n = ::GetFinalPathNameByHandleW(h, buffer, 4096, FILE_NAME_NORMALIZED);
    ::CloseHandle(h);
    if (n == 0 || n >= 4096) return std::nullopt;
    std::wstring_view target(buffer, n);
    if (target.substr(0, 4) == L"\\\\?\\") target.remove_prefix(4);
    return narrow(target);
}

int Remove(const std::string& path) { return ::DeleteFileW(widePath(path).c_str()) ? 0 : failed(); }

namespace {

// The rename with POSIX semantics (Windows 10 and later, NTFS): the name is
// given to the new file even while another process holds the old one open,
// which MoveFileExW refuses, as a reader of the store files or the journal
// (the tool, a second look) would otherwise make a save fail. The old file
// lives on for its reader, nameless, as on Linux.
// FileRenameInfoEx, which the headers name only for a newer Windows than the build's least.
constexpr auto RenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

bool renameOverOpen(const std::wstring& from, const std::wstring& to) {
    std::wstring full(32768, L'\0');
    const DWORD length = ::GetFullPathNameW(to.c_str(), 32768, full.data(), nullptr);
    if (length == 0 || length >= 32768) return false;
    const HANDLE h = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE | GENERIC_WRITE, ShareAll, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + length * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    info->RootDirectory = nullptr;
    info->FileNameLength = length * static_cast<DWORD>(sizeof(wchar_t));
    std::copy(full.data(), full.data() + length, info->FileName);
    const bool ok = ::SetFileInformationByHandle(h, RenameInfoEx, info, static_cast<DWORD>(buffer.size()));
    const DWORD error = ::GetLastError();
    // As MOVEFILE_WRITE_THROUGH does: the rename on the disk before the save goes on.
    if (ok) ::FlushFileBuffers(h);
    ::CloseHandle(h);
    ::SetLastError(error);
    return ok;
}

}  // namespace

int Replace(const std::string& from, const std::string& to) {
    const std::wstring source = widePath(from), target = widePath(to);
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED && !isFolder(target)) {
        if (renameOverOpen(source, target)) return 0;
        // Where the system has no such rename (an older Windows, another file
        // system, Wine): the old file is moved aside, which its reader allows,
        // and the new one takes the name. For a moment the name holds nothing;
        // a save cut short there leaves its marker, and the next start gives
        // the staged file its name.
        const std::wstring aside = target + L".old-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(::GetTickCount64());
        if (::MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
            if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
                // Gone once its reader closes it.
                ::DeleteFileW(aside.c_str());
                return 0;
            }
            error = ::GetLastError();
            ::MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        } else {
            error = ERROR_ACCESS_DENIED;
        }
    }
    errno = error == ERROR_ACCESS_DENIED && isFolder(target) ? EISDIR : codeOf(error);
    return -1;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : failed();
}

// The renames were written through already (see the top of this file).
void SyncFolder(const std::string&) {}

bool FolderNames(const std::string& dir, std::vector<std::string>& names) {
    WIN32_FIND_DATAW found{};
    const HANDLE h = ::FindFirstFileW((widePath(dir) + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(narrow(name));
    } while (::FindNextFileW(h, &found));
    ::FindClose(h);
    return true;
}

int MakeFolder(const std::string& path) {
    return ::CreateDirectoryW(widePath(path).c_str(), nullptr) ? 0 : failed();
}

std::string MakeTemporaryFolder(const std::string& prefix) {
    wchar_t base[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, base);
    if (n == 0 || n > MAX_PATH) {
        errno = ENOENT;
        return {};
    }
    std::string folder = narrow(std::wstring_view(base, n));
    for (char& c : folder)
        if (c == '\\') c = '/';
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    LARGE_INTEGER seed{};
    ::QueryPerformanceCounter(&seed);
    auto state = static_cast<std::uint64_t>(seed.QuadPart) ^
                 (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + "/" + prefix;
        for (int k = 0; k < 6; ++k) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            name += Letters[(state >> 33) % (sizeof Letters - 1)];
        }
        if (::CreateDirectoryW(widePath(name).c_str(), nullptr)) return name;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    failed();
    return {};
}

bool CanWriteIn(const std::string& dir) {
    if (::_waccess(widePath(dir).c_str(), 2) == 0) return true;
    return false;
}

int Lock(int fd, bool wait) {
    // One byte far past any lock file's end: a lock on Windows keeps others
    // from reading what it covers, and the file's own lines must stay readable
    // for the next copy to tell who holds it.
    OVERLAPPED at{};
    at.Offset = 0;
    at.OffsetHigh = 0x40000000;
    const DWORD how = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    return ::LockFileEx(handleOf(fd), how, 0, 1, 0, &at) ? 0 : failed();
}

long long ProcessId() { return static_cast<long long>(::GetCurrentProcessId()); }

std::string HostName() {
    wchar_t name[256];
    DWORD size = 256;
    if (!::GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return {};
    return narrow(std::wstring_view(name, size));
}

ProcessState StateOf(long long pid) {
    if (pid <= 0 || pid > 0xffffffffLL) return ProcessState::Gone;
    const HANDLE p = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!p) return ::GetLastError() == ERROR_ACCESS_DENIED ? ProcessState::Untold : ProcessState::Gone;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(p, &code) && code == STILL_ACTIVE;
    ::CloseHandle(p);
    return running ? ProcessState::Running : ProcessState::Gone;
}

std::optional<std::string> ProgramOf(long long pid) {
    if (pid <= 0 || pid > 0xffffffffLL) return std::nullopt;
    const HANDLE p = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!p) return std::nullopt;
    wchar_t buffer[4096];
    DWORD size = 4096;
    const bool ok = ::QueryFullProcessImageNameW(p, 0, buffer, &size);
    ::CloseHandle(p);
    if (!ok) return std::nullopt;
    const std::string path = narrow(std::wstring_view(buffer, size));
    return path.substr(path.find_last_of("\\/") + 1);
}

bool CanTellPrograms() { return true; }

std::string StartOf(long long pid) {
    if (pid <= 0 || pid > 0xffffffffLL) return {};
    const HANDLE p = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!p) return {};
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool ok = ::GetProcessTimes(p, &created, &exited, &kernel, &user);
    ::CloseHandle(p);
    if (!ok) return {};
    return std::to_string((static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime);
}

std::string SystemMachineId() {
    wchar_t guid[64];
    DWORD size = sizeof guid;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                       RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, guid, &size) != ERROR_SUCCESS)
        return {};
    std::string id;
    for (const wchar_t* c = guid; *c != L'\0'; ++c) {
        if (*c == L'-') continue;
        if ((*c >= L'0' && *c <= L'9') || (*c >= L'a' && *c <= L'f'))
            id += static_cast<char>(*c);
        else if (*c >= L'A' && *c <= L'F')
            id += static_cast<char>(*c - L'A' + L'a');
        else
            return {};
    }
    return id.size() == 32 ? id : std::string();
}

std::string AccountName() {
    wchar_t name[256];
    DWORD size = 256;
    if (!::GetUserNameW(name, &size) || size == 0) return {};
    return narrow(std::wstring_view(name, size - 1));
}

namespace {

struct Started {
    void (*run)(void*);
    void* arg;
};

DWORD WINAPI runStarted(void* p) {
    const Started s = *static_cast<Started*>(p);
    delete static_cast<Started*>(p);
    s.run(s.arg);
    return 0;
}

}  // namespace

bool StartBeside(Thread& thread, void (*run)(void*), void* arg) {
    auto* started = new Started{run, arg};
    const HANDLE h = ::CreateThread(nullptr, 0, runStarted, started, CREATE_SUSPENDED, nullptr);
    if (!h) {
        delete started;
        return false;
    }
    DWORD_PTR mine = 0, system = 0;
    const DWORD here = ::GetCurrentProcessorNumber();
    if (here < 64 && ::GetProcessAffinityMask(::GetCurrentProcess(), &mine, &system)) {
        const DWORD_PTR others = mine & ~(static_cast<DWORD_PTR>(1) << here);
        if (others != 0 && others != mine) ::SetThreadAffinityMask(h, others);
    }
    ::ResumeThread(h);
    thread.handle = h;
    return true;
}

void Join(Thread& thread) {
    if (!thread.handle) return;
    ::WaitForSingleObject(static_cast<HANDLE>(thread.handle), INFINITE);
    ::CloseHandle(static_cast<HANDLE>(thread.handle));
    thread.handle = nullptr;
}

bool LocalTime(std::time_t when, std::tm& out) { return ::localtime_s(&out, &when) == 0; }

void ReadTimeZone() { ::_tzset(); }

std::int64_t NowNs() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    return nanoseconds(now);
}

std::string UserLanguage() {
    // A language set for this program's environment first, as on Linux.
    for (const wchar_t* variable : {L"LC_ALL", L"LC_MESSAGES", L"LANG"})
        if (const wchar_t* value = ::_wgetenv(variable); value != nullptr && *value != L'\0')
            return narrow(value);
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (::LCIDToLocaleName(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH,
                           0) == 0)
        return {};
    // "ru-RU" as a POSIX locale names it.
    std::string locale = narrow(name);
    for (char& c : locale)
        if (c == '-') c = '_';
    return locale;
}

void UseUtf8Console() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
}

// Qt hands the window system wide texts on Windows, whatever the C locale.
void UseUtf8Characters() {}

void WriteError(const std::string& text) {
    DWORD put = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &put,
                nullptr);
}

std::string OwnProgram() {
    std::wstring path(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size()) {
        errno = n == 0 ? codeOf(::GetLastError()) : ENAMETOOLONG;
        return {};
    }
    path.resize(n);
    std::string out = narrow(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

int RunInstead(const std::string& program, char** argv) {
    // Windows cannot replace a running program: the other one runs with this
    // one's console and handles, and its exit code is this one's.
    std::wstring line;
    appendQuoted(line, wide(program));
    int count = 0;
    wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // The arguments as Windows gave them (wide), not as the ANSI argv holds them.
    for (int n = 1; args && n < count; ++n) {
        line += L' ';
        appendQuoted(line, args[n]);
    }
    if (!args)
        for (char** a = argv + 1; *a; ++a) {
            line += L' ';
            appendQuoted(line, wide(*a));
        }
    if (args) ::LocalFree(args);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION running{};
    if (!::CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &start, &running))
        return failed();
    ::CloseHandle(running.hThread);
    ::WaitForSingleObject(running.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(running.hProcess, &code);
    ::CloseHandle(running.hProcess);
    std::_Exit(static_cast<int>(code));
}

std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> out;
    int count = 0;
    if (wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count); args && count == argc) {
        for (int n = 0; n < count; ++n) out.push_back(narrow(args[n]));
        ::LocalFree(args);
        return out;
    } else if (args) {
        ::LocalFree(args);
    }
    for (int n = 0; n < argc; ++n) out.emplace_back(argv[n]);
    return out;
}

}  // namespace tarvin::sys
