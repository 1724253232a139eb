// SPDX-License-Identifier: GPL-3.0-or-later
// The live view and the journal window on a 1024×768 projector: the view fits
// the screen with every column of the tree and of the subjects in sight, both
// zoom by keys and wheel and keep the size for the next run, both take input
// while a dialog of the program is open, and Enter presses the login window's
// focused button.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

#include "admin/AdminMenu.h"
#include "frame/LoginWindow.h"
#include "frame/view/JournalWindow.h"
#include "frame/view/LiveView.h"
#include "tests/support/WindowTest.h"
#include "ui/ViewZoom.h"

namespace tarvin::test {
namespace {

class ProjectorTest : public WindowTest {
protected:
    void TearDown() override {
        model().close();
        journal().close();
    }
    LiveView& model() { return *w->FormModel; }
    JournalWindow& journal() { return *w->FormJournal; }
    void show(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Ten subjects with namesakes and a name of all 50 letters; twenty objects
    // in a deep tree, with namesakes, a missing parent and a cycle of parents.
    void fullStore() {
        const QString longName = QStringLiteral("Преподаватель кафедры информационной безопасности!");
        ASSERT_EQ(longName.size(), 50);
        addSubject(longName, 4, Atomic | Military | Other);
        addSubject(QStringLiteral("Петров"), 3, Military);
        addSubject(QStringLiteral("Петров"), 2, Atomic | Other);
        for (int i = 4; i <= MaxSubjects; ++i) addSubject(QStringLiteral("Студент %1").arg(i), 1 + i % 4);
        addObject(QStringLiteral("Архив документов кафедры за все годы её работы"), 4, QString(),
                  Atomic | Military | Other);
        for (int j = 2; j <= 12; ++j)
            addObject(QStringLiteral("Папка уровня %1").arg(j), 4,
                      j == 2 ? QStringLiteral("Архив документов кафедры за все годы её работы")
                             : QStringLiteral("Папка уровня %1").arg(j - 1),
                      Atomic | Military | Other);
        addObject(QStringLiteral("Копия"), 1, QStringLiteral("Папка уровня 12"));
        addObject(QStringLiteral("Копия"), 2);
        addObject(QStringLiteral("Сирота"), 1, QStringLiteral("Объект, которого давно уже нет в хранилище"));
        addObject(QStringLiteral("X"), 4, QStringLiteral("Y"));
        addObject(QStringLiteral("Y"), 4, QStringLiteral("X"));
        for (int j = 18; j <= MaxObjects; ++j)
            addObject(QStringLiteral("Лист %1").arg(j), 1, QStringLiteral("Копия"));
        for (int n = 1; n <= MaxAccess; ++n)
            ASSERT_TRUE(
                RecordAccess(store, cp(QStringLiteral("Копия")), cp(QStringLiteral("Студент 4")), 'r'));
    }

    // Every name of the view whole in its column (the tree's with its
    // indentation), the columns wider than the view reached by scrolling
    // sideways, and every title at least its first letter and an ellipsis.
    static void namesWhole(QAbstractItemView* view, QHeaderView* header, int names) {
        SCOPED_TRACE(view->objectName().toStdString());
        const QAbstractItemModel* cells = view->model();
        auto* tree = qobject_cast<QTreeView*>(view);
        int count = 0;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int r = 0; r < cells->rowCount(parent); ++r) {
                if (tree && tree->isFirstColumnSpanned(r, parent)) continue;  // one text over all the columns
                const QModelIndex name = cells->index(r, names, parent);
                const int indent = tree ? (depth + 1) * tree->indentation() : 0;
                EXPECT_GE(header->sectionSize(names), view->sizeHintForIndex(name).width() + indent)
                    << name.data().toString().toStdString();
                ++count;
                walk(cells->index(r, 0, parent), depth + 1);
            }
        };
        walk(QModelIndex(), 0);
        EXPECT_GT(count, 0);
        EXPECT_EQ(view->horizontalScrollBar()->maximum(),
                  std::max(0, header->length() - view->viewport()->width()));
        const QFontMetrics metrics = header->fontMetrics();
        for (int c = 0; c < header->count(); ++c) {
            const QString title = cells->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(c),
                      std::min(metrics.horizontalAdvance(title),
                               metrics.horizontalAdvance(title.left(1) + QChar(0x2026))))
                << c;
        }
        EXPECT_EQ(header->textElideMode(), Qt::ElideRight);
    }
};

TEST_F(ProjectorTest, AFullStoreFitsTheScreenAndEveryNameIsWholeOrReachedByScrollingAtEveryZoom) {
    fullStore();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    w->Tarvin->Model1->trigger();
    show(model());
    EXPECT_TRUE(screen.contains(model().frameGeometry()))
        << model().frameGeometry().width() << "x" << model().frameGeometry().height();
    EXPECT_GE(model().width(), model().minimumSizeHint().width());
    EXPECT_EQ(model().tvObjects->headerItem()->text(0), QStringLiteral("№"));
    EXPECT_EQ(model().twSubjects->horizontalHeaderItem(0)->text(), QStringLiteral("№"));
    for (int points : {ViewZoom::normalPoints(), 18}) {
        SCOPED_TRACE(points);
        model().zoom->setPoints(points);
        QCoreApplication::processEvents();
        namesWhole(model().tvObjects, model().tvObjects->header(), 1);
        namesWhole(model().twSubjects, model().twSubjects->horizontalHeader(), 1);
        namesWhole(model().twAccesses, model().twAccesses->horizontalHeader(), 1);
    }
    EXPECT_EQ(model().tvObjects->topLevelItemCount() + 0,
              4);  // the tree, the orphan, the cycle, the lone copy

    // The longest name is whole in its tooltip too.
    QTableWidgetItem* longest = model().twSubjects->item(0, 1);
    EXPECT_EQ(longest->toolTip(), QStringLiteral("Преподаватель кафедры информационной безопасности!"));
    // Namesakes told apart by their slots.
    EXPECT_EQ(model().twSubjects->item(1, 0)->text() + model().twSubjects->item(1, 1)->text(),
              QStringLiteral("2Петров"));
    EXPECT_EQ(model().twSubjects->item(2, 0)->text() + model().twSubjects->item(2, 1)->text(),
              QStringLiteral("3Петров"));
    EXPECT_EQ(model().cbSubject->itemText(1), QStringLiteral("Петров (№ 2)"));
    // The parent column of a missing parent and a cycle is whole in its tooltip.
    QTreeWidgetItem* orphan =
        model().tvObjects->findItems(QStringLiteral("Сирота"), Qt::MatchExactly, 1).value(0);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->toolTip(4),
              QStringLiteral("«Объект, которого давно уже нет в хранилище»: такого объекта нет"));

    // Each table and section has its name for a screen reader.
    for (QWidget* named : std::initializer_list<QWidget*>{
             model().tvObjects, model().twSubjects, model().twAccesses, model().twReleased, model().twRights,
             model().tvChains, model().lbLast, journal().tvJournal})
        EXPECT_FALSE(named->accessibleName().isEmpty()) << named->objectName().toStdString();

    // A narrower window still keeps every name whole.
    model().resize(700, 600);
    QCoreApplication::processEvents();
    namesWhole(model().tvObjects, model().tvObjects->header(), 1);
    namesWhole(model().twSubjects, model().twSubjects->horizontalHeader(), 1);
}

// At 18 pt the reader may drag the splitters both ways and a column wider,
// which stays so; the choice lists open whole at the zoom, and the tooltips
// take the size of the window they show over.
TEST_F(ProjectorTest, AtEighteenPointsSplittersMoveBothWaysColumnsResizeAndListsAndTooltipsFollow) {
    fullStore();
    w->Tarvin->Model1->trigger();
    show(model());
    model().zoom->setPoints(18);
    QCoreApplication::processEvents();
    for (const char* name : {"both", "left", "right"}) {
        SCOPED_TRACE(name);
        auto* splitter = model().findChild<QSplitter*>(QString::fromLatin1(name));
        ASSERT_NE(splitter, nullptr);
        const QList<int> start = splitter->sizes();
        for (int step : {-80, 80}) {
            QList<int> moved = start;
            moved[0] += step;
            moved[1] -= step;
            splitter->setSizes(moved);
            QCoreApplication::processEvents();
            EXPECT_EQ(splitter->sizes(), moved) << step;
        }
    }

    QHeaderView* header = model().tvObjects->header();
    EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Interactive);
    header->resizeSection(2, header->sectionSize(2) + 60);
    const int set = header->sectionSize(2);
    model().Refresh();
    model().resize(model().width() - 40, model().height());
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(2), set);

    QComboBox* objects = model().cbChainObject;
    EXPECT_EQ(objects->view()->font().pointSize(), 18);
    int widest = 0;
    for (int i = 0; i < objects->count(); ++i)
        widest =
            std::max(widest, QFontMetrics(objects->view()->font()).horizontalAdvance(objects->itemText(i)));
    EXPECT_GT(objects->view()->minimumWidth(), widest);
    EXPECT_EQ(objects->toolTip(), objects->currentText());

    const auto tipOver = [](QWidget* widget) {
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), widget->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(widget, &help);
        return QToolTip::font().pointSize();
    };
    EXPECT_EQ(tipOver(model().tvObjects->viewport()), 18);
    EXPECT_EQ(tipOver(w->Tarvin->cbName), ViewZoom::normalPoints());
    QToolTip::hideText();
}

// Long names in the journal: at every zoom the verdict is whole and the
// reason in view, wrapped in its column; the name columns are cut short, the
// name whole in the cell's tooltip; the window opens on the screen, as wide as
// it allows.
TEST_F(ProjectorTest, TheJournalKeepsTheVerdictAndTheReasonInViewWithLongNamesAtEveryZoom) {
    const QString who = QStringLiteral("Преподаватель кафедры информационной безопасности");
    const QString on = QStringLiteral("Архив документов кафедры за все годы её работы");
    const std::string reason =
        "нет права w в матрице доступа, категории субъекта не покрывают категорий объекта, "
        "а уровень объекта 4 выше уровня допуска субъекта 1 и его текущего уровня 1";
    // As the journal quotes a name.
    const auto quoted = [](const QString& name) {
        std::string out(1, '"');
        out += name.toStdString();
        out += '"';
        return out;
    };
    for (int n = 0; n < 3; ++n)
        w->recorder.record(JournalEntry{quoted(who), Act::Write, quoted(on), Verdict::Refused, reason});
    w->Tarvin->Journal1->trigger();
    show(journal());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(journal().frameGeometry()));
    EXPECT_GE(journal().frameGeometry().width(), screen.width() - 16);

    QTableView* table = journal().tvJournal;
    QHeaderView* header = table->horizontalHeader();
    const QAbstractItemModel* rows = table->model();
    for (int points : {ViewZoom::Smallest, 9, 18, ViewZoom::Largest}) {
        SCOPED_TRACE(points);
        journal().zoom->setPoints(points);
        // The reason's column takes its width, then its rows their heights, a turn each.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        const int row = rows->rowCount() - 1;
        const QModelIndex verdict = rows->index(row, JournalWindow::Verdict);
        EXPECT_EQ(verdict.data().toString(), QStringLiteral("✗ отказано"));
        // The verdict whole, and the reason's column in view and wide enough to read.
        EXPECT_GE(header->sectionSize(JournalWindow::Verdict), table->sizeHintForIndex(verdict).width());
        const int right = header->sectionViewportPosition(JournalWindow::Reason) +
                          header->sectionSize(JournalWindow::Reason);
        EXPECT_LE(right, table->viewport()->width());
        EXPECT_GE(header->sectionSize(JournalWindow::Reason), table->viewport()->width() * 3 / 10 - 1);
        for (int c = 0; c < JournalWindow::ColumnCount; ++c) EXPECT_GE(header->sectionViewportPosition(c), 0);
        // The reason wraps onto lines of whole words: the row is as high as they
        // need (measured a little wider, for the cell's margins).
        const QFontMetrics metrics(table->font());
        const QRect wrapped =
            metrics.boundingRect(QRect(0, 0, header->sectionSize(JournalWindow::Reason) + 8, 1 << 20),
                                 Qt::TextWordWrap, QString::fromStdString(reason));
        EXPECT_GE(table->rowHeight(row), wrapped.height());
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    }
    // At the normal size the names are cut short, and whole in their tooltips.
    journal().zoom->setPoints(18);
    QCoreApplication::processEvents();
    for (int c : {JournalWindow::Who, JournalWindow::On}) {
        const QModelIndex name = rows->index(0, c);
        const QString whole = c == JournalWindow::Who ? who : on;
        EXPECT_LT(header->sectionSize(c), table->sizeHintForIndex(name).width()) << c;
        EXPECT_TRUE(
            name.data(Qt::ToolTipRole).toString().startsWith(QLatin1Char('"') + whole + QLatin1Char('"')))
            << c;
    }
}

// The picture holds every section whole at the zoom chosen: the tree, the
// subjects and the chains as tall as all their rows, the names as wide as
// they are; the window is left as it was; an SVG drawing of the same size too.
TEST_F(ProjectorTest, TheSavedPictureHoldsEverySectionWholeAsPngAndSvg) {
    fullStore();
    for (int j = 1; j <= 6; ++j)
        PassRight(store, j, 2, RightRead,
                  cp(QStringLiteral("Преподаватель кафедры информационной безопасности!")));
    store.Matrix(1, 1, RightRead) = 1;
    w->Tarvin->Model1->trigger();
    show(model());
    model().zoom->setPoints(18);
    QCoreApplication::processEvents();
    const QImage before = model().grab().toImage();
    const QString png = folder.filePath(QStringLiteral("модель.png"));
    ASSERT_TRUE(model().saveImage(png));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model().grab().toImage() == before);

    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    // Every row of the left column's three sections, one under another.
    int rows = 0;
    for (QTreeWidget* tree : {model().tvObjects, model().tvChains})
        for (QTreeWidgetItemIterator it(tree); *it; ++it) rows += tree->visualItemRect(*it).height();
    for (int r = 0; r < model().twSubjects->rowCount(); ++r) rows += model().twSubjects->rowHeight(r);
    EXPECT_GT(picture.height(), rows + 3 * model().tvObjects->header()->height());
    EXPECT_GT(picture.height(), model().height());
    // The tree as wide as its columns want, beside the right column.
    EXPECT_GT(picture.width(), model().tvObjects->header()->length());

    const QString svg = folder.filePath(QStringLiteral("модель.svg"));
#if TARVIN_SVG
    ASSERT_TRUE(model().saveImage(svg));
    QFile drawing(svg);
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QByteArray text = drawing.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains(
        QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(picture.width()).arg(picture.height()).toUtf8()));
    // Its text is text, the rows out of the window's sight too: the deepest
    // folder, the last subject and the last released entry.
    for (const QString& name :
         {QStringLiteral(">Папка уровня 12<"), QStringLiteral(">Студент 10<"), QStringLiteral(">49<")})
        EXPECT_TRUE(text.contains(name.toUtf8())) << name.toStdString();
#else
    // With no SVG module, no file at all rather than a PNG under its name.
    EXPECT_FALSE(model().saveImage(svg));
    EXPECT_FALSE(QFileInfo::exists(svg));
#endif

    // A folder where the file cannot go: false, and nothing written.
    for (const char* name : {"нет/модель.png", "нет/модель.svg"})
        EXPECT_FALSE(model().saveImage(folder.filePath(QString::fromUtf8(name)))) << name;
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("нет"))));
}

// The luminance contrast of two colours, as the web's accessibility rules
// measure it: 1 for the same, 21 for black on white.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The rows the last decision changed stand apart from the others by more than
// a washed-out projector takes away: a background of 3:1 at least against
// the rows of the style, bold text readable on it, a sign as tall as the text
// at every zoom; the line at the bottom is two lines high, short or long.
TEST_F(ProjectorTest, TheLastChangeIsMarkedToSurviveAProjectorAndTheBottomLineKeepsItsHeight) {
    fullStore();
    w->Tarvin->Model1->trigger();
    show(model());
    store.Subject(3).TekLev = 2;
    w->recorder.record(
        JournalEntry{"\"Петров\"", Act::Level, "-", Verdict::Done, "текущий уровень субъекта теперь 2"});
    QCoreApplication::processEvents();
    QTableWidgetItem* mark = model().twSubjects->item(2, 1);
    QTableWidgetItem* plain = model().twSubjects->item(3, 1);
    ASSERT_TRUE(LiveView::marked(mark));
    ASSERT_FALSE(LiveView::marked(plain));
    const QPalette palette = model().twSubjects->palette();
    const QColor back = mark->background().color();
    for (QPalette::ColorRole row : {QPalette::Base, QPalette::AlternateBase})
        EXPECT_GE(contrast(back, palette.color(row)), 3.0) << row;
    EXPECT_GE(contrast(back, mark->foreground().color()), 4.5);
    EXPECT_TRUE(mark->font().bold());
    EXPECT_FALSE(plain->font().bold());

    const QString shortLine = model().lbLast->text();
    const QString longLine =
        shortLine + QString(QStringLiteral(" и ещё одно длинное пояснение")).repeated(12);
    for (int points : {9, 18}) {
        SCOPED_TRACE(points);
        model().zoom->setPoints(points);
        QCoreApplication::processEvents();
        const int side = model().twSubjects->fontMetrics().height();
        EXPECT_EQ(model().twSubjects->iconSize(), QSize(side, side));
        EXPECT_EQ(model().tvChains->iconSize(), QSize(side, side));
        EXPECT_FALSE(model().twSubjects->item(2, 0)->icon().isNull());
        const QImage sign =
            model().twSubjects->item(2, 0)->icon().pixmap(model().twSubjects->iconSize()).toImage();
        EXPECT_EQ(sign.height(), side);

        const int twoLines = 2 * model().lbLast->fontMetrics().lineSpacing();
        const QRect sections = model().findChild<QWidget*>(QStringLiteral("both"))->geometry();
        for (const QString& text : {shortLine, longLine}) {
            model().lbLast->setText(text);
            QCoreApplication::processEvents();
            EXPECT_EQ(model().lbLast->contentsRect().height(), twoLines);
            EXPECT_EQ(model().findChild<QWidget*>(QStringLiteral("both"))->geometry(), sections);
        }
    }
    // Its tooltip tells it whole.
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), model().lbLast->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(model().lbLast, &help);
    EXPECT_EQ(QToolTip::text(), longLine);
    QToolTip::hideText();
}

// The view draws and measures its cells itself: every pixel of the window is
// as the style's own drawing of the same cells makes it (long names cut short,
// a right-aligned number, a changed row's sign and background, a chosen row
// with the focus, grantors wrapped in their column and a word too long for
// it), and every cell and row measures as the style measures it, at the
// normal size and zoomed.
TEST_F(ProjectorTest, TheCellsLookAndMeasureAsTheStyleDrawsThem) {
    fullStore();
    // A name of one word, wider than its column where the grantors wrap.
    store.Object(MaxObjects).Name.assign(cp(QStringLiteral("Папка_без_единого_пробела_в_её_длинном_имени")));
    for (int j = 1; j <= 6; ++j)
        PassRight(store, j, 2, RightRead,
                  cp(QStringLiteral("Преподаватель кафедры информационной безопасности!")));
    w->Tarvin->Model1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&model()));
    store.Subject(3).TekLev = 2;
    SetRights(store, 2, 3, std::array<bool, RightCount>{true, true, false, false, true});
    w->recorder.record(JournalEntry{AdministratorWho, Act::Rights, "\"Папка уровня 2\"", Verdict::Done, ""});
    QCoreApplication::processEvents();
    model().cbSubject->setCurrentIndex(1);
    model().twSubjects->setFocus();
    model().twSubjects->setCurrentCell(2, 1);
    model().tvObjects->setCurrentItem(model().tvObjects->topLevelItem(0)->child(0));
    QCoreApplication::processEvents();
    ASSERT_FALSE(model().twSubjects->item(2, 0)->icon().isNull());

    const std::initializer_list<QAbstractItemView*> views{model().tvObjects,  model().twSubjects,
                                                          model().twAccesses, model().twReleased,
                                                          model().twRights,   model().tvChains};
    struct Seen {
        QImage window;
        std::vector<int> sizes;  // each cell's width and height, then each table row's height
    };
    const auto seen = [&] {
        Seen out{model().grab().toImage(), {}};
        for (QAbstractItemView* view : views) {
            const QAbstractItemModel* cells = view->model();
            std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
                for (int r = 0; r < cells->rowCount(parent); ++r) {
                    for (int c = 0; c < cells->columnCount(parent); ++c) {
                        const QSize size = view->sizeHintForIndex(cells->index(r, c, parent));
                        out.sizes.insert(out.sizes.end(), {size.width(), size.height()});
                    }
                    if (qobject_cast<QTableView*>(view)) out.sizes.push_back(view->sizeHintForRow(r));
                    walk(cells->index(r, 0, parent));
                }
            };
            walk(QModelIndex());
        }
        return out;
    };
    for (int zoom : {0, 5}) {
        SCOPED_TRACE(zoom);
        if (zoom) {
            model().zoom->setPoints(model().zoom->points() + zoom);
            QCoreApplication::processEvents();
        }
        const Seen ours = seen();
        std::vector<QAbstractItemDelegate*> own;
        for (QAbstractItemView* view : views) {
            own.push_back(view->itemDelegate());
            view->setItemDelegate(new QStyledItemDelegate(view));
        }
        const Seen style = seen();
        EXPECT_EQ(ours.sizes, style.sizes);
        ASSERT_EQ(ours.window.size(), style.window.size());
        EXPECT_TRUE(ours.window == style.window);
        auto delegate = own.begin();
        for (QAbstractItemView* view : views) {
            delete view->itemDelegate();
            view->setItemDelegate(*delegate++);
        }
    }
}

// The view's sections and scroll bars draw themselves in bands: each draws,
// pixel for pixel, as a group box of its size, title and font, or a scroll bar
// of its size and place, does.
TEST_F(ProjectorTest, TheSectionsAndScrollBarsLookAsPlainOnesDo) {
    fullStore();
    w->Tarvin->Model1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&model()));
    const QList<QGroupBox*> sections = model().findChildren<QGroupBox*>();
    ASSERT_EQ(sections.size(), 6);
    const auto alone = [](QWidget& widget) {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    };
    int bars = 0;
    for (int zoom : {0, 5}) {
        model().zoom->setPoints(model().zoom->points() + zoom);
        QCoreApplication::processEvents();
        for (QGroupBox* section : sections) {
            SCOPED_TRACE(section->objectName().toStdString());
            QGroupBox box(section->title());
            box.setFont(section->font());
            box.resize(section->size());
            box.ensurePolished();
            // A title too long for its box ends in an ellipsis, where the plain
            // one is cut: the frames below them are the same.
            const int clipped =
                section->fontMetrics().horizontalAdvance(section->title()) + 8 > section->width()
                    ? section->fontMetrics().height() + 2
                    : 0;
            const QRect below(0, clipped, section->width(), section->height() - clipped);
            EXPECT_TRUE(alone(*section).copy(below) == alone(box).copy(below)) << clipped;
        }
        for (QAbstractItemView* view : model().findChildren<QAbstractItemView*>()) {
            QScrollBar* shown = view->verticalScrollBar();
            if (!shown->isVisible()) continue;
            SCOPED_TRACE(view->objectName().toStdString());
            ++bars;
            QScrollBar bar(Qt::Vertical);
            bar.setRange(shown->minimum(), shown->maximum());
            bar.setPageStep(shown->pageStep());
            bar.setSingleStep(shown->singleStep());
            bar.setValue(shown->value());
            bar.resize(shown->size());
            bar.ensurePolished();
            EXPECT_TRUE(alone(*shown) == alone(bar));
        }
    }
    EXPECT_GE(bars, 4);  // the tree, the subjects, the accesses and the rights scroll
}

TEST_F(ProjectorTest, ZoomKeysAndTheWheelChangeTheFontWithinItsBoundsAndTheNextRunKeepsIt) {
    addSubject(QStringLiteral("Анна"), 2);
    addObject(QStringLiteral("Папка"), 1);
    w->Tarvin->Model1->trigger();
    show(model());
    const int normal = ViewZoom::normalPoints();
    EXPECT_EQ(model().tvObjects->font().pointSize(), normal);
    QTest::keyClick(&model(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&model(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(model().tvObjects->font().pointSize(), normal + 2);
    EXPECT_EQ(model().twRights->font().pointSize(), normal + 2);  // its fixed-width font too
    EXPECT_EQ(model().twRights->font().family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QTest::keyClick(&model(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(model().tvObjects->font().pointSize(), normal + 1);
    QTest::keyClick(&model(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(model().tvObjects->font().pointSize(), normal);
    for (int i = 0; i < 40; ++i) QTest::keyClick(&model(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(model().font().pointSize(), ViewZoom::Largest);
    // Ctrl+wheel zooms; the wheel alone scrolls.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -240), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(model().tvObjects->viewport(), &down);
    EXPECT_EQ(model().font().pointSize(), ViewZoom::Largest - 2);
    for (int i = 0; i < 40; ++i) QTest::keyClick(&model(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(model().font().pointSize(), ViewZoom::Smallest);
    QTest::keyClick(&model(), Qt::Key_Plus, Qt::ControlModifier);
    model().resize(900, 640);
    model().close();

    w->Tarvin->Journal1->trigger();
    show(journal());
    QTest::keyClick(&journal(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(journal().tvJournal->font().pointSize(), normal + 1);
    journal().close();

    // The next run's windows open as these were left.
    WindowSet next(store, boxes, opener, folder.path().toStdString());
    EXPECT_EQ(next.FormModel->font().pointSize(), ViewZoom::Smallest + 1);
    EXPECT_EQ(next.FormJournal->font().pointSize(), normal + 1);
    next.FormModel->show();
    EXPECT_EQ(next.FormModel->size(), QSize(900, 640));
    next.FormModel->close();
}

TEST_F(ProjectorTest, TheViewsTakeKeysWhileAnAdministratorsDialogIsOpenAndTheLoginWindowDoesNot) {
    addSubject(QStringLiteral("Анна"), 2);
    addSubject(QStringLiteral("Борис"), 2);
    for (int j = 1; j <= MaxObjects; ++j)
        addObject(QStringLiteral("Объект %1").arg(j), 1,
                  j == 1 ? QString() : QStringLiteral("Объект %1").arg(j - 1));
    w->recorder.record(
        JournalEntry{"\"Анна\"", Act::Read, "\"Объект 1\"", Verdict::Refused, "нет права r в матрице"});
    w->recorder.record(JournalEntry{"\"Борис\"", Act::Read, "\"Объект 1\"", Verdict::Granted, ""});
    show(*w->Tarvin);
    AdminMenu& admin = *w->FormAdmin;
    ExecOpener real;
    bool ran = false;
    auto inside = [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &admin);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&admin));
        // The login window stays blocked: a key typed into it goes nowhere.
        w->Tarvin->cbName->setFocus();
        QTest::keyClick(w->Tarvin->windowHandle(), Qt::Key_A);
        EXPECT_TRUE(w->Tarvin->cbName->currentText().isEmpty());

        // Ctrl+M from the dialog opens the view, which then takes keys.
        QTest::keyClick(admin.windowHandle(), Qt::Key_M, Qt::ControlModifier);
        ASSERT_TRUE(model().isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&model()));
        QWindow* view = model().windowHandle();
        model().cbSubject->setFocus();
        ASSERT_EQ(model().cbSubject->currentText(), QStringLiteral("Анна"));
        QTest::keyClick(view, Qt::Key_Down);
        EXPECT_EQ(model().cbSubject->currentText(), QStringLiteral("Борис"));
        model().tvObjects->setFocus();
        QScrollBar* bar = model().tvObjects->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        QTest::keyClick(view, Qt::Key_End);
        EXPECT_EQ(bar->value(), bar->maximum());
        const int points = model().font().pointSize();
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(model().font().pointSize(), points + 1);

        // Ctrl+J from the dialog opens the journal, whose search field takes a text.
        admin.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&admin));
        QTest::keyClick(admin.windowHandle(), Qt::Key_J, Qt::ControlModifier);
        ASSERT_TRUE(journal().isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&journal()));
        QTest::keyClick(journal().windowHandle(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(journal().focusWidget(), journal().edFind);
        for (Qt::Key k : {Qt::Key_R, Qt::Key_E, Qt::Key_J})
            QTest::keyClick(journal().windowHandle(), k);  // no Cyrillic in Qt Test: a text no line holds
        EXPECT_EQ(journal().edFind->text(), QStringLiteral("rej"));
        EXPECT_EQ(journal().rowCount(), 0);
        ran = true;
    };
    QTimer::singleShot(0, &admin, [&] {
        inside();
        admin.reject();
    });
    QTimer::singleShot(30000, &admin, [&] { admin.reject(); });  // never a hang
    admin.FormShow();
    real.open(admin);
    EXPECT_TRUE(ran);
    EXPECT_EQ(admin.windowModality(), Qt::WindowModal);
    boxes.take();
}

TEST_F(ProjectorTest, EnterOnTheFocusedExitButtonClosesAsAClickDoes) {
    show(*w->Tarvin);
    w->Tarvin->Close1->setFocus();
    QTest::keyClick(w->Tarvin->Close1, Qt::Key_Return);
    EXPECT_FALSE(w->Tarvin->isVisible());
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Error(QStringLiteral("Файл \"objects.txt\" не найден.")),
                                              Info(QStringLiteral("Работа с программой завершена"))}));
    // Enter on "Дальше" still logs in.
    show(*w->Tarvin);
    retype(w->Tarvin->cbName, QStringLiteral("Администратор"));
    w->Tarvin->Next->setFocus();
    QTest::keyClick(w->Tarvin->Next, Qt::Key_Enter);
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormAdmin"}));
}

}  // namespace
}  // namespace tarvin::test
