// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's line form: its words, its fields, its check value.
#include "store/JournalLine.h"

#include <algorithm>
#include <cstring>

#include "store/Digest.h"
#include "store/Format.h"

namespace tarvin {

// Turns a journal entry into the text of its line and takes such lines apart again.
// AppendJournalText joins the entry's fields with JournalSeparator, taking the act and verdict
// words from two fixed tables; the time and check field are not added there. JournalCheck makes a
// check value from the previous value and the shown text, which chains the lines. NamedFilesDigest
// and NamedFolderIdentity compare a parsed line with the same table words, so changing the words
// for start, save or done would stop them recognising lines already written.
const std::vector<ActWords>& JournalActs() {
    static const std::vector<ActWords> acts{
        {Act::Start, "запуск", "start"},
        {Act::Login, "вход", "login"},
        {Act::Read, "чтение", "read"},
        {Act::Write, "запись", "write"},
        {Act::Modify, "модификация", "modify"},
        {Act::Execute, "исполнение", "execute"},
        {Act::Control, "управление", "control"},
        {Act::CreateObject, "создание объекта", "create"},
        {Act::ReplaceObject, "замена объекта", "replace"},
        {Act::DeleteObject, "удаление объекта", "delete"},
        {Act::CreateSubject, "создание субъекта", "create-subject"},
        {Act::ReplaceSubject, "замена субъекта", "replace-subject"},
        {Act::DeleteSubject, "удаление субъекта", "delete-subject"},
        {Act::Rights, "права в матрице", "rights"},
        {Act::Pass, "передача прав", "pass"},
        {Act::Withdraw, "изъятие прав", "withdraw"},
        {Act::Release, "отказ от доступа", "release"},
        {Act::Level, "смена уровня", "level"},
        {Act::Save, "сохранение", "save"},
        {Act::Predict, "прогноз", "predict"},
    };
    return acts;
}

const std::vector<VerdictWords>& JournalVerdicts() {
    static const std::vector<VerdictWords> verdicts{
        {Verdict::Granted, "разрешено", "granted"}, {Verdict::Refused, "отказано", "refused"},
        {Verdict::Done, "выполнено", "done"},       {Verdict::Failed, "ошибка", "failed"},
        {Verdict::Right, "верно", "right"},         {Verdict::Wrong, "неверно", "wrong"},
    };
    return verdicts;
}

const char* WordOf(Act act) {
    for (const ActWords& a : JournalActs())
        if (a.act == act) return a.word;
    // Reached only for a value with no row in the table; the field then holds "?" rather than
    // being empty.
    return "?";
}

const char* WordOf(Verdict verdict) {
    for (const VerdictWords& v : JournalVerdicts())
        if (v.verdict == verdict) return v.word;
    return "?";
}

namespace {

// `text` on one line at the end of `out`: its trailing spaces go, none of
// what came before it.
void appendOneLine(std::string& out, std::string_view text) {
    // Trimming stops at this mark. With `out` ending in " | " and a text of spaces only, the
    // separator keeps its last space, which the parser needs to find it.
    const std::size_t start = out.size();
    // Each break or tab becomes one space, so "a\r\nb" gives "a", two spaces, "b"; a break left in
    // would split the entry into two lines.
    for (const char c : text) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    while (out.size() > start && out.back() == ' ') out.pop_back();
}

// The reason: "-" for none, and for one that was only spaces.
void appendReason(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    appendOneLine(out, text);
    // ParseJournalLineView refuses a line whose reason is empty, so the dash keeps the line
    // readable.
    if (out.size() == start) out += '-';
}

}  // namespace

std::string JournalOneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendOneLine(out, text);
    return out;
}

// What `out` already holds stays in front, so a caller can put the time there first.
void AppendJournalText(std::string& out, const JournalEntry& e) {
    appendOneLine(out, e.who);
    out.append(JournalSeparator).append(WordOf(e.act)).append(JournalSeparator);
    if (e.on.empty())
        out += '-';
    else
        appendOneLine(out, e.on);
    out.append(JournalSeparator).append(WordOf(e.verdict)).append(JournalSeparator);
    appendReason(out, e.reason);
}

std::string JournalText(const JournalEntry& e) {
    std::string out;
    AppendJournalText(out, e);
    return out;
}

std::string JournalShownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const bool broken = end != std::string_view::npos;
        if (!broken) end = text.size();
        out.append(JournalShown(text.substr(start, end - start)));
        if (broken) out += '\n';
        // Without a final break `end` is the text's size, so this steps past it and ends the loop:
        // for "a\nb" `start` goes 0, 2, 4.
        start = end + 1;
    }
    return out;
}

std::string JournalCheck(std::string_view previous, std::string_view shown) {
    std::string out(JournalCheckDigits, '0');
    JournalCheck(previous, shown, out.data());
    return out;
}

// `out` must have room for JournalCheckDigits characters; the overload above sizes its string for
// that beforehand.
void JournalCheck(std::string_view previous, std::string_view shown, char* out) {
    // The length is in bytes, two hex digits each: 16 digits take 8 bytes.
    Sha256Hex(previous, shown, out, JournalCheckDigits / 2);
}

void JournalChecks(std::span<const ShortMessage> lines) { Sha256HexEach(lines, JournalCheckDigits / 2); }

std::optional<std::string_view> NamedFilesDigest(const JournalLineView& line) {
    if (line.who != ProgramWho || line.verdict != WordOf(Verdict::Done) ||
        (line.what != WordOf(Act::Start) && line.what != WordOf(Act::Save)))
        return std::nullopt;
    const std::size_t size = FilesDigestWords.size() + JournalCheckDigits;
    // Keeps the subtraction below from wrapping round on a short reason. The digest counts only at
    // the very end of the reason.
    if (line.reason.size() < size) return std::nullopt;
    const std::string_view tail = line.reason.substr(line.reason.size() - size);
    const std::string_view digits = tail.substr(FilesDigestWords.size());
    if (!tail.starts_with(FilesDigestWords) || !IsJournalCheck(digits)) return std::nullopt;
    return digits;
}

std::optional<std::string_view> NamedFolderIdentity(const JournalLineView& line) {
    // Unlike the files digest, the identity is taken from start lines only, whatever their
    // verdict.
    if (line.who != ProgramWho || line.what != WordOf(Act::Start)) return std::nullopt;
    // A part of its own: the reason's parts are parted by "; ".
    for (std::size_t start = 0; start < line.reason.size();) {
        std::size_t end = line.reason.find("; ", start);
        if (end == std::string_view::npos) end = line.reason.size();
        const std::string_view part = line.reason.substr(start, end - start);
        // The length must match exactly, so a part that goes on after the digits is passed over.
        if (part.size() == FolderIdentityWords.size() + FolderIdentityDigits &&
            part.starts_with(FolderIdentityWords)) {
            const std::string_view digits = part.substr(FolderIdentityWords.size());
            // A part with other characters in the digits' place does not end the search; the next
            // part is tried.
            if (digits.find_first_not_of("0123456789abcdef") == std::string_view::npos) return digits;
        }
        start = end + 2;
    }
    return std::nullopt;
}

std::optional<std::string> NamedFilesDigest(const JournalLine& line) {
    // The view borrows the strings of `line`, so the digits found outlive this temporary; `shown`
    // stays empty because the overload does not read it.
    const std::optional<std::string_view> digits = NamedFilesDigest(
        JournalLineView{line.time, line.who, line.what, line.on, line.verdict, line.reason, line.check, {}});
    if (!digits) return std::nullopt;
    return std::string(*digits);
}

std::optional<JournalLine> ParseJournalLine(std::string_view line) {
    const std::optional<JournalLineView> v = ParseJournalLineView(line);
    if (!v) return std::nullopt;
    // Copies each field, so the result can outlive the text parsed; `shown` is not carried over.
    return JournalLine{std::string(v->time), std::string(v->who),     std::string(v->what),
                       std::string(v->on),   std::string(v->verdict), std::string(v->reason),
                       std::string(v->check)};
}

}  // namespace tarvin
