// The three record types of the security store and their byte images.
//
// A record is held as typed fields plus its gap and reserved bytes, and is
// turned into and out of its byte image field by field with the named offsets
// below. The byte image is also the record's layout in the store files, so a
// loaded record goes back to disk with every gap and reserved byte it came with,
// independent of the compiler's padding and the host's byte order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Categories.h"

namespace tarvin {

inline constexpr int MaxSubjects = 10;
inline constexpr int MaxObjects = 20;
inline constexpr int MaxAccess = 50;
inline constexpr int NameLen = 50;
inline constexpr int RightCount = 5;

// Rights: the third index of the matrix.
enum Right : int { RightRead = 1, RightExec = 2, RightWrite = 3, RightModify = 4, RightControl = 5 };

// A name field: one length byte and 50 character bytes (Windows-1251).
// Bytes behind the length are kept as they are: they may hold characters of an
// earlier, longer value and are written to the store files unchanged.
class ShortName {
public:
    static constexpr std::size_t Size = 1 + NameLen;  // 51 bytes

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

// One registered subject, 5172 bytes.
struct TSubjectRec {
    static constexpr std::size_t Size = 5172;
    // Field offsets inside the byte image.
    static constexpr std::size_t OffName = 0;                                   // 51: the subject's name
    static constexpr std::size_t OffCat = 51;                                   // 3: categories 1..3, 1 held
    static constexpr std::size_t OffGap = 54;                                   // 2: alignment gap
    static constexpr std::size_t OffBaseLev = 56;                               // 4: clearance
    static constexpr std::size_t OffReserved1 = 60;                             // 4: reserved
    static constexpr std::size_t OffTekLev = 64;                                // 4: current level
    static constexpr std::size_t OffReserved2 = 68;                             // 4: reserved
    static constexpr std::size_t OffGrantor = 72;                               // 100 names, [object][right]
    static constexpr std::size_t GrantorStride = ShortName::Size * RightCount;  // 255 per object

    static constexpr std::size_t grantorOffset(int obj, int right) {
        return OffGrantor + static_cast<std::size_t>(obj - 1) * GrantorStride +
               static_cast<std::size_t>(right - 1) * ShortName::Size;
    }

    ShortName Name;
    std::array<std::uint8_t, 3> Cat{};  // index 0..2 = category 1..3
    std::array<std::uint8_t, 2> gap{};
    std::int32_t BaseLev = 0;
    std::array<std::uint8_t, 4> reserved1{};
    std::int32_t TekLev = 0;
    std::array<std::uint8_t, 4> reserved2{};
    std::array<ShortName, MaxObjects * RightCount> grantors{};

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

// One object, 112 bytes.
struct TObjectRec {
    static constexpr std::size_t Size = 112;
    static constexpr std::size_t OffName = 0;      // 51: the object's name
    static constexpr std::size_t OffGap1 = 51;     // 1: alignment gap
    static constexpr std::size_t OffLev = 52;      // 4: level
    static constexpr std::size_t OffCat = 56;      // 3: categories 1..3
    static constexpr std::size_t OffGap2 = 59;     // 1: alignment gap
    static constexpr std::size_t OffDadName = 60;  // 51: parent's name, empty for a root
    static constexpr std::size_t OffGap3 = 111;    // 1: alignment gap

    ShortName Name;
    std::uint8_t gap1 = 0;
    std::int32_t Lev = 0;
    std::array<std::uint8_t, 3> Cat{};
    std::uint8_t gap2 = 0;
    ShortName DadName;
    std::uint8_t gap3 = 0;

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

// One entry of the current-access list, 103 bytes. Never stored in a file.
struct TAccessRec {
    static constexpr std::size_t Size = 103;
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
