// SPDX-License-Identifier: GPL-3.0-or-later
// The one Windows-1251 conversion: the windows' texts, and the store tool's
// UTF-8 read a character at a time.
#include <gtest/gtest.h>

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include "store/Cp1251.h"

namespace {

using namespace tarvin;

TEST(Cp1251, NamesGoBothWaysAndACharacterOutsideIsRefused) {
    const QString name = QStringLiteral("Ёлка №1");
    const std::optional<std::string> bytes = toStore(name);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "\xA8\xEB\xEA\xE0 \xB9\x31");
    EXPECT_EQ(fromStore(*bytes), name);
    EXPECT_FALSE(toStore(QStringLiteral("日")));
    EXPECT_FALSE(fitsStore(QStringLiteral("a€日")));
    EXPECT_EQ(cp1251::toUnicode(0xB9), U'№');
    EXPECT_EQ(cp1251::fromUnicode(U'Ё'), 0xA8);
    EXPECT_FALSE(cp1251::fromUnicode(U'日'));
}

// The table stands where Qt's codec (through ICU) stood: every byte reads as
// the codec reads it, alone and in one long name.
TEST(Cp1251, EveryByteReadsAsQtsCodecReadsIt) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        QStringDecoder decoder("windows-1251");
        ASSERT_TRUE(decoder.isValid());
        const QString theirs = decoder.decode(QByteArrayView(byte.data(), 1));
        ASSERT_FALSE(decoder.hasError()) << b;
        ASSERT_EQ(theirs.size(), 1) << b;
        EXPECT_EQ(fromStore(byte), theirs) << b;
        EXPECT_EQ(cp1251::toUnicode(static_cast<unsigned char>(b)), theirs.at(0).unicode()) << b;
        all += byte;
    }
    QStringDecoder decoder("windows-1251");
    EXPECT_EQ(fromStore(all), decoder.decode(QByteArrayView(all.data(), static_cast<qsizetype>(all.size()))));
    EXPECT_EQ(cp1251::toUnicode(0x98), U'\u0098');
}

// And every UTF-16 unit of the BMP is written as the codec writes it, or
// refused where the codec fails. Each is followed by a letter: the codec keeps
// a high surrogate at the very end back for a pair that never comes, and
// returns the text without it and without an error.
TEST(Cp1251, EveryCharacterOfTheBmpIsWrittenAsQtsCodecWritesIt) {
    int written = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const QString text = QString(QChar(static_cast<char16_t>(c))) + u'a';
        QStringEncoder encoder("windows-1251");
        ASSERT_TRUE(encoder.isValid());
        const QByteArray theirs = encoder.encode(text);
        const std::optional<std::string> ours = toStore(text);
        const std::optional<unsigned char> byte = cp1251::fromUnicode(c);
        if (encoder.hasError()) {
            EXPECT_FALSE(ours) << std::hex << unsigned(c);
            EXPECT_FALSE(byte) << std::hex << unsigned(c);
            EXPECT_FALSE(fitsStore(text)) << std::hex << unsigned(c);
            continue;
        }
        ++written;
        ASSERT_TRUE(ours) << std::hex << unsigned(c);
        EXPECT_EQ(*ours, theirs.toStdString()) << std::hex << unsigned(c);
        ASSERT_TRUE(byte) << std::hex << unsigned(c);
        EXPECT_EQ(std::string(1, static_cast<char>(*byte)) + 'a', *ours) << std::hex << unsigned(c);
        EXPECT_TRUE(fitsStore(text)) << std::hex << unsigned(c);
    }
    EXPECT_EQ(written, 256);
    // Where the codec dropped a last lone high surrogate, the name is refused, not stored short of it.
    EXPECT_FALSE(toStore(QStringLiteral("a") + QChar(0xD800)));
    EXPECT_FALSE(fitsStore(QStringLiteral("a") + QChar(0xDBFF)));
    EXPECT_FALSE(cp1251::fromUnicode(0x10000));
}

struct Utf8Row {
    const char* name;
    std::string text;
    std::optional<char32_t> first;  // the character read at 0
    std::size_t next;               // where the read leaves `pos`
};

class Utf8 : public ::testing::TestWithParam<Utf8Row> {};

TEST_P(Utf8, ReadsOneCharacterOrNothing) {
    const Utf8Row& row = GetParam();
    std::size_t pos = 0;
    EXPECT_EQ(cp1251::nextUtf8(row.text, pos), row.first);
    EXPECT_EQ(pos, row.next);
    if (row.first) {
        EXPECT_EQ(cp1251::utf8Of(*row.first), row.text.substr(0, row.next));
    }
}

const Utf8Row Utf8Rows[] = {
    {"Ascii", "ab", U'a', 1},
    {"Cyrillic", "\xD0\x96x", U'Ж', 2},
    {"FourBytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
    {"ByteOrderMarkIsACharacter",
     "\xEF\xBB\xBF"
     "a",
     U'\uFEFF', 3},
    {"CutShort", "\xD0", std::nullopt, 0},
    {"Overlong", "\xC0\xC1", std::nullopt, 0},
    {"LoneContinuation",
     "\x80"
     "a",
     std::nullopt, 0},
    {"Surrogate", "\xED\xA0\x80", std::nullopt, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, Utf8, ::testing::ValuesIn(Utf8Rows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
