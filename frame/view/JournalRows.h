// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/view/JournalWindow.h"

namespace journalview {

inline QString utf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The journal's lines, one row each, as the store's reader splits them. The
// files' text is kept as read and each line as its place in it; a line is
// split into its fields only when a row of it is drawn or a filter asks.
class JournalRows final : public QAbstractTableModel {
public:
    struct Row {
        QString line;  // as in the file, without its line break
        bool parsed = false;
        bool refusal = false;  // refused or failed
        QString fields[JournalWindow::ColumnCount];
    };

    explicit JournalRows(QObject* parent) : QAbstractTableModel(parent) {}

    static Row make(std::string_view line);

    // The files as read, the older part first: each file's lines apart, so
    // that a torn last line of the older part stays a line of its own.
    void reset(std::vector<std::string> texts);
    // Lines just written, each ending in its line break: the count of those
    // that pass the filters, shown as rows at the end in one insertion.
    int append(std::string_view lines);

    // The rows of one who, one verdict and holding a text; empty for any.
    void setFilter(QString who, QString verdict, QString text);

    int lineCount() const { return static_cast<int>(lines_.size()); }
    const QString& who() const { return who_; }
    std::string_view text(int line) const {
        const Line& l = lines_[static_cast<std::size_t>(line)];
        return std::string_view(texts_[l.text]).substr(l.start, l.size);
    }
    // The line a shown row stands for.
    int lineOf(int row) const { return filtered() ? shown_[static_cast<std::size_t>(row)] : row; }
    const Row& row(int row) const { return parsedLine(lineOf(row)); }

    // Who wrote each line, each once, in the order they first come. Only a
    // line whose who differs from every one seen yet is split into its fields.
    std::vector<QString> whos() const;
    // The who of `line` when it is not one in `seen` (each with its separator).
    static std::optional<std::string> newWho(std::string_view line, const std::vector<std::string>& seen);

    int rowCount(const QModelIndex& parent) const override {
        if (parent.isValid()) return 0;
        return filtered() ? static_cast<int>(shown_.size()) : lineCount();
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : JournalWindow::ColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static constexpr std::size_t WhoAt = 22;  // "YYYY-MM-DD HH:MM:SS | "
    struct Line {
        std::uint32_t text;  // which of texts_
        std::size_t start, size;
    };

    bool filtered() const { return !who_.isEmpty() || !verdict_.isEmpty() || !text_.isEmpty(); }
    bool passes(int line) const;
    void refilter();
    // The line split into its fields, kept for the rows drawn lately.
    const Row& parsedLine(int line) const;

    std::vector<std::string> texts_;
    std::vector<Line> lines_;
    std::vector<int> shown_;  // the lines that pass the filters, while one is set
    mutable std::unordered_map<int, Row> cache_;
    QString who_, verdict_, text_;
    std::string whoBytes_;
};

}  // namespace journalview
