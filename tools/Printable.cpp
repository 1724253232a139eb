// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Printable.h"

#include <cstdint>
#include <cstring>
#include <optional>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvin {

namespace {

// The character of a well-formed UTF-8 sequence at `pos` (no overlong form,
// no surrogate, none past U+10FFFF), `pos` moved past it; nothing for any
// other bytes (a byte below 0x80 included: the caller passes printable ASCII
// before it asks). These are the sequences Qt's UTF-8 decoder takes as one
// character, so the tool's front, which loads no Qt, writes a text as the rest
// of the tool does. A journal is read through this one line at a time: most
// of its characters are Cyrillic.
std::optional<char32_t> wellFormedUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
    const auto tail = [&](std::size_t k, unsigned lo, unsigned hi) {
        return pos + k < text.size() && byte(k) >= lo && byte(k) <= hi;
    };
    const unsigned b = byte(0);
    std::size_t len = 0;
    if (b >= 0xC2 && b <= 0xDF)
        len = tail(1, 0x80, 0xBF) ? 2 : 0;
    else if (b >= 0xE0 && b <= 0xEF)
        len = tail(1, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF) && tail(2, 0x80, 0xBF) ? 3 : 0;
    else if (b >= 0xF0 && b <= 0xF4)
        len = tail(1, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF) && tail(2, 0x80, 0xBF) &&
                      tail(3, 0x80, 0xBF)
                  ? 4
                  : 0;
    if (len == 0) return std::nullopt;
    char32_t c = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (byte(k) & 0x3F);
    pos += len;
    return c;
}

}  // namespace

namespace {

#if defined(__x86_64__)
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The classes of plainRun, of thirty-two bytes at `p`: each byte's bit in
// `lead` or `tail` for the two bytes of a sequence; all the bytes that have
// one of the classes are returned.
__attribute__((target("avx2"))) unsigned wideClasses(const unsigned char* p, unsigned& lead, unsigned& tail) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i ascii = _mm256_and_si256(_mm256_cmpgt_epi8(x, _mm256_set1_epi8(0x1F)),
                                           _mm256_cmpgt_epi8(_mm256_set1_epi8(0x7F), x));
    lead = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpgt_epi8(x, _mm256_set1_epi8(static_cast<char>(0xC2))),
                         _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0xE0)), x))));
    tail = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0xC0)), x)));
    return static_cast<unsigned>(_mm256_movemask_epi8(ascii)) | lead | tail;
}

// plainRun's first part on processors with AVX2, thirty-two bytes at a time;
// the same classes, the same stops.
__attribute__((target("avx2"))) std::size_t wideRun(std::string_view text, std::size_t pos) {
    const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
    const auto classes = [&](std::size_t at, unsigned& lead, unsigned& tail) {
        return wideClasses(data + at, lead, tail);
    };
    unsigned carry = 0, lead = 0, tail = 0;
    while (pos + 32 <= text.size()) {
        if (classes(pos, lead, tail) != 0xFFFFFFFFu || tail != ((lead << 1) | carry))
            return carry != 0 ? pos - 1 : pos;
        carry = lead >> 31;
        pos += 32;
    }
    if (pos < text.size() && text.size() >= 32) {
        const std::size_t at = text.size() - 32;
        const unsigned fresh = ~((1u << (pos - at)) - 1);
        const unsigned all = classes(at, lead, tail);
        if ((all & fresh) == fresh && (tail & fresh) == ((lead << 1) & fresh) && (lead & 0x80000000u) == 0)
            return text.size();
    }
    return carry != 0 ? pos - 1 : pos;
}
#endif

#if defined(__SSE2__)
// How far from `pos` the bytes of `text` all stand as they are, sixteen at a
// time: printable ASCII, and two-byte UTF-8 sequences of U+00C0..U+07FF
// (Cyrillic among them), which hold no control character. Stops at the
// first window holding anything else, or a sequence cut by the text's end,
// on a character's boundary. The last bytes, fewer than a window, are looked
// at in the window that ends with the text.
std::size_t plainRun(std::string_view text, std::size_t pos) {
    const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
    // Each class by signed comparisons: the bytes from 0x80 are below zero.
    const auto classes = [&](std::size_t at, unsigned& lead, unsigned& tail) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const auto below = [&](int c) { return _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(c))); };
        const auto above = [&](int c) { return _mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(c))); };
        const auto ascii = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(above(0x1F), below(0x7F))));
        lead = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(above(0xC2), below(0xE0))));
        tail = static_cast<unsigned>(_mm_movemask_epi8(below(0xC0)));
        return ascii | lead | tail;
    };
#if defined(__x86_64__)
    if (hasAvx2()) pos = wideRun(text, pos);
#endif
    unsigned carry = 0;  // the window before ended on a lead byte
    unsigned lead = 0, tail = 0;
    while (pos + 16 <= text.size()) {
        if (classes(pos, lead, tail) != 0xFFFF || tail != (((lead << 1) | carry) & 0xFFFF))
            return carry != 0 ? pos - 1 : pos;
        carry = lead >> 15;
        pos += 16;
    }
    if (pos < text.size() && text.size() >= 16) {
        // The bytes before `pos` in this window have passed; the first new
        // one goes on from the one before it, which is in the window too.
        const std::size_t at = text.size() - 16;
        const unsigned fresh = 0xFFFF & ~((1u << (pos - at)) - 1);
        const unsigned all = classes(at, lead, tail);
        if ((all & fresh) == fresh && (tail & fresh) == ((lead << 1) & fresh) && (lead & 0x8000) == 0)
            return text.size();
    }
    return carry != 0 ? pos - 1 : pos;
}
#endif

}  // namespace

void AppendPrintable(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    // A run of characters that stand as they are is copied at once.
    std::size_t run = 0;
    for (std::size_t pos = 0; pos < text.size();) {
#if defined(__SSE2__)
        pos = plainRun(text, pos);
#endif
        // Eight bytes at once while they are all printable ASCII: none below
        // 0x20, none above 0x7E.
        constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        while (pos + 8 <= text.size()) {
            std::uint64_t x = 0;
            std::memcpy(&x, text.data() + pos, 8);
            if ((((x - ones * 0x20) & ~x) | ((x + ones * (0x7F - 0x7E)) | x)) & highs) break;
            pos += 8;
        }
        if (pos >= text.size()) break;
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b >= 0x20 && b < 0x7F) {
            ++pos;
            continue;
        }
        // Cyrillic, most of a journal's text: two bytes, never a control character.
        if (b >= 0xD0 && b <= 0xD3 && pos + 1 < text.size() &&
            (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
            pos += 2;
            continue;
        }
        const std::size_t at = pos;
        const std::optional<char32_t> c = wellFormedUtf8(text, pos);
        if (c && *c >= 0x20 && *c != 0x7F && !(*c >= 0x80 && *c <= 0x9F)) continue;
        out.append(text.substr(run, at - run));
        // A fault takes one byte; a control character all of its own.
        if (!c) pos = at + 1;
        for (std::size_t n = at; n < pos; ++n) {
            const auto e = static_cast<unsigned char>(text[n]);
            out.append("\\x").append(1, hex[e >> 4]).append(1, hex[e & 15]);
        }
        run = pos;
    }
    out.append(text.substr(run));
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendPrintable(out, text);
    return out;
}

}  // namespace tarvin
