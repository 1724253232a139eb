// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Format.h"

#include "store/Store.h"

namespace tarvin {

// Turns the tables into whole-file images and back, with the record of slot n starting at (n - 1)
// times the record size. EncodeFile fills a buffer of the file's full size, while DecodeFile takes
// bytes of whatever length and cuts them through RecordOf, so a short image zeroes the slots it
// does not reach and bytes past the last record are ignored.
std::vector<std::uint8_t> EncodeFile(const Store& s, StoreFile f, bool levelsAsSaved) {
    std::vector<std::uint8_t> bytes(FileSize(f), 0);
    const std::size_t size = RecordSize(f);
    switch (f) {
        case StoreFile::Subjects:
            for (int i = 1; i <= MaxSubjects; ++i) {
                TSubjectRec rec = s.Subject(i);
                // Set on the copy, so the store itself keeps its current levels.
                if (levelsAsSaved) rec.TekLev = 1;
                rec.encode(bytes.data() + static_cast<std::size_t>(i - 1) * size);
            }
            break;
        case StoreFile::Objects:
            for (int j = 1; j <= MaxObjects; ++j)
                s.Object(j).encode(bytes.data() + static_cast<std::size_t>(j - 1) * size);
            break;
        case StoreFile::Matrix:
            bytes.assign(s.matrix.begin(), s.matrix.end());
            break;
    }
    return bytes;
}

std::vector<std::uint8_t> RecordOf(const std::vector<std::uint8_t>& bytes, StoreFile f, int n) {
    const std::size_t size = RecordSize(f);
    std::vector<std::uint8_t> rec(size, 0);
    const std::size_t from = size * static_cast<std::size_t>(n - 1);
    // For object 2 in a file of 150 bytes, `from` is 112: 38 bytes are copied and the other 74
    // stay zero.
    for (std::size_t i = 0; i < size && from + i < bytes.size(); ++i) rec[i] = bytes[from + i];
    return rec;
}

void DecodeFile(Store& s, StoreFile f, const std::vector<std::uint8_t>& bytes) {
    switch (f) {
        case StoreFile::Subjects:
            for (int i = 1; i <= MaxSubjects; ++i) s.Subject(i).decode(RecordOf(bytes, f, i).data());
            break;
        case StoreFile::Objects:
            for (int j = 1; j <= MaxObjects; ++j) s.Object(j).decode(RecordOf(bytes, f, j).data());
            break;
        case StoreFile::Matrix:
            for (std::size_t n = 0; n < s.matrix.size(); ++n) s.matrix[n] = n < bytes.size() ? bytes[n] : 0;
            break;
    }
}

}  // namespace tarvin
