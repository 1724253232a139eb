// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Reasons.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "store/Categories.h"
#include "store/Prediction.h"
#include "store/RightSet.h"
#include "store/Words.h"

namespace tarvin {

// Writes the parts of a reason from a table of phrases and recognises them again through the same
// table. The two ReasonText overloads fill a form's holes, one with ready texts, the other with
// numbers. Reading runs the other way: ReasonParts splits a reason, ReadReasonPart tries the forms
// on one part through matchForm, and RuleOf turns the form found into a rule; ReasonTells chains
// the three. The views that reading hands back point into the caller's text, which must outlive
// them. The only shared state is the table, built on first use and constant afterwards.
const std::vector<ReasonForm>& ReasonForms() {
    using enum Reason;
    using R = ReasonRule;
    // The row order matters twice: formOf indexes by it, and ReadReasonPart takes the first row
    // that matches. A changed phrase also changes what can be read back, so lines written with the
    // old words no longer match their form.
    static const std::vector<ReasonForm> forms = {
        {NoRight, R::Matrix, "нет права %r в матрице"},
        {CategoriesNotCovered, R::Categories, "категории субъекта (%w) не покрывают категорий объекта (%w)"},
        {ObjectAboveClearance, R::Level, "уровень объекта %n выше базового уровня субъекта %n"},
        {ObjectAboveCurrent, R::Level, "уровень объекта %n выше текущего уровня субъекта %n"},
        {ObjectBelowCurrent, R::Level, "уровень объекта %n ниже текущего уровня субъекта %n"},
        {CurrentAboveObject, R::Level, "текущий уровень субъекта %n выше уровня объекта %n"},
        {ListFull, R::None, "список текущего доступа заполнен: все %n записей заняты"},
        {LevelRaised, R::Level, "текущий уровень субъекта теперь %n"},
        {RootHasNoParent, R::None, "у корневого объекта нет родителя для доступа на запись"},
        {NoParentWrite, R::None, "нет доступа на запись к родителю %q"},
        {NameOfSubject, R::None, "это имя носит субъект"},
        {NoLevelChosen, R::Level, "уровень не выбран"},
        {AboveParent, R::Level, "уровень %n выше уровня родителя %n"},
        {AboveMissingParent, R::Level, "уровень %n выше уровня родителя 1 (объекта %q нет)"},
        {AboveClearance, R::Level, "уровень %n выше базового уровня субъекта %n"},
        {ObjectExists, R::None, "объект с таким именем уже есть"},
        {ObjectsFull, R::None, "все %n мест для объектов заняты"},
        {SubjectsFull, R::None, "все %n мест для субъектов заняты"},
        {RootFields, R::Level, "уровень %n, категории: %w, корневой"},
        {ChildFields, R::Level, "уровень %n, категории: %w, родитель %q"},
        {NoDescendants, R::None, "потомков не было"},
        {DescendantsToo, R::None, "удалены и потомки: %*"},
        {ReplacedDescendants, R::None, "вместе с прежним удалены потомки: %*"},
        {LevelChanged, R::Level, "текущий уровень %n -> %n"},
        {LevelKept, R::Level, "текущий уровень остаётся %n"},
        {LevelBlocked, R::Level, "уровень %n не совместим с текущими доступами: %*"},
        {AccessReleased, R::None, "доступ %m субъекта %q"},
        {NotOwnAccess, R::None, "доступ %m субъекта %q: отказаться можно только от своего доступа"},
        {RightsPassed, R::None, "%q получает: %*"},
        {NotPassed, R::None, "не переданы, их нет у передающего: %*"},
        {RightsWithdrawn, R::None, "%q теряет: %*"},
        {SubjectFields, R::Level, "базовый уровень %n, категории: %w"},
        {RightsCleared, R::None, "все права субъекта в матрице сняты"},
        {CellChanged, R::None, "субъект %q: было %l, стало %l"},
        {NameUnknown, R::None, "имя не зарегистрировано"},
        {Expected, R::None, "ждали: %p"},
        {Answered, R::None, "монитор: %p"},
    };
    return forms;
}

namespace {

// Looks the form up by the enum's number. A Reason added without its row at the same place would
// yield another reason's words, or std::out_of_range from at() when it lies past the end.
const ReasonForm& formOf(Reason reason) {
    const auto& forms = ReasonForms();
    const auto at = static_cast<std::size_t>(reason);
    // The table is in the enum's order; a test holds it so.
    return forms.at(at);
}

// The length of a quoted name at the start of `text`, 0 when none starts there.
std::size_t quotedLength(std::string_view text) {
    if (text.empty() || text[0] != '"') return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // A backslash takes the next byte with it, so an escaped quote does not close the
            // name: "a\"b" has length 6, both outer quotes counted.
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    // The closing quote never came, which callers see as no quoted name at all.
    return 0;
}

// The length of the longest run of `words` joined by ", " at the start of
// `text`; 0 when none of them starts it.
template <typename Words>
std::size_t listLength(std::string_view text, const Words& words) {
    // `at` is the end of what is accepted so far, plus 2 while a separator has been passed and its
    // next word is still to be found.
    std::size_t at = 0;
    for (;;) {
        // The longest word that fits wins, so the order of `words` does not matter and a name that
        // begins another cannot cut it short.
        std::size_t took = 0;
        for (const std::string_view w : words)
            if (w.size() > took && text.substr(at).starts_with(w)) took = w.size();
        // A ", " with no known word behind it is not part of the list, so its two bytes are given
        // back. With the words ab and cd, "ab, cd, x" gives 6: `at` had reached 8 when x failed to
        // match.
        if (took == 0) return at == 0 ? 0 : at - 2;
        at += took;
        if (!text.substr(at).starts_with(", ")) return at;
        at += 2;
    }
}

// Lengths are in bytes, not characters. The word for none stands alone; otherwise the category
// names may come in any order, since listLength does not check it.
std::size_t categoriesLength(std::string_view text) {
    if (text.starts_with("нет")) return std::string_view("нет").size();
    static constexpr std::array<std::string_view, 3> names{"атомная", "военная", "другие"};
    return listLength(text, names);
}

// Takes the word for none or a run of right letters, stopping at the first other byte, such as the
// comma after the first %l of CellChanged. Order and repeats are not checked.
std::size_t lettersLength(std::string_view text) {
    if (text.starts_with("нет")) return std::string_view("нет").size();
    std::size_t n = 0;
    while (n < text.size() && RightLetterTable.find(text[n]) != std::string_view::npos) ++n;
    return n;
}

// Tries the granted word, then the refused word, and only then a bracketed list of test names
// behind it.
std::size_t predictionLength(std::string_view text) {
    constexpr std::string_view granted = "разрешение", refused = "отказ";
    if (text.starts_with(granted)) return granted.size();
    if (!text.starts_with(refused)) return 0;
    const std::string_view rest = text.substr(refused.size());
    if (!rest.starts_with(" (")) return refused.size();
    std::vector<std::string_view> names;
    // The names come from the same TestWords that RuleOf compares with, so a test recognised here
    // is spelled alike there.
    for (const RefusalTest t : RefusalTests) names.emplace_back(TestWords(t));
    const std::size_t list = listLength(rest.substr(2), names);
    // Brackets that do not hold exactly a list of known tests are left out of the hole. As %p ends
    // both prediction forms, the leftover text then makes matchForm refuse the whole part.
    if (list == 0 || !rest.substr(2 + list).starts_with(")")) return refused.size();
    // The refused word, then " (" for 2 bytes, the list, and ")" for 1.
    return refused.size() + 2 + list + 1;
}

// The length of the hole `kind` at the start of `text`; 0 when it cannot stand there.
std::size_t holeLength(char kind, std::string_view text) {
    switch (kind) {
        case 'n': {
            std::size_t n = text.starts_with('-') ? 1 : 0;
            const std::size_t sign = n;
            while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
            // A lone minus sign is no number: at least one digit must follow it. The value is not
            // converted, so its size has no limit here.
            return n > sign ? n : 0;
        }
        case 'q':
            return quotedLength(text);
        case 'r':
            return !text.empty() &&
                           (RightLetterTable.find(text[0]) != std::string_view::npos || text[0] == '?')
                       ? 1
                       : 0;
        case 'm':
            // Any single byte will do, as a mode is not checked against a set of known ones.
            return text.empty() ? 0 : 1;
        case 'w':
            return categoriesLength(text);
        case 'l':
            return lettersLength(text);
        case 'p':
            return predictionLength(text);
        case '*':
            return text.size();
    }
    // An unknown hole letter ends here too, and the 0 makes matchForm refuse the form.
    return 0;
}

// Whether `part` is written in `words`, each hole's text then in `holes`.
bool matchForm(std::string_view words, std::string_view part, std::vector<std::string_view>& holes) {
    // ReadReasonPart passes the same vector for each form it tries, so what a failed attempt left
    // behind must go first.
    holes.clear();
    while (!words.empty()) {
        if (words.size() >= 2 && words[0] == '%') {
            // Each hole takes all it can and is never shortened afterwards; the literal text that
            // follows must begin exactly where the hole ended.
            const std::size_t n = holeLength(words[1], part);
            // A hole stands for something: a text of none is no form's, but
            // "%*" may be empty where the writer gave nothing.
            if (n == 0 && words[1] != '*') return false;
            holes.push_back(part.substr(0, n));
            part.remove_prefix(n);
            words.remove_prefix(2);
            continue;
        }
        // Compares the fixed text up to the next hole in one step, or up to the end of the words
        // when no hole is left.
        const std::size_t lit = std::min(words.find('%'), words.size());
        if (!part.starts_with(words.substr(0, lit))) return false;
        part.remove_prefix(lit);
        words.remove_prefix(lit);
    }
    // The whole part must be used up, or a form that is merely the beginning of another would
    // claim its text.
    return part.empty();
}

}  // namespace

// Fills holes by position alone; the kind letter after % is skipped, so the caller must give texts
// in the right order and already in written form. Missing texts leave their holes empty, and
// surplus ones are ignored.
std::string ReasonText(Reason reason, std::initializer_list<std::string_view> holes) {
    std::string_view words = formOf(reason).words;
    const std::string_view* hole = holes.begin();
    std::string out;
    while (!words.empty()) {
        const std::size_t at = words.find('%');
        if (at == std::string_view::npos || at + 1 >= words.size()) {
            out += words;
            break;
        }
        out += words.substr(0, at);
        if (hole != holes.end()) out += *hole++;
        words.remove_prefix(at + 2);
    }
    return out;
}

// Meant for forms whose holes are numbers, rights or categories: a hole of another kind would be
// written as a plain number. {ObjectAboveCurrent, {3, 1}} puts 3 in the first hole and 1 in the
// second.
std::string ReasonText(const ReasonValues& reason) {
    std::string_view words = formOf(reason.reason).words;
    std::size_t value = 0;
    std::string out;
    while (!words.empty()) {
        const std::size_t at = words.find('%');
        if (at == std::string_view::npos || at + 1 >= words.size()) {
            out += words;
            break;
        }
        out += words.substr(0, at);
        // Two values are carried at most, and a hole beyond them is written from 0.
        const int v = value < reason.values.size() ? reason.values[value++] : 0;
        switch (words[at + 1]) {
            case 'r':
                out += RightLetter(v);
                break;
            case 'w':
                // The mask is taken apart bit by bit: 5 is 1 + 4, so the first and third
                // categories are held and the second is not.
                out += CategoryWords(CategorySet((v & 1) != 0, (v & 2) != 0, (v & 4) != 0));
                break;
            default:
                out += std::to_string(v);
                break;
        }
        words.remove_prefix(at + 2);
    }
    return out;
}

// Gives at least one part: an empty reason yields a single empty one, and a trailing "; " yields
// an empty last one.
std::vector<std::string_view> ReasonParts(std::string_view reason) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < reason.size();) {
        if (reason[i] == '"') {
            const std::size_t q = quotedLength(reason.substr(i));
            // An unclosed quote runs to the end of the reason.
            i = q == 0 ? reason.size() : i + q;
        } else if (reason.substr(i).starts_with("; ")) {
            // The separator belongs to neither neighbour: the part ends before it and the next
            // starts 2 bytes on.
            parts.push_back(reason.substr(start, i - start));
            i += 2;
            start = i;
        } else {
            ++i;
        }
    }
    parts.push_back(reason.substr(start));
    return parts;
}

std::optional<ReadReason> ReadReasonPart(std::string_view part) {
    ReadReason read{Reason::NoRight, {}};
    // Forms that begin alike are told apart by matching to the end. A part written as
    // AboveMissingParent fits AboveParent up to its parent level 1, but the bracket behind it is
    // left over, so the search goes on to the right row.
    for (const ReasonForm& f : ReasonForms()) {
        if (matchForm(f.words, part, read.holes)) {
            read.reason = f.reason;
            return read;
        }
    }
    return std::nullopt;
}

ReasonRule RuleOf(const ReadReason& read) {
    if (read.reason == Reason::Expected || read.reason == Reason::Answered) {
        // A prediction tells of the level rule when it names a level test.
        constexpr std::string_view open = "отказ (";
        // The hole holds the prediction as written. A grant or a refusal without named tests has
        // no bracket and so tells of no rule.
        std::string_view tests = read.holes.empty() ? std::string_view() : read.holes[0];
        if (!tests.starts_with(open) || !tests.ends_with(')')) return ReasonRule::None;
        tests = tests.substr(open.size(), tests.size() - open.size() - 1);
        // Walks the names between the separators. After the last one `end` is the size, so `start`
        // passes it and the loop ends.
        for (std::size_t start = 0; start <= tests.size();) {
            const std::size_t end = std::min(tests.find(", ", start), tests.size());
            const std::string_view name = tests.substr(start, end - start);
            if (name == TestWords(RefusalTest::BaseLevel) || name == TestWords(RefusalTest::CurrentLevel))
                return ReasonRule::Level;
            start = end + 2;
        }
        // Tests of other kinds do not count here, so a prediction never yields Matrix or
        // Categories.
        return ReasonRule::None;
    }
    return formOf(read.reason).rule;
}

bool ReasonTells(std::string_view reason, ReasonRule rule) {
    // None marks parts without a rule; without this check, asking for it would be answered yes by
    // any such part.
    if (rule == ReasonRule::None) return false;
    for (const std::string_view part : ReasonParts(reason))
        if (const auto read = ReadReasonPart(part); read && RuleOf(*read) == rule) return true;
    return false;
}

const char* KeyOf(ReasonRule rule) {
    switch (rule) {
        case ReasonRule::Level:
            return "level";
        case ReasonRule::Matrix:
            return "matrix";
        case ReasonRule::Categories:
            return "categories";
        case ReasonRule::None:
            break;
    }
    // None has no key. The null pointer must not reach a string_view, so RuleOfKey leaves None out
    // of its loop.
    return nullptr;
}

ReasonRule RuleOfKey(std::string_view key) {
    for (const ReasonRule r : {ReasonRule::Level, ReasonRule::Matrix, ReasonRule::Categories})
        if (key == KeyOf(r)) return r;
    return ReasonRule::None;
}

}  // namespace tarvin
