// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Worksheet.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tarvin {

namespace {

// The header of each column the tool uses, as an English and a Russian
// Moodle name it.
struct Header {
    // The pointer to member lets ReadWorksheet fill every column index in one loop, so a new
    // column needs a field in WorksheetColumns and a line in Headers, and no code of its own.
    int WorksheetColumns::*column;
    std::array<const char*, 2> names;
};
// The Identifier entry must stay first: ReadWorksheet takes Headers[0] to find the separator.
const Header Headers[] = {
    {&WorksheetColumns::identifier, {"Identifier", "Идентификатор"}},
    {&WorksheetColumns::fullName, {"Full name", "Полное имя"}},
    {&WorksheetColumns::grade, {"Grade", "Оценка"}},
    {&WorksheetColumns::maxGrade, {"Maximum Grade", "Максимальная оценка"}},
    {&WorksheetColumns::canChange, {"Grade can be changed", "Оценка может быть изменена"}},
    {&WorksheetColumns::feedback, {"Feedback comments", "Отзыв в виде комментария"}},
};

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// The line of the first byte that is not UTF-8, or 0 when all are.
int notUtf8At(std::string_view s) {
    // Counted at each '\n' passed, so a fault is reported on the line where its sequence starts.
    // Lines count from 1, which leaves 0 free to mean that no fault was found.
    int line = 1;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\n') ++line;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // n is how many bytes must follow, cp the code point gathered so far, least the smallest
        // one that needs this length. For D0 98 ('И') n is 1 and cp starts as 0x10; the second
        // byte makes it (0x10 << 6) | 0x18 = 0x418.
        std::size_t n = 0;
        std::uint32_t cp = 0, least = 0;
        if ((c & 0xE0) == 0xC0)
            n = 1, cp = c & 0x1F, least = 0x80;
        else if ((c & 0xF0) == 0xE0)
            n = 2, cp = c & 0x0F, least = 0x800;
        else if ((c & 0xF8) == 0xF0)
            n = 3, cp = c & 0x07, least = 0x10000;
        else
            return line;
        for (std::size_t k = 1; k <= n; ++k) {
            // A sequence cut off by the end of the file is a fault too, and the test keeps s[i +
            // k] within the text.
            if (i + k >= s.size()) return line;
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return line;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses what fits the bit pattern but is not UTF-8: a longer form than needed (C0 80
        // gives 0, below 0x80), a value past the last code point, and a surrogate half.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return line;
        i += n + 1;
    }
    return 0;
}

// Splits the file into rows of fields. False with `line` set where a quoted
// field is never closed.
bool parse(const std::string& s, std::size_t start, char sep, std::vector<WorksheetRow>& rows, int& line,
           std::size_t maxRows = SIZE_MAX) {
    // `at` is the current line of the file, counted from its first byte even when parsing starts
    // further in.
    int at = 1;
    for (std::size_t i = 0; i < start; ++i) at += s[i] == '\n';
    std::size_t pos = start;
    // A line end at the end of the file adds no empty row, since pos has then reached the size. A
    // blank line in the middle does give a row, with one empty field.
    while (pos < s.size() && rows.size() < maxRows) {
        WorksheetRow row;
        row.line = at;
        for (;;) {
            WorksheetField f;
            // begin and end are places in the file's bytes, quotes included; FilledWorksheet
            // replaces exactly that span.
            f.begin = pos;
            if (pos < s.size() && s[pos] == '"') {
                f.quoted = true;
                // Kept because `at` moves on with each line end inside the quotes: an unclosed
                // field is reported where it opens, not at the end of the file.
                const int opened = at;
                ++pos;
                for (;;) {
                    if (pos >= s.size()) {
                        line = opened;
                        return false;
                    }
                    if (s[pos] == '"') {
                        // A doubled quote stands for one quote and does not close the field:
                        // "a""b" in quotes gives a"b.
                        if (pos + 1 < s.size() && s[pos + 1] == '"') {
                            f.value += '"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    // A quoted field may span lines; counting them here keeps the line numbers of
                    // the later rows right.
                    at += s[pos] == '\n';
                    f.value += s[pos++];
                }
                // Anything between the closing quote and the separator is
                // kept as the field's, as a spreadsheet reads it.
                while (pos < s.size() && s[pos] != sep && s[pos] != '\r' && s[pos] != '\n')
                    f.value += s[pos++];
            } else {
                // A quote that is not the field's first character is plain text here.
                while (pos < s.size() && s[pos] != sep && s[pos] != '\r' && s[pos] != '\n')
                    f.value += s[pos++];
            }
            f.end = pos;
            row.fields.push_back(std::move(f));
            // After a separator another field is read even at the end of the line, so "a,b," gives
            // three fields, the last one empty.
            if (pos < s.size() && s[pos] == sep) {
                ++pos;
                continue;
            }
            break;
        }
        // Takes \r\n, \n or a lone \r as the row's end; only '\n' raises the line number.
        if (pos < s.size() && s[pos] == '\r') ++pos;
        if (pos < s.size() && s[pos] == '\n') {
            ++pos;
            ++at;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// An exact comparison, case included; callers pass the value trimmed.
bool isHeader(const std::string& value, const Header& h) {
    return value == h.names[0] || value == h.names[1];
}

// True where the bare text would be read back differently or could lose its outer blanks: it holds
// a quote, a line end or the separator, or starts or ends with a space.
bool needsQuotes(const std::string& value, char sep) {
    return value.find_first_of(std::string("\"\r\n") + sep) != std::string::npos ||
           (!value.empty() && (value.front() == ' ' || value.back() == ' '));
}

std::string trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

WorksheetRead ReadWorksheet(std::string bytes) {
    WorksheetRead read;
    Worksheet& w = read.sheet;
    w.bytes = std::move(bytes);
    w.bom = std::string_view(w.bytes).starts_with(Bom);
    // Checked before anything is parsed, so that a file in another encoding is reported as such
    // and not as one whose Russian headers are missing.
    if (const int line = notUtf8At(w.bytes); line != 0) {
        read.problem = WorksheetProblem::NotUtf8;
        read.line = line;
        return read;
    }
    const std::size_t start = w.bom ? Bom.size() : 0;
    const Header& id = Headers[0];
    bool found = false;
    // Only the first row is parsed for each candidate. "Identifier;Full name" is one field under
    // ',', which matches no header, and two under ';', which is then taken.
    for (const char sep : {',', ';', '\t'}) {
        std::vector<WorksheetRow> head;
        int line = 0;
        // An unclosed quote in the header row is no verdict yet: the next separator is tried, and
        // if none fits the answer is NoIdentifier.
        if (!parse(w.bytes, start, sep, head, line, 1) || head.empty()) continue;
        const auto& fields = head[0].fields;
        if (std::any_of(fields.begin(), fields.end(),
                        [&](const WorksheetField& f) { return isHeader(trimmed(f.value), id); })) {
            w.separator = sep;
            found = true;
            break;
        }
    }
    if (!found) {
        read.problem = WorksheetProblem::NoIdentifier;
        read.line = 1;
        return read;
    }
    // The same separator has just given a header row, so on success rows[0] exists and has at
    // least one field.
    if (int line = 0; !parse(w.bytes, start, w.separator, w.rows, line)) {
        read.problem = WorksheetProblem::UnendedQuote;
        read.line = line;
        return read;
    }
    const std::vector<WorksheetField>& head = w.rows[0].fields;
    // The first column with a matching header wins; a later one of the same name is ignored,
    // because the index is no longer negative.
    for (std::size_t k = 0; k < head.size(); ++k)
        for (const Header& h : Headers)
            if (w.columns.*h.column < 0 && isHeader(trimmed(head[k].value), h))
                w.columns.*h.column = static_cast<int>(k);
    if (w.columns.grade < 0) {
        read.problem = WorksheetProblem::NoGrade;
        read.line = 1;
        return read;
    }
    w.quotesAll = std::all_of(head.begin(), head.end(), [](const WorksheetField& f) { return f.quoted; });
    // One field quoted for nothing but its blank is enough evidence, and the header row counts: a
    // quoted "Full name" beside a bare Grade sets it.
    for (const WorksheetRow& row : w.rows)
        for (const WorksheetField& f : row.fields)
            if (f.quoted && f.value.find_first_of(" \t") != std::string::npos &&
                !needsQuotes(f.value, w.separator))
                w.quotesBlanks = true;
    return read;
}

std::vector<WorksheetStudent> WorksheetStudents(const Worksheet& sheet) {
    std::vector<WorksheetStudent> students;
    const WorksheetColumns& c = sheet.columns;
    // Null when the sheet has no such column or the row is too short to reach it. The pointer
    // leads into the sheet, so nothing is copied until it is trimmed.
    const auto field = [](const WorksheetRow& row, int k) -> const std::string* {
        return k >= 0 && static_cast<std::size_t>(k) < row.fields.size() ? &row.fields[std::size_t(k)].value
                                                                         : nullptr;
    };
    for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
        const WorksheetRow& row = sheet.rows[r];
        const std::string* identifier = field(row, c.identifier);
        if (identifier == nullptr) continue;
        const std::string idText = trimmed(*identifier);
        // Walks back over the digits at the end: for "Participant 123456" it stops at 12, and the
        // id is "123456". The id stays text, so leading zeros are kept.
        std::size_t digits = idText.size();
        while (digits > 0 && idText[digits - 1] >= '0' && idText[digits - 1] <= '9') --digits;
        // Without a number at the end there is nothing to match a hand-in by, so the row is left
        // out and its bytes stay as they are.
        if (digits == idText.size()) continue;
        WorksheetStudent s;
        s.row = r;
        s.identifier = idText;
        s.id = idText.substr(digits);
        if (const std::string* name = field(row, c.fullName)) s.fullName = trimmed(*name);
        if (const std::string* max = field(row, c.maxGrade)) s.maxGrade = trimmed(*max);
        if (const std::string* can = field(row, c.canChange)) {
            const std::string v = trimmed(*can);
            // Any other text, an empty field included, leaves the grade changeable.
            s.canChange = v != "No" && v != "Нет";
        }
        // Tells whether the row has the field at all; an empty one counts.
        s.hasGrade = field(row, c.grade) != nullptr;
        s.hasFeedback = field(row, c.feedback) != nullptr;
        students.push_back(std::move(s));
    }
    return students;
}

std::optional<std::string> WorksheetGrade(long long points, long long max, const std::string* maxGrade) {
    if (maxGrade == nullptr) return std::to_string(points);
    // Moodle writes it with format_float: digits, the site's decimal mark
    // and the grade item's decimals; a blank as a thousands mark is let by.
    std::string digits;
    // Stays 0 until a decimal mark is met; the mark found is written back in the result. "100,00"
    // gives digits "10000", mark ',' and decimals 2.
    char mark = 0;
    std::size_t decimals = 0;
    for (const char c : *maxGrade) {
        if (c >= '0' && c <= '9') {
            digits += c;
            if (mark != 0) ++decimals;
        } else if ((c == '.' || c == ',') && mark == 0 && !digits.empty()) {
            mark = c;
        } else if (c != ' ') {
            // A second mark ends up here as well, so "1,000.00" gives no grade.
            return std::nullopt;
        }
    }
    // A mark with no digits after it is refused, and 15 digits at most keep std::stoll from
    // overflowing.
    if (digits.empty() || (mark != 0 && decimals == 0) || digits.size() > 15) return std::nullopt;
    // For 11 points of 13 and "100,00", units is 10000 and (11 * 10000 * 2 + 13) / 26 gives 8462,
    // written "84,62". A max of zero or less gives 0.
    const long long units = std::stoll(digits);  // of 10^-decimals
    // points * units / max, rounded half up, without overflow.
    const __int128 scaled =
        max <= 0 ? 0 : (static_cast<__int128>(points) * units * 2 + max) / (static_cast<__int128>(max) * 2);
    std::string text;
    // Runs until there is a digit before the decimal mark too: 5 with two decimals becomes "005"
    // and then "0,05", and zero becomes "0,00".
    for (__int128 v = scaled; v > 0 || text.size() <= decimals; v /= 10)
        text.insert(text.begin(), char('0' + int(v % 10)));
    if (decimals > 0) text.insert(text.end() - static_cast<std::ptrdiff_t>(decimals), mark);
    return text;
}

std::string WorksheetFeedback(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        // The test is on the output, so empty lines at the start leave no break.
        if (!out.empty()) out += "<br>";
        // Each character is escaped once, on its own; line ends inside a line become blanks, so
        // that <br> alone parts the lines.
        for (const char c : line) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else if (c == '\n' || c == '\r')
                out += ' ';
            else
                out += c;
        }
    }
    return out;
}

std::string FilledWorksheet(const Worksheet& sheet, const std::vector<WorksheetFill>& fills) {
    // A replacement for the bytes begin to end of the original file. They are gathered first and
    // applied in one pass, so no offset has to be shifted.
    struct Put {
        std::size_t begin, end;
        std::string text;
    };
    std::vector<Put> puts;
    const auto put = [&](const WorksheetRow& row, int column, const std::string& value) {
        // A missing column or a row too short for it is passed over in silence: a field is never
        // added.
        if (column < 0 || static_cast<std::size_t>(column) >= row.fields.size()) return;
        const WorksheetField& f = row.fields[static_cast<std::size_t>(column)];
        // A field that had quotes keeps them; otherwise the sheet's habit or the new value
        // decides.
        const bool quote = f.quoted || sheet.quotesAll || needsQuotes(value, sheet.separator) ||
                           (sheet.quotesBlanks && value.find_first_of(" \t") != std::string::npos);
        std::string text;
        if (quote) {
            text = "\"";
            for (const char c : value) text.append(c == '"' ? 2 : 1, c);
            text += '"';
        } else {
            text = value;
        }
        puts.push_back({f.begin, f.end, std::move(text)});
    };
    for (const WorksheetFill& fill : fills) {
        // Row 0 is the header, and also what a fill has when its row was never set.
        if (fill.row == 0 || fill.row >= sheet.rows.size()) continue;
        const WorksheetRow& row = sheet.rows[fill.row];
        if (fill.grade) put(row, sheet.columns.grade, *fill.grade);
        if (fill.feedback) put(row, sheet.columns.feedback, *fill.feedback);
    }
    // Fills may come in any order and Feedback may stand before Grade, while the copying below
    // only moves forward.
    std::sort(puts.begin(), puts.end(), [](const Put& a, const Put& b) { return a.begin < b.begin; });
    std::string out;
    std::size_t at = 0;
    for (const Put& p : puts) {
        if (p.begin < at) continue;  // the same field twice: the first stands
        out.append(sheet.bytes, at, p.begin - at);
        out += p.text;
        at = p.end;
    }
    // The rest after the last replacement; with no fills this is the whole file unchanged.
    out.append(sheet.bytes, at, std::string::npos);
    return out;
}

}  // namespace tarvin
