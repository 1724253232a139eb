// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/JournalForm.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvin {

namespace {

#if defined(__SSE2__)
// The bits of the sixteen bytes at `p` that are `c`.
unsigned bytesOf(const char* p, char c) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(c))));
}
#endif

// Where the first separator at or after `from` begins; npos for none. Sixteen
// places at a time while the line goes on past them: the fields before the
// reason are short, too short for a call of memchr each.
std::size_t findSeparator(std::string_view line, std::size_t from) {
    const char* const d = line.data();
    std::size_t bar = from + 1;
#if defined(__SSE2__)
    // The bars of sixteen places, each then looked at: a bar is nearly always
    // a separator.
    for (; bar + 17 <= line.size(); bar += 16)
        for (unsigned m = bytesOf(d + bar, '|'); m != 0; m &= m - 1) {
            const std::size_t at = bar + static_cast<std::size_t>(__builtin_ctz(m));
            if (d[at - 1] == ' ' && d[at + 1] == ' ') return at - 1;
        }
#endif
    for (; bar + 1 < line.size(); ++bar)
        if (d[bar] == '|' && d[bar - 1] == ' ' && d[bar + 1] == ' ') return bar - 1;
    return std::string_view::npos;
}

// Where the quoted name whose opening quote is before `end` closes: a
// backslash takes the character after it. Past the line's end for none.
std::size_t closingQuote(std::string_view line, std::size_t end) {
#if defined(__SSE2__)
    // To the first quote or backslash, sixteen bytes at a time.
    while (end + 16 <= line.size()) {
        const unsigned m = bytesOf(line.data() + end, '"') | bytesOf(line.data() + end, '\\');
        if (m == 0) {
            end += 16;
            continue;
        }
        end += static_cast<std::size_t>(__builtin_ctz(m));
        if (line[end] == '"') return end;
        end += 2;
    }
#endif
    while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2u : 1u;
    return end;
}

// Reads a field at `pos`: a quoted name to its closing quote, or a text up to
// the next separator. Moves `pos` past the separator that follows; nothing
// when none follows.
std::optional<std::string_view> field(std::string_view line, std::size_t& pos) {
    std::size_t end = pos;
    if (end < line.size() && line[end] == '"') {
        end = closingQuote(line, end + 1);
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

// Each character looked at without a branch, sixteen at once where SSE2 is:
// a class's journals hold many lines, and each has its time.
bool isTime(std::string_view t) {
    static constexpr std::string_view form = "0000-00-00 00:00:00";
    if (t.size() != form.size()) return false;
    std::size_t i = 0;
    bool ok = true;
#if defined(__SSE2__)
    // The digits' places and the others', in the first sixteen.
    constexpr unsigned digits = 0b1101101101101111, marks = 0b0010010010010000;
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data()));
    const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
    const auto isDigit =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
    const auto asForm = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(form.data())))));
    ok = (isDigit & digits) == digits && (asForm & marks) == marks;
    i = 16;
#endif
    for (; i < form.size(); ++i) {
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
#if defined(__SSE2__)
    static_assert(JournalCheckDigits == 16);
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits.data()));
    const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0')), h = _mm_sub_epi8(x, _mm_set1_epi8('a'));
    const __m128i ok = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d),
                                    _mm_cmpeq_epi8(_mm_min_epu8(h, _mm_set1_epi8(5)), h));
    return _mm_movemask_epi8(ok) == 0xFFFF;
#else
    bool ok = true;
    for (std::size_t i = 0; i < JournalCheckDigits; ++i) {
        const auto c = static_cast<unsigned char>(digits[i]);
        ok &= static_cast<unsigned char>(c - '0') < 10 || static_cast<unsigned char>(c - 'a') < 6;
    }
    return ok;
#endif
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
