// Windows-1251, byte by byte, for the store tool's texts.
//
// The store holds names as Windows-1251 bytes; the tool reads and writes UTF-8.
// The code page is single-byte, so one table of 256 characters, filled once from
// Qt's codec, converts both ways without a codec call per name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvin::cp1251 {

// The character of a store byte.
char32_t ToUnicode(unsigned char byte);
// The store byte of a character, or nothing when the code page has no place for it.
std::optional<unsigned char> FromUnicode(char32_t c);

// UTF-8 of one character.
void AppendUtf8(std::string& out, char32_t c);
// Decodes one UTF-8 character at `pos`, moving `pos` past it; nothing when the
// bytes there are not well-formed UTF-8.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos);

}  // namespace tarvin::cp1251
