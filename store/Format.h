// SPDX-License-Identifier: GPL-3.0-or-later
// The store files' format, in one place: the file names, the tables' record
// counts, each record's size and the offset and size of each of its fields,
// and the whole-file images a save writes and a load reads.
//
// The compiler checks the layouts: the fields of a record follow one another
// without a hole and end exactly at the record's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvin {

struct Store;

inline constexpr int MaxSubjects = 10;
inline constexpr int MaxObjects = 20;
inline constexpr int MaxAccess = 50;
inline constexpr int NameLen = 50;
inline constexpr int RightCount = 5;

inline constexpr const char* SubjectsFile = "subjects.txt";
inline constexpr const char* ObjectsFile = "objects.txt";
inline constexpr const char* MatrixFile = "matrix.txt";

// The path of `file` inside the store's directory (the current one when empty).
std::string joinPath(const std::string& dir, const std::string& file);

namespace format {

// Where a field starts in its record, and how many bytes it takes.
struct Field {
    std::size_t offset;
    std::size_t size;
    constexpr std::size_t end() const { return offset + size; }
};

// True when the fields follow one another from offset 0 and end at `size`.
template <std::size_t N>
constexpr bool contiguous(const Field (&fields)[N], std::size_t size) {
    std::size_t at = 0;
    for (const Field& f : fields) {
        if (f.offset != at) return false;
        at = f.end();
    }
    return at == size;
}

// A name field: one length byte and 50 characters (Windows-1251).
inline constexpr std::size_t NameSize = 1 + NameLen;  // 51

// One subject record.
namespace subject {
inline constexpr Field Name{0, NameSize};                            // the subject's name
inline constexpr Field Cat{51, 3};                                   // categories 1..3, 1 held
inline constexpr Field Gap{54, 2};                                   // alignment gap
inline constexpr Field BaseLev{56, 4};                               // clearance
inline constexpr Field Reserved1{60, 4};                             // reserved
inline constexpr Field TekLev{64, 4};                                // current level
inline constexpr Field Reserved2{68, 4};                             // reserved
inline constexpr std::size_t GrantorStride = NameSize * RightCount;  // 255 per object
inline constexpr Field Grantors{72, GrantorStride* MaxObjects};      // [object][right] names
inline constexpr std::size_t Size = 5172;
inline constexpr Field Fields[] = {Name, Cat, Gap, BaseLev, Reserved1, TekLev, Reserved2, Grantors};
static_assert(contiguous(Fields, Size), "a subject record's fields must fill it exactly");

// The grantor name of right (1..5) on object slot (1..20).
constexpr std::size_t grantorOffset(int obj, int right) {
    return Grantors.offset + static_cast<std::size_t>(obj - 1) * GrantorStride +
           static_cast<std::size_t>(right - 1) * NameSize;
}
}  // namespace subject

// One object record.
namespace object {
inline constexpr Field Name{0, NameSize};      // the object's name
inline constexpr Field Gap1{51, 1};            // alignment gap
inline constexpr Field Lev{52, 4};             // level
inline constexpr Field Cat{56, 3};             // categories 1..3
inline constexpr Field Gap2{59, 1};            // alignment gap
inline constexpr Field DadName{60, NameSize};  // parent's name, empty for a root
inline constexpr Field Gap3{111, 1};           // alignment gap
inline constexpr std::size_t Size = 112;
inline constexpr Field Fields[] = {Name, Gap1, Lev, Cat, Gap2, DadName, Gap3};
static_assert(contiguous(Fields, Size), "an object record's fields must fill it exactly");
}  // namespace object

// One entry of the current-access list: never stored in a file, but of the
// same build: two names and a mode letter.
inline constexpr std::size_t AccessSize = 2 * NameSize + 1;  // 103

// The matrix file: one byte per cell, [object][subject][right].
inline constexpr std::size_t MatrixSize = static_cast<std::size_t>(MaxObjects) * MaxSubjects * RightCount;

}  // namespace format

enum class StoreFile { Subjects, Objects, Matrix };
inline constexpr StoreFile StoreFiles[] = {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix};

// A record's size: the matrix counts in bytes, one record a cell.
constexpr const char* FileName(StoreFile f) {
    switch (f) {
        case StoreFile::Subjects:
            return SubjectsFile;
        case StoreFile::Objects:
            return ObjectsFile;
        case StoreFile::Matrix:
            return MatrixFile;
    }
    return "";
}

constexpr std::size_t RecordSize(StoreFile f) {
    switch (f) {
        case StoreFile::Subjects:
            return format::subject::Size;
        case StoreFile::Objects:
            return format::object::Size;
        case StoreFile::Matrix:
            return 1;
    }
    return 1;
}

constexpr int RecordCount(StoreFile f) {
    switch (f) {
        case StoreFile::Subjects:
            return MaxSubjects;
        case StoreFile::Objects:
            return MaxObjects;
        case StoreFile::Matrix:
            return static_cast<int>(format::MatrixSize);
    }
    return 0;
}
constexpr std::size_t FileSize(StoreFile f) {
    return RecordSize(f) * static_cast<std::size_t>(RecordCount(f));
}

// The bytes of a file as the tables hold them, every record in slot order.
// With `levelsAsSaved` every TekLev is written as 1, as every save writes it.
std::vector<std::uint8_t> EncodeFile(const Store& s, StoreFile f, bool levelsAsSaved = false);
// The record `n` (1-based) of `bytes`, a file's contents, as a load takes it:
// the bytes there are, zero for the rest of a record the file ends inside.
std::vector<std::uint8_t> RecordOf(const std::vector<std::uint8_t>& bytes, StoreFile f, int n);
// Every record of `bytes` put into the tables, each as RecordOf gives it; a
// record the bytes do not reach is all zero. Name lengths are not checked.
void DecodeFile(Store& s, StoreFile f, const std::vector<std::uint8_t>& bytes);

}  // namespace tarvin
