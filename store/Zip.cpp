// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Zip.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <memory>

#include "store/Io.h"

namespace tarvin {

namespace {

struct ReaderFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

std::string errorOf(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : std::string();
}

// The entry's name as the archive holds it: UTF-8 where libarchive can give
// it so, else in its own bytes.
std::string nameOf(archive_entry* e) {
    if (const char* utf8 = archive_entry_pathname_utf8(e)) return utf8;
    if (const char* raw = archive_entry_pathname(e)) return raw;
    return {};
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool SafeZipName(std::string_view name) {
    if (name.empty() || isSeparator(name.front())) return false;
    // "C:x" and "C:\x" both start at a drive on Windows.
    if (name.size() >= 2 && name[1] == ':') return false;
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end])) ++end;
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

ZipRead ReadZip(const std::string& path, const std::function<bool(std::string_view)>& want,
                const ZipLimits& limits) {
    ZipRead read;
    const auto refuse = [&](ZipRefusal why, std::string entry, std::uint64_t limit = 0,
                            std::string detail = {}) {
        read.refusal = why;
        read.entry = std::move(entry);
        read.limit = limit;
        read.detail = std::move(detail);
        read.members.clear();
        return read;
    };
    std::unique_ptr<archive, ReaderFree> a(archive_read_new());
    if (!a) return refuse(ZipRefusal::Unreadable, {}, 0, "out of memory");
    // Zip alone, read from its central directory, the list every unzip
    // program goes by: a tar or a compressed file named .zip is not read.
    archive_read_support_format_zip_seekable(a.get());
    archive_read_support_filter_none(a.get());
#ifdef _WIN32
    // The name is UTF-8, which Windows' narrow calls would read in the ANSI
    // code page: a hand-in under a Cyrillic name would not be found.
    const std::filesystem::path wide(std::u8string(path.begin(), path.end()));
    const int opened = archive_read_open_filename_w(a.get(), wide.c_str(), 1 << 16);
#else
    const int opened = archive_read_open_filename(a.get(), path.c_str(), 1 << 16);
#endif
    if (opened != ARCHIVE_OK) return refuse(ZipRefusal::Unreadable, {}, 0, errorOf(a.get()));
    std::uint64_t total = 0;
    for (;;) {
        archive_entry* e = nullptr;
        const int next = archive_read_next_header(a.get(), &e);
        if (next == ARCHIVE_EOF) break;
        // A warning (a name in a code page this locale cannot show) still
        // gives the entry; anything worse ends the archive.
        if (next != ARCHIVE_OK && next != ARCHIVE_WARN)
            return refuse(read.names.empty() ? ZipRefusal::Unreadable : ZipRefusal::Damaged,
                          read.names.empty() ? std::string() : read.names.back(), 0, errorOf(a.get()));
        const std::string name = nameOf(e);
        if (read.names.size() >= limits.entries) return refuse(ZipRefusal::TooMany, name, limits.entries);
        read.names.push_back(name);
        if (!SafeZipName(name)) return refuse(ZipRefusal::UnsafeName, name);
        const mode_t type = archive_entry_filetype(e);
        if (type == AE_IFLNK || archive_entry_symlink(e) != nullptr || archive_entry_hardlink(e) != nullptr)
            return refuse(ZipRefusal::Link, name);
        if (type != AE_IFREG && type != AE_IFDIR) return refuse(ZipRefusal::Special, name);
        if (archive_entry_is_encrypted(e)) return refuse(ZipRefusal::Encrypted, name);
        if (type != AE_IFREG || !want(name)) {
            // Nothing of it is read: an entry not asked for may be as large as it likes.
            if (archive_read_data_skip(a.get()) != ARCHIVE_OK)
                return refuse(ZipRefusal::Damaged, name, 0, errorOf(a.get()));
            continue;
        }
        // The size its header gives is the archive's word only: the bytes
        // are counted as they come, and reading stops past the limit.
        if (archive_entry_size_is_set(e) && archive_entry_size(e) >= 0 &&
            static_cast<std::uint64_t>(archive_entry_size(e)) > limits.entryBytes)
            return refuse(ZipRefusal::TooLarge, name, limits.entryBytes);
        ZipMember member{name, {}, archive_entry_mtime(e)};
        char buffer[1 << 16];
        for (;;) {
            const la_ssize_t got = archive_read_data(a.get(), buffer, sizeof buffer);
            if (got == 0) break;
            if (got < 0) return refuse(ZipRefusal::Damaged, name, 0, errorOf(a.get()));
            const auto size = static_cast<std::uint64_t>(got);
            if (member.bytes.size() + size > limits.entryBytes)
                return refuse(ZipRefusal::TooLarge, name, limits.entryBytes);
            if (total + size > limits.totalBytes)
                return refuse(ZipRefusal::TooLarge, name, limits.totalBytes);
            total += size;
            member.bytes.append(buffer, static_cast<std::size_t>(got));
        }
        read.members.push_back(std::move(member));
    }
    return read;
}

namespace {

la_ssize_t appendTo(archive*, void* client, const void* data, size_t size) {
    static_cast<std::string*>(client)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

// The archive's bytes, made in memory.
bool makeZip(const std::vector<ZipMember>& members, std::string& out, std::string& why) {
    std::unique_ptr<archive, WriterFree> a(archive_write_new());
    if (!a) return why = "out of memory", false;
    const auto failed = [&] {
        why = errorOf(a.get());
        return false;
    };
    if (archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
        archive_write_zip_set_compression_deflate(a.get()) != ARCHIVE_OK ||
        // A zip ends at its central directory: no padding to a block behind it.
        archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
        archive_write_open(a.get(), &out, nullptr, appendTo, nullptr) != ARCHIVE_OK)
        return failed();
    for (const ZipMember& m : members) {
        std::unique_ptr<archive_entry, EntryFree> e(archive_entry_new());
        if (!e) return why = "out of memory", false;
        archive_entry_set_pathname_utf8(e.get(), m.name.c_str());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        archive_entry_set_size(e.get(), static_cast<la_int64_t>(m.bytes.size()));
        archive_entry_set_mtime(e.get(), static_cast<time_t>(m.mtime), 0);
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK) return failed();
        if (!m.bytes.empty() && archive_write_data(a.get(), m.bytes.data(), m.bytes.size()) !=
                                    static_cast<la_ssize_t>(m.bytes.size()))
            return failed();
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK) return failed();
    return true;
}

}  // namespace

ZipWritten WriteZip(const std::string& path, const std::vector<ZipMember>& members) {
    ZipWritten written;
    std::string bytes;
    if (!makeZip(members, bytes, written.detail)) {
        written.ok = false;
        return written;
    }
    if (const int error = ReplaceWhole(path, bytes); error != 0) {
        written.ok = false;
        written.error = error;
    }
    return written;
}

}  // namespace tarvin
