// SPDX-License-Identifier: GPL-3.0-or-later
// The form of a journal line as it is read back (see store/JournalLine.h for
// what the fields hold): standard C++ alone, so that the store tool's small
// front, which prints a journal without loading Qt, takes a line as a journal
// line exactly where the program, the journal window and the tool do.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvin {

// What joins the fields of a line.
inline constexpr std::string_view JournalSeparator = " | ";
// The check field: JournalCheckMark, then JournalCheckDigits lowercase hex digits.
inline constexpr std::string_view JournalCheckMark = " | #";
inline constexpr std::size_t JournalCheckDigits = 16;

// Whether `digits` are a check value's JournalCheckDigits lowercase hex digits.
bool IsJournalCheck(std::string_view digits);

// The fields of a line as views into its text, for a reader that keeps the
// text: a journal read through is not copied field by field.
struct JournalLineView {
    std::string_view time;
    std::string_view who;
    std::string_view what;
    std::string_view on;
    std::string_view verdict;
    std::string_view reason;
    std::string_view check;  // empty for a line written before lines had one
    std::string_view shown;  // the line without its check field: JournalShown
};
// Nothing for a line not in the journal's form (a torn last line).
std::optional<JournalLineView> ParseJournalLineView(std::string_view line);

// The line (its break, if any, left out) without its check field: what the
// check value is made over, and what the journal window and the tool show.
std::string_view JournalShown(std::string_view line);

}  // namespace tarvin
