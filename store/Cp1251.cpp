// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Cp1251.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <map>

namespace tarvin {

std::optional<std::string> toStore(const QString& text) {
    QStringEncoder encoder("windows-1251");
    if (!encoder.isValid()) return std::nullopt;
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes.toStdString();
}

QString fromStore(std::string_view bytes) {
    QStringDecoder decoder("windows-1251");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool fitsStore(const QString& text) { return toStore(text).has_value(); }

namespace cp1251 {

namespace {

// The code page is single-byte: one table of 256 characters, filled once,
// converts both ways without a codec call per character.
struct Tables {
    std::array<char32_t, 256> toUnicode{};
    std::map<char32_t, unsigned char> fromUnicode;

    Tables() {
        for (int b = 0; b < 256; ++b) {
            // A fresh decoder each time: its error state is sticky.
            QStringDecoder decoder("windows-1251");
            const char c = static_cast<char>(b);
            const QString s = decoder.decode(QByteArrayView(&c, 1));
            char32_t u = 0xFFFD;
            if (decoder.isValid() && !decoder.hasError() && s.size() == 1) u = s.at(0).unicode();
            toUnicode[static_cast<std::size_t>(b)] = u;
            if (u != 0xFFFD) fromUnicode.emplace(u, static_cast<unsigned char>(b));
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

char32_t toUnicode(unsigned char byte) { return tables().toUnicode[byte]; }

std::optional<unsigned char> fromUnicode(char32_t c) {
    const auto& m = tables().fromUnicode;
    const auto it = m.find(c);
    if (it == m.end()) return std::nullopt;
    return it->second;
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
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xA0 || c == 0xAD || c == 0xFFFD) {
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
