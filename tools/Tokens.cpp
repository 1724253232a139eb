// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Tokens.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>

#include "store/Cp1251.h"
#include "store/Format.h"
#include "store/RightSet.h"
#include "tools/Tr.h"

namespace tarvin {

namespace {

// Splits text into lines and lines into bare words and quoted names, then reads the smaller parts
// built from them: levels, categories, rights and names. Quoted names come in as UTF-8 and are
// kept as Windows-1251 store bytes, while bare words are copied as they are. ReadLevel() and
// ReadCategories() move the caller's token index forward, so they are called in the order the
// parts stand in the line. The readers return an error text, where an empty string means success;
// Tokenize() returns a bool instead. The order of this array fixes which element of a category
// array each word stands for.
constexpr const char* CategoryNames[] = {"atomic", "military", "other"};

// As Unicode writes it: four hex digits at least, no leading zero beyond them.
std::string codePoint(char32_t c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string h;
    // Digits go in from the lowest up, and the size test pads with zeros: 0x1F gives 1F, then
    // 001F, while 0x1F600 keeps its five digits.
    for (char32_t rest = c; rest != 0 || h.size() < 4; rest >>= 4) h.insert(h.begin(), hex[rest & 15]);
    return "U+" + h;
}

}  // namespace

// Appends to `tokens` without clearing it, and on failure leaves those found before the fault.
// `fault`, when given, gets a byte offset into the line, not a column.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error, std::size_t* fault) {
    std::size_t pos = 0;
    const auto fail = [&](std::size_t at, std::string text) {
        error = std::move(text);
        if (fault) *fault = at;
        return false;
    };
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == ' ' || c == '\t') {
            ++pos;
            continue;
        }
        // A comment starts only where a token could start: a#b is one word, and a # within quotes
        // belongs to the name.
        if (c == '#') break;
        Token t;
        t.begin = pos;
        if (c != '"') {
            // A double quote also ends a bare word, so ab"c" gives two tokens with no blank
            // between them.
            while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '"')
                t.text += line[pos++];
            t.end = pos;
            tokens.push_back(std::move(t));
            continue;
        }
        t.quoted = true;
        ++pos;
        bool closed = false;
        while (pos < line.size()) {
            // nextUtf8() moves pos on, so the start of the character is kept for the fault offset.
            const std::size_t at = pos;
            const std::optional<char32_t> ch = cp1251::nextUtf8(line, pos);
            if (!ch) return fail(at, Txt(Tx::tr("the line is not valid UTF-8")));
            if (*ch == U'"') {
                closed = true;
                break;
            }
            // A control character typed as it is (a NUL, a carriage return) is
            // a slip of an editor, not a name: "a\0b" would show as "a".
            if (*ch < 0x20 || *ch == 0x7F) {
                std::size_t column = 0;
                // pos is already past the control character, which is one byte long, so pos - 1 is
                // its offset. For a tab right after "a in a line that begins with that quote, two
                // characters are counted and column 3 is told.
                for (std::size_t k = 0; k < pos - 1;) {
                    if (!cp1251::nextUtf8(line, k)) ++k;
                    ++column;
                }
                return fail(at, Txt(Tx::tr("the name holds the control character %1 at column %2 (write a "
                                           "byte of the store as \\xHH)")
                                        .arg(q(codePoint(*ch)), QString::number(column + 1))));
            }
            if (*ch == U'\\') {
                // A backslash that ends the line leaves `closed` false and is told as a missing
                // closing quote.
                if (pos >= line.size()) break;
                const char e = line[pos++];
                if (e == '"' || e == '\\') {
                    t.text += e;
                } else if (e == 'x' && pos + 2 <= line.size() &&
                           std::isxdigit(static_cast<unsigned char>(line[pos])) &&
                           std::isxdigit(static_cast<unsigned char>(line[pos + 1]))) {
                    // The byte goes into the name as given, past both the control character test
                    // and the Windows-1251 conversion, so \x can express store bytes that cannot
                    // be typed directly.
                    t.text += static_cast<char>(std::stoi(std::string(line.substr(pos, 2)), nullptr, 16));
                    pos += 2;
                } else {
                    return fail(at, Txt(Tx::tr("unknown escape \\%1 in a name (write \\\", \\\\ or \\xHH)")
                                            .arg(q(Printable(std::string(1, e))))));
                }
                // An escape counts as one character however many it takes to write: "\x41" has
                // one.
                ++t.chars;
                continue;
            }
            const std::optional<unsigned char> b = cp1251::fromUnicode(*ch);
            if (!b)
                return fail(at, Txt(Tx::tr("the character '%1' (%2) has no place in Windows-1251")
                                        .arg(q(cp1251::utf8Of(*ch)), q(codePoint(*ch)))));
            t.text += static_cast<char>(*b);
            ++t.chars;
        }
        // Points at the opening quote, as the name has run on to the end of the line by now.
        if (!closed) return fail(t.begin, Txt(Tx::tr("a name's closing double quote is missing")));
        t.end = pos;
        tokens.push_back(std::move(t));
    }
    return true;
}

// Numbers lines from 1 and hands out views into `text`, valid only while it lives unchanged. Empty
// text gives one empty line, and "a\n" gives two, the second one empty.
void ForEachLine(const std::string& text, const std::function<void(int, std::string_view)>& each) {
    std::size_t start = 0;
    int n = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        ++n;
        // The byte order mark is dropped on the first line only. Offsets and columns are then
        // counted from the character after it.
        if (n == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        each(n, line);
        if (end == text.size()) break;
        start = end + 1;
    }
}

// Runs from the first token to the last, which leaves out blanks around them and a trailing
// comment. The tokens must come from this same line, since their offsets are used on it.
std::string_view TokenSpan(std::string_view line, const std::vector<Token>& tokens) {
    if (tokens.empty()) return {};
    return line.substr(tokens.front().begin, tokens.back().end - tokens.front().begin);
}

// The limit of six digits keeps the std::stoi() calls made after this test within int. A quoted
// "3" is a name, not a number.
bool IsNumber(const Token& t) {
    return !t.quoted && !t.text.empty() && t.text.size() <= 6 &&
           std::all_of(t.text.begin(), t.text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Describe(const Token& t) { return t.quoted ? QuoteName(t.text) : "'" + t.text + "'"; }

// Counts from 1 so that 0 can mean no such right; ReadRights() takes the 1 off again for its
// array.
int RightIndex(char c) {
    const auto at = RightLetterTable.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string NameProblem(const std::vector<Token>& t, std::size_t i, const std::string& what) {
    if (i >= t.size() || !t[i].quoted)
        return i < t.size()
                   ? Txt(Tx::tr("expected %1 in double quotes, found %2").arg(q(what), q(Describe(t[i]))))
                   : Txt(Tx::tr("expected %1 in double quotes").arg(q(what)));
    // Characters as Tokenize() counted them, so an escape is one. An empty quoted name passes.
    if (t[i].chars > static_cast<std::size_t>(NameLen))
        return Txt(Tx::tr("%1 has %n characters, over 50: %2...", nullptr, static_cast<int>(t[i].chars))
                       .arg(q(what), q(QuoteName(t[i].text.substr(0, NameLen)))));
    return {};
}

std::string ReadLevel(const std::vector<Token>& t, std::size_t& i, int& level) {
    if (i >= t.size()) return Txt(Tx::tr("level needs a number 1..4"));
    // The token is used up even when it is then refused, whereas `level` is set only on success.
    const Token& v = t[i++];
    if (!IsNumber(v) || std::stoi(v.text) < 1 || std::stoi(v.text) > 4)
        return Txt(
            Tx::tr("unknown level %1: a level is 1 unclassified, 2 confidential, 3 secret or 4 top secret")
                .arg(q(Describe(v))));
    level = std::stoi(v.text);
    return {};
}

// Reads words until a quoted token, the end or one of `stops`, and leaves `i` on what stopped it.
// `cat` must come in zeroed, since an element already set is told as given twice. The words atomic
// other give {1, 0, 1}.
std::string ReadCategories(const std::vector<Token>& t, std::size_t& i, std::array<std::uint8_t, 3>& cat,
                           std::initializer_list<std::string_view> stops) {
    bool any = false, none = false;
    while (i < t.size() && !t[i].quoted) {
        const std::string& w = t[i].text;
        int k = 0;
        while (k < 3 && w != CategoryNames[k]) ++k;
        if (w == "none") {
            none = true;
        } else if (k < 3) {
            if (cat[static_cast<std::size_t>(k)]) return Txt(Tx::tr("category %1 is given twice").arg(q(w)));
            cat[static_cast<std::size_t>(k)] = 1;
            any = true;
        } else if (std::find(stops.begin(), stops.end(), w) != stops.end()) {
            break;
        } else {
            return Txt(
                Tx::tr("unknown category '%1': categories are atomic, military, other or none").arg(q(w)));
        }
        ++i;
    }
    // Tested after the loop, so that none is refused on either side of a category.
    if (none && any) return Txt(Tx::tr("categories none cannot stand beside a category"));
    if (!none && !any) return Txt(Tx::tr("categories needs atomic, military, other or none"));
    return {};
}

// Letters may stand in any order, but an element already true counts as a repeat, so `rights` must
// start all false. On an error the letters before the bad one stay set; an empty text sets nothing
// and succeeds.
std::string ReadRights(const Token& t, std::array<bool, RightCount>& rights) {
    for (char c : t.text) {
        const int k = RightIndex(c);
        if (k == 0)
            return Txt(
                Tx::tr("unknown right '%1': rights are r read, e execute, w write, a modify, c control")
                    .arg(q(std::string(1, c))));
        if (rights[static_cast<std::size_t>(k - 1)])
            return Txt(Tx::tr("right %1 is given twice").arg(q(std::string(1, c))));
        rights[static_cast<std::size_t>(k - 1)] = true;
    }
    return {};
}

// The reverse of ReadCategories(): {1, 0, 1} gives "atomic other", and all zeros give "none",
// which that function reads back as no category.
std::string CategoryKeys(const std::array<std::uint8_t, 3>& cat) {
    std::string out;
    for (std::size_t k = 0; k < 3; ++k)
        if (cat[k] != 0) out.append(out.empty() ? "" : " ").append(CategoryNames[k]);
    return out.empty() ? std::string("none") : out;
}

}  // namespace tarvin
