// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives made for a test as no careful writer makes them: any name,
// links among the files. Written with libarchive directly, so that the
// archive the code under test reads is not one it wrote itself.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>
#ifdef _WIN32
#include <filesystem>
#endif

namespace tarvin::test {

struct RawEntry {
    std::string name;
    std::string bytes;  // a file's bytes, or a link's target
    bool link = false;  // a symbolic link to `bytes`
    bool folder = false;
};

// `stored`: the files' bytes as they are, not deflated.
inline void WriteRawZip(const std::string& path, const std::vector<RawEntry>& entries, bool stored = false) {
    archive* a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_zip(a), ARCHIVE_OK);
    if (stored) {
        ASSERT_EQ(archive_write_zip_set_compression_store(a), ARCHIVE_OK);
    }
#ifdef _WIN32
    // The name is UTF-8; Windows' narrow calls would read it in the ANSI code
    // page and miss a folder named in Cyrillic.
    const std::filesystem::path wide(std::u8string(path.begin(), path.end()));
    ASSERT_EQ(archive_write_open_filename_w(a, wide.c_str()), ARCHIVE_OK) << archive_error_string(a);
#else
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK) << archive_error_string(a);
#endif
    for (const RawEntry& r : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, r.name.c_str());
        archive_entry_set_mtime(e, 1767225600, 0);
        if (r.link) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_perm(e, 0777);
            archive_entry_set_symlink(e, r.bytes.c_str());
        } else if (r.folder) {
            archive_entry_set_filetype(e, AE_IFDIR);
            archive_entry_set_perm(e, 0755);
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_size(e, static_cast<la_int64_t>(r.bytes.size()));
        }
        EXPECT_EQ(archive_write_header(a, e), ARCHIVE_OK) << r.name << ": " << archive_error_string(a);
        if (!r.link && !r.folder && !r.bytes.empty()) {
            EXPECT_EQ(archive_write_data(a, r.bytes.data(), r.bytes.size()),
                      static_cast<la_ssize_t>(r.bytes.size()));
        }
        archive_entry_free(e);
    }
    EXPECT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

}  // namespace tarvin::test
