// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario text: a store written as lines of UTF-8, one record or cell a
// line. `DumpScenario` prints a store in the same form `ParseScenario` reads,
// so a dump built again gives the same files.
//
//   subject [SLOT] NAME level N [categories CAT...]
//   object [SLOT] NAME level N [categories CAT...] [parent NAME]
//   rights SUBJECT OBJECT LETTERS
//   grantor SUBJECT OBJECT LETTER by NAME
//   raw subject|object SLOT +OFFSET HEX     (only written by dump --all)
//   raw matrix +OFFSET HEX
//
// NAME is a double-quoted text (\" \\ and \xHH for a store byte); SUBJECT and
// OBJECT are a NAME or a slot number; CAT is atomic, military, other or none;
// LETTERS are of r e w a c. '#' starts a comment.
#pragma once

#include <string>
#include <vector>

#include "store/Store.h"
#include "tools/StoreImage.h"

namespace tarvin {

// `all`: also the bytes the lines do not tell (free slots, the bytes behind a
// name's end, gap and reserved bytes, current levels other than 1).
std::string DumpScenario(const StoreImage& image, bool all);

struct ScenarioError {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in characters
    std::string text;
};

// At most this many errors or warnings are kept, those of the first lines; the
// rest are only counted.
inline constexpr std::size_t KeptErrors = 100;

struct ScenarioResult {
    Store store;                        // meaningful only without errors; every TekLev is 1
    std::vector<ScenarioError> errors;  // in line order
    std::size_t moreErrors = 0;         // the errors past those kept
    // What the program loads but its windows cannot make (namesakes, a parent
    // that names no object, a cycle, a level out of 1..4): built all the same.
    std::vector<ScenarioError> warnings;  // in line order
    std::size_t moreWarnings = 0;
};

// `file` is the scenario's name as the user gave it, for a message that tells
// how to convert it.
ScenarioResult ParseScenario(const std::string& text, const std::string& file = "SCENARIO");

}  // namespace tarvin
