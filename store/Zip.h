// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives, read and written by libarchive: a student hands in the
// folder's files as one .zip, and the teacher's tool reads them back out of
// the archive a course site hands on. Nothing here unpacks onto the disk: a
// reader gets the bytes of the entries it asks for, after every entry of the
// archive has been looked at, and decides itself where they go.
//
// An archive is refused whole when any entry could lead a careless unpacker
// astray (a name that climbs out of the folder or starts at the root, a
// link, a device), when it is encrypted, or when an entry asked for holds
// more than its limit: such an archive is not a student's plain hand-in, and
// the teacher is better told than given part of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

// One file of an archive: its name there, its bytes and its time of change
// (seconds since 1970, UTC).
struct ZipMember {
    std::string name;
    std::string bytes;
    std::int64_t mtime = 0;
};

// What a reader takes from an archive at most.
struct ZipLimits {
    std::uint64_t entryBytes = 16u << 20;  // an entry asked for
    std::uint64_t totalBytes = 64u << 20;  // all entries asked for together
    std::size_t entries = 10000;           // entries of the archive, asked for or not
};

enum class ZipRefusal {
    None,
    Unreadable,  // not a zip archive, or it cannot be opened: `detail`
    Damaged,     // an entry cannot be read (a bad check sum, a cut file): `entry`, `detail`
    UnsafeName,  // `entry` names a place outside the archive's folder: "../x", "/etc/x", "C:\x"
    Link,        // `entry` is a symbolic or hard link
    Special,     // `entry` is neither a file nor a folder (a device, a pipe)
    Encrypted,   // `entry` is encrypted
    TooLarge,    // `entry` holds more than `limit` bytes (or, with it, the entries asked for do)
    TooMany,     // more than `limit` entries
};

struct ZipRead {
    ZipRefusal refusal = ZipRefusal::None;
    std::string entry;               // the entry refused, as the archive names it
    std::uint64_t limit = 0;         // TooLarge, TooMany
    std::string detail;              // libarchive's own words for Unreadable and Damaged
    std::vector<std::string> names;  // every entry's name, in the archive's order (files and folders)
    std::vector<ZipMember> members;  // the regular files `want` asked for, read whole
    bool ok() const { return refusal == ZipRefusal::None; }
};

// Whether an entry's name stays inside the folder it would be unpacked in:
// not empty, not from the root or a drive, no ".." part ('/' and '\\' both
// part a name).
bool SafeZipName(std::string_view name);

// Reads the archive at `path`: every entry is checked, and the regular files
// for which `want(name)` holds are read whole. Nothing is kept when it is
// refused.
ZipRead ReadZip(const std::string& path, const std::function<bool(std::string_view)>& want,
                const ZipLimits& limits = {});

struct ZipWritten {
    bool ok = true;
    int error = 0;       // errno, where the file could not be written
    std::string detail;  // libarchive's words, where it could not make the archive
};

// Writes `members` as a new zip archive at `path` (deflated, each a regular
// file of mode 0644), replacing a file there only once the whole archive is
// on the disk: a failure leaves what was at `path` as it was.
ZipWritten WriteZip(const std::string& path, const std::vector<ZipMember>& members);

}  // namespace tarvin
