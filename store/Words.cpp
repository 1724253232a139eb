// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Words.h"

#include "store/Records.h"

namespace tarvin {

// Turns the store's codes into text for display, by table lookup or a switch, with a fallback for
// values outside the known range: '?' for a right, the numbered form for a level. Rights and
// categories count from 1, so their tables are read at the number minus one.
char RightLetter(int right) {
    return right >= 1 && right <= RightCount ? RightLetterTable[static_cast<std::size_t>(right - 1)] : '?';
}

std::string RightLetters(const RightSet& held) { return held.letters(); }

const RequestWords& WordsOf(RequestKind kind) {
    for (const RequestWords& w : RequestKindTable)
        if (w.kind == kind) return w;
    // A kind the table lacks gets the first entry, Read.
    return RequestKindTable[0];
}

std::string LevelWords(std::int32_t level) {
    switch (level) {
        case 1:
            return "несекретно";
        case 2:
            return "конфиденциально";
        case 3:
            return "секретно";
        case 4:
            return "совершенно секретно";
        default:
            return std::string("уровень ").append(std::to_string(level));
    }
}

std::string CategoryWords(const CategorySet& cats) {
    static const char* const names[CategoryCount] = {"атомная", "военная", "другие"};
    std::string out;
    for (int k = 1; k <= CategoryCount; ++k) {
        if (!cats.has(k)) continue;
        // The separator goes before each name except the first.
        if (!out.empty()) out += ", ";
        out += names[k - 1];
    }
    return out.empty() ? std::string("нет") : out;
}

}  // namespace tarvin
