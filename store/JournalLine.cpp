// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's line form: its words, its fields, its check value.
#include "store/JournalLine.h"

#include <QCryptographicHash>

#include "store/Format.h"

namespace tarvin {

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
    return "?";
}

const char* WordOf(Verdict verdict) {
    for (const VerdictWords& v : JournalVerdicts())
        if (v.verdict == verdict) return v.word;
    return "?";
}

namespace {

constexpr std::string_view Separator = " | ";

}  // namespace

std::string JournalOneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

namespace {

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
        if (line.substr(end, Separator.size()) != Separator) return std::nullopt;
    } else {
        end = line.find(Separator, pos);
        if (end == std::string_view::npos) return std::nullopt;
    }
    const std::string_view out = line.substr(pos, end - pos);
    pos = end + Separator.size();
    return out;
}

bool isTime(std::string_view t) {
    static constexpr std::string_view form = "0000-00-00 00:00:00";
    if (t.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = t[i] >= '0' && t[i] <= '9';
        if (form[i] == '0' ? !digit : t[i] != form[i]) return false;
    }
    return true;
}

}  // namespace

std::string JournalText(const JournalEntry& e) {
    std::string out = JournalOneLine(e.who);
    out.append(Separator).append(WordOf(e.act));
    out.append(Separator).append(e.on.empty() ? std::string("-") : JournalOneLine(e.on));
    out.append(Separator).append(WordOf(e.verdict));
    const std::string reason = JournalOneLine(e.reason);
    out.append(Separator).append(reason.empty() ? std::string("-") : reason);
    return out;
}

namespace {

bool isCheck(std::string_view digits) {
    if (digits.size() != JournalCheckDigits) return false;
    for (const char c : digits)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Where the check field of a line (without its break) starts; npos for none.
std::size_t checkAt(std::string_view line) {
    const std::size_t field = JournalCheckMark.size() + JournalCheckDigits;
    if (line.size() < field) return std::string_view::npos;
    const std::size_t at = line.size() - field;
    if (line.substr(at, JournalCheckMark.size()) != JournalCheckMark ||
        !isCheck(line.substr(at + JournalCheckMark.size())))
        return std::string_view::npos;
    return at;
}

// The first 64 bits of a SHA-256 as 16 lowercase hex digits.
std::string shortHex(const QCryptographicHash& hash) { return hash.result().left(8).toHex().toStdString(); }

QByteArrayView view(std::string_view s) { return {s.data(), static_cast<qsizetype>(s.size())}; }
QByteArrayView view(const std::vector<std::uint8_t>& b) {
    return {reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())};
}

}  // namespace

std::string_view JournalShown(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    const std::size_t at = checkAt(line);
    return at == std::string_view::npos ? line : line.substr(0, at);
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
        start = end + 1;
    }
    return out;
}

std::string JournalCheck(std::string_view previous, std::string_view shown) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(view(previous));
    hash.addData(view(shown));
    return shortHex(hash);
}

std::string FilesDigest(const std::vector<std::uint8_t>& subjects, const std::vector<std::uint8_t>& objects,
                        const std::vector<std::uint8_t>& matrix) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(view(subjects));
    hash.addData(view(objects));
    hash.addData(view(matrix));
    return shortHex(hash);
}

std::string FilesDigest(const Store& s, bool levelsAsSaved) {
    return FilesDigest(EncodeFile(s, StoreFile::Subjects, levelsAsSaved),
                       EncodeFile(s, StoreFile::Objects, levelsAsSaved), EncodeFile(s, StoreFile::Matrix));
}

std::optional<std::string_view> NamedFilesDigest(const JournalLineView& line) {
    if (line.who != ProgramWho || line.verdict != WordOf(Verdict::Done) ||
        (line.what != WordOf(Act::Start) && line.what != WordOf(Act::Save)))
        return std::nullopt;
    const std::size_t size = FilesDigestWords.size() + JournalCheckDigits;
    if (line.reason.size() < size) return std::nullopt;
    const std::string_view tail = line.reason.substr(line.reason.size() - size);
    const std::string_view digits = tail.substr(FilesDigestWords.size());
    if (!tail.starts_with(FilesDigestWords) || !isCheck(digits)) return std::nullopt;
    return digits;
}

std::optional<std::string> NamedFilesDigest(const JournalLine& line) {
    const std::optional<std::string_view> digits = NamedFilesDigest(
        JournalLineView{line.time, line.who, line.what, line.on, line.verdict, line.reason, line.check});
    if (!digits) return std::nullopt;
    return std::string(*digits);
}

std::optional<JournalLineView> ParseJournalLineView(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    JournalLineView l;
    if (const std::size_t at = checkAt(line); at != std::string_view::npos) {
        l.check = line.substr(at + JournalCheckMark.size());
        line = line.substr(0, at);
    }
    std::size_t pos = 0;
    std::string_view* const parts[] = {&l.time, &l.who, &l.what, &l.on, &l.verdict};
    for (std::string_view* part : parts) {
        const std::optional<std::string_view> f = field(line, pos);
        if (!f) return std::nullopt;
        *part = *f;
    }
    l.reason = line.substr(pos);
    if (!isTime(l.time) || l.reason.empty()) return std::nullopt;
    return l;
}

std::optional<JournalLine> ParseJournalLine(std::string_view line) {
    const std::optional<JournalLineView> v = ParseJournalLineView(line);
    if (!v) return std::nullopt;
    return JournalLine{std::string(v->time), std::string(v->who),     std::string(v->what),
                       std::string(v->on),   std::string(v->verdict), std::string(v->reason),
                       std::string(v->check)};
}

}  // namespace tarvin
