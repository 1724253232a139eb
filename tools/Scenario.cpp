// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Scenario.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "store/Cp1251.h"
#include "store/JournalLine.h"
#include "tools/StoreCheck.h"
#include "tools/Tokens.h"
#include "tools/Tr.h"

namespace tarvin {

namespace {

// Writes a store as text lines and builds a store from such lines. The dump puts records, rights
// and grantors in words, then compares the store with what those words alone would build and
// writes differences as raw bytes; plainStore therefore has to set the same fields as the parser
// does. The parser collects all lines first, then assigns slots, then resolves references, so a
// line may name a record that stands further down. Raw bytes go over the encoded image last. Lines
// marked broken stay in the lists so that one mistake is not reported again by the lines that
// refer to it.
std::string str(long long v) { return std::to_string(v); }
QString num(long long v) { return QString::number(v); }
// A text of a subject's line or an object's: the words differ in Russian.
std::string pick(bool object, const QString& subject, const QString& object_) {
    return Txt(object ? object_ : subject);
}

// A whole number of a 32-bit field, as a dump writes a level: "-1", "7".
std::optional<std::int32_t> wholeNumber(const Token& t) {
    // Eleven characters hold "-2147483648", the longest value of the field, and a text that short
    // cannot overflow the 64-bit std::stoll below.
    if (t.quoted || t.text.empty() || t.text.size() > 11) return std::nullopt;
    std::size_t at = t.text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits, and std::stoll would throw on it.
    if (at == t.text.size()) return std::nullopt;
    for (std::size_t n = at; n < t.text.size(); ++n)
        if (t.text[n] < '0' || t.text[n] > '9') return std::nullopt;
    const long long v = std::stoll(t.text);
    // The range is tested before narrowing: "2147483648" passes the digit test and is refused
    // here.
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// ---- Dump -------------------------------------------------------------------

std::string categories(const std::array<std::uint8_t, 3>& cat) { return "categories " + CategoryKeys(cat); }

// A subject or object as a rights or grantor line names it: by name when no
// other live record bears it, else by slot.
template <typename Rec, std::size_t N>
std::string reference(const std::array<Rec, N>& table, int slot) {
    const ShortName& name = table[static_cast<std::size_t>(slot - 1)].Name;
    // The record itself is counted, so 1 means that the name is unique among the live records.
    const auto same = std::count_if(table.begin(), table.end(), [&](const Rec& r) {
        return !r.Name.empty() && r.Name.equals(name.text());
    });
    // With two records of one name the line carries the slot number, since Parser::resolve refuses
    // a name that more than one record bears.
    return same == 1 ? QuoteName(name.text()) : str(slot);
}

// The store the plain lines of a dump build: what they say and nothing else.
Store plainStore(const Store& s) {
    // Mirrors Parser::placeRecords, giveRights and giveGrantors. A field set here but not there,
    // or there but not here, would make the raw lines leave out a byte that the parser does not
    // restore, or write one it does not need.
    Store p;
    for (int i = 1; i <= MaxSubjects; ++i) {
        TSubjectRec& to = p.Subject(i);
        // Set before the test for a free slot, because placeRecords gives 1 to every slot, the
        // free ones included.
        to.TekLev = 1;  // every save writes 1
        const TSubjectRec& from = s.Subject(i);
        if (from.Name.empty()) continue;
        // The name goes through its text, as the parser sets it, and not as a copy of the field,
        // so bytes of the field that are not part of the text remain a difference for the raw
        // lines.
        to.Name.assign(from.Name.text());
        to.setCats(from.cats());
        to.BaseLev = from.BaseLev;
        for (int j = 1; j <= MaxObjects; ++j) {
            // Rights and grantors on a free object slot have no line in the dump, so they are left
            // out here and come up as raw bytes.
            if (s.Object(j).Name.empty()) continue;
            for (int k = 1; k <= RightCount; ++k) {
                // Copied whether or not the right is held, because dumpGrantors writes a line for
                // each grantor that is not empty.
                to.Grantor(j, k).assign(from.Grantor(j, k).text());
                // The cell gets 1, the value giveRights writes, and not the source's own byte.
                if (s.Holds(j, i, k)) p.Matrix(j, i, k) = 1;
            }
        }
    }
    for (int j = 1; j <= MaxObjects; ++j) {
        const TObjectRec& from = s.Object(j);
        if (from.Name.empty()) continue;
        TObjectRec& to = p.Object(j);
        to.Name.assign(from.Name.text());
        to.Lev = from.Lev;
        to.setCats(from.cats());
        to.DadName.assign(from.DadName.text());
    }
    return p;
}

void rawLines(std::string& out, const char* table, int slot, const std::uint8_t* real,
              const std::uint8_t* plain, std::size_t size) {
    // Writes one line for each stretch where `real` differs from `plain`, in the form
    // Parser::rawLine reads: table, slot, +offset from the start of the two buffers, hex bytes.
    // Slot 0 leaves the slot out, as the matrix has none. Both pointers must cover `size` bytes,
    // and equal buffers add nothing.
    static constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < size;) {
        if (real[i] == plain[i]) {
            ++i;
            continue;
        }
        // One line per run of changed bytes; runs closer than 8 bytes join.
        std::size_t end = i + 1, last = i;
        // `last` is the latest differing byte seen. With differences at 10 and 18, `end` reaches
        // 18 at a distance of 8 and one line covers both, with the equal bytes between them; a
        // difference at 19 instead would start a line of its own.
        while (end < size && end - last <= 8) {
            if (real[end] != plain[end]) last = end;
            ++end;
        }
        out.append("raw ").append(table);
        if (slot > 0) out.append(" ").append(str(slot));
        out.append(" +").append(str(static_cast<long long>(i))).append(" ");
        // Stops at `last`, so the equal bytes looked at beyond it are not written.
        for (std::size_t n = i; n <= last; ++n) {
            // Two digits a byte, leading zero included, because rawLine takes the text apart in
            // pairs.
            out += hex[real[n] >> 4];
            out += hex[real[n] & 15];
        }
        out += '\n';
        i = last + 1;
    }
}

void dumpSubjects(std::string& out, const Store& s) {
    out += "\n# Subjects: slot, name, base level (1..4), categories\n";
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = s.Subject(i);
        if (u.Name.empty()) continue;
        // The slot is written out so that gaps survive: with slots 1 and 3 in use, a second line
        // without a number would be given slot 2. The level is written as it is, even outside
        // 1..4, and Parser::record reads such a value back through wholeNumber.
        out += "subject " + str(i) + " " + QuoteName(u.Name.text()) + " level " + str(u.BaseLev) + " " +
               categories(u.Cat) + "\n";
    }
}

void dumpObjects(std::string& out, const Store& s) {
    out += "\n# Objects: slot, name, level (1..4), categories, parent (none for a root)\n";
    for (int j = 1; j <= MaxObjects; ++j) {
        const TObjectRec& o = s.Object(j);
        if (o.Name.empty()) continue;
        out += "object " + str(j) + " " + QuoteName(o.Name.text()) + " level " + str(o.Lev) + " " +
               categories(o.Cat);
        // Left out for a root, since the parser refuses an empty parent name.
        if (!o.DadName.empty()) out += " parent " + QuoteName(o.DadName.text());
        out += "\n";
    }
}

void dumpRights(std::string& out, const Store& s) {
    out += "\n# Rights: subject, object, rights (r read, e execute, w write, a modify, c control)\n";
    for (int i = 1; i <= MaxSubjects; ++i) {
        if (s.Subject(i).Name.empty()) continue;
        for (int j = 1; j <= MaxObjects; ++j) {
            if (s.Object(j).Name.empty()) continue;
            // CellRights takes the object before the subject, the reverse of the order on the
            // line. A cell without rights gets no line, and the parser sets nothing for a pair it
            // has no line for.
            const std::string letters = RightLetters(CellRights(s, j, i));
            if (!letters.empty())
                out += "rights " + reference(s.subjects, i) + " " + reference(s.objects, j) + " " + letters +
                       "\n";
        }
    }
}

void dumpGrantors(std::string& out, const Store& s) {
    out += "\n# Grantors: subject, object, right, the subject that passed it\n";
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = s.Subject(i);
        if (u.Name.empty()) continue;
        for (int j = 1; j <= MaxObjects; ++j) {
            if (s.Object(j).Name.empty()) continue;
            for (int k = 1; k <= RightCount; ++k) {
                const ShortName& g = u.Grantor(j, k);
                // Only the grantor field is asked, not the right itself, so a grantor left on a
                // right no longer held is written too.
                if (g.empty()) continue;
                // The grantor stands as a quoted name and not as a slot, because the record stores
                // a name, which need not belong to a live subject.
                out += "grantor " + reference(s.subjects, i) + " " + reference(s.objects, j) + " " +
                       RightLetter(k) + " by " + QuoteName(g.text()) + "\n";
            }
        }
    }
}

// The bytes of every record that the plain lines do not make.
// The current levels other than 1, which no save of the program writes, so
// that such a store (one of an older program: 0 in its free slots) builds back.
void dumpCurrentLevels(std::string& out, const Store& s) {
    // Isolates one field with the general comparison: each subject's plain record is copied, the
    // real current level is laid over it, and the result is compared with the plain record. Only
    // the level's bytes can differ, yet rawLines still counts the offset from the start of the
    // record, as the parser expects.
    const StoreImage plain = EncodeStore(plainStore(s));
    const StoreImage real = EncodeStore(s);
    std::string lines;
    for (int i = 1; i <= MaxSubjects; ++i) {
        // Slots count from 1 and records lie one after another, so slot 3 starts two record sizes
        // into the file.
        const std::size_t at = static_cast<std::size_t>(i - 1) * TSubjectRec::Size;
        std::vector<std::uint8_t> levels(
            plain.subjects.bytes.begin() + static_cast<std::ptrdiff_t>(at),
            plain.subjects.bytes.begin() + static_cast<std::ptrdiff_t>(at + TSubjectRec::Size));
        std::copy_n(
            real.subjects.bytes.begin() + static_cast<std::ptrdiff_t>(at + format::subject::TekLev.offset),
            format::subject::TekLev.size,
            levels.begin() + static_cast<std::ptrdiff_t>(format::subject::TekLev.offset));
        rawLines(lines, "subject", i, levels.data(), plain.subjects.bytes.data() + at, TSubjectRec::Size);
    }
    // The lines are gathered apart from `out` so that a store whose levels are all 1 gets no
    // heading either.
    if (lines.empty()) return;
    out += "\n# Current levels other than 1, which the program never saves: slot, +offset, bytes in hex\n";
    out += lines;
}

void dumpRawBytes(std::string& out, const Store& s) {
    out += "\n# Bytes the lines above do not hold: table, slot, +offset in the record, bytes in hex\n";
    // Whole records are compared here, current levels included, which is why DumpScenario calls
    // either this or dumpCurrentLevels: both together would write the levels twice.
    const StoreImage plain = EncodeStore(plainStore(s));
    const StoreImage real = EncodeStore(s);
    for (int i = 1; i <= MaxSubjects; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1) * TSubjectRec::Size;
        rawLines(out, "subject", i, real.subjects.bytes.data() + at, plain.subjects.bytes.data() + at,
                 TSubjectRec::Size);
    }
    for (int j = 1; j <= MaxObjects; ++j) {
        const std::size_t at = static_cast<std::size_t>(j - 1) * TObjectRec::Size;
        rawLines(out, "object", j, real.objects.bytes.data() + at, plain.objects.bytes.data() + at,
                 TObjectRec::Size);
    }
    // The matrix is compared as one record, so its offsets count from the start of its file.
    rawLines(out, "matrix", 0, real.matrix.bytes.data(), plain.matrix.bytes.data(), real.matrix.bytes.size());
}

}  // namespace

std::string DumpScenario(const StoreImage& image, bool all) {
    // The image is decoded once and each section reads the same store. The raw sections encode it
    // again to have bytes to compare.
    const Store s = DecodeImage(image);
    std::string out = "# Tarvin store, written by tarvin-store dump\n";
    dumpSubjects(out, s);
    dumpObjects(out, s);
    dumpRights(out, s);
    dumpGrantors(out, s);
    if (all)
        dumpRawBytes(out, s);
    else
        dumpCurrentLevels(out, s);
    return out;
}

// ---- Parse ------------------------------------------------------------------

namespace {

// A reference as it was read, not yet looked up: `slot` counts only with bySlot, `name` only
// without it. The column is kept because resolve runs when the line's text is no longer at hand.
struct Ref {
    std::size_t column = 0;
    bool bySlot = false;
    int slot = 0;
    std::string name;
};

struct RecordLine {
    int line = 0;
    std::size_t column = 0;  // of its slot, or of its name when it gives none
    // -1 marks a line that takes no slot at all; both loops of assignSlots pass over it.
    int slot = 0;            // 0 until assigned
    std::string name;
    int level = 0;
    std::array<std::uint8_t, 3> cat{};
    bool hasParent = false;
    // Kept as a name and written into the record without a lookup; whether it leads anywhere is
    // left to the check of the built image.
    std::string parent;
    // A line with an error, or whose slot could not be given: it goes into no
    // store, but keeps its slot and (when it was read) its name, so that the
    // lines naming it and the slots after it bring no errors of its making.
    bool broken = false;
};

struct RightsLine {
    int line = 0;
    // Stays 0, which columnOr turns into the column of the line's first word.
    std::size_t column = 0;
    Ref sub, obj;
    // Right k, counted from 1, is at index k - 1.
    std::array<bool, RightCount> rights{};
};

struct GrantorLine {
    int line = 0;
    std::size_t column = 0;
    Ref sub, obj;
    int right = 0;
    std::string by;
};

struct RawLine {
    int line = 0;
    std::size_t column = 0;
    StoreFile file = StoreFile::Subjects;
    // Stays 0 for the matrix, which has no slots.
    int slot = 0;
    // Counted from the start of the record, or of the whole file for the matrix.
    std::size_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// Serves for one text: run moves the result out, and the lists and maps are not cleared
// afterwards. The passes depend on each other in order, since references can be resolved only
// after slots are assigned, and slots only after all lines are read.
class Parser {
public:
    ScenarioResult run(const std::string& text, const std::string& file) {
        // A file saved in the old code page fails on every line that holds a
        // name; one error says what it is and how to convert it.
        if (const std::optional<std::pair<int, std::size_t>> at = cp1251File(text)) {
            // The proposed name keeps folder and extension: "lab/a.txt" becomes "lab/a-utf8.txt".
            // Nothing is written; the name only goes into the message.
            const std::filesystem::path from(file);
            const std::string to =
                (from.parent_path() / (from.stem().string() + "-utf8" + from.extension().string())).string();
            error(at->first, at->second,
                  Txt(Tx::tr(
                          "the file is in Windows-1251 (cp1251), not UTF-8; convert it with: iconv -f cp1251 "
                          "-t utf-8 %1 > %2")
                          .arg(q(file), q(to))));
            return std::move(result_);
        }
        // Reports what is wrong within single lines and fills the lists. Whatever depends on other
        // lines waits for the calls below.
        ForEachLine(text, [this](int n, std::string_view line) { parseLine(n, line); });
        // Subjects and objects are numbered apart, so both tables may use slot 1.
        assignSlots(subjects_, MaxSubjects, false);
        assignSlots(objects_, MaxObjects, true);
        build();
        // Slot, reference and check messages come from later passes than those of reading, so they
        // are out of line order. The stable sort keeps messages of one line in the order they were
        // found.
        for (std::vector<ScenarioError>* v : {&result_.errors, &result_.warnings})
            std::stable_sort(v->begin(), v->end(),
                             [](const ScenarioError& a, const ScenarioError& b) { return a.line < b.line; });
        return std::move(result_);
    }

private:
    ScenarioResult result_;
    std::vector<RecordLine> subjects_, objects_;
    std::vector<RightsLine> rights_;
    std::vector<GrantorLine> grantors_;
    std::vector<RawLine> raws_;
    // The line each record, cell and grantor of the built store came from,
    // and each record or matrix byte a raw line wrote.
    std::map<int, int> subjectLine_, objectLine_;
    // Filled while reading for the five known keywords, since the later passes have line numbers
    // but no text to find a column in.
    std::map<int, std::size_t> lineStart_;  // line -> column of its first word
    // A view that holds only during parseLine; col and columnOfByte count in it, so later passes
    // must use stored columns.
    std::string_view line_;                 // the line being read
    // The key is subject slot, then object slot, the reverse of the argument order of
    // Store::Matrix.
    std::map<std::pair<int, int>, int> cellLine_;
    // Keyed by subject slot, object slot and right.
    std::map<std::tuple<int, int, int>, int> grantorLine_;
    // The number is the slot for subjects and objects, but for the matrix the byte's place counted
    // from 1, the way a finding numbers a matrix record.
    std::map<std::pair<StoreFile, int>, int> rawLine_;

    // The line and column of the first byte that is not UTF-8, when the text
    // reads as Windows-1251: more bytes fail as UTF-8 than make characters of
    // it past ASCII, and most of those are Cyrillic letters in Windows-1251.
    // A UTF-8 file with a slip in it is told line by line instead.
    static std::optional<std::pair<int, std::size_t>> cp1251File(const std::string& text) {
        std::optional<std::pair<int, std::size_t>> first;
        // `bad` counts bytes that fail as UTF-8, `letters` those of them that are Cyrillic letters
        // in Windows-1251, and `wide` the sound characters longer than one byte.
        std::size_t bad = 0, letters = 0, wide = 0;
        int line = 1;
        std::size_t column = 1;
        for (std::size_t pos = 0; pos < text.size(); ++column) {
            const auto byte = static_cast<unsigned char>(text[pos]);
            if (byte == '\n') {
                ++line;
                ++pos;
                // The loop's own ++column then makes it 1 for the first character of the new line.
                column = 0;
                continue;
            }
            // nextUtf8 moves `pos`, so the start is kept both to measure the character and to step
            // on after a failure.
            const std::size_t at = pos;
            if (cp1251::nextUtf8(text, pos)) {
                if (pos - at > 1) ++wide;
                continue;
            }
            if (!first) first = std::pair<int, std::size_t>{line, column};
            ++bad;
            // In Windows-1251 the bytes from 0xC0 up are the letters А to я, and 0xA8 and 0xB8 are
            // Ё and ё, which lie apart from them.
            if (byte >= 0xC0 || byte == 0xA8 || byte == 0xB8) ++letters;
            // One byte at a time after a failure, so that every failing byte is counted and a
            // sound character right after it is still seen.
            pos = at + 1;
        }
        // Ten failing bytes, no wide characters and six letters pass, as 12 is not below 10; with
        // four letters, 8 is, and the text is read line by line. A UTF-8 text with 40 Cyrillic
        // letters and two bad bytes stops at the second test.
        if (!first || bad <= wide || letters * 2 < bad) return std::nullopt;
        return first;
    }

    // Keeps the errors of the first lines only: a file of a million bad
    // lines is told in a screenful and held in little memory.
    static void note(std::vector<ScenarioError>& kept, std::size_t& more, ScenarioError e) {
        if (kept.size() < KeptErrors) {
            kept.push_back(std::move(e));
            return;
        }
        // Counts one message dropped, whichever of the two it turns out to be, so kept plus `more`
        // remains the full number.
        ++more;
        const auto last = std::max_element(kept.begin(), kept.end(),
                                           [](const auto& a, const auto& b) { return a.line < b.line; });
        // A later pass can find an error on an early line when the list is already full. It then
        // takes the place of the kept message with the highest line number, so the earliest lines
        // win whatever the order of finding.
        if (e.line < last->line) *last = std::move(e);
    }
    // `column` 0 is the start of the line's first word (or 1 for a line told
    // without one).
    void error(int line, std::size_t column, std::string text) {
        note(result_.errors, result_.moreErrors, {line, columnOr(line, column), std::move(text)});
    }
    void warning(int line, std::size_t column, std::string text) {
        note(result_.warnings, result_.moreWarnings, {line, columnOr(line, column), std::move(text)});
    }
    int columnOr(int line, std::size_t column) const {
        if (column == 0) {
            const auto it = lineStart_.find(line);
            column = it == lineStart_.end() ? 1 : it->second;
        }
        return static_cast<int>(column);
    }

    // The column of t[i] in the line being read, counted in characters from
    // 1; past the last word, the column after it, where the missing word goes.
    std::size_t col(const std::vector<Token>& t, std::size_t i) const {
        // Without any word the byte is 0 and the column 1. A byte past the end of the line is
        // harmless, because columnOfByte stops at the line's last character.
        return columnOfByte(i < t.size() ? t[i].begin : t.empty() ? 0 : t.back().end + 1);
    }
    std::size_t columnOfByte(std::size_t byte) const {
        std::size_t column = 1;
        // Each character counts once however many bytes it has, and a byte that is not UTF-8
        // counts as one character. In `"Я" 5` the digit is at byte 5, but four characters come
        // before it, so its column is 5.
        for (std::size_t at = 0; at < byte && at < line_.size(); ++column)
            if (!cp1251::nextUtf8(line_, at)) ++at;
        return column;
    }
    // Includes the messages not kept; otherwise a faulty line would look sound once the list is
    // full.
    std::size_t errorCount() const { return result_.errors.size() + result_.moreErrors; }

    void parseLine(int n, std::string_view line) {
        // Has to come first, since all columns worked out below are counted in line_.
        line_ = line;
        std::vector<Token> t;
        std::string why;
        std::size_t fault = 0;
        const bool read = Tokenize(line, t, why, &fault);
        // Lines that may be told again once all are read keep where they begin.
        if (!t.empty() && !t[0].quoted &&
            (t[0].text == "subject" || t[0].text == "object" || t[0].text == "rights" ||
             t[0].text == "grantor" || t[0].text == "raw"))
            lineStart_[n] = col(t, 0);
        if (!read) {
            error(n, columnOfByte(fault), why);
            // The words before the fault may still tell a record, its slot and name.
            if (!t.empty() && !t[0].quoted && (t[0].text == "subject" || t[0].text == "object")) {
                RecordLine r;
                r.line = n;
                r.column = col(t, 1);
                r.broken = true;
                std::size_t i = 1;
                // A line without a slot number keeps 0 and is still given a free slot by
                // assignSlots, so the unnumbered lines after it get the slots they would have had
                // without the fault.
                if (i < t.size() && IsNumber(t[i])) r.slot = std::stoi(t[i++].text);
                if (i < t.size() && t[i].quoted) r.name = t[i].text;
                (t[0].text == "object" ? objects_ : subjects_).push_back(std::move(r));
            }
            return;
        }
        // A line without words says nothing and is no error.
        if (t.empty()) return;
        if (t[0].quoted)
            return error(
                n, col(t, 0),
                Txt(Tx::tr("a line begins with subject, object, rights, grantor or raw, not a name")));
        const std::string& kw = t[0].text;
        if (kw == "subject" || kw == "object") {
            const bool object = kw == "object";
            RecordLine r;
            r.line = n;
            r.column = col(t, 1);
            // record returns nothing, so a change in the count of errors is what tells that the
            // line is broken. Warnings do not count, and a subject with only a warning goes into
            // the store.
            const std::size_t errors = errorCount();
            record(n, t, object, r);
            r.broken = errorCount() != errors;
            (object ? objects_ : subjects_).push_back(std::move(r));
            return;
        }
        if (kw == "rights") return rightsLine(n, t);
        if (kw == "grantor") return grantorLine(n, t);
        if (kw == "raw") return rawLine(n, t);
        error(n, col(t, 0),
              Txt(Tx::tr("unknown word '%1': a line begins with subject, object, rights, grantor or raw")
                      .arg(q(kw))));
        // A misspelt "subject" or "object" still names what it would have
        // made: the lines naming it are not told again, in either table. It
        // takes no slot, which the error stops the build for anyway.
        std::size_t i = 1;
        if (i < t.size() && IsNumber(t[i])) ++i;
        if (i < t.size() && t[i].quoted && !t[i].text.empty()) {
            RecordLine r;
            r.line = n;
            // Keeps assignSlots from giving the line a slot in either table. Only its name can
            // then match, through mayBeBroken.
            r.slot = -1;
            r.name = t[i].text;
            r.broken = true;
            subjects_.push_back(r);
            objects_.push_back(std::move(r));
        }
    }

    bool name(int n, const std::vector<Token>& t, std::size_t i, const std::string& what, std::string& out) {
        // t[i] is read only when NameProblem has no complaint, so it is relied on to report a
        // missing word too. An empty name passes here, and the callers test for it with a message
        // of their own.
        if (std::string why = NameProblem(t, i, what); !why.empty()) {
            error(n, col(t, i), std::move(why));
            return false;
        }
        out = t[i].text;
        return true;
    }

    // Reads a record line into `r`, as far as it is sound.
    void record(int n, const std::vector<Token>& t, bool object, RecordLine& r) {
        std::size_t i = 1;
        if (i < t.size() && IsNumber(t[i])) {
            // The slot is stored before it is judged, and the name before the words after it, so
            // that a line failing later on still has them for mayBeBroken and assignSlots.
            r.slot = std::stoi(t[i].text);
            // 0 has to be refused here: in RecordLine it means that no slot was given, and
            // assignSlots would fill one in.
            if (r.slot < 1)
                return error(n, col(t, i),
                             pick(object, Tx::tr("subject slot 0 does not exist: slots count from 1"),
                                  Tx::tr("object slot 0 does not exist: slots count from 1")));
            ++i;
        } else if (i < t.size() && !t[i].quoted) {
            return error(n, col(t, i),
                         Txt(q(pick(object, Tx::tr("expected a slot number or the subject's name, found %1"),
                                    Tx::tr("expected a slot number or the object's name, found %1")))
                                 .arg(q(Describe(t[i])))));
        }
        if (!name(n, t, i, pick(object, Tx::tr("the subject's name"), Tx::tr("the object's name")), r.name))
            return;
        if (r.name.empty())
            return error(n, col(t, i),
                         pick(object, Tx::tr("the subject's name is empty: an empty name marks a free slot"),
                              Tx::tr("the object's name is empty: an empty name marks a free slot")));
        // The login window takes this name for the administrator's, so a
        // subject bearing it is one nobody can log in as.
        if (!object && r.name == *toStore(QString::fromUtf8(AdministratorWho)))
            warning(n, col(t, i),
                    Txt(Tx::tr("a subject named %1 can never log in: the login window takes the name for the "
                               "administrator")
                            .arg(q(QuoteName(r.name)))));
        ++i;
        // The parts after the name may come in any order, each at most once.
        bool level = false, cats = false;
        while (i < t.size()) {
            // `i` is already past the keyword, hence the i - 1 in the messages about it.
            const Token& key = t[i++];
            if (key.quoted)
                return error(n, col(t, i - 1), Txt(Tx::tr("unexpected name %1").arg(q(Describe(key)))));
            if (key.text == "level") {
                if (level) return error(n, col(t, i - 1), Txt(Tx::tr("level is given twice")));
                level = true;
                // A level the windows cannot give is one the program loads:
                // the check below warns of it.
                const std::size_t at = i;
                // For "level 7" ReadLevel objects, wholeNumber gives 7, and the value is kept for
                // the check of the built image to judge. For "level high" there is no number, and
                // ReadLevel's own message is told. `at` holds the place of the value, so reading
                // goes on right after it.
                if (std::string why = ReadLevel(t, i, r.level); !why.empty()) {
                    const std::optional<std::int32_t> any = at < t.size() ? wholeNumber(t[at]) : std::nullopt;
                    if (!any) return error(n, col(t, at), std::move(why));
                    r.level = *any;
                    i = at + 1;
                }
            } else if (key.text == "categories") {
                if (cats) return error(n, col(t, i - 1), Txt(Tx::tr("categories are given twice")));
                cats = true;
                if (std::string why = ReadCategories(t, i, r.cat, {"level", "parent", "categories"});
                    !why.empty())
                    return error(n, col(t, i), std::move(why));
            } else if (object && key.text == "parent") {
                if (r.hasParent) return error(n, col(t, i - 1), Txt(Tx::tr("parent is given twice")));
                // Set before the name is read; if that fails, the line is broken and placeRecords
                // does not use it.
                r.hasParent = true;
                if (!name(n, t, i, Txt(Tx::tr("the parent's name")), r.parent)) return;
                if (r.parent.empty())
                    return error(n, col(t, i),
                                 Txt(Tx::tr("the parent's name is empty: leave parent out for a root")));
                ++i;
            } else {
                return error(
                    n, col(t, i - 1),
                    Txt(q(pick(
                              object,
                              Tx::tr("unknown word '%1' in a subject line (expected level, categories)"),
                              Tx::tr(
                                  "unknown word '%1' in a object line (expected level, categories, parent)")))
                            .arg(q(key.text))));
            }
        }
        // Categories may be missing, which leaves the set empty, but a level has no default. The
        // column is the one after the last word, where the level would go.
        if (!level)
            return error(n, col(t, t.size()),
                         pick(object, Tx::tr("the subject's level is missing (level 1..4)"),
                              Tx::tr("the object's level is missing (level 1..4)")));
    }

    bool ref(int n, const std::vector<Token>& t, std::size_t i, bool object, Ref& out) {
        // Looks only at the form of the word. Whether such a record exists is settled by resolve,
        // after all lines have been read, so a rights line may come before the records it names.
        if (i >= t.size()) {
            error(n, col(t, i),
                  pick(object, Tx::tr("the subject is missing (a name in double quotes or a slot number)"),
                       Tx::tr("the object is missing (a name in double quotes or a slot number)")));
            return false;
        }
        // Stored before the form is judged, for resolve to point at the same word.
        out.column = col(t, i);
        if (t[i].quoted) {
            out.name = t[i].text;
            return true;
        }
        if (IsNumber(t[i])) {
            out.bySlot = true;
            out.slot = std::stoi(t[i].text);
            return true;
        }
        error(n, col(t, i),
              Txt(q(pick(object,
                         Tx::tr("expected the subject (a name in double quotes or a slot number), found %1"),
                         Tx::tr("expected the object (a name in double quotes or a slot number), found %1")))
                      .arg(q(Describe(t[i])))));
        return false;
    }

    void rightsLine(int n, const std::vector<Token>& t) {
        RightsLine r;
        r.line = n;
        // The || stops at the first bad reference, so a line brings one error of this kind at
        // most.
        if (!ref(n, t, 1, false, r.sub) || !ref(n, t, 2, true, r.obj)) return;
        if (t.size() < 4 || t[3].quoted)
            return error(n, col(t, 3), Txt(Tx::tr("the rights are missing (letters of r e w a c)")));
        if (std::string why = ReadRights(t[3], r.rights); !why.empty())
            return error(n, col(t, 3), std::move(why));
        if (t.size() > 4)
            return error(n, col(t, 4), Txt(Tx::tr("unexpected %1 after the rights").arg(q(Describe(t[4])))));
        rights_.push_back(std::move(r));
    }

    void grantorLine(int n, const std::vector<Token>& t) {
        GrantorLine g;
        g.line = n;
        if (!ref(n, t, 1, false, g.sub) || !ref(n, t, 2, true, g.obj)) return;
        // RightIndex gives 0 for a character that is no right letter. The size is tested first, so
        // a word such as "rw" is refused and not read by its first letter.
        if (t.size() < 4 || t[3].quoted || t[3].text.size() != 1 || RightIndex(t[3].text[0]) == 0)
            return error(n, col(t, 3),
                         Txt(Tx::tr("expected one right letter (r, e, w, a or c) after the object")));
        g.right = RightIndex(t[3].text[0]);
        if (t.size() < 5 || t[4].quoted || t[4].text != "by")
            return error(n, col(t, 4),
                         Txt(Tx::tr("expected 'by' and the name of the subject that passed the right")));
        // The grantor is read by name only, the form in which the record stores it; a slot number
        // is not accepted here.
        if (!name(n, t, 5, Txt(Tx::tr("the grantor's name")), g.by)) return;
        if (g.by.empty())
            return error(
                n, col(t, 5),
                Txt(Tx::tr("the grantor's name is empty: leave the line out when nobody passed the right")));
        if (t.size() > 6)
            return error(n, col(t, 6), Txt(Tx::tr("unexpected %1 after the grantor").arg(q(Describe(t[6])))));
        grantors_.push_back(std::move(g));
    }

    // The number of a +OFFSET word, as a token of its own.
    static Token offsetToken(const Token& t) {
        // "+64" becomes "64", so the same IsNumber test serves for offsets and slots.
        Token number;
        number.text = t.text.substr(1);
        return number;
    }

    void rawLine(int n, const std::vector<Token>& t) {
        RawLine r;
        r.line = n;
        std::size_t i = 1;
        if (i >= t.size() || t[i].quoted)
            return error(n, col(t, 1), Txt(Tx::tr("expected subject, object or matrix after raw")));
        const std::string& table = t[i++].text;
        if (table == "subject" || table == "object") {
            r.file = table == "subject" ? StoreFile::Subjects : StoreFile::Objects;
            const int max = RecordCount(r.file);
            // The order matters: the word must exist and be a number before std::stoi may convert
            // it.
            if (i >= t.size() || !IsNumber(t[i]) || std::stoi(t[i].text) < 1 || std::stoi(t[i].text) > max)
                return error(n, col(t, i),
                             Txt(q(pick(table == "object", Tx::tr("expected a subject slot 1..%1"),
                                        Tx::tr("expected a object slot 1..%1")))
                                     .arg(max)));
            r.slot = std::stoi(t[i++].text);
        } else if (table == "matrix") {
            r.file = StoreFile::Matrix;
        } else {
            return error(
                n, col(t, i - 1),
                Txt(Tx::tr("unknown table '%1' after raw (subject, object or matrix)").arg(q(table))));
        }
        // The matrix counts as a single record as long as its file.
        const std::size_t size = r.file == StoreFile::Matrix ? FileSize(r.file) : RecordSize(r.file);
        if (i >= t.size() || t[i].quoted || t[i].text.size() < 2 || t[i].text[0] != '+' ||
            !IsNumber(offsetToken(t[i])))
            return error(n, col(t, i), Txt(Tx::tr("expected +OFFSET, the first byte's place in the record")));
        r.offset = static_cast<std::size_t>(std::stoi(t[i++].text.substr(1)));
        // Two digits make a byte, so "4a0" is refused. std::isxdigit needs the cast, as a negative
        // char is outside its domain.
        if (i >= t.size() || t[i].quoted || t[i].text.size() % 2 != 0 ||
            !std::all_of(t[i].text.begin(), t[i].text.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return error(n, col(t, i), Txt(Tx::tr("expected the bytes as pairs of hex digits")));
        // "4a00" gives the bytes 0x4a and 0x00. Two hex digits cannot exceed 255, so the narrowing
        // loses nothing.
        for (std::size_t k = 0; k < t[i].text.size(); k += 2)
            r.bytes.push_back(static_cast<std::uint8_t>(std::stoi(t[i].text.substr(k, 2), nullptr, 16)));
        ++i;
        // This bound is what keeps the copy in writeRaws within its own record. Ending exactly at
        // the record's end is allowed: two bytes at offset 68 need a record of at least 70.
        if (r.offset + r.bytes.size() > size)
            return error(
                n, col(t, i - 1),
                Txt(q(r.file == StoreFile::Matrix
                          ? Txt(Tx::tr("the bytes run past the end of the matrix record (%1 bytes)"))
                          : pick(r.file == StoreFile::Objects,
                                 Tx::tr("the bytes run past the end of the subject record (%1 bytes)"),
                                 Tx::tr("the bytes run past the end of the object record (%1 bytes)")))
                        .arg(num(static_cast<long long>(size)))));
        if (i < t.size())
            return error(n, col(t, i), Txt(Tx::tr("unexpected %1 after the bytes").arg(q(Describe(t[i])))));
        raws_.push_back(std::move(r));
    }

    void assignSlots(std::vector<RecordLine>& lines, int max, bool object) {
        // Filled in two passes, the given slots first, so that a line without a number does not
        // take a slot that a later line asks for. For lines A, 2 B and C the first pass puts B in
        // 2, and the second gives A slot 1 and C slot 3.
        std::map<int, int> used;  // slot -> line
        for (RecordLine& r : lines) {
            if (r.slot <= 0) continue;  // to be given one, or one that takes none
            if (r.slot > max) {
                error(r.line, r.column,
                      Txt(q(pick(object, Tx::tr("subject slot %1 is past the table's %2 slots"),
                                 Tx::tr("object slot %1 is past the table's %2 slots")))
                              .arg(num(r.slot), num(max))));
                // -1 and not 0, or the second loop would take the line for one without a number
                // and give it a free slot.
                r.slot = -1;
                r.broken = true;
                continue;
            }
            if (const auto it = used.find(r.slot); it != used.end()) {
                error(r.line, r.column,
                      Txt(q(pick(object, Tx::tr("subject slot %1 is already used at line %2"),
                                 Tx::tr("object slot %1 is already used at line %2")))
                              .arg(num(r.slot), num(it->second))));
                r.slot = -1;
                r.broken = true;
                continue;
            }
            // Broken lines reserve their slot too, so mending such a line does not move the
            // records after it.
            used[r.slot] = r.line;
        }
        int next = 1;
        for (RecordLine& r : lines) {
            if (r.slot != 0) continue;
            while (used.count(next)) ++next;
            // `next` does not go back, so once the table is full each further line without a
            // number ends here with an error of its own.
            if (next > max) {
                error(r.line, r.column,
                      Txt(q(pick(object, Tx::tr("the table of subjects is full: it has %1 slots"),
                                 Tx::tr("the table of objects is full: it has %1 slots")))
                              .arg(max)));
                r.slot = -1;
                r.broken = true;
                continue;
            }
            r.slot = next;
            used[next] = r.line;
        }
    }

    // Whether a link to `name` may lead to a broken line, whose own error is
    // then the one to tell.
    static bool mayBeBroken(const std::vector<RecordLine>& lines, const std::string& name) {
        // A broken line whose name could not be read may be the one meant by any name, so it
        // matches them all.
        return std::any_of(lines.begin(), lines.end(), [&](const RecordLine& l) {
            return l.broken && (l.name.empty() || l.name == name);
        });
    }

    // The slot a reference names, 0 after telling why there is none (or
    // quietly, when it names a broken line).
    int resolve(int n, const Ref& r, const std::vector<RecordLine>& lines, bool object) {
        // A slot number is matched directly; after assignSlots no two lines share a positive slot,
        // so the first match is the only one.
        if (r.bySlot) {
            for (const RecordLine& l : lines)
                if (l.slot == r.slot) return l.broken ? 0 : l.slot;
            error(n, r.column,
                  Txt(q(pick(object, Tx::tr("subject slot %1 is not in the scenario"),
                             Tx::tr("object slot %1 is not in the scenario")))
                          .arg(r.slot)));
            return 0;
        }
        // Comes before the search, so the line is dropped quietly even when a sound line bears the
        // name as well. Past this point the lines that match by name are sound and have real
        // slots.
        if (mayBeBroken(lines, r.name)) return 0;
        std::vector<int> found;
        for (const RecordLine& l : lines)
            if (l.name == r.name) found.push_back(l.slot);
        if (found.empty()) {
            error(n, r.column,
                  Txt(q(pick(object, Tx::tr("subject %1 is not in the scenario"),
                             Tx::tr("object %1 is not in the scenario")))
                          .arg(q(QuoteName(r.name)))));
            return 0;
        }
        // Two found slots are enough for the message, even when more records share the name.
        if (found.size() > 1) {
            error(n, r.column,
                  Txt(q(pick(object,
                             Tx::tr("subject %1 is borne by more than one subject (slots %2 and %3); name "
                                    "it by its slot"),
                             Tx::tr("object %1 is borne by more than one object (slots %2 and %3); name "
                                    "it by its slot")))
                          .arg(q(QuoteName(r.name)), num(found[0]), num(found[1]))));
            return 0;
        }
        return found[0];
    }

    // The store the sound lines make, checked; the raw lines last, over it.
    void build() {
        // A reference to the result's own store, so what the plain lines built is there even when
        // raw lines fail later.
        Store& s = result_.store;
        placeRecords(s);
        giveRights(s);
        giveGrantors(s);
        // The check and the raw lines work on file bytes, so the store is encoded here, once all
        // plain lines are in it.
        StoreImage image = EncodeStore(s);
        const std::set<std::string> before = checkLines(image);
        // Without raw lines the store is already complete, and decoding the image again would add
        // nothing.
        if (raws_.empty()) return;
        writeRaws(image);
        checkRaws(image, before);
        // With any error the raw bytes stay in the image only, and the store keeps what the plain
        // lines made.
        if (result_.errors.empty()) s = DecodeImage(image);
    }

    void placeRecords(Store& s) {
        // Free slots get it too, as plainStore does; a slot left otherwise would show up as a
        // changed current level when dumped.
        for (int i = 1; i <= MaxSubjects; ++i) s.Subject(i).TekLev = 1;
        for (const RecordLine& r : subjects_) {
            // Sound lines have a slot from 1 to the table's size by now, so only broken ones have
            // to be kept from indexing the table.
            if (r.broken) continue;
            TSubjectRec& u = s.Subject(r.slot);
            u.Name.assign(r.name);
            u.Cat = r.cat;
            u.BaseLev = r.level;
            subjectLine_[r.slot] = r.line;
        }
        for (const RecordLine& r : objects_) {
            if (r.broken) continue;
            TObjectRec& o = s.Object(r.slot);
            o.Name.assign(r.name);
            o.Cat = r.cat;
            o.Lev = r.level;
            // Without a parent the field stays empty, which marks a root.
            if (r.hasParent) o.DadName.assign(r.parent);
            objectLine_[r.slot] = r.line;
        }
    }

    void giveRights(Store& s) {
        for (const RightsLine& r : rights_) {
            // Both references are resolved before either is tested, so a line with two unknown
            // names reports both.
            const int i = resolve(r.line, r.sub, subjects_, false);
            const int j = resolve(r.line, r.obj, objects_, true);
            if (i == 0 || j == 0) continue;
            // Slots are compared and not words, so a line naming a subject and another giving its
            // slot collide when they mean the same pair. The first line stands.
            if (const auto it = cellLine_.find({i, j}); it != cellLine_.end()) {
                error(r.line, r.column,
                      Txt(Tx::tr("the rights of subject %1 on object %2 are already given at line %3")
                              .arg(num(i), num(j), num(it->second))));
                continue;
            }
            cellLine_[{i, j}] = r.line;
            for (int k = 1; k <= RightCount; ++k)
                if (r.rights[static_cast<std::size_t>(k - 1)]) s.Matrix(j, i, k) = 1;
        }
    }

    void giveGrantors(Store& s) {
        for (const GrantorLine& g : grantors_) {
            const int i = resolve(g.line, g.sub, subjects_, false);
            const int j = resolve(g.line, g.obj, objects_, true);
            if (i == 0 || j == 0) continue;
            // One grantor for each right, so the same pair may have several lines as long as their
            // letters differ.
            if (const auto it = grantorLine_.find({i, j, g.right}); it != grantorLine_.end()) {
                error(
                    g.line, g.column,
                    Txt(Tx::tr(
                            "the grantor of right %1 of subject %2 on object %3 is already given at line %4")
                            .arg(QChar::fromLatin1(RightLetter(g.right)), num(i), num(j), num(it->second))));
                continue;
            }
            grantorLine_[{i, j, g.right}] = g.line;
            // Does not ask whether the subject holds the right; the field is set as the line says.
            s.Subject(i).Grantor(j, g.right).assign(g.by);
        }
    }

    // The line a finding of the check is told at: the line that made its
    // record, cell or grantor, or 0 when none did.
    int lineOf(const Finding& f) const {
        const auto at = [](const auto& lines, const auto& key) {
            const auto it = lines.find(key);
            return it == lines.end() ? 0 : it->second;
        };
        if (f.file == StoreFile::Subjects) {
            // A finding about a grantor goes to its grantor line when there is one, and otherwise
            // to the line of the subject whose record holds it.
            if (f.grantObject > 0) {
                const auto it = grantorLine_.find({f.record, f.grantObject, f.grantRight});
                if (it != grantorLine_.end()) return it->second;
            }
            return at(subjectLine_, f.record);
        }
        if (f.file == StoreFile::Objects) return at(objectLine_, f.record);
        // Matrix bytes run by object, then subject, then right: 50 to an object and 5 to a
        // subject. Record 58 is cell 57: 57 % 50 / 5 + 1 is subject 2, and 57 / 50 + 1 is object
        // 2.
        const int cell = f.record - 1;
        return at(cellLine_, std::pair<int, int>{cell % 50 / 5 + 1, cell / 50 + 1});
    }

    // Whether a finding is of what a broken line left out (a record that
    // names may lead to, a slot no record fills): that line's own error tells it.
    bool ofBroken(const Finding& f) const {
        // A matrix finding is not put down to a broken line, as it has no record slot to compare.
        if (f.file == StoreFile::Matrix) return false;
        const std::vector<RecordLine>& lines = f.file == StoreFile::Subjects ? subjects_ : objects_;
        return (!f.link.empty() && mayBeBroken(lines, f.link)) ||
               std::any_of(lines.begin(), lines.end(),
                           [&](const RecordLine& l) { return l.broken && l.slot == f.record; });
    }

    // A finding the program loads is a warning; only what would stop its
    // load (a name longer than 50) is an error.
    void tell(int line, const Finding& f) {
        // Column 0 points at the first word, since a finding knows its record but not the word
        // that caused it.
        if (f.stopsLoad)
            error(line, 0, f.text);
        else
            warning(line, 0, f.text);
    }

    // What the lines say must be a store the check passes. The check runs
    // over the sound lines also when others have errors. The findings, so
    // that those of the raw lines can be told apart from them.
    std::set<std::string> checkLines(const StoreImage& image) {
        std::set<std::string> found;
        for (const Finding& f : CheckImage(image)) {
            // Findings put down to a broken line are remembered too, although they are not told,
            // so checkRaws does not bring them up as new.
            found.insert(FormatFinding(f));
            if (!ofBroken(f)) tell(lineOf(f), f);
        }
        return found;
    }

    void writeRaws(StoreImage& image) {
        // Applied in the order of the text: where two raw lines write the same byte, the later one
        // wins, and rawLine_ names it as the source.
        for (const RawLine& r : raws_) {
            FileImage& img = image.of(r.file);
            // Slot 3 begins two records into its file; the matrix begins at 0.
            const std::size_t base =
                r.file == StoreFile::Matrix ? 0 : RecordSize(r.file) * static_cast<std::size_t>(r.slot - 1);
            std::copy(r.bytes.begin(), r.bytes.end(),
                      img.bytes.begin() + static_cast<std::ptrdiff_t>(base + r.offset));
            if (r.file == StoreFile::Matrix) {
                // Each byte is noted separately, because a finding names a single cell: the byte
                // at offset 57 is record 58.
                for (std::size_t k = 0; k < r.bytes.size(); ++k)
                    rawLine_[{r.file, static_cast<int>(r.offset + k) + 1}] = r.line;
            } else {
                rawLine_[{r.file, r.slot}] = r.line;
            }
            // Warns when the written bytes overlap the level field, even by one byte. The whole
            // field is then read back from the image, since a partial write leaves the other bytes
            // as they were.
            if (r.file == StoreFile::Subjects && r.offset < format::subject::TekLev.end() &&
                r.offset + r.bytes.size() > format::subject::TekLev.offset &&
                getInt32(img.bytes.data() + base + format::subject::TekLev.offset) != 1)
                warning(
                    r.line, r.column,
                    Txt(Tx::tr("the current level (bytes +64..+67) is not 1: the program saves it as 1")));
        }
    }

    // The findings that the raw lines brought, told at the raw line.
    void checkRaws(const StoreImage& image, const std::set<std::string>& before) {
        for (const Finding& f : CheckImage(image)) {
            // Findings are compared by their formatted text. One that the plain lines had already
            // brought was told at its own line, so only new ones go on.
            if (before.count(FormatFinding(f)) || ofBroken(f)) continue;
            // A raw line can also bring a finding on a record it did not write, such as one linked
            // to a changed name; lineOf then gives the line that made that record.
            const auto it = rawLine_.find({f.file, f.record});
            tell(it != rawLine_.end() ? it->second : lineOf(f), f);
        }
    }
};

}  // namespace

// Each text gets a fresh Parser, as its lists and maps serve for one run. `file` is not opened; it
// is used only for the names in the message about Windows-1251.
ScenarioResult ParseScenario(const std::string& text, const std::string& file) {
    return Parser().run(text, file);
}

}  // namespace tarvin
