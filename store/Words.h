// SPDX-License-Identifier: GPL-3.0-or-later
// Levels and categories in the words a reader of the model sees (UTF-8): the
// live view of the model and the tool's picture of it say them alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/Categories.h"
#include "store/Format.h"
#include "store/RightSet.h"

namespace tarvin {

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
