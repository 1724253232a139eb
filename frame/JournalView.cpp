// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/JournalView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "frame/WindowSet.h"
#include "ui/ViewZoom.h"

using namespace tarvin;

namespace {

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const QString All = QStringLiteral("Все");
const QString RefusalSign = QStringLiteral("✗ ");

}  // namespace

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

    static Row make(std::string_view line) {
        Row row;
        row.line = utf8(line);
        const std::optional<JournalLine> l = ParseJournalLine(line);
        if (!l) {
            // A torn last line or one not written by the journal: shown whole, as it is.
            row.fields[JournalWindow::What] = QStringLiteral("строка не в форме журнала");
            row.fields[JournalWindow::Reason] = row.line;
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

    // The files as read, the older part first: each file's lines apart, so
    // that a torn last line of the older part stays a line of its own.
    void reset(std::vector<std::string> texts) {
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
                start = end + 1;
            }
        }
        refilter();
        endResetModel();
    }
    // Lines just written, each ending in its line break: the count of those
    // that pass the filters, shown as rows at the end in one insertion.
    int append(std::string_view lines) {
        std::string& taken = texts_.back();
        const auto t = static_cast<std::uint32_t>(texts_.size() - 1);
        std::vector<Line> added;
        for (std::size_t start = 0; start < lines.size();) {
            std::size_t end = lines.find('\n', start);
            if (end == std::string_view::npos) end = lines.size();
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
            take();
            endInsertRows();
            return static_cast<int>(added.size());
        }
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

    // The rows of one who, one verdict and holding a text; empty for any.
    void setFilter(QString who, QString verdict, QString text) {
        beginResetModel();
        who_ = std::move(who);
        whoBytes_ = who_.toStdString().append(" | ");
        verdict_ = std::move(verdict);
        text_ = std::move(text);
        refilter();
        endResetModel();
    }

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
    std::vector<QString> whos() const {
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
    // The who of `line` when it is not one in `seen` (each with its separator).
    static std::optional<std::string> newWho(std::string_view line, const std::vector<std::string>& seen) {
        // A line in the journal's form holds its who from byte 22, after the
        // time and its separator; a line that begins as a known who's does
        // would read as that who, or not be in the form at all.
        const std::string_view shown = JournalShown(line);
        if (shown.size() > WhoAt)
            for (const std::string& who : seen)
                if (shown.substr(WhoAt).starts_with(who)) return std::nullopt;
        std::optional<JournalLine> l = ParseJournalLine(line);
        if (!l || l->who.empty()) return std::nullopt;
        for (const std::string& who : seen)
            if (who.size() == l->who.size() + 3 && who.starts_with(l->who)) return std::nullopt;
        return std::move(l->who);
    }

    int rowCount(const QModelIndex& parent) const override {
        if (parent.isValid()) return 0;
        return filtered() ? static_cast<int>(shown_.size()) : lineCount();
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : JournalWindow::ColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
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
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const QString names[] = {QStringLiteral("Время"),   QStringLiteral("Кто"),
                                        QStringLiteral("Что"),     QStringLiteral("На чём"),
                                        QStringLiteral("Решение"), QStringLiteral("Причина")};
        return section >= 0 && section < JournalWindow::ColumnCount ? names[section] : QVariant();
    }

private:
    static constexpr std::size_t WhoAt = 22;  // "YYYY-MM-DD HH:MM:SS | "
    struct Line {
        std::uint32_t text;  // which of texts_
        std::size_t start, size;
    };

    bool filtered() const { return !who_.isEmpty() || !verdict_.isEmpty() || !text_.isEmpty(); }
    bool passes(int line) const {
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
    void refilter() {
        shown_.clear();
        cache_.clear();
        if (!filtered()) return;
        for (int n = 0; n < lineCount(); ++n)
            if (passes(n)) shown_.push_back(n);
    }
    // The line split into its fields, kept for the rows drawn lately.
    const Row& parsedLine(int line) const {
        auto found = cache_.find(line);
        if (found != cache_.end()) return found->second;
        if (cache_.size() >= 4096) cache_.clear();
        return cache_.emplace(line, make(text(line))).first->second;
    }

    std::vector<std::string> texts_;
    std::vector<Line> lines_;
    std::vector<int> shown_;  // the lines that pass the filters, while one is set
    mutable std::unordered_map<int, Row> cache_;
    QString who_, verdict_, text_;
    std::string whoBytes_;
};

// The reason wraps to its column's width: a row is as high as its reason
// needs there.
class ReasonDelegate final : public QStyledItemDelegate {
public:
    ReasonDelegate(QHeaderView* header, QObject* parent) : QStyledItemDelegate(parent), header_(header) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const int margin = 2 * (o.widget ? o.widget->style() : QApplication::style())
                                   ->pixelMetric(QStyle::PM_FocusFrameHMargin, &o, o.widget) +
                           2;
        const int width = std::max(header_->sectionSize(JournalWindow::Reason) - margin, 16);
        const QRect text =
            o.fontMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, o.text);
        return {width, std::max(text.height(), o.fontMetrics.height()) + 4};
    }
    // The current row's focus is drawn over the whole row by the table.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    QHeaderView* header_;
};

// Every other column's cells: one line each, a text too long for its column
// cut short (whole in the tooltip), and the focus drawn over the whole row, as
// for the reason's.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features &= ~QStyleOptionViewItem::WrapText;
        option->textElideMode = Qt::ElideRight;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, o, index);
    }
};

// The table's scroll bar, drawn again only when what it shows changes: a line
// taken in at the end of a long journal moves its range, but with the slider
// at its least length and at the end not one of its pixels, and a scroll bar
// drawn again draws the window's background behind it as well.
class JournalScrollBar final : public QScrollBar {
public:
    explicit JournalScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

    // While held, the range and the value may pass through any steps: the
    // slider is drawn again at the release, if it then looks otherwise.
    class Hold {
    public:
        explicit Hold(JournalScrollBar& bar) : bar_(bar) { ++bar_.held_; }
        ~Hold() {
            if (--bar_.held_ == 0 && bar_.changed_) {
                bar_.changed_ = false;
                if (bar_.moved()) bar_.update();
            }
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        JournalScrollBar& bar_;
    };

protected:
    void sliderChange(SliderChange change) override {
        if (held_ > 0)
            changed_ = true;
        else if (moved())
            QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent* event) override {
        drawn_ = look();
        QScrollBar::paintEvent(event);
    }

private:
    // What the style draws from the slider's place: the slider and whether
    // each end's arrow can move it further.
    struct Look {
        QRect slider;
        bool atStart, atEnd, scrolls;
        bool operator==(const Look&) const = default;
    };
    Look look() const {
        QStyleOptionSlider o;
        initStyleOption(&o);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, this),
                value() <= minimum(), value() >= maximum(), minimum() < maximum()};
    }
    bool moved() const { return !drawn_ || look() != *drawn_; }

    std::optional<Look> drawn_;  // as last drawn
    int held_ = 0;
    bool changed_ = false;
};

// A table drawn as a list of lines: no grid, the focus over the whole current
// row. Rows are as high as their reasons need, sized as they come in sight:
// a table that sized every row to its contents would measure twenty thousand.
class JournalTable final : public QTableView {
public:
    explicit JournalTable(QWidget* parent) : QTableView(parent) {
        // A row sized here is drawn again here, with the rows below it: the
        // table's own answer would draw every row from it to the bottom at
        // the next turn of the event loop, the new line's whole page again.
        // (Made by name in the table: a pointer to the member does not find it.)
        disconnect(verticalHeader(), SIGNAL(sectionResized(int, int, int)), this,
                   SLOT(rowResized(int, int, int)));
        bar = new JournalScrollBar(this);
        setVerticalScrollBar(bar);
    }
    // The scroll bars and the rows' places after rows changed their heights.
    void settle() { updateGeometries(); }
    // Lays the rows out now rather than at the event loop's next turn.
    void layOutNow() { executeDelayedItemsLayout(); }

    JournalScrollBar* bar;
    // Runs when the rows' width changes (the window, or the scroll bar came or went).
    std::function<void()> widthChanged;
    std::vector<char> sized;  // each shown row sized at the reason's width `sizedAt`
    int sizedAt = -1;
    // Each column's width wanted, and the width each text of it needs.
    std::array<int, JournalWindow::ColumnCount> want{};
    std::array<QHash<QString, int>, JournalWindow::ColumnCount> widths;

protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Resize && widthChanged) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->size().width() != resize->oldSize().width()) widthChanged();
        }
        return QTableView::viewportEvent(event);
    }
    // As a list of lines: Home and End go to the first and the last line.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
        return QTableView::moveCursor(action, modifiers);
    }
    // The focus is drawn over the whole row: the whole row is drawn again
    // when it comes or goes.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        updateRow(previous);
        updateRow(current);
    }
    void focusInEvent(QFocusEvent* event) override {
        QTableView::focusInEvent(event);
        updateRow(currentIndex());
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTableView::focusOutEvent(event);
        updateRow(currentIndex());
    }
    void updateRow(const QModelIndex& index) {
        if (index.isValid())
            viewport()->update(
                QRect(0, rowViewportPosition(index.row()), viewport()->width(), rowHeight(index.row())));
    }
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        const QModelIndex current = currentIndex();
        if (!current.isValid() || !(hasFocus() || viewport()->hasFocus())) return;
        const int y = rowViewportPosition(current.row());
        const int height = rowHeight(current.row());
        if (y + height < 0 || y > viewport()->height()) return;
        QPainter painter(viewport());
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
        o.backgroundColor = palette().color(QPalette::Window);
        o.rect = QRect(-horizontalOffset(), y, horizontalHeader()->length(), height);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &painter, this);
    }
};

JournalWindow::JournalWindow(WindowSet& windows) : QWidget(nullptr, Qt::Window), w(windows) {
    setObjectName(QStringLiteral("FormJournal"));
    setWindowTitle(QStringLiteral("Журнал"));

    rows_ = new JournalRows(this);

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

    table_ = new JournalTable(this);
    tvJournal = table_;
    tvJournal->setObjectName(QStringLiteral("tvJournal"));
    tvJournal->setAccessibleName(QStringLiteral("Строки журнала"));
    tvJournal->setModel(rows_);
    // A list of lines: whole rows chosen, no grid, no row numbers.
    tvJournal->setShowGrid(false);
    tvJournal->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvJournal->setSelectionMode(QAbstractItemView::SingleSelection);
    tvJournal->setTabKeyNavigation(false);
    tvJournal->verticalHeader()->hide();
    tvJournal->verticalHeader()->setMinimumSectionSize(1);
    tvJournal->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The reason wraps inside its column: the whole of it is read without
    // scrolling sideways.
    tvJournal->setWordWrap(true);
    tvJournal->setTextElideMode(Qt::ElideNone);
    tvJournal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = tvJournal->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setSectionsMovable(true);
    header->setStretchLastSection(true);
    // The widths come from the newest rows at each reading and grow with a
    // longer line taken in; the reason takes the rest.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(Reason, QHeaderView::Stretch);
    table_->widthChanged = [this] { layColumns(); };
    tvJournal->setItemDelegate(new CellDelegate(this));
    tvJournal->setItemDelegateForColumn(Reason, new ReasonDelegate(header, this));
    // A new width of the reason's column, or a scroll, brings rows in sight
    // that are sized once at that width.
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (section == Reason) sizeRowsLater();
    });
    connect(tvJournal->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { sizeRowsInView(false); });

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

    connect(cbWho, &QComboBox::currentIndexChanged, this, &JournalWindow::filterChanged);
    connect(cbVerdict, &QComboBox::currentIndexChanged, this, &JournalWindow::filterChanged);
    connect(edFind, &QLineEdit::textChanged, this, &JournalWindow::filterChanged);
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
    // Another font: the columns measured and the rows sized anew.
    zoom->changed = [this] {
        fitColumns(true);
        table_->sized.clear();
        sizeRowsLater();
    };
    zoom->setPoints(zoom->points());

    // The journal outlives the window: the handle takes the listener with it.
    // The writer is not kept waiting on the table: the lines come in as rows
    // at the event loop's next turn, however many were written before it.
    lines_ = w.journal.connect([this](const std::string& line) {
        if (!isVisible() || line.empty()) return;
        if (taken_.empty()) QTimer::singleShot(0, this, &JournalWindow::takeLines);
        taken_.append(line);
        if (taken_.back() != '\n') taken_.push_back('\n');
    });
}

JournalWindow::~JournalWindow() = default;

void JournalWindow::firstSize() {
    QScreen* screen = w.mainWindow ? w.mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room for the window manager's frame and title bar.
    const QSize frame(16, 48);
    const QSize room = area.size() - frame;
    const QByteArray geometry = viewSettings().value(QStringLiteral("journal/geometry")).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        // As wide as the screen allows: the reason then wraps onto fewer lines.
        resize(room.width(), std::min(room.height(), std::max(520, area.height() * 2 / 3)));
        move(area.left() + (area.width() - width() - frame.width()) / 2,
             area.top() + (area.height() - height() - frame.height()) / 2);
    }
    // A place kept from another screen, or a larger one, is brought on this one.
    resize(size().boundedTo(room));
    move(std::clamp(x(), area.left(), area.right() + 1 - width() - frame.width()),
         std::clamp(y(), area.top(), area.bottom() + 1 - height() - frame.height()));
}

void JournalWindow::showEvent(QShowEvent* event) {
    if (!sized_) {
        sized_ = true;
        firstSize();
    }
    QWidget::showEvent(event);
    Refresh();
    tvJournal->setFocus();
}

void JournalWindow::hideEvent(QHideEvent* event) {
    viewSettings().setValue(QStringLiteral("journal/geometry"), saveGeometry());
    QWidget::hideEvent(event);
}

void JournalWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void JournalWindow::Refresh() {
    // The lines not taken in yet are in the files by now.
    taken_.clear();
    std::vector<std::string> texts;
    for (JournalFileText& file : ReadJournalFiles(w.journal.dir()))
        if (file.state == JournalFileText::State::Read) texts.push_back(std::move(file.text));
    rows_->reset(std::move(texts));
    table_->sized.clear();
    fillWho();
    showCount();
    fitColumns(true);
    sizeRowsInView(true);
    // The current row on the newest line: the keys move from there.
    const QModelIndex last = rows_->index(rows_->rowCount(QModelIndex()) - 1, 0);
    if (last.isValid()) tvJournal->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
}

void JournalWindow::takeLines() {
    if (taken_.empty() || !isVisible()) {
        taken_.clear();
        return;
    }
    QScrollBar* bar = tvJournal->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    const JournalScrollBar::Hold held(*table_->bar);
    const int from = rows_->rowCount(QModelIndex());
    const int firstLine = rows_->lineCount();
    // A table told of new rows draws every row in sight again, though only
    // the new ones changed: it is kept from that, and the new rows are drawn
    // alone (and, when the view follows, the scroll moves what is drawn).
    QWidget* port = tvJournal->viewport();
    const bool quiet = port->testAttribute(Qt::WA_UpdatesDisabled);
    port->setAttribute(Qt::WA_UpdatesDisabled, true);
    const int added = rows_->append(taken_);
    table_->layOutNow();
    port->setAttribute(Qt::WA_UpdatesDisabled, quiet);
    taken_.clear();
    for (int n = firstLine; n < rows_->lineCount(); ++n)
        if (const std::optional<JournalLine> l = ParseJournalLine(rows_->text(n)); l && !l->who.empty()) {
            const QString who = utf8(l->who);
            if (cbWho->findData(who) < 0) cbWho->addItem(who, who);
        }
    showCount();
    if (added == 0) return;
    const int to = from + added;
    const int top = table_->rowViewportPosition(from);
    const int bottom = table_->rowViewportPosition(to - 1) + table_->rowHeight(to - 1);
    port->update(QRect(0, top, port->width(), bottom - top));
    table_->sized.resize(static_cast<std::size_t>(to), 0);
    // The columns grow to the newest of them, as they were sized at the opening.
    fitRows(std::max(from, to - 200), to);
    // A view that showed the last line follows; one scrolled up to read stays.
    sizeRowsInView(following);
}

void JournalWindow::fillWho() {
    const QString chosen = cbWho->currentData().toString();
    const QSignalBlocker quiet(cbWho);
    cbWho->clear();
    cbWho->addItem(All, QString());
    for (const QString& who : rows_->whos()) cbWho->addItem(who, who);
    const int index = cbWho->findData(chosen);
    cbWho->setCurrentIndex(index >= 0 ? index : 0);
    if (cbWho->currentData().toString() != rows_->who()) {
        rows_->setFilter(cbWho->currentData().toString(), cbVerdict->currentData().toString(),
                         edFind->text());
        table_->sized.clear();
    }
}

void JournalWindow::filterChanged() {
    rows_->setFilter(cbWho->currentData().toString(), cbVerdict->currentData().toString(), edFind->text());
    table_->sized.clear();
    showCount();
    fitColumns(true);
    sizeRowsInView(true);
}

void JournalWindow::showCount() {
    const int all = rows_->lineCount();
    const int shown = rows_->rowCount(QModelIndex());
    lbEmpty->setVisible(all == 0);
    lbCount->setText(shown == all ? QStringLiteral("Строк: %1").arg(all)
                                  : QStringLiteral("Показано строк: %1 из %2").arg(shown).arg(all));
}

void JournalWindow::fitColumns(bool anew) {
    // As a header sizing its sections to their contents would: over the 200
    // rows nearest the newest, each at least its title's width.
    const int rows = rows_->rowCount(QModelIndex());
    if (anew) {
        for (auto& widths : table_->widths) widths.clear();
        table_->want.fill(0);
    }
    fitRows(std::max(0, rows - 200), rows);
}

void JournalWindow::fitRows(int from, int to) {
    QHeaderView* header = tvJournal->horizontalHeader();
    for (int c = 0; c < ColumnCount; ++c) {
        if (c == Reason) continue;
        auto& widths = table_->widths[static_cast<std::size_t>(c)];
        int& want = table_->want[static_cast<std::size_t>(c)];
        if (want == 0) want = header->sectionSizeHint(c);
        for (int r = from; r < to; ++r) {
            const QModelIndex index = rows_->index(r, c);
            const QString text = index.data().toString();
            auto found = widths.find(text);
            if (found == widths.end())
                found = widths.insert(text, tvJournal->sizeHintForIndex(index).width());
            want = std::max(want, *found);
        }
    }
    layColumns();
}

std::array<int, JournalWindow::ColumnCount> JournalWindow::columnWidths(
    const std::array<int, ColumnCount>& want, int available, const QFontMetrics& metrics, int least) {
    // The verdict and the reason are what a reader looks for: the verdict is
    // whole and the reason keeps a good part of the width; the names, however
    // long, take no more than a few words' room; the time, the act and the
    // names then share what is left, the widest giving way first.
    constexpr auto at = [](int column) { return static_cast<std::size_t>(column); };
    constexpr std::array<std::size_t, 4> sharing{at(Time), at(Who), at(What), at(On)};
    const int letter = std::max(metrics.averageCharWidth(), 1);
    std::array<int, ColumnCount> width{};
    const int reasonLeast = std::max(available * 3 / 10, 12 * letter);
    width[at(Verdict)] = std::clamp(want[at(Verdict)], least, std::max(least, available / 3));
    const int nameCap = std::max(least, 18 * letter);
    std::array<int, ColumnCount> wanted = want;
    for (const std::size_t c : {at(Who), at(On)}) wanted[c] = std::min(wanted[c], nameCap);
    const int budget = std::max(0, available - width[at(Verdict)] - reasonLeast);
    const auto total = [&](int cap) {
        int sum = 0;
        for (const std::size_t c : sharing) sum += std::max(least, std::min(wanted[c], cap));
        return sum;
    };
    int cap = 0;
    for (const std::size_t c : sharing) cap = std::max(cap, wanted[c]);
    if (total(cap) > budget) {
        int lo = least, hi = cap;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (total(mid) <= budget)
                lo = mid;
            else
                hi = mid - 1;
        }
        cap = lo;
    }
    int used = width[at(Verdict)];
    for (const std::size_t c : sharing) used += width[c] = std::max(least, std::min(wanted[c], cap));
    width[at(Reason)] = std::max(least, available - used);
    return width;
}

void JournalWindow::layColumns() {
    QHeaderView* header = tvJournal->horizontalHeader();
    // A column cut short still shows a letter or two and its ellipsis; the
    // header's own least width grows with the font faster than that.
    const QFontMetrics metrics = tvJournal->fontMetrics();
    header->setMinimumSectionSize(metrics.height());
    const std::array<int, ColumnCount> width =
        columnWidths(table_->want, tvJournal->viewport()->width(), metrics, metrics.height());
    // The reason stretches over the rest of the width itself.
    for (int c = 0; c < ColumnCount; ++c) {
        const int wide = width[static_cast<std::size_t>(c)];
        if (c != Reason && header->sectionSize(c) != wide) header->resizeSection(c, wide);
    }
}

void JournalWindow::sizeRowsLater() {
    if (sizePending_) return;
    sizePending_ = true;
    QTimer::singleShot(0, this, [this] {
        sizePending_ = false;
        QScrollBar* bar = tvJournal->verticalScrollBar();
        sizeRowsInView(bar->value() >= bar->maximum());
    });
}

void JournalWindow::sizeRowsInView(bool following) {
    JournalTable* t = table_;
    const int rows = rows_->rowCount(QModelIndex());
    const int reason = t->horizontalHeader()->sectionSize(Reason);
    if (reason != t->sizedAt) {
        t->sized.clear();
        t->sizedAt = reason;
    }
    t->sized.resize(static_cast<std::size_t>(rows), 0);
    const int height = t->viewport()->height();
    std::vector<int> resized;
    auto size = [&](int r) {
        char& done = t->sized[static_cast<std::size_t>(r)];
        if (!done) {
            done = 1;
            const int before = t->rowHeight(r);
            t->resizeRowToContents(r);
            if (t->rowHeight(r) != before) resized.push_back(r);
        }
        return t->rowHeight(r);
    };
    if (following) {
        // The last page, from the newest line up, then the view at its end.
        for (int r = rows - 1, used = 0; r >= 0 && used < height; --r) used += size(r);
        t->settle();
        t->scrollToBottom();
    } else {
        const int top = std::max(t->rowAt(0), 0);
        for (int r = top, used = 0; r < rows && used < height; ++r) used += size(r);
        t->settle();
    }
    // A row of another height moves the rows below it.
    int from = height;
    for (int r : resized) from = std::min(from, t->rowViewportPosition(r));
    if (from < height)
        t->viewport()->update(
            QRect(0, std::max(from, 0), t->viewport()->width(), height - std::max(from, 0)));
}

QString JournalWindow::lineAt(int row) const {
    return row >= 0 && row < rows_->rowCount(QModelIndex()) ? rows_->row(row).line : QString();
}

int JournalWindow::rowCount() const { return rows_->rowCount(QModelIndex()); }
