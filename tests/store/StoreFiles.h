// SPDX-License-Identifier: GPL-3.0-or-later
// Byte images of the store files, built from the file format's offsets alone
// (never from the store's own structs), and a temporary directory per test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/Format.h"
#include "store/Platform.h"

namespace storetest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace sub = tarvin::format::subject;
namespace obj = tarvin::format::object;
inline constexpr std::size_t SubjectSize = sub::Size;
inline constexpr std::size_t ObjectSize = obj::Size;
inline constexpr std::size_t SubjectsFileSize = tarvin::FileSize(tarvin::StoreFile::Subjects);  // 51720
inline constexpr std::size_t ObjectsFileSize = tarvin::FileSize(tarvin::StoreFile::Objects);    // 2240
inline constexpr std::size_t MatrixFileSize = tarvin::FileSize(tarvin::StoreFile::Matrix);      // 1000

// Offsets inside a subject record.
inline constexpr std::size_t SubName = sub::Name.offset, SubCat = sub::Cat.offset, SubGap = sub::Gap.offset,
                             SubBaseLev = sub::BaseLev.offset, SubReserved1 = sub::Reserved1.offset,
                             SubTekLev = sub::TekLev.offset, SubReserved2 = sub::Reserved2.offset;
inline constexpr std::size_t grantorAt(int o, int right) { return sub::grantorOffset(o, right); }
// Offsets inside an object record.
inline constexpr std::size_t ObjName = obj::Name.offset, ObjGap1 = obj::Gap1.offset, ObjLev = obj::Lev.offset,
                             ObjCat = obj::Cat.offset, ObjGap2 = obj::Gap2.offset,
                             ObjDadName = obj::DadName.offset, ObjGap3 = obj::Gap3.offset;
// Matrix cell (object j, subject i, right k).
inline constexpr std::size_t cellAt(int j, int i, int k) {
    return static_cast<std::size_t>((j - 1) * tarvin::MaxSubjects * tarvin::RightCount +
                                    (i - 1) * tarvin::RightCount + (k - 1));
}

inline void putInt(Bytes& b, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int n = 0; n < 4; ++n) b[at + static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(u >> (8 * n));
}

// A name field: the length byte, the characters, and `behind` after them
// (bytes an earlier, longer value left there).
inline void putName(Bytes& b, std::size_t at, const std::string& name, const std::string& behind = {}) {
    b[at] = static_cast<std::uint8_t>(name.size());
    for (std::size_t n = 0; n < name.size(); ++n) b[at + 1 + n] = static_cast<std::uint8_t>(name[n]);
    for (std::size_t n = 0; n < behind.size(); ++n)
        b[at + 1 + name.size() + n] = static_cast<std::uint8_t>(behind[n]);
}

inline Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    ASSERT_TRUE(out.good()) << p;
}

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        const std::string made = tarvin::sys::MakeTemporaryFolder("tarvin-store-");
        if (made.empty()) throw std::runtime_error("no temporary folder");
        path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    // Names of the entries in the directory, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path path_;
};

// A full store of three files whose every record and cell has distinct bytes,
// gap and reserved bytes and bytes behind the names' lengths included.
struct Images {
    Bytes objects = Bytes(ObjectsFileSize, 0);
    Bytes subjects = Bytes(SubjectsFileSize, 0);
    Bytes matrix = Bytes(MatrixFileSize, 0);

    std::size_t subjectAt(int i) const { return static_cast<std::size_t>(i - 1) * SubjectSize; }
    std::size_t objectAt(int j) const { return static_cast<std::size_t>(j - 1) * ObjectSize; }

    static Images distinct() {
        Images im;
        for (int j = 1; j <= 20; ++j) {
            const std::size_t o = im.objectAt(j);
            putName(im.objects, o + ObjName, "obj" + std::to_string(j), "~old" + std::to_string(j));
            im.objects[o + ObjGap1] = static_cast<std::uint8_t>(0xA0 + j);
            putInt(im.objects, o + ObjLev, j % 4 + 1);
            im.objects[o + ObjCat + 0] = static_cast<std::uint8_t>(j & 1);
            im.objects[o + ObjCat + 1] = static_cast<std::uint8_t>((j >> 1) & 1);
            im.objects[o + ObjCat + 2] = static_cast<std::uint8_t>((j >> 2) & 1);
            im.objects[o + ObjGap2] = static_cast<std::uint8_t>(0xC0 + j);
            putName(im.objects, o + ObjDadName, j == 1 ? "" : "obj" + std::to_string(j - 1), "dad-junk");
            im.objects[o + ObjGap3] = static_cast<std::uint8_t>(0xE0 + j);
        }
        for (int i = 1; i <= 10; ++i) {
            const std::size_t s = im.subjectAt(i);
            putName(im.subjects, s + SubName, "sub" + std::to_string(i), "#prev-name");
            im.subjects[s + SubCat + 0] = static_cast<std::uint8_t>(i & 1);
            im.subjects[s + SubCat + 1] = static_cast<std::uint8_t>((i >> 1) & 1);
            im.subjects[s + SubCat + 2] = static_cast<std::uint8_t>((i >> 2) & 1);
            im.subjects[s + SubGap] = static_cast<std::uint8_t>(0x50 + i);
            im.subjects[s + SubGap + 1] = static_cast<std::uint8_t>(0x60 + i);
            putInt(im.subjects, s + SubBaseLev, i % 4 + 1);
            putInt(im.subjects, s + SubReserved1, 0x11223300 + i);
            putInt(im.subjects, s + SubTekLev, 1);
            putInt(im.subjects, s + SubReserved2, -i);
            for (int j = 1; j <= 20; ++j)
                for (int k = 1; k <= 5; ++k)
                    if ((i + j + k) % 3 == 0)
                        putName(im.subjects, s + grantorAt(j, k),
                                std::string("g").append(std::to_string(j * 10 + k)), "xy");
        }
        for (std::size_t n = 0; n < MatrixFileSize; ++n) im.matrix[n] = static_cast<std::uint8_t>(n % 7 == 0);
        return im;
    }

    void writeTo(const TempDir& dir) const {
        writeFile(dir / "objects.txt", objects);
        writeFile(dir / "subjects.txt", subjects);
        writeFile(dir / "matrix.txt", matrix);
    }
};

// `full` bytes of `source`, zeros for the rest of a table of `size` bytes.
inline Bytes prefixThenZeros(const Bytes& source, std::size_t full, std::size_t size) {
    Bytes out(size, 0);
    std::copy(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(std::min(full, source.size())),
              out.begin());
    return out;
}

// Every subject record with TekLev 1, as every save writes it.
inline Bytes withTekLevOne(Bytes subjects) {
    for (std::size_t at = 0; at + SubjectSize <= subjects.size(); at += SubjectSize)
        putInt(subjects, at + SubTekLev, 1);
    return subjects;
}

}  // namespace storetest
