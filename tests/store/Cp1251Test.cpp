// SPDX-License-Identifier: GPL-3.0-or-later
// The one Windows-1251 conversion: the windows' texts, and the store tool's
// UTF-8 read a character at a time.
#include <gtest/gtest.h>

#include <QString>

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
