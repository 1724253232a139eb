// SPDX-License-Identifier: GPL-3.0-or-later
// The store files of a folder on disk, as LoadStore reads them: the program's
// start, and the teacher's tool, which reads a save cut short as the next
// start will finish it and takes the files' digest from the very bytes the
// load read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/Clock.h"
#include "store/Platform.h"
#include "store/Store.h"

namespace tarvin {

class DirectorySource final : public FileSource {
public:
    // A file named in `staged` is read from its staging name (stagingName),
    // which a save cut short after its commit leaves for the next start to
    // rename over it.
    // `clock` tells whether a file's stamp is old enough to tell every later change.
    explicit DirectorySource(std::string dir, std::vector<std::string> staged = {},
                             const Clock& clock = SystemClock());

    FileBytes read(const char* file, std::size_t limit) override;
    bool exists(const char* file) override;

    // The stamp of `file` as it was read, when that alone tells a later change.
    bool settledStamp(const char* file, Store::Seen::Stamp& stamp) const;

    // What the last read of `file` took: its first bytes, as many as the
    // read asked for, and the file's size when they were read; nothing read
    // (`read` false) for a file never read, or not opened.
    struct Taken {
        bool read = false;
        std::int64_t size = 0;
        std::span<const std::uint8_t> bytes;  // valid till the next read of the file
    };
    Taken taken(const char* file) const;

private:
    struct Stamped {
        const char* file;
        Store::Seen::Stamp stamp;
        bool settled;
    };
    // Each file's bytes in a buffer of its own, so that all three stay for
    // the digest once the load has read them.
    struct Buffer {
        std::string file;
        bool read = false;
        std::int64_t size = 0;
        std::vector<std::uint8_t> bytes;
    };
    void noteStamp(const char* file, const sys::FileInfo& st);
    Buffer& bufferOf(const char* file);
    std::string pathOf(const char* file) const;

    std::string dir_;
    std::vector<std::string> staged_;
    const Clock& clock_;
    std::vector<Buffer> buffers_;
    std::vector<Stamped> stamps_;
};

}  // namespace tarvin
