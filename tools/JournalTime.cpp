// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/JournalTime.h"

namespace tarvin {

namespace {

// Whether the day is in the calendar the journal's times are in: the
// Gregorian one, from year 1 (there is no year 0).
bool dayExists(int year, int month, int day) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

std::optional<std::string> JournalTime(std::string_view text) {
    // Each form as a pattern: '0' a digit, any other character itself.
    static constexpr std::string_view forms[] = {"0000-00-00", "0000-00-00 00:00", "0000-00-00 00:00:00"};
    std::string t(text);
    if (t.size() > 10 && t[10] == 'T') t[10] = ' ';
    bool matched = false;
    for (const std::string_view form : forms) {
        if (t.size() != form.size()) continue;
        matched = true;
        for (std::size_t i = 0; i < form.size() && matched; ++i)
            matched = form[i] == '0' ? (t[i] >= '0' && t[i] <= '9') : t[i] == form[i];
        if (matched) break;
    }
    if (!matched) return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t size) { return std::stoi(t.substr(at, size)); };
    if (!dayExists(number(0, 4), number(5, 2), number(8, 2))) return std::nullopt;
    if (t.size() >= 16 && (number(11, 2) > 23 || number(14, 2) > 59)) return std::nullopt;
    if (t.size() == 19 && number(17, 2) > 59) return std::nullopt;
    if (t.size() == 10) t += " 00:00";
    if (t.size() == 16) t += ":00";
    return t;
}

}  // namespace tarvin
