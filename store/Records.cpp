#include "Records.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tarvin {

void putInt32(std::uint8_t* out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(u);
    out[1] = static_cast<std::uint8_t>(u >> 8);
    out[2] = static_cast<std::uint8_t>(u >> 16);
    out[3] = static_cast<std::uint8_t>(u >> 24);
}

std::int32_t getInt32(const std::uint8_t* in) {
    const std::uint32_t u = static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
                            (static_cast<std::uint32_t>(in[2]) << 16) |
                            (static_cast<std::uint32_t>(in[3]) << 24);
    return static_cast<std::int32_t>(u);
}

std::string ShortName::text() const {
    const std::size_t len = std::min<std::size_t>(bytes_[0], NameLen);
    return std::string(reinterpret_cast<const char*>(bytes_.data() + 1), len);
}

void ShortName::assign(std::string_view value) {
    const std::size_t len = std::min<std::size_t>(value.size(), NameLen);
    bytes_[0] = static_cast<std::uint8_t>(len);
    // An empty view may carry no pointer at all, which memcpy must not see.
    if (len != 0) std::memcpy(bytes_.data() + 1, value.data(), len);
}

bool ShortName::equals(std::string_view value) const {
    if (bytes_[0] > NameLen || value.size() != bytes_[0]) return false;
    return value.empty() || std::memcmp(bytes_.data() + 1, value.data(), value.size()) == 0;
}

void ShortName::encode(std::uint8_t* out) const { std::memcpy(out, bytes_.data(), Size); }
void ShortName::decode(const std::uint8_t* in) { std::memcpy(bytes_.data(), in, Size); }

namespace {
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
    for (int k = 1; k <= CategoryCount; ++k) rec.Cat[catIndex(k)] = held.has(k) ? 1 : 0;
}
}  // namespace

bool TSubjectRec::hasCat(int k) const { return cats().has(k); }
// Only flag k changes: the others keep their bytes as they are.
void TSubjectRec::setCat(int k, bool held) { Cat[catIndex(k)] = held ? 1 : 0; }
CategorySet TSubjectRec::cats() const { return catsOf(*this); }
void TSubjectRec::setCats(CategorySet held) { putCats(*this, held); }

ShortName& TSubjectRec::Grantor(int obj, int right) {
    if (obj < 1 || obj > MaxObjects || right < 1 || right > RightCount)
        throw std::out_of_range("grantor index");
    return grantors[static_cast<std::size_t>((obj - 1) * RightCount + (right - 1))];
}
const ShortName& TSubjectRec::Grantor(int obj, int right) const {
    return const_cast<TSubjectRec*>(this)->Grantor(obj, right);
}

void TSubjectRec::encode(std::uint8_t* out) const {
    Name.encode(out + OffName);
    std::memcpy(out + OffCat, Cat.data(), Cat.size());
    std::memcpy(out + OffGap, gap.data(), gap.size());
    putInt32(out + OffBaseLev, BaseLev);
    std::memcpy(out + OffReserved1, reserved1.data(), reserved1.size());
    putInt32(out + OffTekLev, TekLev);
    std::memcpy(out + OffReserved2, reserved2.data(), reserved2.size());
    for (int j = 1; j <= MaxObjects; ++j)
        for (int k = 1; k <= RightCount; ++k) Grantor(j, k).encode(out + grantorOffset(j, k));
}

void TSubjectRec::decode(const std::uint8_t* in) {
    Name.decode(in + OffName);
    std::memcpy(Cat.data(), in + OffCat, Cat.size());
    std::memcpy(gap.data(), in + OffGap, gap.size());
    BaseLev = getInt32(in + OffBaseLev);
    std::memcpy(reserved1.data(), in + OffReserved1, reserved1.size());
    TekLev = getInt32(in + OffTekLev);
    std::memcpy(reserved2.data(), in + OffReserved2, reserved2.size());
    for (int j = 1; j <= MaxObjects; ++j)
        for (int k = 1; k <= RightCount; ++k) Grantor(j, k).decode(in + grantorOffset(j, k));
}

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

void TObjectRec::encode(std::uint8_t* out) const {
    Name.encode(out + OffName);
    out[OffGap1] = gap1;
    putInt32(out + OffLev, Lev);
    std::memcpy(out + OffCat, Cat.data(), Cat.size());
    out[OffGap2] = gap2;
    DadName.encode(out + OffDadName);
    out[OffGap3] = gap3;
}

void TObjectRec::decode(const std::uint8_t* in) {
    Name.decode(in + OffName);
    gap1 = in[OffGap1];
    Lev = getInt32(in + OffLev);
    std::memcpy(Cat.data(), in + OffCat, Cat.size());
    gap2 = in[OffGap2];
    DadName.decode(in + OffDadName);
    gap3 = in[OffGap3];
}

bool TObjectRec::namesSound() const { return Name.rawLength() <= NameLen && DadName.rawLength() <= NameLen; }

}  // namespace tarvin
