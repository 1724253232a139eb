// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Records.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tarvin {

// Converts the store's records between typed fields and fixed byte images, and guards access to
// the names and flags inside them. The encode and decode pairs place every field at its offset
// from Format.h, through ShortName for names and the two integer helpers for levels. Decoding
// accepts the bytes as they come, so a damaged name length survives it; namesSound is what reports
// one. Callers supply buffers of the record's full Size, as no length is passed or checked.
void putInt32(std::uint8_t* out, std::int32_t value) {
    // Shifts work on the unsigned value, so negative levels keep their two's complement bits: -2
    // is stored as FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(u);
    out[1] = static_cast<std::uint8_t>(u >> 8);
    out[2] = static_cast<std::uint8_t>(u >> 16);
    out[3] = static_cast<std::uint8_t>(u >> 24);
}

std::int32_t getInt32(const std::uint8_t* in) {
    // Each byte is widened before its shift; left as a byte it would be promoted to a signed int,
    // and a high byte of 80 or more (hex) would be shifted into the sign.
    const std::uint32_t u = static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
                            (static_cast<std::uint32_t>(in[2]) << 16) |
                            (static_cast<std::uint32_t>(in[3]) << 24);
    return static_cast<std::int32_t>(u);
}

// The bytes come out as stored, with no change of character encoding.
std::string ShortName::text() const {
    const std::size_t len = std::min<std::size_t>(bytes_[0], NameLen);
    return std::string(reinterpret_cast<const char*>(bytes_.data() + 1), len);
}

// Cuts by bytes and without notice: of 60 bytes 50 are kept. Writing AB over XYZ sets the length
// to 2 and leaves Z in place behind it.
void ShortName::assign(std::string_view value) {
    const std::size_t len = std::min<std::size_t>(value.size(), NameLen);
    bytes_[0] = static_cast<std::uint8_t>(len);
    // An empty view may carry no pointer at all, which memcpy must not see.
    if (len != 0) std::memcpy(bytes_.data() + 1, value.data(), len);
}

bool ShortName::equals(std::string_view value) const {
    // A damaged length over 50 equals nothing, although text() still returns characters for it. A
    // value over 50 bytes never matches either, not even the field it was assigned to, so compare
    // with the cut name.
    if (bytes_[0] > NameLen || value.size() != bytes_[0]) return false;
    // The empty case is settled first, since an empty view may have a null pointer, which memcmp
    // must not be given.
    return value.empty() || std::memcmp(bytes_.data() + 1, value.data(), value.size()) == 0;
}

void ShortName::encode(std::uint8_t* out) const { std::memcpy(out, bytes_.data(), Size); }
void ShortName::decode(const std::uint8_t* in) { std::memcpy(bytes_.data(), in, Size); }

namespace {
// Turns the category numbers 1..3 used by callers into array places 0..2, throwing
// std::out_of_range for others before a flag is touched.
std::size_t catIndex(int k) {
    if (k < 1 || k > CategoryCount) throw std::out_of_range("category index");
    return static_cast<std::size_t>(k - 1);
}
template <typename Rec>
CategorySet catsOf(const Rec& rec) {
    return {rec.Cat[0] != 0, rec.Cat[1] != 0, rec.Cat[2] != 0};
}
template <typename Rec>
void putCats(Rec& rec, CategorySet held) {
    // Rewrites all the flags as 0 or 1, so an odd stored byte such as 255 becomes 1 here; setCat
    // is the one that spares the other flags.
    for (int k = 1; k <= CategoryCount; ++k) rec.Cat[catIndex(k)] = held.has(k) ? 1 : 0;
}
}  // namespace

bool TSubjectRec::hasCat(int k) const { return cats().has(k); }
// Only flag k changes: the others keep their bytes as they are.
void TSubjectRec::setCat(int k, bool held) { Cat[catIndex(k)] = held ? 1 : 0; }
CategorySet TSubjectRec::cats() const { return catsOf(*this); }
void TSubjectRec::setCats(CategorySet held) { putCats(*this, held); }

// Grantors lie object by object, five rights to each: object 2, right 3 is place (2 - 1) * 5 + 2 =
// 7.
ShortName& TSubjectRec::Grantor(int obj, int right) {
    // Both indexes are checked on their own, because a wrong pair can still land inside the array:
    // object 1 with right 6 would give place 5, which belongs to object 2, right 1.
    if (obj < 1 || obj > MaxObjects || right < 1 || right > RightCount)
        throw std::out_of_range("grantor index");
    return grantors[static_cast<std::size_t>((obj - 1) * RightCount + (right - 1))];
}
const ShortName& TSubjectRec::Grantor(int obj, int right) const {
    // The cast only shares the check and the arithmetic; the other overload changes nothing
    // itself, and the result is const again.
    return const_cast<TSubjectRec*>(this)->Grantor(obj, right);
}

namespace sub = format::subject;
namespace obj = format::object;

void TSubjectRec::encode(std::uint8_t* out) const {
    Name.encode(out + sub::Name.offset);
    std::memcpy(out + sub::Cat.offset, Cat.data(), Cat.size());
    // Gap and reserved bytes are written back with the fields; left out, they would keep whatever
    // the buffer held before.
    std::memcpy(out + sub::Gap.offset, gap.data(), gap.size());
    putInt32(out + sub::BaseLev.offset, BaseLev);
    std::memcpy(out + sub::Reserved1.offset, reserved1.data(), reserved1.size());
    putInt32(out + sub::TekLev.offset, TekLev);
    std::memcpy(out + sub::Reserved2.offset, reserved2.data(), reserved2.size());
    // Each grantor goes to the place grantorOffset names, so the image does not depend on the
    // order of the array in memory.
    for (int j = 1; j <= MaxObjects; ++j)
        for (int k = 1; k <= RightCount; ++k) Grantor(j, k).encode(out + grantorOffset(j, k));
}

// Mirrors encode field for field; a change to one needs the same change in the other, or a loaded
// record would not be written back as it was.
void TSubjectRec::decode(const std::uint8_t* in) {
    Name.decode(in + sub::Name.offset);
    std::memcpy(Cat.data(), in + sub::Cat.offset, Cat.size());
    std::memcpy(gap.data(), in + sub::Gap.offset, gap.size());
    BaseLev = getInt32(in + sub::BaseLev.offset);
    std::memcpy(reserved1.data(), in + sub::Reserved1.offset, reserved1.size());
    TekLev = getInt32(in + sub::TekLev.offset);
    std::memcpy(reserved2.data(), in + sub::Reserved2.offset, reserved2.size());
    for (int j = 1; j <= MaxObjects; ++j)
        for (int k = 1; k <= RightCount; ++k) Grantor(j, k).decode(in + grantorOffset(j, k));
}

// One bad length among the grantors is enough to fail the record, even where the right it belongs
// to is not held.
bool TSubjectRec::namesSound() const {
    if (Name.rawLength() > NameLen) return false;
    return std::all_of(grantors.begin(), grantors.end(),
                       [](const ShortName& g) { return g.rawLength() <= NameLen; });
}

bool TObjectRec::hasCat(int k) const { return cats().has(k); }
// Only flag k changes: the others keep their bytes as they are.
void TObjectRec::setCat(int k, bool held) { Cat[catIndex(k)] = held ? 1 : 0; }
CategorySet TObjectRec::cats() const { return catsOf(*this); }
void TObjectRec::setCats(CategorySet held) { putCats(*this, held); }

// The gaps of an object are single bytes, so they are stored directly rather than copied as
// arrays.
void TObjectRec::encode(std::uint8_t* out) const {
    Name.encode(out + obj::Name.offset);
    out[obj::Gap1.offset] = gap1;
    putInt32(out + obj::Lev.offset, Lev);
    std::memcpy(out + obj::Cat.offset, Cat.data(), Cat.size());
    out[obj::Gap2.offset] = gap2;
    DadName.encode(out + obj::DadName.offset);
    out[obj::Gap3.offset] = gap3;
}

void TObjectRec::decode(const std::uint8_t* in) {
    Name.decode(in + obj::Name.offset);
    gap1 = in[obj::Gap1.offset];
    Lev = getInt32(in + obj::Lev.offset);
    std::memcpy(Cat.data(), in + obj::Cat.offset, Cat.size());
    gap2 = in[obj::Gap2.offset];
    DadName.decode(in + obj::DadName.offset);
    gap3 = in[obj::Gap3.offset];
}

// The parent's name is checked as well as the object's own; an empty one passes, its length being
// 0.
bool TObjectRec::namesSound() const { return Name.rawLength() <= NameLen && DadName.rawLength() <= NameLen; }

}  // namespace tarvin
