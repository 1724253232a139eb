// SPDX-License-Identifier: GPL-3.0-or-later
// Levels and categories in the words a reader of the model sees (UTF-8): the
// live view of the model and the tool's picture of it say them alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/Categories.h"
#include "store/Format.h"
#include "store/JournalLine.h"
#include "store/RightSet.h"
#include "store/Store.h"

namespace tarvin {

// Each right's words, in the matrix's order, letter for letter as each place
// shows them (the odd spellings too).
struct RightWords {
    int right;
    char letter;
    const char* name;     // "чтение": as the live view names it
    const char* box;      // the check box of the workspace and of the passing window
    const char* cellBox;  // the check box of the matrix editor
};
inline constexpr std::array<RightWords, RightCount> RightWordsTable{{
    {RightRead, 'r', "чтение", "чтение", "право на  чтение"},
    {RightExec, 'e', "исполнение", "исполнение", "право на выполнение"},
    {RightWrite, 'w', "запись", "запись", "право на запись"},
    {RightModify, 'a', "модификация", "модифкация", "право  на модификацию"},
    {RightControl, 'c', "управление", "управление", "право на управление"},
}};
static_assert([] {
    for (std::size_t k = 0; k < RightWordsTable.size(); ++k)
        if (RightWordsTable[k].right != static_cast<int>(k + 1) ||
            RightWordsTable[k].letter != RightLetterTable[k])
            return false;
    return true;
}());

// Each access request: the mode a grant records, the matrix right it needs,
// its act in the journal, and its words in the workspace's boxes and in the
// prediction's question ("%1" the object's name).
struct RequestWords {
    RequestKind kind;
    char mode;
    int right;
    Act act;
    const char* refused;
    const char* granted;
    const char* asked;
};
inline constexpr std::array<RequestWords, 4> RequestKindTable{{
    {RequestKind::Read, 'r', RightRead, Act::Read, "Нет доступа на чтение!", "Доступ на чтение получен!",
     "чтение объекта «%1»"},
    {RequestKind::Write, 'w', RightWrite, Act::Write, "Нет доступа на запись!", "Доступ на запись получен!",
     "запись в объект «%1»"},
    {RequestKind::Modify, 'a', RightModify, Act::Modify, "Нет доступа на модификацию!",
     "Доступ на модификацию получен!", "модификация объекта «%1»"},
    {RequestKind::Execute, 'e', RightExec, Act::Execute, "Нет доступа на исполнение!",
     "Доступ на выполнение получен!", "исполнение объекта «%1»"},
}};
const RequestWords& WordsOf(RequestKind kind);

// Letter of right 1..5: r e w a c; '?' for another number.
char RightLetter(int right);
// The letters of the held rights in that order ("rwc"); empty for none.
std::string RightLetters(const RightSet& held);

// "несекретно" … "совершенно секретно"; a level outside 1..4 (a damaged file)
// as "уровень N".
std::string LevelWords(std::int32_t level);
// The held categories joined by ", " ("атомная, военная, другие"), or "нет".
std::string CategoryWords(const CategorySet& cats);

}  // namespace tarvin
