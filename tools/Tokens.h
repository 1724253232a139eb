// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the tool's text files, read alike: a scenario line and a lab
// task line are split into the same tokens, and a name, a level, categories and
// rights are read from them with the same rules and the same error texts.
//
// A token is a word up to a blank or a double quote, or a name in double
// quotes (\" \\ and \xHH for a store byte, any other character by its place in
// Windows-1251). '#' outside a name starts a comment.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "store/Format.h"
#include "tools/Printable.h"

namespace tarvin {

struct Token {
    bool quoted = false;
    std::string text;       // a word as written (UTF-8); a quoted name as store bytes
    std::size_t chars = 0;  // characters of a quoted name
    std::size_t begin = 0;  // its place in the line, the quotes included
    std::size_t end = 0;
};

// Splits a line into tokens; false with `error` set on a fault, the tokens
// before it kept, and `fault`, when given, set to the fault's byte in the line.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error,
              std::size_t* fault = nullptr);

// Calls `each` with every line of `text` and its number from 1: a UTF-8
// byte-order mark before the first line and the '\r' of a CRLF are dropped.
void ForEachLine(const std::string& text, const std::function<void(int, std::string_view)>& each);

// The line as its tokens span it: without the blanks around it and its comment.
std::string_view TokenSpan(std::string_view line, const std::vector<Token>& tokens);

// A short unquoted number (at most six digits).
bool IsNumber(const Token& t);
// A token as an error text shows it: a name quoted, a word in single quotes.
std::string Describe(const Token& t);

// Right 1..5 of its letter r e w a c; 0 for another character.
int RightIndex(char c);

// The checks below return an error text, empty when the token is sound.

// t[i] as a record's name: present, in double quotes, not over 50 characters.
// `what` names it in the text ("the subject's name").
std::string NameProblem(const std::vector<Token>& t, std::size_t i, const std::string& what);
// t[i] as a level 1..4, the word "level" before it; moves `i` past it.
std::string ReadLevel(const std::vector<Token>& t, std::size_t& i, int& level);
// The category words from t[i] on, the word "categories" before them: atomic,
// military, other, or none alone. Reads up to a name, the end, or a word of
// `stops` (the next keyword of the line); moves `i` past them.
std::string ReadCategories(const std::vector<Token>& t, std::size_t& i, std::array<std::uint8_t, 3>& cat,
                           std::initializer_list<std::string_view> stops);
// The letters of r e w a c, each at most once.
std::string ReadRights(const Token& t, std::array<bool, RightCount>& rights);

// Categories as a line writes them: "atomic other", or "none".
std::string CategoryKeys(const std::array<std::uint8_t, 3>& cat);

}  // namespace tarvin
