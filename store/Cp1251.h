// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251, the code page of every name in the store files, and the one
// conversion between it and the program's texts: the windows' QString and the
// store tool's UTF-8. The code page is fixed, so it is a table of our own
// rather than Qt's codec: Qt reaches Windows-1251 only through ICU, whose data
// the start would otherwise page in for the login list alone. UTF-8 is Qt's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QString;

namespace tarvin {

// The Windows-1251 bytes of `text`, or nothing when a character has no place in
// the code page (a name is never stored altered; a surrogate, paired or not, has none).
std::optional<std::string> toStore(const QString& text);
QString fromStore(std::string_view bytes);
// True when every character of `text` has a place in Windows-1251.
bool fitsStore(const QString& text);

namespace cp1251 {

// The character of a store byte: every byte has one (0x98, which the code page
// leaves without a letter, is U+0098).
char32_t toUnicode(unsigned char byte);
// The store byte of a character, or nothing when the code page has no place for it.
std::optional<unsigned char> fromUnicode(char32_t c);

// UTF-8 of one character.
std::string utf8Of(char32_t c);
// Reads one UTF-8 character at `pos`, moving `pos` past it; nothing when the
// bytes there are not well-formed UTF-8.
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos);

}  // namespace cp1251

// A store name as UTF-8 text in double quotes, as the scenarios and the journal
// write it: \" and \\ inside, \xHH for a byte that shows nothing.
std::string QuoteName(std::string_view bytes);

}  // namespace tarvin
