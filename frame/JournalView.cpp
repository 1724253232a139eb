// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/JournalView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "frame/ViewZoom.h"
#include "ui/Windows.h"

using namespace tarvin;

namespace {

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const QString All = QStringLiteral("Все");
const QString RefusalSign = QStringLiteral("✗ ");

}  // namespace

// The journal's lines, one row each, as the store's reader splits them.
class JournalRows final : public QAbstractTableModel {
public:
    struct Row {
        QString line;  // as in the file, without its line break
        bool parsed = false;
        bool refusal = false;  // refused or failed
        QString fields[TFormJournal::ColumnCount];
    };

    explicit JournalRows(QObject* parent) : QAbstractTableModel(parent) {}

    static Row make(std::string_view line) {
        Row row;
        row.line = utf8(line);
        const std::optional<JournalLine> l = ParseJournalLine(line);
        if (!l) {
            // A torn last line or one not written by the journal: shown whole, as it is.
            row.fields[TFormJournal::What] = QStringLiteral("строка не в форме журнала");
            row.fields[TFormJournal::Reason] = row.line;
            row.refusal = true;
            return row;
        }
        row.parsed = true;
        row.fields[TFormJournal::Time] = utf8(l->time);
        row.fields[TFormJournal::Who] = utf8(l->who);
        row.fields[TFormJournal::What] = utf8(l->what);
        row.fields[TFormJournal::On] = utf8(l->on);
        row.fields[TFormJournal::Verdict] = utf8(l->verdict);
        row.fields[TFormJournal::Reason] = utf8(l->reason);
        row.refusal =
            l->verdict == WordOf(tarvin::Verdict::Refused) || l->verdict == WordOf(tarvin::Verdict::Failed);
        return row;
    }

    void reset(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    void append(Row row) {
        const int at = static_cast<int>(rows_.size());
        beginInsertRows(QModelIndex(), at, at);
        rows_.push_back(std::move(row));
        endInsertRows();
    }
    const Row& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
    const std::vector<Row>& all() const { return rows_; }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : TFormJournal::ColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
        const Row& r = row(index.row());
        const int c = index.column();
        switch (role) {
            case Qt::DisplayRole:
                if (c == TFormJournal::Verdict && r.refusal && r.parsed) return RefusalSign + r.fields[c];
                if (c == TFormJournal::Time && !r.parsed) return QStringLiteral("?");
                return r.fields[c];
            case Qt::ToolTipRole:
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
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const QString names[] = {QStringLiteral("Время"),   QStringLiteral("Кто"),
                                        QStringLiteral("Что"),     QStringLiteral("На чём"),
                                        QStringLiteral("Решение"), QStringLiteral("Причина")};
        return section >= 0 && section < TFormJournal::ColumnCount ? names[section] : QVariant();
    }

private:
    std::vector<Row> rows_;
};

// The reason wraps to its column's width: a row is as high as its reason
// needs there. (A tree view asks a row's height without the column's width.)
class ReasonDelegate final : public QStyledItemDelegate {
public:
    ReasonDelegate(QHeaderView* header, QObject* parent) : QStyledItemDelegate(parent), header_(header) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const int margin = 2 * (o.widget ? o.widget->style() : QApplication::style())
                                   ->pixelMetric(QStyle::PM_FocusFrameHMargin, &o, o.widget) +
                           2;
        const int width = std::max(header_->sectionSize(TFormJournal::Reason) - margin, 16);
        const QRect text =
            o.fontMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, o.text);
        return {width, std::max(text.height(), o.fontMetrics.height()) + 4};
    }

private:
    QHeaderView* header_;
};

// The rows of one who, one verdict and holding a text; empty for any.
class JournalFilter final : public QSortFilterProxyModel {
public:
    JournalFilter(JournalRows* rows, QObject* parent) : QSortFilterProxyModel(parent), rows_(rows) {
        setSourceModel(rows);
    }
    void set(QString who, QString verdict, QString text) {
        who_ = std::move(who);
        verdict_ = std::move(verdict);
        text_ = std::move(text);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
        const JournalRows::Row& r = rows_->row(sourceRow);
        if (!who_.isEmpty() && r.fields[TFormJournal::Who] != who_) return false;
        if (!verdict_.isEmpty() && r.fields[TFormJournal::Verdict] != verdict_) return false;
        return text_.isEmpty() || r.line.contains(text_, Qt::CaseInsensitive);
    }

private:
    JournalRows* rows_;
    QString who_, verdict_, text_;
};

TFormJournal::TFormJournal(Windows& windows) : QWidget(nullptr, Qt::Window), w(windows) {
    setObjectName(QStringLiteral("FormJournal"));
    setWindowTitle(QStringLiteral("Журнал"));

    rows_ = new JournalRows(this);
    filter_ = new JournalFilter(rows_, this);

    cbWho = new QComboBox(this);
    cbWho->setObjectName(QStringLiteral("cbWho"));
    cbVerdict = new QComboBox(this);
    cbVerdict->setObjectName(QStringLiteral("cbVerdict"));
    cbVerdict->addItem(All, QString());
    for (const VerdictWords& v : JournalVerdicts()) cbVerdict->addItem(utf8(v.word), utf8(v.word));
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setClearButtonEnabled(true);
    edFind->setPlaceholderText(QStringLiteral("текст в строке журнала"));

    auto* filters = new QGridLayout;
    int column = 0;
    for (const auto& [text, field] : {std::pair<QString, QWidget*>{QStringLiteral("&Субъект:"), cbWho},
                                      {QStringLiteral("&Решение:"), cbVerdict},
                                      {QStringLiteral("&Найти:"), edFind}}) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        filters->addWidget(label, 0, column++);
        filters->addWidget(field, 0, column++);
    }
    filters->setColumnStretch(5, 1);

    tvJournal = new QTreeView(this);
    tvJournal->setObjectName(QStringLiteral("tvJournal"));
    tvJournal->setAccessibleName(QStringLiteral("Строки журнала"));
    tvJournal->setModel(filter_);
    tvJournal->setRootIsDecorated(false);
    tvJournal->setItemsExpandable(false);
    tvJournal->setAllColumnsShowFocus(true);
    tvJournal->setUniformRowHeights(false);
    // The reason wraps inside its column: the whole of it is read without
    // scrolling sideways.
    tvJournal->setWordWrap(true);
    tvJournal->setTextElideMode(Qt::ElideNone);
    tvJournal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tvJournal->header()->setStretchLastSection(true);
    tvJournal->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvJournal->header()->setSectionResizeMode(Reason, QHeaderView::Stretch);
    // The widths come from the first rows; a longer name elides.
    tvJournal->header()->setResizeContentsPrecision(200);
    tvJournal->setItemDelegateForColumn(Reason, new ReasonDelegate(tvJournal->header(), this));
    // A new width of the reason's column asks every row's height anew.
    connect(tvJournal->header(), &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (section == Reason) tvJournal->doItemsLayout();
    });

    lbEmpty =
        new QLabel(QStringLiteral("Журнал пока пуст: события появятся здесь, как только произойдут."), this);
    lbEmpty->setObjectName(QStringLiteral("lbEmpty"));
    lbCount = new QLabel(this);
    lbCount->setObjectName(QStringLiteral("lbCount"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(lbEmpty);
    layout->addWidget(tvJournal, 1);
    layout->addWidget(lbCount);
    resize(980, 520);

    connect(cbWho, &QComboBox::currentIndexChanged, this, &TFormJournal::filterChanged);
    connect(cbVerdict, &QComboBox::currentIndexChanged, this, &TFormJournal::filterChanged);
    connect(edFind, &QLineEdit::textChanged, this, &TFormJournal::filterChanged);
    auto* find = new QShortcut(QKeySequence(QKeySequence::Find), this);
    connect(find, &QShortcut::activated, this, [this] {
        edFind->setFocus();
        edFind->selectAll();
    });
    auto* model = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
    connect(model, &QShortcut::activated, this, [this] {
        if (w.openModel) w.openModel();
    });

    zoom = new ViewZoom(this, QStringLiteral("journal"));
    zoom->watch(tvJournal);
    zoom->setPoints(zoom->points());
    {
        QSettings settings = viewSettings();
        const QByteArray geometry = settings.value(QStringLiteral("journal/geometry")).toByteArray();
        if (!geometry.isEmpty()) restoreGeometry(geometry);
    }

    // The journal outlives the window: the handle takes the listener with it.
    lines_ = w.journal.connect([this](const std::string& line) {
        if (isVisible()) appendLine(line);
    });
}

TFormJournal::~TFormJournal() = default;

void TFormJournal::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    tvJournal->setFocus();
}

void TFormJournal::hideEvent(QHideEvent* event) {
    viewSettings().setValue(QStringLiteral("journal/geometry"), saveGeometry());
    QWidget::hideEvent(event);
}

void TFormJournal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormJournal::Refresh() {
    // Each file on its own, the older part first: a torn last line of the
    // older part stays a line of its own.
    std::vector<JournalRows::Row> rows;
    for (const JournalFileText& file : ReadJournalFiles(w.journal.dir())) {
        if (file.state != JournalFileText::State::Read) continue;
        std::string_view text = file.text;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            rows.push_back(JournalRows::make(text.substr(0, end)));
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    }
    rows_->reset(std::move(rows));
    fillWho();
    showCount();
    tvJournal->scrollToBottom();
    // The current row on the newest line: the keys move from there.
    const QModelIndex last = filter_->index(filter_->rowCount() - 1, 0);
    if (last.isValid()) tvJournal->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
}

void TFormJournal::appendLine(const std::string& line) {
    QScrollBar* bar = tvJournal->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    std::string_view text = line;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    JournalRows::Row row = JournalRows::make(text);
    const QString who = row.fields[Who];
    rows_->append(std::move(row));
    if (!who.isEmpty() && cbWho->findData(who) < 0) cbWho->addItem(who, who);
    showCount();
    // A view that showed the last line follows; one scrolled up to read stays.
    if (following) tvJournal->scrollToBottom();
}

void TFormJournal::fillWho() {
    const QString chosen = cbWho->currentData().toString();
    const QSignalBlocker quiet(cbWho);
    cbWho->clear();
    cbWho->addItem(All, QString());
    for (const JournalRows::Row& r : rows_->all())
        if (!r.fields[Who].isEmpty() && cbWho->findData(r.fields[Who]) < 0)
            cbWho->addItem(r.fields[Who], r.fields[Who]);
    const int index = cbWho->findData(chosen);
    cbWho->setCurrentIndex(index >= 0 ? index : 0);
    filter_->set(cbWho->currentData().toString(), cbVerdict->currentData().toString(), edFind->text());
}

void TFormJournal::filterChanged() {
    filter_->set(cbWho->currentData().toString(), cbVerdict->currentData().toString(), edFind->text());
    showCount();
    tvJournal->scrollToBottom();
}

void TFormJournal::showCount() {
    const int all = rows_->rowCount(QModelIndex());
    const int shown = filter_->rowCount();
    lbEmpty->setVisible(all == 0);
    lbCount->setText(shown == all ? QStringLiteral("Строк: %1").arg(all)
                                  : QStringLiteral("Показано строк: %1 из %2").arg(shown).arg(all));
}

QString TFormJournal::lineAt(int row) const {
    const QModelIndex index = filter_->mapToSource(filter_->index(row, 0));
    return index.isValid() ? rows_->row(index.row()).line : QString();
}

int TFormJournal::rowCount() const { return filter_->rowCount(); }
