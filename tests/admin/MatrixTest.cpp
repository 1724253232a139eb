// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "admin/AccessListView.h"
#include "admin/MatrixCell.h"
#include "admin/MatrixGrid.h"
#include "tests/admin/AdminTest.h"
#include "ui/ViewZoom.h"

namespace tarvin::test {
namespace {

// Checks the matrix editor, the grid and the view of live accesses against the store they share.
// Most tests fill the store directly, open a window as the menu does, then compare what it shows,
// or what its Apply wrote, with the expected rights. The name lists and the grid are filled when a
// window is shown, so a test that changes the store opens the window again before looking. Slots
// and rights in the store count from 1, while Qt's rows and columns count from 0.
const Box Changed = Info(QStringLiteral("Изменение прав доступа прошло успешно!"));

// One byte per right in the matrix's order, and the exact text, blanks included, that the grid
// must show for them.
struct CellCase {
    std::array<std::uint8_t, RightCount> rights;
    const char* text;
};

// Every combination of the five rights, r e w a c.
TEST(CellTextTest, GivesTheLettersThenABlankPerGrantedRight) {
    // Each right has a fixed place holding its letter or a blank, and one more blank is added at
    // the end per granted right. The length is therefore 5 plus the number of rights: none gives 5
    // blanks, "r w" gives 7 characters, and all five give 10.
    const CellCase cases[] = {
        {{0, 0, 0, 0, 0}, "     "},     {{0, 0, 0, 0, 1}, "    c "},     {{0, 0, 0, 1, 0}, "   a  "},
        {{0, 0, 0, 1, 1}, "   ac  "},   {{0, 0, 1, 0, 0}, "  w   "},     {{0, 0, 1, 0, 1}, "  w c  "},
        {{0, 0, 1, 1, 0}, "  wa   "},   {{0, 0, 1, 1, 1}, "  wac   "},   {{0, 1, 0, 0, 0}, " e    "},
        {{0, 1, 0, 0, 1}, " e  c  "},   {{0, 1, 0, 1, 0}, " e a   "},    {{0, 1, 0, 1, 1}, " e ac   "},
        {{0, 1, 1, 0, 0}, " ew    "},   {{0, 1, 1, 0, 1}, " ew c   "},   {{0, 1, 1, 1, 0}, " ewa    "},
        {{0, 1, 1, 1, 1}, " ewac    "}, {{1, 0, 0, 0, 0}, "r     "},     {{1, 0, 0, 0, 1}, "r   c  "},
        {{1, 0, 0, 1, 0}, "r  a   "},   {{1, 0, 0, 1, 1}, "r  ac   "},   {{1, 0, 1, 0, 0}, "r w    "},
        {{1, 0, 1, 0, 1}, "r w c   "},  {{1, 0, 1, 1, 0}, "r wa    "},   {{1, 0, 1, 1, 1}, "r wac    "},
        {{1, 1, 0, 0, 0}, "re     "},   {{1, 1, 0, 0, 1}, "re  c   "},   {{1, 1, 0, 1, 0}, "re a    "},
        {{1, 1, 0, 1, 1}, "re ac    "}, {{1, 1, 1, 0, 0}, "rew     "},   {{1, 1, 1, 0, 1}, "rew c    "},
        {{1, 1, 1, 1, 0}, "rewa     "}, {{1, 1, 1, 1, 1}, "rewac     "},
    };
    for (const CellCase& c : cases) {
        // The bytes are printed as int, since a stream would write a uint8_t as a character and
        // the failing case could not be read.
        EXPECT_EQ(cellText(c.rights), QString::fromLatin1(c.text))
            << int(c.rights[0]) << int(c.rights[1]) << int(c.rights[2]) << int(c.rights[3])
            << int(c.rights[4]);
    }
    // Any byte but 0 grants.
    EXPECT_EQ(cellText({2, 0, 0, 0, 255}), QStringLiteral("r   c  "));
}

class EditMatrixTest : public AdminTest {
protected:
    // The reference is bound before any SetUp runs, so the base class must have built the windows
    // in its own constructor.
    EditMatrixTest() : emd(*w->FormAdEMD) {}
    // The ticks come in the matrix's order, r e w a c, so they can be compared with a cell
    // position by position.
    std::vector<bool> rights() const {
        return ticks({emd.chbRead, emd.chbExec, emd.chbWrite, emd.chbModify, emd.chbControl});
    }
    // A click toggles, so boxes already in the wanted state are passed over. Clicking, unlike
    // setting the state, also goes through the path a user takes.
    void tickAll(bool on) {
        for (QCheckBox* b : {emd.chbRead, emd.chbExec, emd.chbWrite, emd.chbModify, emd.chbControl})
            if (b->isChecked() != on) b->click();
    }
    // Reads the five rights straight from the store, not from the window, so a test can tell what
    // Apply really wrote. The values are int so that a failure prints numbers.
    std::vector<int> cell(int obj, int sub) const {
        std::vector<int> out;
        for (int k = 1; k <= RightCount; ++k) out.push_back(store.Matrix(obj, sub, k));
        return out;
    }
    MatrixCellWindow& emd;
};

TEST_F(EditMatrixTest, ShowListsBothTablesAndUnticksTheRights) {
    // Slots 2 and 5 leave gaps, which must not appear as empty entries in the lists.
    addObject(QStringLiteral("Файл"), 1, QString(), NoCategory, {.slot = 2});
    addObject(QStringLiteral("Папка"), 1, QString(), NoCategory, {.slot = 5});
    addSubject(QStringLiteral("Анна"), 1, NoCategory, {.slot = 3});
    // A tick made before the showing must be gone after it.
    emd.chbWrite->click();
    open(w->FormAdEMD);
    EXPECT_EQ(itemsOf(emd.cbObj), (QStringList{QStringLiteral("Файл"), QStringLiteral("Папка")}));
    EXPECT_EQ(itemsOf(emd.cbSub), QStringList{QStringLiteral("Анна")});
    EXPECT_EQ(emd.cbObj->currentText(), QString());
    EXPECT_EQ(rights(), std::vector<bool>(5, false));
    EXPECT_EQ(emd.GroupBox1->title(), QStringLiteral("           Права  доступа"));
}

TEST_F(EditMatrixTest, ChoosingShowsTheCellAndAnEmptySubjectTextFindsTheFirstFreeSlot) {
    addObject(QStringLiteral("Файл"), 1);
    addSubject(QStringLiteral("Анна"), 1, NoCategory, {.slot = 1});
    // A subject deleted from slot 2 left rights behind.
    store.Matrix(1, 2, RightExec) = 1;
    // Анна in slot 1 holds r and c, which differ from the e left in slot 2, so the ticks tell
    // which slot was found.
    store.Matrix(1, 1, RightRead) = 1;
    store.Matrix(1, 1, RightControl) = 1;
    open(w->FormAdEMD);
    choose(emd.cbObj, QStringLiteral("Файл"));
    // No subject is chosen yet. The empty text matches the first slot with an empty name, here
    // slot 2, and so its leftover e is shown.
    EXPECT_EQ(rights(), (std::vector<bool>{false, true, false, false, false}));
    choose(emd.cbSub, QStringLiteral("Анна"));
    EXPECT_EQ(rights(), (std::vector<bool>{true, false, false, false, true}));
    // No cell for a name no slot bears.
    retype(emd.cbSub, QStringLiteral("Борис"));
    EXPECT_EQ(rights(), std::vector<bool>(5, false));
    retype(emd.cbSub, QStringLiteral("Анна"));
    // The subject is valid again, so the unticked boxes now come from the unknown object name.
    retype(emd.cbObj, QStringLiteral("Файл2"));
    EXPECT_EQ(rights(), std::vector<bool>(5, false));
}

TEST_F(EditMatrixTest, ApplyWritesTheCellOnlyAndTheViewsShowIt) {
    addObject(QStringLiteral("Файл"), 1);
    addSubject(QStringLiteral("Анна"), 1);
    addSubject(QStringLiteral("Борис"), 1);
    // Борис, in slot 2, starts with all five rights, so taking some away later can be seen.
    grantAll(1, 2);
    // The grantor entry and the live access are set up here because withdrawing rights must leave
    // both as they are.
    store.Subject(2).Grantor(1, RightRead).assign(cp(QStringLiteral("Анна")));
    ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Файл")), cp(QStringLiteral("Борис")), 'r'));
    open(w->FormAdEMD);
    choose(emd.cbObj, QStringLiteral("Файл"));
    choose(emd.cbSub, QStringLiteral("Анна"));
    tickAll(true);
    emd.Apply->click();
    EXPECT_EQ(cell(1, 1), (std::vector<int>{1, 1, 1, 1, 1}));
    open(w->FormAdMD);
    // Row 0 is Анна and column 0 is Файл: the grid turns the store's order of object, then
    // subject, around.
    EXPECT_EQ(w->FormAdMD->sgMatrix->item(0, 0)->text(), QStringLiteral("rewac     "));

    // Withdrawing from Борис leaves his grantor entry and his live access.
    choose(emd.cbSub, QStringLiteral("Борис"));
    EXPECT_EQ(rights(), std::vector<bool>(5, true));
    tickAll(false);
    // From a cleared set, this one click leaves w alone, which the store must then hold as 0 0 1 0
    // 0.
    emd.chbWrite->click();
    emd.Apply->click();
    // One box for Анна's Apply and one for that of Борис; nothing else was said in between.
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Changed, Changed}));
    EXPECT_EQ(cell(1, 2), (std::vector<int>{0, 0, 1, 0, 0}));
    // The neighbouring cell of the same object keeps what the first Apply wrote.
    EXPECT_EQ(cell(1, 1), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(fromStore(store.Subject(2).Grantor(1, RightRead).text()), QStringLiteral("Анна"));
    open(w->FormAdTD);
    EXPECT_EQ(memoLines(w->FormAdTD->mTekDostup),
              QStringList{QStringLiteral("субъект Борис объект Файл право r")});

    // Taking all rights from Анна must bring the grid's cell back to the five blanks of an empty
    // one.
    choose(emd.cbSub, QStringLiteral("Анна"));
    tickAll(false);
    emd.Apply->click();
    open(w->FormAdMD);
    EXPECT_EQ(w->FormAdMD->sgMatrix->item(0, 0)->text(), QStringLiteral("     "));
}

TEST_F(EditMatrixTest, ApplyRefusesMissingOrUnknownNamesObjectFirstAndWritesNothing) {
    addObject(QStringLiteral("Файл"), 1);
    addSubject(QStringLiteral("Анна"), 1);
    open(w->FormAdEMD);
    tickAll(true);
    // The image is taken after the ticks are set, as ticking alone writes nothing to the store.
    const auto before = image(store);
    struct Case {
        QString obj, sub;
        Box box;
    };
    // The order of the checks shows where both names are at fault: with both empty, or both
    // unknown, the box speaks of the object.
    const Case cases[] = {
        {QString(), QString(), EnterObject},
        {QString(), QStringLiteral("Анна"), EnterObject},
        {QStringLiteral("Файл"), QString(), EnterSubject},
        {QStringLiteral("Папка"), QStringLiteral("Анна"), NoSuchObject},
        {QStringLiteral("Папка"), QStringLiteral("Борис"), NoSuchObject},
        {QStringLiteral("Файл"), QStringLiteral("Борис"), NoSuchSubject},
    };
    for (const Case& c : cases) {
        emd.cbObj->setEditText(c.obj);
        emd.cbSub->setEditText(c.sub);
        // Changing the names reloads the ticks, so they are set again. Otherwise Apply could write
        // an empty cell over an empty one and the image would not show it.
        tickAll(true);
        emd.Apply->click();
        EXPECT_EQ(boxes.take(), std::vector<Box>{c.box}) << c.obj.toStdString() << "/" << c.sub.toStdString();
    }
    // Compared once after all six refusals, so a write by any of them shows here.
    EXPECT_EQ(image(store), before);
}

// The grid as a person reads it: row 0 is the header row of object names and
// column 0 the header column of subject names; the cells start at 1, 1.
class MatrixViewTest : public AdminTest {
protected:
    QTableWidget* grid() { return w->FormAdMD->sgMatrix; }
    // Qt's count leaves out the header row, so two subjects give 3 here.
    int rows() { return grid()->rowCount() + 1; }
    int columns() { return grid()->columnCount() + 1; }
    QString at(int row, int column) {
        // Maps the reader's position to Qt's: at(2, 0) is vertical header item 1, and at(1, 1) is
        // cell item 0, 0. The corner has no item.
        const QTableWidgetItem* item = row == 0 && column == 0 ? nullptr
                                       : row == 0              ? grid()->horizontalHeaderItem(column - 1)
                                       : column == 0           ? grid()->verticalHeaderItem(row - 1)
                                                               : grid()->item(row - 1, column - 1);
        // Qt returns null where no item was set, which reads as an empty text here.
        return item ? item->text() : QString();
    }
    // What the header shows for a section: Qt draws a section number where no
    // header item is set.
    QVariant shown(Qt::Orientation o, int section) { return grid()->model()->headerData(section, o); }
};

TEST_F(MatrixViewTest, NamesTheOccupiedSlotsInOrderAndSkipsTheFreeOnes) {
    addSubject(QStringLiteral("Анна"), 1, NoCategory, {.slot = 3});
    addSubject(QStringLiteral("Борис"), 1, NoCategory, {.slot = 9});
    addObject(QStringLiteral("Файл"), 1, QString(), NoCategory, {.slot = 7});
    addObject(QStringLiteral("Папка"), 1, QString(), NoCategory, {.slot = 20});
    // The store takes object, then subject: slot 7 is Файл and slot 3 is Анна. In the grid this
    // becomes row 1, column 1, because free slots take up no row or column.
    store.Matrix(7, 3, RightRead) = 1;
    store.Matrix(7, 3, RightWrite) = 1;
    store.Matrix(20, 9, RightControl) = 1;
    store.Matrix(1, 1, RightRead) = 1;  // a free slot's rights are not shown
    open(w->FormAdMD);

    ASSERT_EQ(rows(), 3);
    ASSERT_EQ(columns(), 3);
    const QStringList expected[] = {
        {QString(), QStringLiteral("Файл"), QStringLiteral("Папка")},
        {QStringLiteral("Анна"), QStringLiteral("r w    "), QStringLiteral("     ")},
        {QStringLiteral("Борис"), QStringLiteral("     "), QStringLiteral("    c ")},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(at(r, c), expected[r][c]) << r << "," << c;
    // The grid is for viewing; rights are changed in the editor, so a cell must not accept typing.
    EXPECT_FALSE(grid()->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid()->horizontalHeader()->isHidden());
    EXPECT_FALSE(grid()->verticalHeader()->isHidden());
    EXPECT_EQ(shown(Qt::Horizontal, 1).toString(), QStringLiteral("Папка"));
    EXPECT_EQ(shown(Qt::Vertical, 0).toString(), QStringLiteral("Анна"));
}

TEST_F(MatrixViewTest, FollowsTheTablesAtEveryShowing) {
    addObject(QStringLiteral("Файл"), 1);
    addSubject(QStringLiteral("Анна"), 1);
    open(w->FormAdMD);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(columns(), 2);

    // Both tables grow while the grid has already been filled once, so the next showing must add a
    // row and a column.
    addSubject(QStringLiteral("Борис"), 1);
    addObject(QStringLiteral("Папка"), 1);
    open(w->FormAdMD);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(columns(), 3);
    EXPECT_EQ(at(2, 0), QStringLiteral("Борис"));
    EXPECT_EQ(at(0, 2), QStringLiteral("Папка"));

    // Without subjects no name is written, not even a section number, and
    // nothing of the last showing stays.
    store.Subject(1).Name.assign("");
    // With both names emptied, no slot counts as a subject: the header row remains, and the two
    // objects still give 3 columns.
    store.Subject(2).Name.assign("");
    open(w->FormAdMD);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(columns(), 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at(0, c), QString()) << c;
    // A missing header item reads as empty through at() as well, so the model is asked too: it
    // would give the section number that Qt draws.
    for (int c = 0; c < 2; ++c) EXPECT_EQ(shown(Qt::Horizontal, c).toString(), QString()) << c;
}

TEST_F(MatrixViewTest, FullTablesGiveElevenRowsAndTwentyOneColumns) {
    for (int i = 1; i <= MaxSubjects; ++i) addSubject(QStringLiteral("С%1").arg(i), 1);
    for (int j = 1; j <= MaxObjects; ++j) addObject(QStringLiteral("О%1").arg(j), 1);
    // The last object and last subject meet in the corner cell, which would be the first to go
    // missing if a loop stopped one short.
    grantAll(20, 10);
    open(w->FormAdMD);
    // Ten subjects and twenty objects, each plus one for the header.
    EXPECT_EQ(rows(), 11);
    EXPECT_EQ(columns(), 21);
    EXPECT_EQ(at(10, 0), QStringLiteral("С10"));
    EXPECT_EQ(at(0, 20), QStringLiteral("О20"));
    EXPECT_EQ(at(10, 20), QStringLiteral("rewac     "));
}

// With 20 objects of long names the grid is wider than the window: scrolled to
// its last column, the subject names still stand at the left and the object
// names above the cells, and every cell can be reached.
TEST_F(MatrixViewTest, HeadersStayInViewWhileTheGridScrolls) {
    for (int i = 1; i <= MaxSubjects; ++i) addSubject(QStringLiteral("Субъект номер %1").arg(i), 1);
    for (int j = 1; j <= MaxObjects; ++j) addObject(QStringLiteral("Объект с длинным именем %1").arg(j), 1);
    grantAll(20, 10);
    MatrixWindow& md = *w->FormAdMD;
    md.show();
    md.FormShow();
    // Pending layout events are handled first, so that the scroll range and geometry read below
    // are the settled ones.
    QCoreApplication::processEvents();
    QScrollBar* across = grid()->horizontalScrollBar();
    // Without a range to scroll, the checks below would pass and prove nothing.
    ASSERT_GT(across->maximum(), 0) << "the grid fits; the test shows nothing";
    // Kept to show that scrolling sideways does not move the column of subject names.
    const QRect namesBefore = grid()->verticalHeader()->geometry();

    across->setValue(across->maximum());
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid()->verticalHeader()->geometry(), namesBefore);
    EXPECT_TRUE(grid()->verticalHeader()->isVisible());
    EXPECT_TRUE(grid()->horizontalHeader()->isVisible());
    const QRect viewport = grid()->viewport()->rect();
    // Item 9, 19 is subject 10 and object 20. Its rectangle is in the viewport's coordinates, so
    // it can be compared with the viewport's own.
    const QRect last = grid()->visualItemRect(grid()->item(9, 19));
    EXPECT_TRUE(viewport.contains(last)) << "the last cell is not reachable";
    // The header sections over the last column and beside the last row name them.
    const QHeaderView* top = grid()->horizontalHeader();
    const QHeaderView* left = grid()->verticalHeader();
    // The header is asked which section lies over the cell's centre, so a header that failed to
    // scroll along would give another number.
    EXPECT_EQ(top->logicalIndexAt(last.center().x()), 19);
    EXPECT_EQ(left->logicalIndexAt(last.center().y()), 9);
    EXPECT_EQ(shown(Qt::Horizontal, 19).toString(), QStringLiteral("Объект с длинным именем 20"));
    EXPECT_EQ(shown(Qt::Vertical, 9).toString(), QStringLiteral("Субъект номер 10"));
    md.close();
}

// The grid zooms as the views do (Ctrl+Plus, Ctrl+Minus, Ctrl+0), in its
// fixed-width font, and the next run opens it at the size it was left; every
// name is whole in its tooltip, and each cell's tells whose rights on what.
TEST_F(MatrixViewTest, ZoomsWithTheKeysKeepsTheSizeForTheNextRunAndTellsWholeNames) {
    const QString who = QStringLiteral("Преподаватель кафедры информационной безопасности");
    const QString what = QStringLiteral("Архив документов кафедры за все годы её работы");
    addSubject(who, 1);
    addSubject(QStringLiteral("Борис"), 1);
    addObject(what, 1);
    store.Matrix(1, 1, RightRead) = 1;
    store.Matrix(1, 1, RightControl) = 1;
    MatrixWindow& md = *w->FormAdMD;
    md.show();
    md.FormShow();
    // The window must be on the screen before keys are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&md));
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    const int normal = ViewZoom::normalPoints();
    EXPECT_EQ(grid()->font().pointSize(), normal);
    // The width at normal size, for comparison after zooming in.
    const int narrow = grid()->columnWidth(0);
    QTest::keyClick(&md, Qt::Key_Plus, Qt::ControlModifier);
    // Equal zooms in as Plus does, so the two presses together add 2 points.
    QTest::keyClick(&md, Qt::Key_Equal, Qt::ControlModifier);
    for (QWidget* part :
         std::initializer_list<QWidget*>{grid(), grid()->horizontalHeader(), grid()->verticalHeader()}) {
        // The headers are checked separately from the grid, since each part has its own font and
        // could be left at the old size.
        EXPECT_EQ(part->font().pointSize(), normal + 2);
        EXPECT_EQ(part->font().family(), fixed);
    }
    EXPECT_GT(grid()->columnWidth(0), narrow);
    // The column must widen with the font until the whole object name fits in its header.
    EXPECT_GE(grid()->horizontalHeader()->sectionSize(0),
              QFontMetrics(grid()->horizontalHeader()->font()).horizontalAdvance(what));
    QTest::keyClick(&md, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(grid()->font().pointSize(), normal + 1);
    EXPECT_GT(md.Label1->font().pointSizeF(), normal + 1.0);  // the title stays larger

    EXPECT_EQ(grid()->horizontalHeaderItem(0)->toolTip(), what);
    EXPECT_EQ(grid()->verticalHeaderItem(0)->toolTip(), who);
    // Row 0 holds r and c. The tooltip lists the letters without the blanks that the cell's text
    // has.
    EXPECT_EQ(grid()->item(0, 0)->toolTip(), QStringLiteral("«%1» — «%2»: rc").arg(who, what));
    EXPECT_EQ(grid()->item(1, 0)->toolTip(), QStringLiteral("«Борис» — «%1»: нет прав").arg(what));
    md.close();

    // A second set of windows on the same store stands for the next run. Its grid must have the
    // kept size, normal + 1, even before it is shown.
    WindowSet next(store, boxes, opener, std::string());
    EXPECT_EQ(next.FormAdMD->sgMatrix->font().pointSize(), normal + 1);
    next.FormAdMD->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(next.FormAdMD.get()));
    // Ctrl+0 goes back to the normal size whatever size was kept.
    QTest::keyClick(next.FormAdMD.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(next.FormAdMD->sgMatrix->font().pointSize(), normal);
    next.FormAdMD->close();
}

TEST(MatrixLegendTest, UsesLatinLettersThenCyrillicLookalikes) {
    Store store;
    RecordingBoxes boxes;
    RecordingOpener opener;
    WindowSet w(store, boxes, opener, std::string());
    const MatrixWindow& md = *w.FormAdMD;
    EXPECT_EQ(md.Label1->text(), QStringLiteral("Матрица  доступа"));
    EXPECT_EQ(md.Label5->text(), QStringLiteral("a - право на модификацию "));
    EXPECT_EQ(md.Label3->text().at(0), QLatin1Char('r'));
    // The two letters look like Latin c and e on the screen, so their code points are compared.
    EXPECT_EQ(md.Label6->text().at(0).unicode(), 0x0441);  // Cyrillic es
    EXPECT_EQ(md.Label7->text().at(0).unicode(), 0x0435);  // Cyrillic ie
}

TEST_F(AdminTest, CurrentAccessViewListsTheLiveAccessesAtEveryShowing) {
    addObject(QStringLiteral("Файл"), 1);
    addObject(QStringLiteral("Папка"), 1);
    // Before the first showing the memo still holds its own name as text; opening the view must
    // clear it.
    EXPECT_EQ(w->FormAdTD->mTekDostup->toPlainText(), QStringLiteral("mTekDostup"));
    open(w->FormAdTD);
    EXPECT_TRUE(memoLines(w->FormAdTD->mTekDostup).isEmpty());
    ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Файл")), cp(QStringLiteral("Анна")), 'r'));
    ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Папка")), cp(QStringLiteral("Борис")), 'w'));
    // Анна already has Файл open with r. The new mode replaces that entry and goes to the end, so
    // three calls leave two lines, with Борис first.
    ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Файл")), cp(QStringLiteral("Анна")), 'a'));
    const auto before = image(store);
    open(w->FormAdTD);
    EXPECT_EQ(memoLines(w->FormAdTD->mTekDostup),
              (QStringList{QStringLiteral("субъект Борис объект Папка право w"),
                           QStringLiteral("субъект Анна объект Файл право a")}));
    // Showing the list must not alter the store, the access list included.
    EXPECT_EQ(image(store), before);
}

}  // namespace
}  // namespace tarvin::test
