// SPDX-License-Identifier: GPL-3.0-or-later
// The three record types of the security store and their byte images.
//
// A record is held as typed fields plus its gap and reserved bytes, and is
// turned into and out of its byte image field by field with the offsets of
// Format.h. The byte image is also the record's layout in the store files, so a
// loaded record goes back to disk with every gap and reserved byte it came with,
// independent of the compiler's padding and the host's byte order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/Categories.h"
#include "store/Format.h"

namespace tarvin {

// Rights: the third index of the matrix.
enum Right : int { RightRead = 1, RightExec = 2, RightWrite = 3, RightModify = 4, RightControl = 5 };

// A name field: one length byte and 50 character bytes (Windows-1251).
// Bytes behind the length are kept as they are: they may hold characters of an
// earlier, longer value and are written to the store files unchanged.
class ShortName {
public:
    static constexpr std::size_t Size = format::NameSize;

    // The stored characters. A length byte over 50 (a damaged record) never
    // makes this read past the field: at most 50 characters are returned.
    std::string text() const;
    // Stores the first 50 bytes of `value`; the bytes behind them stay.
    void assign(std::string_view value);
    // Whole and exact comparison: same length, same bytes.
    bool equals(std::string_view value) const;
    bool empty() const { return bytes_[0] == 0; }
    // The length byte as stored, which a damaged file may set over 50.
    std::uint8_t rawLength() const { return bytes_[0]; }

    void encode(std::uint8_t* out) const;
    void decode(const std::uint8_t* in);

private:
    std::array<std::uint8_t, Size> bytes_{};
};

// One registered subject (its layout: format::subject).
struct TSubjectRec {
    static constexpr std::size_t Size = format::subject::Size;
    static constexpr std::size_t grantorOffset(int obj, int right) {
        return format::subject::grantorOffset(obj, right);
    }

    ShortName Name;
    std::array<std::uint8_t, 3> Cat{};  // index 0..2 = category 1..3
    std::array<std::uint8_t, 2> gap{};
    std::int32_t BaseLev = 0;
    std::array<std::uint8_t, 4> reserved1{};
    std::int32_t TekLev = 0;
    std::array<std::uint8_t, 4> reserved2{};
    static_assert(sizeof(Cat) == format::subject::Cat.size && sizeof(gap) == format::subject::Gap.size &&
                  sizeof(reserved1) == format::subject::Reserved1.size &&
                  sizeof(reserved2) == format::subject::Reserved2.size);
    std::array<ShortName, MaxObjects * RightCount> grantors{};
    static_assert(ShortName::Size * MaxObjects * RightCount == format::subject::Grantors.size);

    // Category k (1..3) held; any non-zero flag counts.
    bool hasCat(int k) const;
    void setCat(int k, bool held);
    // All three at once; a held category is stored as 1.
    CategorySet cats() const;
    void setCats(CategorySet held);
    // Grantor of right (1..5) on object slot (1..20); checked.
    ShortName& Grantor(int obj, int right);
    const ShortName& Grantor(int obj, int right) const;

    void encode(std::uint8_t* out) const;
    void decode(const std::uint8_t* in);
    // True when every name field holds a length of at most 50.
    bool namesSound() const;
};

// One object (its layout: format::object).
struct TObjectRec {
    static constexpr std::size_t Size = format::object::Size;

    ShortName Name;
    std::uint8_t gap1 = 0;
    std::int32_t Lev = 0;
    std::array<std::uint8_t, 3> Cat{};
    std::uint8_t gap2 = 0;
    ShortName DadName;
    std::uint8_t gap3 = 0;
    static_assert(sizeof(Cat) == format::object::Cat.size);

    bool hasCat(int k) const;
    void setCat(int k, bool held);
    CategorySet cats() const;
    void setCats(CategorySet held);

    void encode(std::uint8_t* out) const;
    void decode(const std::uint8_t* in);
    bool namesSound() const;
};

// Entry states of the current-access list, told by Mode alone.
inline constexpr char ModeNeverUsed = '\0';
inline constexpr char ModeReleased = ' ';

// One entry of the current-access list. Never stored in a file.
struct TAccessRec {
    static constexpr std::size_t Size = format::AccessSize;
    ShortName ObjName;
    ShortName SubName;
    char Mode = ModeNeverUsed;

    bool live() const { return Mode != ModeNeverUsed && Mode != ModeReleased; }
    bool neverUsed() const { return Mode == ModeNeverUsed; }
};

// Little-endian fixed-width helpers for the byte images.
void putInt32(std::uint8_t* out, std::int32_t value);
std::int32_t getInt32(const std::uint8_t* in);

}  // namespace tarvin
