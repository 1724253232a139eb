// How one fuzz input stands for the three store files.
//
// Byte 0 says which files exist (bits 0..2: objects, subjects, matrix) and which
// of them are directories instead (bits 3..5). Bytes 1..6 are three 16-bit
// little-endian lengths in the same order; the bytes after them are the files'
// contents, one after the other. A file whose length runs past the input ends
// where the input ends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzinput {

inline constexpr const char* Files[3] = {"objects.txt", "subjects.txt", "matrix.txt"};
inline constexpr std::size_t HeaderSize = 7;

struct StoreFiles {
    bool present[3] = {false, false, false};
    bool directory[3] = {false, false, false};
    std::vector<std::uint8_t> bytes[3];
};

inline StoreFiles split(const std::uint8_t* data, std::size_t size) {
    StoreFiles out;
    if (size < HeaderSize) return out;
    for (int n = 0; n < 3; ++n) {
        out.present[n] = (data[0] >> n) & 1;
        out.directory[n] = (data[0] >> (3 + n)) & 1;
    }
    std::size_t at = HeaderSize;
    for (int n = 0; n < 3; ++n) {
        const std::size_t want = data[1 + 2 * n] | (static_cast<std::size_t>(data[2 + 2 * n]) << 8);
        const std::size_t take = std::min(want, size - at);
        out.bytes[n].assign(data + at, data + at + take);
        at += take;
    }
    return out;
}

inline std::vector<std::uint8_t> join(const StoreFiles& f) {
    std::vector<std::uint8_t> out(HeaderSize, 0);
    for (std::size_t n = 0; n < 3; ++n) {
        out[0] =
            static_cast<std::uint8_t>(out[0] | (f.present[n] ? 1 << n : 0) | (f.directory[n] ? 8 << n : 0));
        const std::size_t len = f.bytes[n].size() & 0xFFFF;
        out[1 + 2 * n] = static_cast<std::uint8_t>(len);
        out[2 + 2 * n] = static_cast<std::uint8_t>(len >> 8);
    }
    for (int n = 0; n < 3; ++n)
        out.insert(out.end(), f.bytes[n].begin(), f.bytes[n].begin() + (f.bytes[n].size() & 0xFFFF));
    return out;
}

}  // namespace fuzzinput
