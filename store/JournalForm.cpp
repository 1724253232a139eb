// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/JournalForm.h"

#include <cstring>

namespace tarvin {

namespace {

// Where the first separator at or after `from` begins; npos for none. The
// bars are looked for, far fewer than the blanks around them.
std::size_t findSeparator(std::string_view line, std::size_t from) {
    for (std::size_t bar = from + 1; bar + 1 < line.size(); ++bar) {
        const void* found = std::memchr(line.data() + bar, '|', line.size() - 1 - bar);
        if (found == nullptr) break;
        bar = static_cast<std::size_t>(static_cast<const char*>(found) - line.data());
        if (line[bar - 1] == ' ' && line[bar + 1] == ' ') return bar - 1;
    }
    return std::string_view::npos;
}

// Reads a field at `pos`: a quoted name to its closing quote, or a text up to
// the next separator. Moves `pos` past the separator that follows; nothing
// when none follows.
std::optional<std::string_view> field(std::string_view line, std::size_t& pos) {
    std::size_t end = pos;
    if (end < line.size() && line[end] == '"') {
        ++end;
        while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2u : 1u;
        if (end >= line.size()) return std::nullopt;
        ++end;
        if (line.substr(end, JournalSeparator.size()) != JournalSeparator) return std::nullopt;
    } else {
        end = findSeparator(line, pos);
        if (end == std::string_view::npos) return std::nullopt;
    }
    const std::string_view out = line.substr(pos, end - pos);
    pos = end + JournalSeparator.size();
    return out;
}

// Each character looked at without a branch: a class's journals hold many
// lines, and each has its time.
bool isTime(std::string_view t) {
    static constexpr std::string_view form = "0000-00-00 00:00:00";
    if (t.size() != form.size()) return false;
    bool ok = true;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        ok &= form[i] == '0' ? static_cast<unsigned char>(c - '0') < 10
                             : c == static_cast<unsigned char>(form[i]);
    }
    return ok;
}

// Where the check field of a line (without its break) starts; npos for none.
std::size_t checkAt(std::string_view line) {
    const std::size_t field = JournalCheckMark.size() + JournalCheckDigits;
    if (line.size() < field) return std::string_view::npos;
    const std::size_t at = line.size() - field;
    if (line.substr(at, JournalCheckMark.size()) != JournalCheckMark ||
        !IsJournalCheck(line.substr(at + JournalCheckMark.size())))
        return std::string_view::npos;
    return at;
}

}  // namespace

bool IsJournalCheck(std::string_view digits) {
    if (digits.size() != JournalCheckDigits) return false;
    bool ok = true;
    for (std::size_t i = 0; i < JournalCheckDigits; ++i) {
        const auto c = static_cast<unsigned char>(digits[i]);
        ok &= static_cast<unsigned char>(c - '0') < 10 || static_cast<unsigned char>(c - 'a') < 6;
    }
    return ok;
}

std::string_view JournalShown(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    const std::size_t at = checkAt(line);
    return at == std::string_view::npos ? line : line.substr(0, at);
}

std::optional<JournalLineView> ParseJournalLineView(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    std::string_view check;
    if (const std::size_t at = checkAt(line); at != std::string_view::npos) {
        check = line.substr(at + JournalCheckMark.size());
        line = line.substr(0, at);
    }
    // The time has its fixed width, and no bar in it: the separator after it
    // can only be right there.
    static constexpr std::size_t timeSize = 19;
    if (line.size() < timeSize + JournalSeparator.size() ||
        line.substr(timeSize, JournalSeparator.size()) != JournalSeparator)
        return std::nullopt;
    const std::string_view time = line.substr(0, timeSize);
    if (!isTime(time)) return std::nullopt;
    std::size_t pos = timeSize + JournalSeparator.size();
    const std::optional<std::string_view> who = field(line, pos);
    if (!who) return std::nullopt;
    const std::optional<std::string_view> what = field(line, pos);
    if (!what) return std::nullopt;
    const std::optional<std::string_view> on = field(line, pos);
    if (!on) return std::nullopt;
    const std::optional<std::string_view> verdict = field(line, pos);
    if (!verdict) return std::nullopt;
    const std::string_view reason = line.substr(pos);
    if (reason.empty()) return std::nullopt;
    return JournalLineView{time, *who, *what, *on, *verdict, reason, check, line};
}

}  // namespace tarvin
