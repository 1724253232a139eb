// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/JournalRows.h"

#include <QBrush>
#include <QColor>
#include <utility>

#include "store/JournalForm.h"
#include "store/JournalLine.h"

using namespace tarvin;

namespace journalview {

namespace {

// Serves the journal to a table view from raw text: texts_ holds the bytes, lines_ the place of
// each line in them, shown_ the numbers of the lines that pass the filters, and cache_ the rows
// split lately. reset and setFilter rebuild shown_ through refilter, append extends it, and data
// reaches its line through row, which splits it on demand. While no filter is set, shown_ stays
// empty and a row's number is its line's. reset must come before append, which writes into the
// last of texts_.
const QString RefusalSign = QStringLiteral("✗ ");

}  // namespace

JournalRows::Row JournalRows::make(std::string_view line) {
    Row row;
    row.line = utf8(line);
    const std::optional<JournalLine> l = ParseJournalLine(line);
    if (!l) {
        // A torn last line or one not written by the journal: shown whole, as it is.
        row.fields[JournalWindow::What] = QStringLiteral("строка не в форме журнала");
        row.fields[JournalWindow::Reason] = row.line;
        // This gives the line the red of a refusal; parsed stays false, by which data tells the
        // two apart.
        row.refusal = true;
        return row;
    }
    row.parsed = true;
    row.fields[JournalWindow::Time] = utf8(l->time);
    row.fields[JournalWindow::Who] = utf8(l->who);
    row.fields[JournalWindow::What] = utf8(l->what);
    row.fields[JournalWindow::On] = utf8(l->on);
    row.fields[JournalWindow::Verdict] = utf8(l->verdict);
    row.fields[JournalWindow::Reason] = utf8(l->reason);
    row.refusal =
        l->verdict == WordOf(tarvin::Verdict::Refused) || l->verdict == WordOf(tarvin::Verdict::Failed);
    return row;
}

void JournalRows::reset(std::vector<std::string> texts) {
    beginResetModel();
    texts_ = std::move(texts);
    texts_.emplace_back();  // the lines taken in while the window is open
    lines_.clear();
    cache_.clear();
    for (std::size_t t = 0; t + 1 < texts_.size(); ++t) {
        const std::string_view text = texts_[t];
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            lines_.push_back(Line{static_cast<std::uint32_t>(t), start, end - start});
            // A closing line break adds no empty line: "a\nb\n" gives the places (0, 1) and (2,
            // 1), and then start is 4, the text's size. An empty line in the middle is kept, with
            // size 0.
            start = end + 1;
        }
    }
    refilter();
    endResetModel();
}

int JournalRows::append(std::string_view lines) {
    std::string& taken = texts_.back();
    const auto t = static_cast<std::uint32_t>(texts_.size() - 1);
    std::vector<Line> added;
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos) end = lines.size();
        // The place counts from the bytes already held: with 50 of them, a line at 10 in the new
        // block is at 60. Being an offset and no pointer, it stays good when the string grows and
        // moves.
        added.push_back(Line{t, taken.size() + start, end - start});
        start = end + 1;
    }
    if (added.empty()) return 0;
    const int first = lineCount();
    const int at = rowCount(QModelIndex());
    const auto take = [&] {
        taken.append(lines);
        lines_.insert(lines_.end(), added.begin(), added.end());
    };
    if (!filtered()) {
        // Every line is a row: the rows are told of before they count.
        beginInsertRows(QModelIndex(), at, at + static_cast<int>(added.size()) - 1);
        // With no filter rowCount counts lines_ itself, so they may grow only between the begin
        // and the end of the insertion.
        take();
        endInsertRows();
        return static_cast<int>(added.size());
    }
    // Here rowCount counts shown_, so the lines can be taken in before any insertion is announced,
    // and passes needs their text in place.
    take();
    std::vector<int> passing;
    for (int n = first; n < lineCount(); ++n)
        if (passes(n)) passing.push_back(n);
    if (passing.empty()) return 0;
    beginInsertRows(QModelIndex(), at, at + static_cast<int>(passing.size()) - 1);
    shown_.insert(shown_.end(), passing.begin(), passing.end());
    endInsertRows();
    return static_cast<int>(passing.size());
}

void JournalRows::setFilter(QString who, QString verdict, QString text) {
    beginResetModel();
    who_ = std::move(who);
    // The separator closes the name, so that a filter on "ann" does not let through a line of
    // "anna".
    whoBytes_ = who_.toStdString().append(" | ");
    verdict_ = std::move(verdict);
    text_ = std::move(text);
    refilter();
    endResetModel();
}

std::vector<QString> JournalRows::whos() const {
    std::vector<QString> out;
    std::vector<std::string> seen;  // each who with the separator after it
    for (int n = 0; n < lineCount(); ++n) {
        if (const std::optional<std::string> who = newWho(text(n), seen)) {
            seen.push_back(*who + " | ");
            out.push_back(utf8(*who));
        }
    }
    return out;
}

std::optional<std::string> JournalRows::newWho(std::string_view line, const std::vector<std::string>& seen) {
    // A line in the journal's form holds its who from byte 22, after the
    // time and its separator; a line that begins as a known who's does
    // would read as that who, or not be in the form at all.
    const std::string_view shown = JournalShown(line);
    if (shown.size() > WhoAt)
        for (const std::string& who : seen)
            if (shown.substr(WhoAt).starts_with(who)) return std::nullopt;
    std::optional<JournalLine> l = ParseJournalLine(line);
    if (!l || l->who.empty()) return std::nullopt;
    // Asked again of the who as parsed, for a line whose bytes did not match above. The separator
    // is 3 bytes long, so a fitting size and the same start mean the same who.
    for (const std::string& who : seen)
        if (who.size() == l->who.size() + 3 && who.starts_with(l->who)) return std::nullopt;
    return std::move(l->who);
}

QVariant JournalRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount(QModelIndex())) return {};
    const Row& r = row(index.row());
    const int c = index.column();
    switch (role) {
        case Qt::DisplayRole:
            if (c == JournalWindow::Verdict && r.refusal && r.parsed) return RefusalSign + r.fields[c];
            if (c == JournalWindow::Time && !r.parsed) return QStringLiteral("?");
            return r.fields[c];
        case Qt::ToolTipRole:
            // A name column is capped: its cell's tooltip gives the name whole.
            if ((c == JournalWindow::Who || c == JournalWindow::On) && r.parsed)
                return r.fields[c] + QLatin1Char('\n') + r.line;
            return r.line;
        case Qt::ForegroundRole:
            if (r.refusal) return QBrush(QColor(170, 0, 0));
            return {};
        case Qt::AccessibleDescriptionRole:
            if (!r.parsed) return QStringLiteral("строка не в форме журнала");
            if (r.refusal) return QStringLiteral("отказ");
            return {};
        default:
            return {};
    }
}

QVariant JournalRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const QString names[] = {QStringLiteral("Время"),   QStringLiteral("Кто"),
                                    QStringLiteral("Что"),     QStringLiteral("На чём"),
                                    QStringLiteral("Решение"), QStringLiteral("Причина")};
    return section >= 0 && section < JournalWindow::ColumnCount ? names[section] : QVariant();
}

// The tests run from cheap to dear: the bytes at the who's place turn most other writers' lines
// away before any is split into fields, and the search for the text comes last, over the whole
// line.
bool JournalRows::passes(int line) const {
    if (!who_.isEmpty()) {
        // Only a line that holds the who where the form puts it can be its.
        const std::string_view shown = JournalShown(text(line));
        if (shown.size() <= WhoAt || !shown.substr(WhoAt).starts_with(whoBytes_)) return false;
    }
    if (!who_.isEmpty() || !verdict_.isEmpty()) {
        const Row& r = parsedLine(line);
        if (!who_.isEmpty() && r.fields[JournalWindow::Who] != who_) return false;
        if (!verdict_.isEmpty() && r.fields[JournalWindow::Verdict] != verdict_) return false;
    }
    return text_.isEmpty() || utf8(text(line)).contains(text_, Qt::CaseInsensitive);
}

void JournalRows::refilter() {
    shown_.clear();
    // After a reset the same line numbers stand for other lines, so rows kept under them must go.
    cache_.clear();
    if (!filtered()) return;
    for (int n = 0; n < lineCount(); ++n)
        if (passes(n)) shown_.push_back(n);
}

const JournalRows::Row& JournalRows::parsedLine(int line) const {
    auto found = cache_.find(line);
    if (found != cache_.end()) return found->second;
    // The cache is emptied whole when full, which ends every reference handed out before. A Row
    // from here may therefore be used only until the next call that splits a line.
    if (cache_.size() >= 4096) cache_.clear();
    return cache_.emplace(line, make(text(line))).first->second;
}

}  // namespace journalview
