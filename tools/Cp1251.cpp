/*
 * Builds both directions of the code page from one pass over the 256 bytes and packs or unpacks
 * UTF-8 by hand. The two lookups share a table made on first use and never changed afterwards.
 * Text coming in passes through NextUtf8 and then FromUnicode; text going out passes through
 * ToUnicode and then AppendUtf8.
 */
#include "Cp1251.h"

#include <QStringDecoder>
#include <array>
#include <map>
#include <stdexcept>

namespace tarvin::cp1251 {

namespace {

struct Tables {
    std::array<char32_t, 256> toUnicode{};
    std::map<char32_t, unsigned char> fromUnicode;

    Tables() {
        for (int b = 0; b < 256; ++b) {
            // A fresh decoder each time: its error state is sticky.
            QStringDecoder decoder("windows-1251");
            if (!decoder.isValid()) throw std::runtime_error("Qt has no Windows-1251 codec");
            const char c = static_cast<char>(b);
            const QString s = decoder.decode(QByteArrayView(&c, 1));
            // U+FFFD marks a byte the codec refuses. ToUnicode hands it out for such a byte, but
            // it stays out of the reverse map, so FromUnicode never turns it into a byte.
            char32_t u = 0xFFFD;
            if (!decoder.hasError() && s.size() == 1) u = s.at(0).unicode();
            toUnicode[static_cast<std::size_t>(b)] = u;
            if (u != 0xFFFD) fromUnicode.emplace(u, static_cast<unsigned char>(b));
        }
    }
};

const Tables& tables() {
    // Built by the first caller, under the language's own lock; if the constructor throws, the
    // next call tries again.
    static const Tables t;
    return t;
}

}  // namespace

char32_t ToUnicode(unsigned char byte) { return tables().toUnicode[byte]; }

std::optional<unsigned char> FromUnicode(char32_t c) {
    const auto& m = tables().fromUnicode;
    const auto it = m.find(c);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+0416 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// `pos` must be inside the text on entry. It moves only on success, so after a refusal it still
// points at the bad byte.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses overlong forms (C0 80 gives 0, below 0x80), surrogates and values past Unicode's
    // end.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    pos += static_cast<std::size_t>(extra) + 1;
    return c;
}

}  // namespace tarvin::cp1251
