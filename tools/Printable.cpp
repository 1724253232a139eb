// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Printable.h"

#include <cstdint>
#include <cstring>
#include <optional>
#if defined(__SSE2__)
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

#if defined(__SSE2__)
// How far from `pos` the bytes of `text` all stand as they are, sixteen at a
// time: printable ASCII, and two-byte UTF-8 sequences of U+00C0..U+07FF
// (Cyrillic among them), which hold no control character. Stops at the
// first window holding anything else, or a sequence cut by the text's end,
// on a character's boundary.
std::size_t plainRun(std::string_view text, std::size_t pos) {
    const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
    const auto within = [](__m128i x, unsigned char lo, unsigned char hi) {
        return _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(x, _mm_set1_epi8(static_cast<char>(lo))), x),
                             _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(static_cast<char>(hi))), x));
    };
    unsigned carry = 0;  // the window before ended on a lead byte
    while (pos + 16 <= text.size()) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const auto ascii = static_cast<unsigned>(_mm_movemask_epi8(within(x, 0x20, 0x7E)));
        const auto lead = static_cast<unsigned>(_mm_movemask_epi8(within(x, 0xC3, 0xDF)));
        const auto tail = static_cast<unsigned>(_mm_movemask_epi8(within(x, 0x80, 0xBF)));
        if ((ascii | lead | tail) != 0xFFFF || tail != (((lead << 1) | carry) & 0xFFFF)) break;
        carry = lead >> 15;
        pos += 16;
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
