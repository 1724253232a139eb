// SPDX-License-Identifier: GPL-3.0-or-later
// How one fuzz input stands for the three store files and the steps run on
// what was loaded.
//
// Bytes 0..2 say what stands at each file's name, in the order objects,
// subjects, matrix (the low three bits, a `Kind`). Bytes 3..8 are the three
// files' lengths and bytes 9..14 the lengths of their descriptions, 16-bit
// little-endian, in the same order. The descriptions follow one after the
// other, then the steps, three bytes each; whatever runs past the input's end
// is cut there.
//
// A file is `length` zero bytes with the pieces of its description written
// over them, in order: a piece is a 16-bit little-endian offset, a count byte
// and that many bytes, cut at the file's end. The files are mostly zeros (a
// subject's hundred grantor names), so an input holds only what is not, and
// the fuzzer's changes land on bytes that mean something. Only a `File` or a
// `ReadFails` has bytes to read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzinput {

inline constexpr const char* Files[3] = {"objects.txt", "subjects.txt", "matrix.txt"};
inline constexpr std::size_t HeaderSize = 15;
inline constexpr std::size_t PieceHeader = 3;
inline constexpr std::size_t StepSize = 3;

enum class Kind : std::uint8_t {
    Nothing,       // no entry at the name
    File,          // a regular file of the given bytes
    Directory,     // a directory in the file's place
    Pipe,          // a named pipe: neither a file nor a directory
    LinkLoop,      // a link to itself: the name is there, its look-up fails
    Unopenable,    // a regular file that does not open (a permission); memory only
    ReadFails,     // a regular file whose read fails after its bytes; memory only
    DanglingLink,  // a link to nothing: not found, yet something is there
};

// What a step does: its first byte modulo `OpCount`. Its other two bytes `a`
// and `b` give the subject slot 1 + a % 10 and the object slot 1 + b % 20,
// and what a / 10 and b / 20 choose (FuzzStore.h tells which).
enum Op : std::uint8_t { Request, Level, Listing, WriteHeld, Tree, Pass, Withdraw, Delete, Release, OpCount };

// What an input stands for: the three files made, and the steps.
struct StoreFiles {
    Kind kind[3] = {Kind::Nothing, Kind::Nothing, Kind::Nothing};
    std::vector<std::uint8_t> bytes[3];
    std::vector<std::uint8_t> steps;
};

inline std::size_t get16(const std::uint8_t* p) { return p[0] | (static_cast<std::size_t>(p[1]) << 8); }
inline void put16(std::vector<std::uint8_t>& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Makes the files and steps of an input in `out`, whose buffers it reuses.
inline void split(const std::uint8_t* data, std::size_t size, StoreFiles& out) {
    const std::uint8_t header[HeaderSize] = {};
    const std::uint8_t* h = size >= HeaderSize ? data : header;
    const std::uint8_t* at = data + std::min(size, HeaderSize);
    const std::uint8_t* const end = data + size;
    for (int n = 0; n < 3; ++n) {
        out.kind[n] = static_cast<Kind>(h[n] & 7);
        std::vector<std::uint8_t>& file = out.bytes[n];
        file.assign(get16(h + 3 + 2 * n), 0);
        const std::uint8_t* const stop =
            at + std::min<std::size_t>(get16(h + 9 + 2 * n), static_cast<std::size_t>(end - at));
        while (stop - at >= static_cast<std::ptrdiff_t>(PieceHeader)) {
            const std::size_t offset = get16(at);
            const std::size_t count =
                std::min<std::size_t>(at[2], static_cast<std::size_t>(stop - at) - PieceHeader);
            at += PieceHeader;
            if (offset < file.size())
                std::copy_n(at, std::min(count, file.size() - offset),
                            file.begin() + static_cast<std::ptrdiff_t>(offset));
            at += count;
        }
        at = stop;
    }
    out.steps.assign(at, end);
}

// The input that stands for `f`: its files' bytes other than zero as pieces.
inline std::vector<std::uint8_t> join(const StoreFiles& f) {
    std::vector<std::uint8_t> pieces[3];
    for (int n = 0; n < 3; ++n) {
        const std::vector<std::uint8_t>& b = f.bytes[n];
        for (std::size_t i = 0; i < b.size();) {
            if (b[i] == 0) {
                ++i;
                continue;
            }
            // A piece runs on over short gaps of zeros, which cost less than a new piece.
            std::size_t last = i;
            for (std::size_t j = i; j < b.size() && j - i < 255 && j - last <= PieceHeader; ++j)
                if (b[j] != 0) last = j;
            put16(pieces[n], i);
            pieces[n].push_back(static_cast<std::uint8_t>(last + 1 - i));
            pieces[n].insert(pieces[n].end(), b.begin() + static_cast<std::ptrdiff_t>(i),
                             b.begin() + static_cast<std::ptrdiff_t>(last + 1));
            i = last + 1;
        }
    }
    std::vector<std::uint8_t> out;
    for (int n = 0; n < 3; ++n) out.push_back(static_cast<std::uint8_t>(f.kind[n]));
    for (int n = 0; n < 3; ++n) put16(out, f.bytes[n].size());
    for (int n = 0; n < 3; ++n) put16(out, pieces[n].size());
    for (int n = 0; n < 3; ++n) out.insert(out.end(), pieces[n].begin(), pieces[n].end());
    out.insert(out.end(), f.steps.begin(), f.steps.end());
    return out;
}

}  // namespace fuzzinput
