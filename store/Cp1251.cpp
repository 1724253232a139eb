// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Cp1251.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace tarvin {

namespace cp1251 {

namespace {

// The upper half of the code page, 0x80 to 0xFF; the lower half is ASCII.
// 0x98 has no letter of its own and stands for U+0098, the control character
// of the same number, so that every byte reads as one character and back.
constexpr std::array<char16_t, 128> Upper = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',  // 0x80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',  // 0x88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',  // 0x90
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',  // 0x98
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',  // 0xA0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',  // 0xA8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',  // 0xB0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',  // 0xB8
    u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417',  // 0xC0: А..
    u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F',  //
    u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427',  //
    u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F',  // ..Я
    u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437',  // 0xE0: а..
    u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F',  //
    u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447',  //
    u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F',  // ..я
};

// The way back: the upper half's characters in order, each with its byte,
// sorted when the program is compiled and searched by halves.
struct Back {
    char16_t c;
    unsigned char byte;
};
constexpr std::array<Back, 128> Backs = [] {
    std::array<Back, 128> backs{};
    for (std::size_t n = 0; n < Upper.size(); ++n)
        backs[n] = {Upper[n], static_cast<unsigned char>(0x80 + n)};
    std::sort(backs.begin(), backs.end(), [](const Back& a, const Back& b) { return a.c < b.c; });
    return backs;
}();

// The byte of one UTF-16 unit, or -1 when the code page has none for it (a
// surrogate never has one: every character beyond the BMP is outside).
int byteOf(char16_t c) {
    if (c < 0x80) return c;
    const auto it =
        std::lower_bound(Backs.begin(), Backs.end(), c, [](const Back& b, char16_t v) { return b.c < v; });
    return it != Backs.end() && it->c == c ? it->byte : -1;
}

char16_t charOf(unsigned char byte) { return byte < 0x80 ? char16_t(byte) : Upper[byte - 0x80u]; }

}  // namespace

char32_t toUnicode(unsigned char byte) { return charOf(byte); }

std::optional<unsigned char> fromUnicode(char32_t c) {
    if (c > 0xFFFF) return std::nullopt;
    const int b = byteOf(static_cast<char16_t>(c));
    if (b < 0) return std::nullopt;
    return static_cast<unsigned char>(b);
}

std::string utf8Of(char32_t c) {
    // Through QChar: building a QString from UCS-4 would drop a byte order mark.
    const auto chars = QChar::fromUcs4(c);
    return QStringView(chars).toUtf8().toStdString();
}

std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos) {
    // A character is one to four bytes: the shortest prefix that Qt decodes
    // into exactly one character without an error is it.
    for (std::size_t len = 1; len <= 4 && pos + len <= text.size(); ++len) {
        // A byte order mark is a character like any other here, not to be skipped.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString s = decoder.decode(QByteArrayView(text.data() + pos, static_cast<qsizetype>(len)));
        if (decoder.hasError()) continue;
        const QList<uint> chars = s.toUcs4();
        if (chars.size() != 1) continue;
        pos += len;
        return static_cast<char32_t>(chars.front());
    }
    return std::nullopt;
}

}  // namespace cp1251

std::optional<std::string> toStore(const QString& text) {
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    for (qsizetype n = 0; n < text.size(); ++n) {
        const int b = cp1251::byteOf(text.at(n).unicode());
        if (b < 0) return std::nullopt;
        bytes[static_cast<std::size_t>(n)] = static_cast<char>(b);
    }
    return bytes;
}

QString fromStore(std::string_view bytes) {
    if (bytes.empty()) return {};
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) *out++ = QChar(cp1251::charOf(static_cast<unsigned char>(b)));
    return text;
}

bool fitsStore(const QString& text) {
    for (const QChar c : text)
        if (cp1251::byteOf(c.unicode()) < 0) return false;
    return true;
}

// Invisible and control characters are written as their store byte, so that a
// quoted name is one visible line and says every byte.
std::string QuoteName(std::string_view bytes) {
    std::string out = "\"";
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const char32_t c = cp1251::toUnicode(b);
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xA0 || c == 0xAD) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += cp1251::utf8Of(c);
        }
    }
    return out + "\"";
}

}  // namespace tarvin
