// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/JournalWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "frame/view/JournalCells.h"
#include "frame/view/JournalRows.h"
#include "frame/view/JournalScrollBar.h"
#include "frame/view/JournalTable.h"
#include "store/Journal.h"
#include "ui/ViewZoom.h"

using namespace tarvin;
using namespace journalview;

namespace {

const QString All = QStringLiteral("Все");

}  // namespace

JournalWindow::JournalWindow(Journal& journal, QWidget* mainWindow, std::function<void()> openModel)
    : QWidget(nullptr, Qt::Window),
      journal_(journal),
      mainWindow_(mainWindow),
      openModel_(std::move(openModel)) {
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
        if (openModel_) openModel_();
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
    lines_ = journal_.connect([this](const std::string& line) {
        if (!isVisible() || line.empty()) return;
        if (taken_.empty()) QTimer::singleShot(0, this, &JournalWindow::takeLines);
        taken_.append(line);
        if (taken_.back() != '\n') taken_.push_back('\n');
    });
}

JournalWindow::~JournalWindow() = default;

void JournalWindow::firstSize() {
    QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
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
    for (JournalFileText& file : ReadJournalFiles(journal_.dir()))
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
