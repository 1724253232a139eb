// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Model.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <optional>

#include "frame/ViewZoom.h"
#include "store/Chains.h"
#include "store/Words.h"
#include "ui/Controls.h"
#include "ui/Names.h"
#include "ui/Windows.h"

using namespace tarvin;

namespace {

// Draws the store's tables as a window for reading only, and highlights what the last journalled
// decision changed. A change of the store leads to a full redraw from the store; the decision's
// journal line then compares the store with a kept copy, slot by slot, collects the differing
// slots in sets, renews the copy and redraws again. The fill methods look those sets up as they
// build their rows, so the marks last until the next decision replaces the sets. The copy is first
// taken when the window is first shown, and journal lines that come earlier are passed over.
// Helpers ahead of the class build the widgets, fit the columns and turn journal lines and
// grantors into words.
constexpr int MarkRole = Qt::UserRole + 1;
const QString SettingsKey = QStringLiteral("model");

QString levelName(std::int32_t level) { return QString::fromStdString(LevelWords(level)); }

// Serves subjects and objects alike: it needs nothing of a record but cats().
template <typename Rec>
QString categoryNames(const Rec& rec) {
    return QString::fromStdString(CategoryWords(rec.cats()));
}

// Every table and tree of the window keeps its columns inside its viewport:
// long names elide, the whole text stays in the cell's tooltip.
void fitColumns(QAbstractItemView* view, QHeaderView* header) {
    // A header without columns has to leave here: max_element would return the end iterator and
    // width.back() would have no element to reach.
    const int n = header->count();
    if (n == 0) return;
    const int available = view->viewport()->width();
    std::vector<int> want(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c)
        want[static_cast<std::size_t>(c)] = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
    // The width all columns take when none may exceed `cap`. It never falls as `cap` grows, which
    // is what lets the search below halve its range.
    auto total = [&](int cap) {
        int sum = 0;
        for (int x : want) sum += std::min(x, cap);
        return sum;
    };
    // The widest columns give way first, down to a common width; the narrow
    // ones keep all they need.
    int cap = *std::max_element(want.begin(), want.end());
    // Finds the largest cap that still fits. Wanted widths 40, 100 and 300 in a viewport of 300
    // add up to 440, so the search settles on 160: 40 + 100 + 160 = 300, and only the widest
    // column gives way. The search does not go below the header's minimum section size, so in a
    // very narrow view that minimum wins over fitting.
    if (total(cap) > available) {
        int lo = header->minimumSectionSize(), hi = cap;
        while (lo < hi) {
            // Rounded up on purpose of the loop's end: with hi = lo + 1, rounding down would give
            // mid = lo, and `lo = mid` would then repeat forever.
            const int mid = (lo + hi + 1) / 2;
            if (total(mid) <= available)
                lo = mid;
            else
                hi = mid - 1;
        }
        cap = lo;
    }
    std::vector<int> width(want.size());
    for (std::size_t c = 0; c < want.size(); ++c) width[c] = std::min(want[c], cap);
    const int used = std::accumulate(width.begin(), width.end(), 0);
    if (used < available) width.back() += available - used;  // the last column takes the rest
    for (int c = 0; c < n; ++c) header->resizeSection(c, width[static_cast<std::size_t>(c)]);
}

// Fixed sections cannot be dragged by the reader but still obey resizeSection, so fitColumns alone
// decides the widths. A stretched last section would compete with it for the remaining space. The
// minimum of 24 is also the lowest cap that fitColumns tries.
void setupHeader(QHeaderView* header) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    header->setTextElideMode(Qt::ElideRight);
    header->setMinimumSectionSize(24);
    // A header too narrow for its title shows the title's start.
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Starts with no rows; the parent owns the table. The horizontal scroll bar can stay off because
// fitColumns fits the columns to the viewport, and the full title of a shortened column stays in
// its tooltip.
QTableWidget* table(QWidget* parent, const QString& name, const QString& title, const QStringList& headers) {
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(name);
    t->setAccessibleName(title);
    t->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c) t->horizontalHeaderItem(c)->setToolTip(headers[c]);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // A table view by default uses Tab to walk its cells. Switched off, Tab leaves the table for
    // the next widget, which the tab order set in the constructor relies on.
    t->setTabKeyNavigation(false);
    t->setWordWrap(false);
    t->setTextElideMode(Qt::ElideRight);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setupHeader(t->horizontalHeader());
    return t;
}

// The tree counterpart of table(), with the same header rules, so that fitColumns can treat both
// alike. Uniform row heights let the view measure one row instead of all, which holds only while
// the rows are equally high.
QTreeWidget* tree(QWidget* parent, const QString& name, const QString& title, const QStringList& headers) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setAccessibleName(title);
    t->setHeaderLabels(headers);
    t->setRootIsDecorated(true);
    t->setUniformRowHeights(true);
    t->setTextElideMode(Qt::ElideRight);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setupHeader(t->header());
    return t;
}

// setItem hands the item to the table, which deletes the one it replaces. A list shorter than the
// columns leaves the remaining cells without an item, a case markRow allows for.
void setCells(QTableWidget* t, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setToolTip(cells[c]);
        t->setItem(row, c, item);
    }
}

// Returns the new row's index for marking or restyling. The index stays right because rows are
// appended and the tables are not sorted.
int addRow(QTableWidget* t, const QStringList& cells) {
    const int row = t->rowCount();
    t->insertRow(row);
    setCells(t, row, cells);
    return row;
}

// The item has no parent yet: it belongs to the caller until it is added to a tree or to another
// item.
QTreeWidgetItem* treeItem(const QStringList& cells) {
    auto* item = new QTreeWidgetItem(cells);
    for (int c = 0; c < cells.size(); ++c) item->setToolTip(c, cells[c]);
    return item;
}

// A changed row: a background, a sign before its first cell and words for a
// screen reader, so that colour is not the only mark.
const QString ChangedWords = QStringLiteral("изменено последним решением");
QBrush markBrush() { return QBrush(QColor(255, 232, 140)); }

// Needs the row's cells in place, since it works on existing items and builds the new tooltip from
// their text. The flag under MarkRole is what marked() later reads.
void markRow(QTableWidget* t, int row, const QIcon& sign) {
    for (int c = 0; c < t->columnCount(); ++c) {
        QTableWidgetItem* item = t->item(row, c);
        if (!item) continue;
        item->setBackground(markBrush());
        // The text colour is set together with the light background: under a dark palette the
        // usual light text would hardly show on it.
        item->setForeground(QBrush(Qt::black));
        item->setData(MarkRole, true);
        item->setData(Qt::AccessibleDescriptionRole, ChangedWords);
        item->setToolTip(item->text() + QStringLiteral("\n(") + ChangedWords + QLatin1Char(')'));
    }
    if (QTableWidgetItem* first = t->item(row, 0)) first->setIcon(sign);
}

// The column count is the item's own, taken from the cells it was made with, so every cell of the
// row gets the mark.
void markItem(QTreeWidgetItem* item, const QIcon& sign) {
    for (int c = 0; c < item->columnCount(); ++c) {
        item->setBackground(c, markBrush());
        item->setForeground(c, QBrush(Qt::black));
        item->setData(c, MarkRole, true);
        item->setData(c, Qt::AccessibleDescriptionRole, ChangedWords);
        item->setToolTip(c, item->text(c) + QStringLiteral("\n(") + ChangedWords + QLatin1Char(')'));
    }
    item->setIcon(0, sign);
}

// Both widgets become children of the box through its layout, whatever parent they were made with.
// `above`, when given, sits over the content, as the chooser rows do.
QGroupBox* group(QWidget* parent, const QString& name, const QString& title, QWidget* content,
                 QWidget* above = nullptr) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setAccessibleName(title);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    if (above) layout->addWidget(above);
    layout->addWidget(content);
    return box;
}

QWidget* chooserRow(QWidget* parent, std::initializer_list<std::pair<QString, QComboBox*>> boxes) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& [text, box] : boxes) {
        auto* label = new QLabel(text, row);
        // The buddy makes the label's & letter move the focus to the box beside it.
        label->setBuddy(box);
        layout->addWidget(label);
        layout->addWidget(box, 1);
    }
    return row;
}

// A chooser's item: the name, and the slot where another bears the same name.
QString choiceText(const std::vector<std::string>& names, int slot, const std::string& name) {
    // The count includes the name itself, so only more than one means a namesake. With names A, B,
    // A the item for slot 3 reads "A (№ 3)", while B stays plain.
    const auto same = std::count(names.begin(), names.end(), name);
    return same > 1 ? QStringLiteral("%1 (№ %2)").arg(fromStore(name)).arg(slot) : fromStore(name);
}

QString quoted(const std::string& storeName) { return QStringLiteral("«%1»").arg(fromStore(storeName)); }

// Where held rights came from, the letters of one grantor together:
// "rw — администратор, c — от «Петров»".
QString grantsText(const std::vector<HeldRight>& held) {
    // A vector rather than a map keeps the sources in the order they first appear among the held
    // rights. The finished wording is the key, so one grantor who still holds one passed right but
    // has lost another appears twice, once in each wording.
    std::vector<std::pair<QString, QString>> sources;  // (where from, letters)
    for (const HeldRight& h : held) {
        QString from;
        switch (h.state) {
            case GrantorState::Administrator:
                from = QStringLiteral("администратор");
                break;
            case GrantorState::Holder:
                from = QStringLiteral("от %1").arg(quoted(h.grantor));
                break;
            case GrantorState::HoldsNot:
                from = QStringLiteral("от %1, который этого права уже не имеет").arg(quoted(h.grantor));
                break;
            case GrantorState::Gone:
                from = QStringLiteral("от %1: такого субъекта нет").arg(quoted(h.grantor));
                break;
        }
        auto same =
            std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.first == from; });
        // insert may move the whole vector and invalidate old iterators, so `same` takes the one
        // it returns before the letter is appended.
        if (same == sources.end()) same = sources.insert(sources.end(), {from, QString()});
        same->second += QLatin1Char(RightLetter(h.right));
    }
    QStringList parts;
    for (const auto& [from, letters] : sources) parts << letters + QStringLiteral(" — ") + from;
    return parts.join(QStringLiteral(", "));
}

// Rights are numbered from 1 and this array from 0, so right k is RightNames[k - 1]. The words
// have to stay in the order of the right numbers, because the chooser puts each beside
// RightLetter(k).
const char* const RightNames[RightCount] = {"чтение", "исполнение", "запись", "модификация", "управление"};

// The journal line in plain words, for the line at the bottom.
QString plainWords(const std::string& line) {
    // A line that does not parse is still shown, whole and trimmed, instead of leaving the label
    // with an older decision.
    const std::optional<JournalLine> l = ParseJournalLine(line);
    if (!l)
        return QStringLiteral("Последняя строка журнала не в его форме: %1")
            .arg(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).trimmed());
    auto u = [](const std::string& s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    const QString reason = u(l->reason);
    QString text = QStringLiteral("Последнее решение, %1: %2 — %3").arg(u(l->time), u(l->who), u(l->what));
    // A "-" marks a field with no value. With "-" for both the object and the reason, the sentence
    // goes straight from the action to the verdict and ends there.
    if (l->on != "-") text += QLatin1Char(' ') + u(l->on);
    text += QStringLiteral(" — ") + u(l->verdict);
    if (reason != QStringLiteral("-") && !reason.isEmpty()) text += QStringLiteral(": ") + reason;
    return text;
}

// The program's save, which follows each change and only writes what the
// change did: not a decision of its own.
bool isSave(const std::optional<JournalLine>& l) {
    // Both the author and the action have to match. A line that cannot be parsed is not a save, so
    // it counts as a decision and gets shown.
    return l && l->who == ProgramWho && l->what == WordOf(Act::Save);
}

// The journal's last line that tells a decision.
std::string lastLine(const std::string& text) {
    // Walks backwards over a view, so that nothing is copied before the answer. For "a\nb\nsave\n"
    // the first pass strips the newline, finds "save" and drops it; the second strips the next
    // newline and returns "b". The result is a copy because the view dies with the caller's text.
    // A journal with nothing but saves or newlines gives an empty string.
    std::string_view t = text;
    while (!t.empty()) {
        while (!t.empty() && t.back() == '\n') t.remove_suffix(1);
        const std::size_t start = t.rfind('\n');
        const std::string_view line = start == std::string_view::npos ? t : t.substr(start + 1);
        if (!isSave(ParseJournalLine(line))) return std::string(line);
        t.remove_suffix(line.size());
    }
    return {};
}

// Compares the subject's own fields only. Rights and their grantors are compared cell by cell in
// takeDecision, which needs to know the object and right concerned.
bool sameSubject(const TSubjectRec& a, const TSubjectRec& b) {
    return a.Name.text() == b.Name.text() && a.cats() == b.cats() && a.BaseLev == b.BaseLev &&
           a.TekLev == b.TekLev;
}
// The father's name counts too, so an object moved under another father is a changed one.
bool sameObject(const TObjectRec& a, const TObjectRec& b) {
    return a.Name.text() == b.Name.text() && a.cats() == b.cats() && a.Lev == b.Lev &&
           a.DadName.text() == b.DadName.text();
}

}  // namespace

// Without a parent this is a top-level window of its own. The widgets are built and the rights
// chooser is filled before any chooser is connected; the other way round, adding the first right
// would already call fillChains on a half-built window.
TFormModel::TFormModel(Windows& windows) : QWidget(nullptr, Qt::Window), w(windows) {
    setObjectName(QStringLiteral("FormModel"));
    setWindowTitle(QStringLiteral("Модель"));
    sign_ = style()->standardIcon(QStyle::SP_ArrowRight);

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
    twRights->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    cbChainObject = new QComboBox(this);
    cbChainObject->setObjectName(QStringLiteral("cbChainObject"));
    cbChainRight = new QComboBox(this);
    cbChainRight->setObjectName(QStringLiteral("cbChainRight"));
    // The item's data is the right's number, and the code finds and reads the choice by it, never
    // by position or text.
    for (int k = 1; k <= RightCount; ++k)
        cbChainRight->addItem(QStringLiteral("%1 — %2").arg(QString(QLatin1Char(RightLetter(k))),
                                                            QString::fromUtf8(RightNames[k - 1])),
                              k);
    tvChains = tree(this, QStringLiteral("tvChains"), QStringLiteral("Цепочки передачи права"),
                    {QStringLiteral("Субъект"), QStringLiteral("№"), QStringLiteral("Откуда право")});

    lbLast = new QLabel(this);
    lbLast->setObjectName(QStringLiteral("lbLast"));
    lbLast->setAccessibleName(QStringLiteral("Последнее решение"));
    lbLast->setWordWrap(true);
    lbLast->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The saved splitter states hold sizes by position, so the order and number of the groups
    // added here have to match the states that firstSize restores.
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
    // A handle dragged to the end stops at a panel's minimum size instead of hiding the panel
    // altogether.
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
    // The session keeps this callback and may call it after the window is gone, hence the guarded
    // pointer to the label and the test before anything else is touched.
    const auto showScore = [&session = w.session, score = QPointer<QLabel>(score)] {
        if (!score) return;
        score->setText(QString::fromStdString(session.scoreText()));
        score->setVisible(session.training());
    };
    showScore();
    w.session.onScore(showScore);

    SaveImage = new QAction(QStringLiteral("Сохранить изображение…"), this);
    SaveImage->setObjectName(QStringLiteral("SaveImage"));
    SaveImage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Belonging to the window gives the action both its shortcut and, with the policy below, its
    // place in the right-click menu.
    addAction(SaveImage);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(SaveImage, &QAction::triggered, this, &TFormModel::askImage);

    // Ctrl+J opens the journal from here too.
    auto* journal = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    connect(journal, &QShortcut::activated, this, [this] {
        if (w.openJournal) w.openJournal();
    });
    // Tab goes down the left column, then down the right one, as they are read.
    QWidget* order[] = {tvObjects,  twSubjects, cbChainObject, cbChainRight, tvChains,
                        twAccesses, twReleased, cbSubject,     twRights};
    // Each call links one widget to the next, so the pairs have to be taken from the front for the
    // whole chain to hold.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    zoom = new ViewZoom(this, SettingsKey);
    for (QAbstractScrollArea* area : std::initializer_list<QAbstractScrollArea*>{
             tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains}) {
        zoom->watch(area);
        // The filter watches the viewport, not the view: a vertical scroll bar that appears
        // narrows the viewport while the view keeps its size.
        area->viewport()->installEventFilter(this);
    }
    // fitAll goes through all the tables and trees, so the callback is set only when every one of
    // them exists.
    zoom->changed = [this] { fitAll(); };
    zoom->setPoints(zoom->points());

    // These answer the reader's own choice. fillSubjects and fillChainChoices block the boxes'
    // signals while refilling them, and Refresh then fills the dependent table once.
    connect(cbSubject, &QComboBox::currentIndexChanged, this, [this] { fillRights(); });
    connect(cbChainObject, &QComboBox::currentIndexChanged, this, [this] { fillChains(); });
    connect(cbChainRight, &QComboBox::currentIndexChanged, this, [this] { fillChains(); });
    // The store can outlive the window (a test builds several window sets over
    // one store): a change after the window is gone finds nobody to redraw.
    w.store.changed.connect([self = QPointer<TFormModel>(this)] {
        // A hidden window skips the redraw, since showEvent does a full Refresh anyway.
        if (self && self->isVisible()) self->Refresh();
    });
    // Each decision ends with its journal line: what it changed is marked then.
    w.journal.connect([self = QPointer<TFormModel>(this)](const std::string& line) {
        // Unlike the redraws, this runs while the window is hidden too. The kept copy has to
        // follow every decision, or the next comparison would lump several of them together.
        if (self) self->takeDecision(line);
    });
    // Logging in and out changes who works, not the tables.
    w.session.onWorking([self = QPointer<TFormModel>(this)] {
        if (self && self->isVisible()) self->Refresh();
    });
}

TFormModel::~TFormModel() = default;

// Uses the geometry kept from last time when there is one that restores, otherwise a centred
// default. On a screen area of 1024 by 768 the room is 1008 by 720, so the default 1280 by 860 is
// cut to that and placed 8 to the right and 24 down.
void TFormModel::firstSize() {
    QScreen* screen = w.mainWindow ? w.mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room for the window manager's frame and title bar.
    const QSize room = area.size() - QSize(16, 48);
    QSettings settings = viewSettings();
    const QByteArray geometry = settings.value(SettingsKey + QStringLiteral("/geometry")).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(QSize(1280, 860).boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
        move(area.topLeft() + QPoint((area.width() - width()) / 2, (area.height() - height()) / 2));
    }
    // Also limits a restored geometry, which may come from a larger screen.
    resize(size().boundedTo(room));
    // With nothing saved the value is an empty array, which restoreState refuses, leaving the
    // splitter as it was built.
    left_->restoreState(settings.value(SettingsKey + QStringLiteral("/left")).toByteArray());
    right_->restoreState(settings.value(SettingsKey + QStringLiteral("/right")).toByteArray());
    both_->restoreState(settings.value(SettingsKey + QStringLiteral("/both")).toByteArray());
}

// The size is settled before the base class and the fills, and only once, so a window reopened in
// the same run stays where the reader left it.
void TFormModel::showEvent(QShowEvent* event) {
    if (!sized_) {
        sized_ = true;
        firstSize();
    }
    QWidget::showEvent(event);
    // Up to here takeDecision has ignored every line, so the last decision is read from the
    // journal and the copy is taken from the store as it stands. Nothing is marked at this first
    // showing. Later showings skip this, as takeDecision has kept both the copy and the label
    // current.
    if (!before_) {
        before_ = std::make_unique<Store>(w.store);
        const std::string last = lastLine(ReadJournal(w.journal.dir()));
        lbLast->setText(last.empty() ? QStringLiteral("Решений пока не было.") : plainWords(last));
    }
    Refresh();
    tvObjects->setFocus();
}

// Closing a window hides it, so this one place covers Esc, the close box and the program's end.
// The keys have to match those firstSize reads.
void TFormModel::hideEvent(QHideEvent* event) {
    QSettings settings = viewSettings();
    settings.setValue(SettingsKey + QStringLiteral("/geometry"), saveGeometry());
    settings.setValue(SettingsKey + QStringLiteral("/left"), left_->saveState());
    settings.setValue(SettingsKey + QStringLiteral("/right"), right_->saveState());
    settings.setValue(SettingsKey + QStringLiteral("/both"), both_->saveState());
    QWidget::hideEvent(event);
}

void TFormModel::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget does not close on Esc by itself, as a QDialog would.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TFormModel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // A viewport: its view's columns fit again.
        for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
                 tvObjects, twSubjects, twAccesses, twReleased, twRights, tvChains}) {
            // The event arrives for a viewport, so the view it belongs to is looked up among the
            // six. Tables and trees name their header differently, hence the two casts, of which
            // one succeeds. The event itself is passed on, not swallowed.
            if (view->viewport() != watched) continue;
            if (auto* t = qobject_cast<QTableView*>(view)) fitColumns(t, t->horizontalHeader());
            if (auto* t = qobject_cast<QTreeView*>(view)) fitColumns(t, t->header());
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A missing item and an item that was never marked both give false, the latter because an unset
// value converts to false.
bool TFormModel::marked(const QTableWidgetItem* item) { return item && item->data(MarkRole).toBool(); }
// Column 0 speaks for the whole row, since markItem flags every column.
bool TFormModel::marked(const QTreeWidgetItem* item) { return item && item->data(0, MarkRole).toBool(); }

// The order matters: fillSubjects settles the chosen subject that fillRights reads, and
// fillChainChoices the object and right that fillChains reads. The fitting comes last because it
// measures the filled cells.
void TFormModel::Refresh() {
    fillTree();
    fillSubjects();
    fillAccesses();
    fillRights();
    fillChainChoices();
    fillChains();
    fitAll();
}

void TFormModel::fitAll() {
    for (QTableWidget* t : {twSubjects, twAccesses, twReleased, twRights}) {
        // The row height follows the current font, so it keeps up with the zoom: a font 14 pixels
        // high gives rows of 20.
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
        fitColumns(t, t->horizontalHeader());
    }
    for (QTreeWidget* t : {tvObjects, tvChains}) fitColumns(t, t->header());
}

// Tells what a decision changed by comparing the store with before_, then makes the present store
// the new before_. A save returns ahead of both steps, so the marks, the label and the copy stay
// as the decision left them.
void TFormModel::takeDecision(const std::string& line) {
    if (!before_) return;  // never shown: the first showing takes the tables as they are
    const std::optional<JournalLine> l = ParseJournalLine(line);
    // The change stays the last decision, marked, and its line stays told.
    if (isSave(l)) return;
    // Emptied for every decision, including one that changes nothing, so the window never shows
    // marks of an earlier decision beside a newer line.
    changedSubjects_.clear();
    changedObjects_.clear();
    changedEntries_.clear();
    changedCells_.clear();
    std::set<std::pair<int, int>> changedRights;  // (object, right)
    // The start loads the whole store: nothing of it is a decision's change.
    if (!l || l->what != WordOf(Act::Start)) {
        // Slots are compared with the same slots, not names with names, so a renamed subject is
        // one changed row. A line that could not be parsed is compared like any decision.
        for (int i = 1; i <= MaxSubjects; ++i)
            if (!sameSubject(w.store.Subject(i), before_->Subject(i))) changedSubjects_.insert(i);
        for (int j = 1; j <= MaxObjects; ++j) {
            if (!sameObject(w.store.Object(j), before_->Object(j))) changedObjects_.insert(j);
            for (int i = 1; i <= MaxSubjects; ++i)
                for (int k = 1; k <= RightCount; ++k)
                    if (w.store.Matrix(j, i, k) != before_->Matrix(j, i, k) ||
                        w.store.Subject(i).Grantor(j, k).text() != before_->Subject(i).Grantor(j, k).text()) {
                        // A right counts as changed when either its matrix value or its grantor
                        // differs. If subject 2 receives right 3 on object 4, the cell (4, 2)
                        // marks the rights table and the chain, subject 2 is marked in the list of
                        // subjects, and (4, 3) tells the chains where to turn.
                        changedCells_.insert({j, i});
                        changedSubjects_.insert(i);
                        changedRights.insert({j, k});
                    }
        }
        for (int n = 1; n <= MaxAccess; ++n) {
            // The set holds slot numbers, which fillAccesses uses for both of its tables, so a
            // mark does not depend on which of them the entry is in now.
            const TAccessRec& a = w.store.Entry(n);
            const TAccessRec& b = before_->Entry(n);
            if (a.Mode != b.Mode || a.ObjName.text() != b.ObjName.text() ||
                a.SubName.text() != b.SubName.text())
                changedEntries_.insert(n);
        }
    }
    *before_ = w.store;
    // The copy above is renewed for the start's line as well; otherwise the first decision after
    // it would show everything loaded as its own change.
    lbLast->setText(plainWords(line));
    // A pass or a withdrawal elsewhere: the chains follow it.
    const std::pair<int, int> shown{cbChainObject->currentData().toInt(),
                                    cbChainRight->currentData().toInt()};
    // The choosers move only when the chain on view is not among the changed ones. With (2, 1) on
    // view and (4, 3) and (5, 1) changed, the set's order puts (4, 3) first, so object 4 and right
    // 3 are chosen.
    if (!changedRights.empty() && !changedRights.contains(shown)) {
        const auto [obj, right] = *changedRights.begin();
        // Without the blocker the new right would at once be drawn against the old object.
        const QSignalBlocker quiet(cbChainRight);
        cbChainRight->setCurrentIndex(cbChainRight->findData(right));
        // The object may be missing from the box, since a hidden window does not refill it on a
        // store change. The list is renewed first so that findData can look for it.
        fillChainChoices();
        cbChainObject->setCurrentIndex(cbChainObject->findData(obj));
    }
    if (isVisible()) Refresh();
}

void TFormModel::fillTree() {
    tvObjects->clear();
    const QIcon& sign = sign_;
    // The forest comes as a flat list, each node after its parent, and this path is enough to turn
    // it back into a tree.
    std::vector<QTreeWidgetItem*> path;  // the last item at each depth
    for (const ForestNode& node : ObjectForest(w.store)) {
        const TObjectRec& o = w.store.Object(node.obj);
        const QString dad = fromStore(o.DadName.text());
        QString parent;
        // An object whose father is missing or part of a cycle is still listed, and the last
        // column says why it stands where it does.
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
        QTreeWidgetItem* item = treeItem({QString::number(node.obj), fromStore(o.Name.text()),
                                          levelName(o.Lev), categoryNames(o), parent});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        // Cuts the path back to the node's ancestors. For depths 0, 1, 2, 1 the path holds three
        // items before the fourth node and is cut to one, so back() is the root. This relies on a
        // depth never rising by more than one; a larger step would leave null pointers in the
        // path.
        path.resize(static_cast<std::size_t>(node.depth));
        if (node.depth == 0)
            tvObjects->addTopLevelItem(item);
        else
            path.back()->addChild(item);
        // Keeps the slot as a number beside the text. MarkRole is the next role after this one, so
        // the two do not overwrite each other.
        item->setData(0, Qt::UserRole, node.obj);
        if (changedObjects_.contains(node.obj)) markItem(item, sign);
        path.push_back(item);
    }
    // Clearing the tree lost which branches were open, so every refresh shows all of them
    // unfolded, including those the reader had folded.
    tvObjects->expandAll();
}

void TFormModel::fillSubjects() {
    // Slots start at 1, so 0 stands for nobody and matches no row below.
    const int current = w.session.working() ? w.session.subject(w.store) : 0;
    const QIcon& sign = sign_;
    // Removing the rows resets the scroll bar, so its position is read before and put back after
    // the refill. A position beyond a shorter list is limited to its end.
    const int top = twSubjects->verticalScrollBar()->value();
    twSubjects->setRowCount(0);
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = w.store.Subject(i);
        if (u.Name.empty()) continue;
        const int row = addRow(twSubjects, {QString::number(i), fromStore(u.Name.text()),
                                            levelName(u.BaseLev), levelName(u.TekLev), categoryNames(u),
                                            i == current ? QStringLiteral("работает") : QString()});
        if (i == current) {
            for (int c = 0; c < twSubjects->columnCount(); ++c) {
                // Only the weight is set on the item's font; family and size still come from the
                // table, so the zoom keeps working on the bold row.
                QFont bold = twSubjects->item(row, c)->font();
                bold.setBold(true);
                twSubjects->item(row, c)->setFont(bold);
            }
        }
        if (changedSubjects_.contains(i)) markRow(twSubjects, row, sign);
    }
    twSubjects->verticalScrollBar()->setValue(top);

    // The chooser keeps its subject by slot while the names change; a subject
    // that starts working is chosen, and the reader may choose another then.
    const int chosen = current != 0 && current != working_ ? current : cbSubject->currentData().toInt();
    // Updated only after the choice above has used the old value. When subject 3 starts working,
    // working_ is still 0 and 3 is chosen; at the next refresh both are 3 and the box's own choice
    // stands, so a reader who moved on to 5 stays there. When the work ends, current is 0 and the
    // choice is kept as well.
    working_ = current;
    // Clearing the box and adding its first item both change the current index, and each would run
    // fillRights on an unfinished list.
    const QSignalBlocker quiet(cbSubject);
    cbSubject->clear();
    const std::vector<std::string> names = SubjectNames(w.store);
    for (int i = 1; i <= MaxSubjects; ++i) {
        const TSubjectRec& u = w.store.Subject(i);
        if (!u.Name.empty()) cbSubject->addItem(choiceText(names, i, u.Name.text()), i);
    }
    const int index = cbSubject->findData(chosen);
    // A chosen slot that is now empty gives way to the first subject. With no subjects the index
    // is -1, the box's data reads as 0 and fillRights leaves its table empty.
    cbSubject->setCurrentIndex(index >= 0 ? index : (cbSubject->count() > 0 ? 0 : -1));
}

void TFormModel::fillAccesses() {
    const QIcon& sign = sign_;
    const int top = twAccesses->verticalScrollBar()->value();
    twAccesses->setRowCount(0);
    twReleased->setRowCount(0);
    for (int n = 1; n <= MaxAccess; ++n) {
        const TAccessRec& e = w.store.Entry(n);
        if (e.neverUsed()) continue;
        // One pass over the entries fills both tables. The slot number goes into the first cell,
        // so an entry can be recognised in either.
        QTableWidget* t = e.live() ? twAccesses : twReleased;
        QStringList cells{QString::number(n), fromStore(e.SubName.text()), fromStore(e.ObjName.text())};
        // Only the table of live entries has a fourth column, for the right.
        if (e.live()) cells << QString(QLatin1Char(e.Mode));
        const int row = addRow(t, cells);
        if (changedEntries_.contains(n)) markRow(t, row, sign);
    }
    twAccesses->verticalScrollBar()->setValue(top);
}

void TFormModel::fillRights() {
    const QIcon& sign = sign_;
    const int top = twRights->verticalScrollBar()->value();
    twRights->setRowCount(0);
    const int sub = cbSubject->currentData().toInt();
    // An empty box yields 0 here, which is no subject; the table has already been cleared and
    // stays so.
    if (sub < 1 || sub > MaxSubjects) return;
    for (int j = 1; j <= MaxObjects; ++j) {
        const TObjectRec& o = w.store.Object(j);
        if (o.Name.empty()) continue;
        // Counts from 0 while the rights count from 1, so right k lands at k - 1, the position its
        // letter takes in the cell.
        std::array<std::uint8_t, RightCount> rights{};
        for (int k = 1; k <= RightCount; ++k)
            rights[static_cast<std::size_t>(k - 1)] = w.store.Matrix(j, sub, k);
        // The letters at their places, as the matrix view shows them.
        const int row =
            addRow(twRights, {QString::number(j), fromStore(o.Name.text()), cellText(rights).left(RightCount),
                              grantsText(HeldRights(w.store, j, sub))});
        // The pair is (object, subject), in the order takeDecision stores it; swapped, it would
        // mark unrelated rows.
        if (changedCells_.contains({j, sub})) markRow(twRights, row, sign);
    }
    twRights->verticalScrollBar()->setValue(top);
}

void TFormModel::fillChainChoices() {
    // 0 means that no object has been chosen yet. Otherwise the slot is remembered across the
    // refill, so the choice survives a change of names.
    int chosen = cbChainObject->currentData().toInt();
    if (chosen == 0) {
        // At first the first right someone passed, where there is a chain to see.
        for (int j = 1; j <= MaxObjects && chosen == 0; ++j)
            for (int k = 1; k <= RightCount && chosen == 0; ++k)
                for (const ChainNode& node : PassingChains(w.store, j, k))
                    if (node.depth > 0) {
                        // A chosen object also ends the two outer loops through their conditions,
                        // as the break leaves only the innermost. If object 1 has nothing but
                        // nodes of depth 0 and right 3 on object 2 was passed on, object 2 and
                        // right 3 are chosen. If nothing was passed, 0 remains and the first
                        // object is taken below.
                        chosen = j;
                        const QSignalBlocker quiet(cbChainRight);
                        cbChainRight->setCurrentIndex(cbChainRight->findData(k));
                        break;
                    }
    }
    const QSignalBlocker quiet(cbChainObject);
    cbChainObject->clear();
    const std::vector<std::string> names = ObjectNames(w.store);
    for (int j = 1; j <= MaxObjects; ++j) {
        const TObjectRec& o = w.store.Object(j);
        if (!o.Name.empty()) cbChainObject->addItem(choiceText(names, j, o.Name.text()), j);
    }
    const int index = cbChainObject->findData(chosen);
    // The same fallback as for subjects: the first object when the chosen one is gone, no choice
    // when there are none.
    cbChainObject->setCurrentIndex(index >= 0 ? index : (cbChainObject->count() > 0 ? 0 : -1));
}

void TFormModel::fillChains() {
    tvChains->clear();
    const int obj = cbChainObject->currentData().toInt();
    const int right = cbChainRight->currentData().toInt();
    // Both boxes need a choice. Without one the tree stays empty, with no note, since there is no
    // right to speak of.
    if (obj < 1 || obj > MaxObjects || right < 1 || right > RightCount) return;
    const QIcon& sign = sign_;
    std::vector<QTreeWidgetItem*> path;
    const std::vector<ChainNode> chains = PassingChains(w.store, obj, right);
    for (const ChainNode& node : chains) {
        QString how;
        switch (node.kind) {
            case ChainNode::Kind::Administrator:
                how = QStringLiteral("назначено администратором");
                break;
            case ChainNode::Kind::Passed:
                // The grantor's name is read from the receiving subject's own record, so node.sub
                // has to be a real slot for this kind.
                how = QStringLiteral("передано %1")
                          .arg(quoted(w.store.Subject(node.sub).Grantor(obj, right).text()));
                break;
            case ChainNode::Kind::Gone:
                how = QStringLiteral("такого субъекта нет: передал право и удалён");
                break;
            case ChainNode::Kind::HoldsNot:
                how = QStringLiteral("передал право, но сам его уже не имеет");
                break;
            case ChainNode::Kind::Cycle:
                how = QStringLiteral("цикл передачи: передано %1")
                          .arg(quoted(w.store.Subject(node.sub).Grantor(obj, right).text()));
                break;
        }
        // A node with slot 0 has only a name: it is shown in quotes, with a dash for the number,
        // which sets it apart from a subject that exists.
        QTreeWidgetItem* item =
            treeItem({node.sub != 0 ? fromStore(node.name) : quoted(node.name),
                      node.sub != 0 ? QString::number(node.sub) : QStringLiteral("—"), how});
        // The same cutting back to the ancestors as in fillTree, with the same need for depths
        // that rise by one at most.
        path.resize(static_cast<std::size_t>(node.depth));
        if (node.depth == 0 || path.empty())
            tvChains->addTopLevelItem(item);
        else
            path.back()->addChild(item);
        // A node without a slot has no cell to look up. A cell covers all of a subject's rights on
        // the object, so the mark tells of a change to any of them, not just the right on view.
        if (node.sub != 0 && changedCells_.contains({obj, node.sub})) markItem(item, sign);
        path.push_back(item);
    }
    if (chains.empty()) {
        auto* none = treeItem({QStringLiteral("Этого права на объект нет ни у кого"), QString(), QString()});
        tvChains->addTopLevelItem(none);
        // Works only once the item is in the tree, because the spanning is a property of the view
        // and not of the item.
        none->setFirstColumnSpanned(true);
    }
    tvChains->expandAll();
}

// Draws the window at its present size, so rows scrolled out of sight are not in the picture. The
// format is PNG whatever the file is called; false means it could not be written.
bool TFormModel::saveImage(const QString& file) { return grab().save(file, "PNG"); }

void TFormModel::askImage() {
    // The folder the program runs in, where the store files lie.
    const QString start = QDir(QString::fromStdString(w.dir)).absoluteFilePath(QStringLiteral("модель.png"));
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить изображение"), start,
                                                QStringLiteral("Изображения PNG (*.png)"));
    // An empty name means the dialog was dismissed, which is no error and needs no message.
    if (file.isEmpty()) return;
    // "a" becomes "a.png", while "a.PNG" stays as it is.
    if (!file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) file += QStringLiteral(".png");
    if (!saveImage(file)) w.boxes.error(QStringLiteral("Изображение не сохранено в \"%1\".").arg(file));
}
