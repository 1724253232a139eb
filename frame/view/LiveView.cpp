// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/view/LiveView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#if TARVIN_SVG
#include <QSvgGenerator>
#endif
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>

#include "frame/view/BandedBars.h"
#include "frame/view/ChangeMark.h"
#include "frame/view/Choosers.h"
#include "frame/view/ColumnSpread.h"
#include "frame/view/LastDecision.h"
#include "frame/view/PlainCells.h"
#include "frame/view/RightsWords.h"
#include "frame/view/SameRecords.h"
#include "frame/view/Section.h"
#include "frame/view/ShownRows.h"
#include "frame/view/TwoLines.h"
#include "frame/view/ViewTables.h"
#include "frame/view/WholeView.h"
#include "store/Chains.h"
#include "store/Journal.h"
#include "store/Words.h"
#include "ui/Boxes.h"
#include "ui/Controls.h"
#include "ui/Names.h"
#include "ui/Session.h"
#include "ui/ViewZoom.h"

using namespace tarvin;
using namespace modelview;

namespace {

const QString SettingsKey = QStringLiteral("model");

QString levelName(std::int32_t level) { return QString::fromStdString(LevelWords(level)); }

template <typename Rec>
QString categoryNames(const Rec& rec) {
    return QString::fromStdString(CategoryWords(rec.cats()));
}

}  // namespace

// The widths a view's columns want, measured as the view itself measures a
// column (each row's cell as drawn, and the title) but kept cell by cell, so
// that a change measures only the cells it touched.
struct Widths {
    std::vector<int> titles;
    std::vector<std::vector<int>> cells;  // [row][column]; -1 for a row that spans the columns
};

// What each view shows now, and the widths its columns want.
struct LiveView::Shown {
    std::vector<Row> subjects, accesses, released, rights;
    TreeShown tree, chains;
    std::map<const QAbstractItemView*, Widths> widths;
    // The columns whose width the reader set, by their header, until the next zoom.
    std::map<const QHeaderView*, std::set<int>> setWidths;
};

bool LiveView::namesColumn(const QAbstractItemView* view, int column) const {
    // The slot numbers too: short, and what tells namesakes apart.
    if (view == tvObjects || view == twSubjects || view == twRights) return column == 0 || column == 1;
    if (view == twAccesses || view == twReleased) return column <= 2;
    if (view == tvChains) return column == 0 || column == 1;
    return false;
}

LiveView::LiveView(Store& store, Session& session, Journal& journal, MessageBoxes& boxes, QWidget* mainWindow,
                   std::function<void()> openJournal)
    : QWidget(nullptr, Qt::Window),
      store_(store),
      session_(session),
      journal_(journal),
      boxes_(boxes),
      mainWindow_(mainWindow),
      openJournal_(std::move(openJournal)),
      shown_(std::make_unique<Shown>()) {
    setObjectName(QStringLiteral("FormModel"));
    setWindowTitle(QStringLiteral("Модель"));
    // The window takes its font before it has children: a font set later
    // would go down to every widget already made, each laying itself out anew.
    zoom = new ViewZoom(this, SettingsKey);
    zoom->setPoints(zoom->points());

    tvObjects = tree(this, QStringLiteral("tvObjects"), QStringLiteral("Дерево объектов"),
                     {QStringLiteral("№"), QStringLiteral("Объект"), QStringLiteral("Уровень"),
                      QStringLiteral("Категории"), QStringLiteral("Отец")});
    // The tree's lines in the name column; the slot number stays a narrow first column.
    tvObjects->setTreePosition(1);

    twSubjects =
        table(this, QStringLiteral("twSubjects"), QStringLiteral("Субъекты"),
              {QStringLiteral("№"), QStringLiteral("Субъект"), QStringLiteral("Уровень допуска"),
               QStringLiteral("Текущий уровень"), QStringLiteral("Категории"), QStringLiteral("Сеанс")});
    twAccesses = table(
        this, QStringLiteral("twAccesses"), QStringLiteral("Текущий доступ: действующие записи"),
        {QStringLiteral("№"), QStringLiteral("Субъект"), QStringLiteral("Объект"), QStringLiteral("Право")});
    twReleased = table(this, QStringLiteral("twReleased"), QStringLiteral("Освобождённые записи"),
                       {QStringLiteral("№"), QStringLiteral("Субъект"), QStringLiteral("Объект")});

    cbSubject = new QComboBox(this);
    cbSubject->setObjectName(QStringLiteral("cbSubject"));
    twRights = table(this, QStringLiteral("twRights"), QStringLiteral("Права субъекта на объекты"),
                     {QStringLiteral("№"), QStringLiteral("Объект"), QStringLiteral("Права"),
                      QStringLiteral("Кто передал")});
    // The letters at their places line up in a fixed-width font; the grantors
    // wrap, each row as high as they need.
    twRights->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    twRights->setWordWrap(true);
    // (Sized here, row by row: a header that sized every row to its contents
    // would measure them all at each change of one.)
    twRights->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    cbChainObject = new QComboBox(this);
    cbChainObject->setObjectName(QStringLiteral("cbChainObject"));
    cbChainRight = new QComboBox(this);
    cbChainRight->setObjectName(QStringLiteral("cbChainRight"));
    for (int k = 1; k <= RightCount; ++k)
        cbChainRight->addItem(QStringLiteral("%1 — %2").arg(QString(QLatin1Char(RightLetter(k))),
                                                            QString::fromUtf8(RightNames[k - 1])),
                              k);
    for (QComboBox* box : {cbSubject, cbChainObject}) {
        // A long name does not hold its section wide: the box may be narrower
        // than its names, each whole in the list it opens and in its tooltip.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(4);
        connect(box, &QComboBox::currentTextChanged, box, &QWidget::setToolTip);
    }
    // The rights' names are short: their box is as wide as they are, the
    // object's takes the rest of the row.
    cbChainRight->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tvChains = tree(this, QStringLiteral("tvChains"), QStringLiteral("Цепочки передачи права"),
                    {QStringLiteral("Субъект"), QStringLiteral("№"), QStringLiteral("Откуда право")});

    lbLast = new TwoLines(this);
    lbLast->setObjectName(QStringLiteral("lbLast"));
    lbLast->setAccessibleName(QStringLiteral("Последнее решение"));

    left_ = new QSplitter(Qt::Vertical, this);
    left_->setObjectName(QStringLiteral("left"));
    left_->addWidget(group(this, QStringLiteral("gbObjects"), QStringLiteral("Дерево объектов"), tvObjects));
    left_->addWidget(group(this, QStringLiteral("gbSubjects"), QStringLiteral("Субъекты"), twSubjects));
    left_->addWidget(group(
        this, QStringLiteral("gbChains"), QStringLiteral("Цепочки передачи права"), tvChains,
        chooserRow(
            this, {{QStringLiteral("&Объект:"), cbChainObject}, {QStringLiteral("П&раво:"), cbChainRight}})));
    right_ = new QSplitter(Qt::Vertical, this);
    right_->setObjectName(QStringLiteral("right"));
    right_->addWidget(group(this, QStringLiteral("gbAccesses"),
                            QStringLiteral("Текущий доступ: действующие записи"), twAccesses));
    right_->addWidget(
        group(this, QStringLiteral("gbReleased"), QStringLiteral("Освобождённые записи"), twReleased));
    right_->addWidget(group(this, QStringLiteral("gbRights"), QStringLiteral("Права субъекта на объекты"),
                            twRights, chooserRow(this, {{QStringLiteral("&Субъект:"), cbSubject}})));
    both_ = new QSplitter(Qt::Horizontal, this);
    both_->setObjectName(QStringLiteral("both"));
    both_->addWidget(left_);
    both_->addWidget(right_);
    both_->setStretchFactor(0, 3);
    both_->setStretchFactor(1, 2);
    for (QSplitter* s : {left_, right_, both_}) s->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(both_, 1);
    layout->addWidget(lbLast);
    // The training score of who works, shown while the mode is on; the
    // session tells each prediction, each switch of the mode and each login.
    auto* score = new QLabel(this);
    score->setObjectName(QStringLiteral("lbPrognoz"));
    layout->addWidget(score);
    // While a prediction is asked for, the last verdict is not in sight; it
    // comes back once the prediction is given or cancelled.
    const auto awaiting = std::make_shared<bool>(false);
    const auto showScore = [this, score, awaiting] {
        score->setText(QString::fromStdString(session_.scoreText()));
        score->setVisible(session_.training());
        if (*awaiting == session_.awaitingPrediction()) return;
        *awaiting = session_.awaitingPrediction();
        if (before_) lbLast->setText(lastWords(journal_.dir(), *awaiting));
    };
    showScore();
    scoreTold_ = session_.onScore(showScore);

    SaveImage = new QAction(QStringLiteral("Сохранить изображение…"), this);
    SaveImage->setObjectName(QStringLiteral("SaveImage"));
    SaveImage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction(SaveImage);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(SaveImage, &QAction::triggered, this, &LiveView::askImage);

    // Ctrl+J opens the journal from here too.
    auto* journalKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    connect(journalKey, &QShortcut::activated, this, [this] {
        if (openJournal_) openJournal_();
    });
    // Tab goes down the left column, then down the right one, as they are read.
    QWidget* order[] = {tvObjects,  twSubjects, cbChainObject, cbChainRight, tvChains,
                        twAccesses, twReleased, cbSubject,     twRights};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    cells_ = new PlainCells(this);
    // The vertical scroll bars' style, drawing Fusion's bar in bands; none
    // under another style.
    QStyle* bars = nullptr;
    for (QAbstractItemView* area : std::initializer_list<QAbstractItemView*>{
             tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains}) {
        area->setItemDelegate(cells_);
        if (style()->name() == QLatin1String("fusion")) {
            if (!bars) {
                bars = new BandedBars;
                bars->setParent(this);
            }
            area->verticalScrollBar()->setStyle(bars);
        }
        zoom->watch(area);
        area->viewport()->installEventFilter(this);
        auto* view = qobject_cast<QTableView*>(area);
        QHeaderView* header = view ? view->horizontalHeader() : static_cast<QTreeView*>(area)->header();
        connect(header, &QHeaderView::sectionResized, this, [this, header](int column, int, int) {
            if (!spreading_) shown_->setWidths[header].insert(column);
        });
    }
    // The widgets with a font of their own (the rights' fixed one) take the
    // zoom's size; the window's font stays as it is.
    zoom->setPoints(zoom->points());
    // The views are empty yet and their first drawing measures them: only
    // the rows take the font's height now.
    rowHeights();
    zoom->changed = [this] { fitAll(); };

    connect(cbSubject, &QComboBox::currentIndexChanged, this, [this] { fillRights(); });
    connect(cbChainObject, &QComboBox::currentIndexChanged, this, [this] { fillChains(); });
    connect(cbChainRight, &QComboBox::currentIndexChanged, this, [this] { fillChains(); });
    // The store and the journal outlive the window (a test builds several
    // window sets over one store): the handles take their listeners with it.
    changes_ = store_.changed.connect([this] { tablesChanged(); });
    // Each decision ends with its journal line: what it changed is marked then.
    lines_ = journal_.connect([this](const std::string& line) { takeDecision(line); });
    // Logging in and out changes who works, not the tables.
    workingTold_ = session_.onWorking([this] {
        if (isVisible()) Refresh();
    });
}

LiveView::~LiveView() = default;

void LiveView::firstSize() {
    QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room for the window manager's frame and title bar.
    const QSize room = area.size() - QSize(16, 48);
    QSettings settings = viewSettings();
    const QByteArray geometry = settings.value(SettingsKey + QStringLiteral("/geometry")).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(QSize(1280, 860).boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
        move(area.topLeft() + QPoint((area.width() - width()) / 2, (area.height() - height()) / 2));
    }
    resize(size().boundedTo(room));
    left_->restoreState(settings.value(SettingsKey + QStringLiteral("/left")).toByteArray());
    right_->restoreState(settings.value(SettingsKey + QStringLiteral("/right")).toByteArray());
    both_->restoreState(settings.value(SettingsKey + QStringLiteral("/both")).toByteArray());
}

void LiveView::showEvent(QShowEvent* event) {
    if (!sized_) {
        sized_ = true;
        firstSize();
    }
    QWidget::showEvent(event);
    if (!before_) {
        before_ = std::make_unique<Store>(store_);
        noteEntries(store_);
        lbLast->setText(lastWords(journal_.dir(), session_.awaitingPrediction()));
    }
    Refresh();
    tvObjects->setFocus();
}

void LiveView::hideEvent(QHideEvent* event) {
    QSettings settings = viewSettings();
    settings.setValue(SettingsKey + QStringLiteral("/geometry"), saveGeometry());
    settings.setValue(SettingsKey + QStringLiteral("/left"), left_->saveState());
    settings.setValue(SettingsKey + QStringLiteral("/right"), right_->saveState());
    settings.setValue(SettingsKey + QStringLiteral("/both"), both_->saveState());
    QWidget::hideEvent(event);
}

void LiveView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LiveView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // A viewport: its view's columns share the new width.
        for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
                 tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains})
            if (view->viewport() == watched) fit(view, Touched{});
    }
    return QWidget::eventFilter(watched, event);
}

bool LiveView::marked(const QTableWidgetItem* item) { return item && item->data(MarkRole).toBool(); }
bool LiveView::marked(const QTreeWidgetItem* item) { return item && item->data(0, MarkRole).toBool(); }

void LiveView::Refresh() {
    dirty_ = false;
    fillTree();
    fillSubjects();
    fillAccesses();
    fillRights();
    fillChainChoices();
    fillChains();
    // (The choosers are filled with their signals held.)
    for (QComboBox* box : {cbSubject, cbChainObject}) box->setToolTip(box->currentText());
}

bool LiveView::fit(QAbstractItemView* view, const Touched& touched) {
    auto* table = qobject_cast<QTableView*>(view);
    auto* tree = dynamic_cast<ModelTree*>(view);
    QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
    if (!header) return false;
    const TreeShown* nodes = view == tvObjects ? &shown_->tree : view == tvChains ? &shown_->chains : nullptr;
    const int columns = header->count();
    const int rows = nodes ? static_cast<int>(nodes->items.size()) : view->model()->rowCount();
    Widths& widths = shown_->widths[view];
    // One cell as the view measures it; the tree's column also takes the
    // indentation of the item's level.
    const int treeColumn =
        tree ? (tree->treePosition() >= 0 ? tree->treePosition() : header->logicalIndex(0)) : -1;
    // Cells alike in a column measure alike: a level, the rights, a grantor
    // repeat from row to row, and each measure lays the text out.
    const std::vector<Row>* shownRows = view == twSubjects   ? &shown_->subjects
                                        : view == twAccesses ? &shown_->accesses
                                        : view == twReleased ? &shown_->released
                                        : view == twRights   ? &shown_->rights
                                                             : nullptr;
    using Alike =
        std::tuple<int, bool, QString, bool, bool, bool>;  // column, has text, text, marked, bold, right
    std::map<Alike, int> measured;
    const auto alike = [&](int row, int column) -> std::optional<Alike> {
        const auto r = static_cast<std::size_t>(row);
        const auto c = static_cast<qsizetype>(column);
        if (nodes && r < nodes->nodes.size()) {
            const Node& n = nodes->nodes[r];
            const bool has = c < n.cells.size();
            return Alike{column, has, has ? n.cells[c] : QString(), n.marked, false, n.numberRight};
        }
        if (shownRows && r < shownRows->size()) {
            const Row& n = (*shownRows)[r];
            const bool has = c < n.cells.size();
            return Alike{column, has, has ? n.cells[c] : QString(), n.marked, n.bold, false};
        }
        return std::nullopt;
    };
    const QFont plainFont = view->font();
    QFont heavyFont = plainFont;
    heavyFont.setBold(true);
    const auto measure = [&](int row, int column, const QModelIndex& index) {
        const std::optional<Alike> key = alike(row, column);
        if (!key) return view->sizeHintForIndex(index).width();
        const auto found = measured.find(*key);
        if (found != measured.end()) return found->second;
        int width = view->sizeHintForIndex(index).width();
        // A cell keeps room for its text in bold, as a changed row shows it: a
        // mark that comes or goes moves no column.
        const auto& [c, has, text, marked, bold, right] = *key;
        // Both measures are the cells' own kept layouts: the plain one is the
        // measure just taken, the bold one what a mark draws later.
        if (has && !marked && !bold && !text.isEmpty())
            width += std::max(0, cells_->textWidth(heavyFont, text) - cells_->textWidth(plainFont, text));
        measured.emplace(*key, width);
        return width;
    };
    // The first column keeps room for the sign of a changed row in every row:
    // a mark that comes or goes moves no column (nor the view's scrolling).
    const int sign =
        view->iconSize().width() + 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
    const auto room = [&](int row, int column) {
        const std::optional<Alike> key = column == 0 ? alike(row, column) : std::nullopt;
        return key && !std::get<3>(*key) ? sign : 0;
    };
    auto cell = [&](int row, int column) {
        if (!nodes) return measure(row, column, view->model()->index(row, column)) + room(row, column);
        QTreeWidgetItem* item = nodes->items[static_cast<std::size_t>(row)];
        if (nodes->nodes[static_cast<std::size_t>(row)].spanned) return -1;
        int width = measure(row, column, tree->indexOf(item, column)) + room(row, column);
        if (column == treeColumn) {
            int level = tree->rootIsDecorated() ? 1 : 0;
            for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++level;
            width += level * tree->indentation();
        }
        return width;
    };
    const bool all = touched.all || widths.titles.size() != static_cast<std::size_t>(columns) ||
                     widths.cells.size() != static_cast<std::size_t>(rows);
    // The titles stay as they are until the font changes.
    if (widths.titles.size() != static_cast<std::size_t>(columns)) {
        view->ensurePolished();
        widths.titles.assign(static_cast<std::size_t>(columns), 0);
        for (int c = 0; c < columns; ++c)
            widths.titles[static_cast<std::size_t>(c)] = header->sectionSizeHint(c);
    }
    if (all) {
        view->ensurePolished();
        widths.cells.assign(static_cast<std::size_t>(rows),
                            std::vector<int>(static_cast<std::size_t>(columns), 0));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                widths.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cell(r, c);
    } else {
        for (const auto& [r, c] : touched.cells)
            if (r < rows && c < columns)
                widths.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cell(r, c);
    }
    std::vector<int> before;
    for (int c = 0; c < columns; ++c) before.push_back(header->sectionSize(c));
    int available = view->viewport()->width();
    // The rights' rows are as high as their grantors wrap at the columns'
    // widths. Rows that will not all fit bring the scroll bar, which narrows
    // the columns: they are spread over that narrower width at once, so that
    // the rows are measured once and not again when the bar comes.
    if (view == twRights) {
        const QScrollBar* bar = twRights->verticalScrollBar();
        const int lineHigh = twRights->fontMetrics().height() + 1;  // the least a row takes
        if (!bar->isVisibleTo(twRights) && twRights->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
            static_cast<long>(rows) * lineHigh > twRights->viewport()->height())
            available -= bar->sizeHint().width();
    }
    const std::vector<int> want = wanted(view);
    if (want.size() == static_cast<std::size_t>(columns)) {
        std::vector<int> least(want.size());
        std::vector<bool> whole(want.size(), false);
        const QFontMetrics metrics = header->fontMetrics();
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
        const std::set<int>& set = shown_->setWidths[header];
        std::vector<int> asked = want;
        for (int c = 0; c < columns; ++c) {
            const auto at = static_cast<std::size_t>(c);
            if (set.contains(c)) asked[at] = header->sectionSize(c);
            const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
            // A column gives way to its title's start and an ellipsis, or a few
            // letters; the grantors, which wrap, to a line of a few words.
            const int letters = view == twRights && c == 3 ? 16 : 6;
            least[at] = std::max({header->minimumSectionSize(),
                                  metrics.horizontalAdvance(title.left(3) + QChar(0x2026)) + margins,
                                  letters * metrics.averageCharWidth()});
            whole[at] = namesColumn(view, c) || set.contains(c);
        }
        // The grantors wrap: they take what the other columns leave, and the
        // rows grow, rather than the table scrolling sideways for them.
        if (view == twRights && !set.contains(3)) asked[3] = least[3];
        const std::vector<int> width = spread(asked, least, whole, available);
        spreading_ = true;
        for (int c = 0; c < columns; ++c) header->resizeSection(c, width[static_cast<std::size_t>(c)]);
        spreading_ = false;
    }
    bool resized = false;
    for (int c = 0; c < columns && !resized; ++c)
        resized = header->sectionSize(c) != before[static_cast<std::size_t>(c)];
    // The grantors wrap anew at a new width: every row as high as it needs.
    if (view == twRights) {
        if (resized || touched.all)
            twRights->resizeRowsToContents();
        else
            for (int row : touched.rows) twRights->resizeRowToContents(row);
    }
    return resized;
}

std::vector<int> LiveView::wanted(const QAbstractItemView* view) const {
    const auto found = shown_->widths.find(view);
    if (found == shown_->widths.end()) return {};
    const Widths& widths = found->second;
    // As the view's own measure of a column: its widest cell, and one pixel
    // more for a table's grid.
    const auto* table = qobject_cast<const QTableView*>(view);
    std::vector<int> want(widths.titles.size(), 0);
    for (std::size_t c = 0; c < want.size(); ++c) {
        int widest = 0;
        for (const std::vector<int>& row : widths.cells) widest = std::max(widest, row[c]);
        if (table && table->showGrid()) ++widest;
        want[c] = std::max(widest, widths.titles[c]);
    }
    return want;
}

void LiveView::rowHeights() {
    for (QTableWidget* t : {twSubjects, twAccesses, twReleased, twRights})
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    // The sign of a changed row as tall as a line of the text it stands before.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
             tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains}) {
        const int side = view->fontMetrics().height();
        view->setIconSize(QSize(side, side));
    }
}

void LiveView::fitAll() {
    rowHeights();
    // Another font: every column measured anew, the widths set by hand too.
    shown_->setWidths.clear();
    for (QComboBox* box : {cbSubject, cbChainObject, cbChainRight}) widenList(box);
    for (auto& [view, widths] : shown_->widths) widths.titles.clear();
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
             tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains})
        fit(view, Touched::everything());
}

void LiveView::tablesChanged() {
    dirty_ = true;
    if (pending_ || !isVisible()) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        if (dirty_ && isVisible()) Refresh();
    });
}

void LiveView::takeDecision(const std::string& line) {
    if (!before_) return;  // never shown: the first showing takes the tables as they are
    const std::optional<JournalLine> l = ParseJournalLine(line);
    // The change stays the last decision, marked, and its line stays told;
    // what the save itself changed (the levels at the exit) is drawn.
    if (followsADecision(l)) {
        if (dirty_ && isVisible()) Refresh();
        return;
    }
    changedSubjects_.clear();
    changedObjects_.clear();
    changedEntries_.clear();
    changedCells_.clear();
    lost_.clear();
    std::set<std::pair<int, int>> changedRights;  // (object, right)
    // The start loads the whole store: nothing of it is a decision's change.
    if (!l || l->what != WordOf(Act::Start)) {
        for (int i = 1; i <= MaxSubjects; ++i)
            if (!sameSubject(store_.Subject(i), before_->Subject(i))) changedSubjects_.insert(i);
        for (int j = 1; j <= MaxObjects; ++j)
            if (!sameObject(store_.Object(j), before_->Object(j))) changedObjects_.insert(j);
        // Most decisions change no cell: the whole matrix and each subject's
        // grantors compared at once first.
        const bool matrixSame = store_.matrix == before_->matrix;
        for (int i = 1; i <= MaxSubjects; ++i) {
            const TSubjectRec& now = store_.Subject(i);
            const TSubjectRec& was = before_->Subject(i);
            const bool grantorsSame = sameNames(now.grantors, was.grantors);
            if (matrixSame && grantorsSame) continue;
            for (int j = 1; j <= MaxObjects; ++j)
                for (int k = 1; k <= RightCount; ++k)
                    if (store_.Matrix(j, i, k) != before_->Matrix(j, i, k) ||
                        (!grantorsSame && !sameName(now.Grantor(j, k), was.Grantor(j, k)))) {
                        changedCells_.insert({j, i});
                        changedSubjects_.insert(i);
                        changedRights.insert({j, k});
                        if (store_.Matrix(j, i, k) == 0 && before_->Matrix(j, i, k) != 0)
                            lost_.insert({j, i, k});
                    }
        }
        for (int n = 1; n <= MaxAccess; ++n) {
            const TAccessRec& a = store_.Entry(n);
            const TAccessRec& b = before_->Entry(n);
            if (a.Mode != b.Mode || !sameName(a.ObjName, b.ObjName) || !sameName(a.SubName, b.SubName))
                changedEntries_.insert(n);
        }
    }
    noteEntries(*before_);
    // The chains the rights were taken from stay in sight as they were, with
    // who lost the right, until the next decision.
    if (lost_.empty())
        previous_.reset();
    else
        previous_ = std::make_unique<Store>(*before_);
    *before_ = store_;
    lbLast->setText(plainWords(line));
    // A pass or a withdrawal elsewhere: the chains follow it.
    const std::pair<int, int> shown{cbChainObject->currentData().toInt(),
                                    cbChainRight->currentData().toInt()};
    if (!changedRights.empty() && !changedRights.contains(shown)) {
        const auto [obj, right] = *changedRights.begin();
        const QSignalBlocker quiet(cbChainRight);
        cbChainRight->setCurrentIndex(cbChainRight->findData(right));
        fillChainChoices();
        const QSignalBlocker quietObject(cbChainObject);
        cbChainObject->setCurrentIndex(cbChainObject->findData(obj));
    }
    if (isVisible()) Refresh();
}

void LiveView::fillTree() {
    std::vector<Node> nodes;
    for (const ForestNode& node : ObjectForest(store_)) {
        const TObjectRec& o = store_.Object(node.obj);
        const QString dad = fromStore(o.DadName.text());
        QString parent;
        switch (node.start) {
            case ForestNode::Start::Child:
                parent = dad;
                break;
            case ForestNode::Start::Root:
                parent = QStringLiteral("корень");
                break;
            case ForestNode::Start::MissingParent:
                parent = QStringLiteral("«%1»: такого объекта нет").arg(dad);
                break;
            case ForestNode::Start::Cycle:
                parent = QStringLiteral("«%1»: цикл отцов").arg(dad);
                break;
        }
        nodes.push_back(Node{.depth = node.depth,
                             .cells = {QString::number(node.obj), fromStore(o.Name.text()), levelName(o.Lev),
                                       categoryNames(o), parent},
                             .marked = changedObjects_.contains(node.obj),
                             .slot = node.obj,
                             .numberRight = true});
    }
    fit(tvObjects, putNodes(tvObjects, shown_->tree, std::move(nodes), Sign(sign_)));
}

void LiveView::fillSubjects() {
    const int current = session_.working() ? session_.subject(store_) : 0;
    std::vector<Row> rows;
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = store_.Subject(i);
        if (u.Name.empty()) continue;
        rows.push_back(
            Row{{QString::number(i), fromStore(u.Name.text()), levelName(u.BaseLev), levelName(u.TekLev),
                 categoryNames(u), i == current ? QStringLiteral("работает") : QString()},
                changedSubjects_.contains(i),
                i == current,
                {}});
    }
    fit(twSubjects, putRows(twSubjects, shown_->subjects, std::move(rows), Sign(sign_)));

    // The chooser keeps its subject by slot while the names change; a subject
    // that starts working is chosen, and the reader may choose another then.
    const int chosen = current != 0 && current != working_ ? current : cbSubject->currentData().toInt();
    working_ = current;
    const QSignalBlocker quiet(cbSubject);
    std::vector<std::pair<QString, int>> items;
    const std::vector<std::string> names = SubjectNames(store_);
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = store_.Subject(i);
        if (!u.Name.empty()) items.emplace_back(choiceText(names, i, u.Name.text()), i);
    }
    putChoices(cbSubject, items);
    const int index = cbSubject->findData(chosen);
    cbSubject->setCurrentIndex(index >= 0 ? index : (cbSubject->count() > 0 ? 0 : -1));
}

void LiveView::noteEntries(const Store& tables) {
    for (int n = 1; n <= MaxAccess; ++n) {
        const TAccessRec& e = tables.Entry(n);
        if (e.neverUsed() || !named(e)) continue;
        seenEntries_[n] = {fromStore(e.SubName.text()), fromStore(e.ObjName.text())};
    }
}

bool LiveView::named(const TAccessRec& entry) {
    return !QString::fromStdString(entry.SubName.text()).trimmed().isEmpty() ||
           !QString::fromStdString(entry.ObjName.text()).trimmed().isEmpty();
}

void LiveView::fillAccesses() {
    noteEntries(store_);
    std::vector<Row> live, released;
    for (int n = 1; n <= MaxAccess; ++n) {
        const TAccessRec& e = store_.Entry(n);
        if (e.neverUsed()) continue;
        QStringList cells{QString::number(n), fromStore(e.SubName.text()), fromStore(e.ObjName.text())};
        QStringList tips;
        if (e.live()) {
            cells << QString(QLatin1Char(e.Mode));
        } else if (!named(e)) {
            // A release by a new access blanks the entry's names: the view
            // tells the ones it saw while the entry was live, or that there are none.
            const auto seen = seenEntries_.find(n);
            if (seen != seenEntries_.end()) {
                cells[1] = seen->second.first;
                cells[2] = seen->second.second;
                const QString where = QStringLiteral(
                    "\n(в хранилище имена освобождённой записи стёрты; "
                    "показаны те, что она носила)");
                tips = QStringList{QString(), cells[1] + where, cells[2] + where};
            } else {
                cells[1] = cells[2] = QStringLiteral("имя не хранится");
                const QString none = QStringLiteral(
                    "Хранилище не хранит имён освобождённой записи, а действующей окно её не видело.");
                tips = QStringList{QString(), none, none};
            }
        }
        (e.live() ? live : released)
            .push_back(Row{std::move(cells), changedEntries_.contains(n), false, std::move(tips)});
    }
    fit(twAccesses, putRows(twAccesses, shown_->accesses, std::move(live), Sign(sign_)));
    fit(twReleased, putRows(twReleased, shown_->released, std::move(released), Sign(sign_)));
}

void LiveView::fillRights() {
    std::vector<Row> rows;
    const int sub = cbSubject->currentData().toInt();
    if (sub >= 1 && sub <= MaxSubjects) {
        for (int j = 1; j <= MaxObjects; ++j) {
            const TObjectRec& o = store_.Object(j);
            if (o.Name.empty()) continue;
            std::array<std::uint8_t, RightCount> rights{};
            for (int k = 1; k <= RightCount; ++k)
                rights[static_cast<std::size_t>(k - 1)] = store_.Matrix(j, sub, k);
            // The letters at their places, as the matrix view shows them.
            rows.push_back(Row{{QString::number(j), fromStore(o.Name.text()),
                                cellText(rights).left(RightCount), grantsText(HeldRights(store_, j, sub))},
                               changedCells_.contains({j, sub}),
                               false,
                               {}});
        }
    }
    // A row is as high as its wrapped grantors need at the column's width.
    fit(twRights, putRows(twRights, shown_->rights, std::move(rows), Sign(sign_)));
}

void LiveView::fillChainChoices() {
    int chosen = cbChainObject->currentData().toInt();
    if (chosen == 0) {
        // At first the first right someone passed, where there is a chain to see.
        for (int j = 1; j <= MaxObjects && chosen == 0; ++j)
            for (int k = 1; k <= RightCount && chosen == 0; ++k)
                for (const ChainNode& node : PassingChains(store_, j, k))
                    if (node.depth > 0) {
                        chosen = j;
                        const QSignalBlocker quiet(cbChainRight);
                        cbChainRight->setCurrentIndex(cbChainRight->findData(k));
                        break;
                    }
    }
    const QSignalBlocker quiet(cbChainObject);
    std::vector<std::pair<QString, int>> items;
    const std::vector<std::string> names = ObjectNames(store_);
    for (int j = 1; j <= MaxObjects; ++j) {
        const TObjectRec& o = store_.Object(j);
        if (!o.Name.empty()) items.emplace_back(choiceText(names, j, o.Name.text()), j);
    }
    putChoices(cbChainObject, items);
    const int index = cbChainObject->findData(chosen);
    cbChainObject->setCurrentIndex(index >= 0 ? index : (cbChainObject->count() > 0 ? 0 : -1));
}

void LiveView::fillChains() {
    std::vector<Node> nodes;
    const int obj = cbChainObject->currentData().toInt();
    const int right = cbChainRight->currentData().toInt();
    if (obj >= 1 && obj <= MaxObjects && right >= 1 && right <= RightCount) {
        // Where the last decision took this right from someone, its chains as
        // they were before it: who lost the right stays in place, and says so.
        bool lostHere = false;
        for (const auto& [j, i, k] : lost_) lostHere = lostHere || (j == obj && k == right);
        const Store& from = lostHere && previous_ ? *previous_ : store_;
        const std::vector<ChainNode> chains = PassingChains(from, obj, right);
        for (const ChainNode& node : chains) {
            QString how;
            switch (node.kind) {
                case ChainNode::Kind::Administrator:
                    how = QStringLiteral("назначено администратором");
                    break;
                case ChainNode::Kind::Passed:
                    how = QStringLiteral("передано %1")
                              .arg(quoted(from.Subject(node.sub).Grantor(obj, right).text()));
                    break;
                case ChainNode::Kind::Gone:
                    how = QStringLiteral("такого субъекта нет: передал право и удалён");
                    break;
                case ChainNode::Kind::HoldsNot:
                    how = QStringLiteral("передал право, но сам его уже не имеет");
                    break;
                case ChainNode::Kind::Cycle:
                    how = QStringLiteral("цикл передачи: передано %1")
                              .arg(quoted(from.Subject(node.sub).Grantor(obj, right).text()));
                    break;
            }
            if (node.sub != 0 && lost_.contains({obj, node.sub, right}))
                how = QStringLiteral("потерял %1").arg(QLatin1Char(RightLetter(right)));
            nodes.push_back(
                Node{.depth = node.depth,
                     .cells = {node.sub != 0 ? fromStore(node.name) : quoted(node.name),
                               node.sub != 0 ? QString::number(node.sub) : QStringLiteral("—"), how},
                     .marked = node.sub != 0 && changedCells_.contains({obj, node.sub})});
        }
        if (chains.empty())
            nodes.push_back(
                Node{.cells = {QStringLiteral("Этого права на объект нет ни у кого"), QString(), QString()},
                     .spanned = true});
    }
    fit(tvChains, putNodes(tvChains, shown_->chains, std::move(nodes), Sign(sign_)));
}

bool LiveView::drawWhole(const std::function<QPaintDevice*(QSize)>& device) {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int gap = metrics.height() / 2 + 4;
    struct Part {
        QString title;
        QString choice;  // what the section's choosers show, or nothing
        QAbstractItemView* view;
    };
    const auto chose = [](const QComboBox* box, const QString& label) {
        return box->currentText().isEmpty() ? QString() : label + QLatin1Char(' ') + box->currentText();
    };
    const std::vector<Part> left{{QStringLiteral("Дерево объектов"), QString(), tvObjects},
                                 {QStringLiteral("Субъекты"), QString(), twSubjects},
                                 {QStringLiteral("Цепочки передачи права"),
                                  chose(cbChainObject, QStringLiteral("Объект:")) + QStringLiteral("    ") +
                                      chose(cbChainRight, QStringLiteral("Право:")),
                                  tvChains}};
    const std::vector<Part> right{
        {QStringLiteral("Текущий доступ: действующие записи"), QString(), twAccesses},
        {QStringLiteral("Освобождённые записи"), QString(), twReleased},
        {QStringLiteral("Права субъекта на объекты"), chose(cbSubject, QStringLiteral("Субъект:")),
         twRights}};
    // Each view as wide as its columns want, made whole at once: they are
    // drawn while all of them are.
    std::vector<std::unique_ptr<WholeView>> whole;
    const auto widthOf = [&](const Part& part) {
        const std::vector<int> want = wanted(part.view);
        return std::accumulate(want.begin(), want.end(), 0);
    };
    for (const std::vector<Part>* side : {&left, &right})
        for (const Part& part : *side) whole.push_back(std::make_unique<WholeView>(part.view, widthOf(part)));
    const auto sideWidth = [&](const std::vector<Part>& side, std::size_t first) {
        int width = 0;
        for (std::size_t n = 0; n < side.size(); ++n)
            width =
                std::max({width, whole[first + n]->size().width(), metrics.horizontalAdvance(side[n].title),
                          metrics.horizontalAdvance(side[n].choice)});
        return width;
    };
    const auto sideHeight = [&](const std::vector<Part>& side, std::size_t first) {
        int height = 0;
        for (std::size_t n = 0; n < side.size(); ++n)
            height += metrics.height() * (side[n].choice.isEmpty() ? 1 : 2) +
                      whole[first + n]->size().height() + gap;
        return height;
    };
    const int leftWidth = sideWidth(left, 0), rightWidth = sideWidth(right, left.size());
    const int width = gap + leftWidth + 2 * gap + rightWidth + gap;
    QStringList bottom{lbLast->text()};
    if (auto* score = findChild<QLabel*>(QStringLiteral("lbPrognoz")); score && !score->isHidden())
        bottom << score->text();
    const QRect words = metrics.boundingRect(QRect(0, 0, width - 2 * gap, 1 << 20), Qt::TextWordWrap,
                                             bottom.join(QLatin1Char('\n')));
    const int height =
        gap + std::max(sideHeight(left, 0), sideHeight(right, left.size())) + words.height() + gap;
    QPaintDevice* target = device(QSize(width, height));
    if (!target) return false;
    QPainter painter(target);
    if (!painter.isActive()) return false;
    painter.fillRect(QRect(0, 0, width, height), palette().color(QPalette::Window));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const auto drawSide = [&](const std::vector<Part>& side, std::size_t first, int x) {
        int y = gap;
        for (std::size_t n = 0; n < side.size(); ++n) {
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(QRect(x, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             side[n].title);
            painter.setFont(font());
            y += metrics.height();
            if (!side[n].choice.isEmpty()) {
                painter.drawText(QRect(x, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                 side[n].choice);
                y += metrics.height();
            }
            whole[first + n]->render(&painter, QPoint(x, y));
            y += whole[first + n]->size().height() + gap;
        }
        return y;
    };
    const int bottomTop =
        std::max(drawSide(left, 0, gap), drawSide(right, left.size(), gap + leftWidth + 2 * gap));
    painter.drawText(QRect(gap, bottomTop, width - 2 * gap, words.height()), Qt::TextWordWrap,
                     bottom.join(QLatin1Char('\n')));
    return painter.end();
}

bool LiveView::saveImage(const QString& file) {
    if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
#if TARVIN_SVG
        QSvgGenerator svg;
        svg.setFileName(file);
        svg.setTitle(windowTitle());
        svg.setDescription(lbLast->text());
        const bool drawn = drawWhole([&](QSize size) {
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            return &svg;
        });
        // A file the generator could not open leaves it drawing nowhere.
        return drawn && QFileInfo(file).isFile() && QFileInfo(file).size() > 0;
#else
        // No drawing can be made here: never a PNG under an SVG's name.
        return false;
#endif
    }
    QImage image;
    const bool drawn = drawWhole([&](QSize size) -> QPaintDevice* {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        return image.isNull() ? nullptr : &image;
    });
    return drawn && image.save(file, "PNG");
}

void LiveView::askImage() {
    // The folder the program runs in, where the store files lie.
    const QString start =
        QDir(QString::fromStdString(journal_.dir())).absoluteFilePath(QStringLiteral("модель.png"));
    const QString png = QStringLiteral("Изображения PNG (*.png)");
    const QString svg = QStringLiteral("Рисунки SVG (*.svg)");
    QString filter = png;
    const QString filters = TARVIN_SVG ? png + QStringLiteral(";;") + svg : png;
    QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить изображение"), start, filters, &filter);
    if (file.isEmpty()) return;
    const bool isSvg = filter == svg;
    const QString suffix = isSvg ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (!file.endsWith(suffix, Qt::CaseInsensitive)) file += suffix;
    if (!saveImage(file)) boxes_.error(QStringLiteral("Изображение не сохранено в \"%1\".").arg(file));
}
