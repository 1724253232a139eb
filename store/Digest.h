// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256, which the journal's check values and the store files' digest are
// taken with, and that digest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tarvin {

struct Store;

// SHA-256 on the processor's SHA instructions where it has them (a class's
// journals are hashed line by line, and these are many times faster), else
// by Qt.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void add(std::string_view bytes);
    void add(std::span<const std::uint8_t> bytes) {
        add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // The digest's first `bytes` bytes (at most 32) as lowercase hex digits;
    // the hash begins anew.
    std::string hex(std::size_t bytes = 32);
    // The same into `out`, 2 * `bytes` characters.
    void hex(char* out, std::size_t bytes);
    // Whether the processor's instructions are used.
    static bool onProcessor();

private:
    void reset();
    std::uint32_t state_[8];
    unsigned char block_[64];
    std::size_t used_ = 0;
    std::uint64_t total_ = 0;
    struct ByQt;
    std::unique_ptr<ByQt> qt_;  // where the processor has no SHA instructions
};

// The first `bytes` bytes (at most 32) of SHA-256 over `first` followed by
// `second`, as 2 * `bytes` lowercase hex digits into `out`. A short message
// (a journal line) is hashed in one go, with no state kept between calls.
void Sha256Hex(std::string_view first, std::string_view second, char* out, std::size_t bytes);
// Many such messages, each into its own `out`: on the processor's SHA
// instructions two at a time side by side, in little more than the time of
// one each pair.
struct ShortMessage {
    std::string_view first, second;
    char* out;
};
void Sha256HexEach(std::span<const ShortMessage> messages, std::size_t bytes);

// The digest the start and the save lines name: the first 64 bits of SHA-256
// over the bytes of subjects.txt, objects.txt and matrix.txt one after the
// other, as 16 lowercase hex digits (`cat` the three | sha256sum gives it).
std::string FilesDigest(std::span<const std::uint8_t> subjects, std::span<const std::uint8_t> objects,
                        std::span<const std::uint8_t> matrix);
// The files as the tables hold them, or as a save writes them (every current
// level as 1) with `levelsAsSaved`.
std::string FilesDigest(const Store& s, bool levelsAsSaved);

}  // namespace tarvin
