// SPDX-License-Identifier: GPL-3.0-or-later
// The journal window: opened from the login window's menu, it shows the
// folder's journal with the moved-aside part first, takes in the lines written
// while it is open, reads the files anew at each showing, and closes on Escape
// and with the main window.
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "frame/LoginWindow.h"
#include "frame/view/JournalWindow.h"
#include "tests/support/WindowTest.h"

namespace tarvin::test {
namespace {

using Lines = std::vector<std::string>;

// Lines in the journal's form, as an earlier run left them.
const std::string OldLine1 = "2026-01-10 09:00:00 | Программа | запуск | - | выполнено | -\n";
const std::string OldLine2 = "2026-01-10 09:00:05 | Администратор | вход | - | разрешено | -\n";
const std::string Line1 = "2026-01-11 10:15:00 | \"Анна\" | чтение | \"Папка\" | разрешено | -\n";
const std::string Line2 =
    "2026-01-11 10:15:30 | \"Анна\" | запись | \"Файл\" | отказано | нет права w в матрице\n";

const JournalEntry Refused{"\"Борис\"", Act::Write, "\"Папка\"", Verdict::Refused, "нет права w в матрице"};
// What a line written now ends with, after its time.
const QString RefusedText =
    QStringLiteral(" | \"Борис\" | запись | \"Папка\" | отказано | нет права w в матрице");

class JournalViewTest : public WindowTest {
protected:
    void TearDown() override { view().close(); }

    JournalWindow& view() { return *w->FormJournal; }
    // The shown rows as the lines they stand for, one a line, without the
    // check field that ends the lines the journal writes now.
    QString text() {
        QStringList shown;
        for (int r = 0; r < view().rowCount(); ++r) {
            const std::string line = view().lineAt(r).toStdString();
            shown << QString::fromStdString(std::string(JournalShown(line)));
        }
        return shown.join(QLatin1Char('\n'));
    }
    QStringList lines() { return text().split(QLatin1Char('\n')); }
    QScrollBar* bar() { return view().tvJournal->verticalScrollBar(); }
    void put(const char* file, const std::string& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    void open() {
        w->Tarvin->Journal1->trigger();
        ASSERT_TRUE(view().isVisible());
    }
    // Writes the entry as the program does and lets the event loop turn once:
    // the window takes in the lines written at its next turn, which is as soon
    // as a person could see them.
    void record(const JournalEntry& e) {
        w->record(e);
        QCoreApplication::processEvents();
    }
    void key(int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(view().tvJournal, &press);
    }
    // `count` lines in the journal's form, numbered.
    static std::string manyLines(int count) {
        std::string out;
        for (int n = 0; n < count; ++n)
            out += std::string("2026-01-10 09:00:00 | Программа | запуск | - | выполнено | строка ")
                       .append(std::to_string(n))
                       .append("\n");
        return out;
    }

    // A shown row's cells as the table draws them, joined by " | ".
    std::string cells(int row) {
        QStringList out;
        const QAbstractItemModel* m = view().tvJournal->model();
        for (int c = 0; c < JournalWindow::ColumnCount; ++c) out << m->index(row, c).data().toString();
        return out.join(QStringLiteral(" | ")).toStdString();
    }
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (int r = 0; r < view().rowCount(); ++r) out.push_back(cells(r));
        return out;
    }
    void chooseData(QComboBox* box, const QString& data) {
        const int index = box->findData(data);
        ASSERT_GE(index, 0) << data.toStdString();
        box->setCurrentIndex(index);
    }

    QTemporaryDir& dir = folder;  // the window set's own folder, where its journal is written
};

TEST_F(JournalViewTest, TheMenuOpensItWithTheOlderPartFirstAndTheNewestLineInView) {
    put("journal.1.txt", OldLine1 + OldLine2);
    put("journal.txt", Line1 + Line2);
    const QList<QAction*> menu = w->Tarvin->MainMenu1->actions();
    EXPECT_EQ(menu.indexOf(w->Tarvin->Journal1), menu.indexOf(w->Tarvin->Model1) + 1);
    EXPECT_EQ(w->Tarvin->Journal1->text(), QStringLiteral("&Журнал"));
    EXPECT_EQ(w->Tarvin->Journal1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));

    open();
    EXPECT_EQ(view().windowTitle(), QStringLiteral("Журнал"));
    EXPECT_EQ(text().toStdString(), OldLine1 + OldLine2 + Line1 + Line2.substr(0, Line2.size() - 1));
    EXPECT_EQ(view().focusWidget(), view().tvJournal);
    EXPECT_TRUE(opener.take().empty());  // a window of its own, not a modal one
    EXPECT_TRUE(boxes.take().empty());

    // It only reads: typing changes nothing.
    const QString before = text();
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(view().tvJournal, &x);
    key(Qt::Key_Backspace);
    key(Qt::Key_Delete);
    EXPECT_EQ(text(), before);
}

// The keys move through the lines from the newest: Home and End go to the
// first and the last line, Up to the one before.
TEST_F(JournalViewTest, HomeEndAndTheArrowsMoveThroughTheLines) {
    put("journal.txt", OldLine1 + OldLine2 + Line1 + Line2);
    open();
    const auto current = [&] { return view().tvJournal->currentIndex().row(); };
    EXPECT_EQ(current(), 3);
    key(Qt::Key_Home);
    EXPECT_EQ(current(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(current(), 3);
    key(Qt::Key_Up);
    EXPECT_EQ(current(), 2);
}

// Both parts nearly full, some twenty thousand lines, read whole at one
// showing with the newest line in view.
TEST_F(JournalViewTest, AFullJournalOpensWhole) {
    const std::string part = manyLines(10000);
    ASSERT_GT(part.size(), JournalLimit * 9 / 10);
    ASSERT_LE(part.size(), JournalLimit);
    put("journal.1.txt", part);
    put("journal.txt", part);
    open();
    EXPECT_EQ(lines().size(), 20000);
    EXPECT_EQ(text().toStdString() + "\n", part + part);
    ASSERT_GT(bar()->maximum(), 0);
    EXPECT_EQ(bar()->value(), bar()->maximum());
}

TEST_F(JournalViewTest, ALineWrittenWhileOpenComesLastAndFollowsUnlessScrolledUp) {
    put("journal.txt", manyLines(300));
    open();
    record(Refused);
    ASSERT_EQ(lines().size(), 301);
    EXPECT_TRUE(lines().back().endsWith(RefusedText)) << lines().back().toStdString();
    EXPECT_EQ(lines().back().size(), 19 + RefusedText.size());
    EXPECT_EQ(bar()->value(), bar()->maximum());

    // Scrolled up to read, the user stays where they are; the line still comes.
    bar()->setValue(10);
    record(Refused);
    EXPECT_EQ(lines().size(), 302);
    EXPECT_TRUE(lines().back().endsWith(RefusedText));
    EXPECT_EQ(bar()->value(), 10);

    // Back at the end, it follows again.
    bar()->setValue(bar()->maximum());
    record(Refused);
    EXPECT_EQ(lines().size(), 303);
    EXPECT_EQ(bar()->value(), bar()->maximum());
    EXPECT_TRUE(boxes.take().empty());
}

// Lines written one after another before the event loop turns all come in
// at its next turn, in order and through the filters; the row the user chose
// stays chosen, and the newest line is in view.
TEST_F(JournalViewTest, LinesWrittenTogetherComeInAtTheNextTurnThroughTheFilters) {
    put("journal.txt", manyLines(300));
    open();
    retype(view().edFind, QStringLiteral("строка"));
    ASSERT_EQ(view().rowCount(), 300);
    QTableView* table = view().tvJournal;
    table->selectRow(296);
    bar()->setValue(bar()->maximum());
    const QString chosen = view().lineAt(296);

    w->record(JournalEntry{"\"Борис\"", Act::Read, "\"Папка\"", Verdict::Granted, "строка 300"});
    w->record(Refused);
    w->record(JournalEntry{"\"Борис\"", Act::Read, "\"Файл\"", Verdict::Granted, "строка 301"});
    QCoreApplication::processEvents();
    ASSERT_EQ(view().rowCount(), 302);
    EXPECT_TRUE(
        lines()[300].endsWith(QStringLiteral(" | \"Борис\" | чтение | \"Папка\" | разрешено | строка 300")))
        << lines()[300].toStdString();
    EXPECT_TRUE(
        lines()[301].endsWith(QStringLiteral(" | \"Борис\" | чтение | \"Файл\" | разрешено | строка 301")))
        << lines()[301].toStdString();
    EXPECT_EQ(view().lbCount->text(), QStringLiteral("Показано строк: 302 из 303"));
    EXPECT_EQ(itemsOf(view().cbWho).last(), QStringLiteral("\"Борис\""));

    const QModelIndexList selected = table->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(view().lineAt(selected[0].row()), chosen);
    const QRect newest = table->visualRect(table->model()->index(301, 0));
    EXPECT_GE(newest.top(), 0);
    EXPECT_LE(newest.bottom(), table->viewport()->height());
    EXPECT_EQ(bar()->value(), bar()->maximum());
}

// A line the window has not taken in yet when it is shown again is read
// with the files, and comes once.
TEST_F(JournalViewTest, AShowingBeforeTheNextTurnShowsALineJustWrittenOnce) {
    put("journal.txt", Line1);
    open();
    w->record(Refused);
    view().close();
    open();
    QCoreApplication::processEvents();
    ASSERT_EQ(lines().size(), 2) << text().toStdString();
    EXPECT_TRUE(lines()[1].endsWith(RefusedText));
}

// The scroll bar on the screen is the one the window would draw now, after
// each line taken in: in a short journal its slider moves with every line,
// in a long one it stays at the end.
TEST_F(JournalViewTest, TheScrollBarOnTheScreenIsAsTheLinesLeftIt) {
    for (const int count : {40, 3000}) {
        SCOPED_TRACE(count);
        put("journal.txt", manyLines(count));
        open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
        const auto painted = [&] {
            for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        };
        painted();
        // What the screen holds where the scroll bar is, and the scroll bar
        // drawn afresh.
        const auto onScreen = [&] {
            const QPoint at = bar()->mapTo(&view(), QPoint(0, 0));
            return view()
                .screen()
                ->grabWindow(view().winId(), at.x(), at.y(), bar()->width(), bar()->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto drawn = [&] { return bar()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        ASSERT_TRUE(onScreen() == drawn());
        for (int n = 0; n < 3; ++n) {
            const QImage before = onScreen();
            record(Refused);
            painted();
            EXPECT_TRUE(onScreen() == drawn()) << "the slider as drawn before line " << n;
            if (count == 40) {
                EXPECT_FALSE(onScreen() == before) << "the slider did not move at line " << n;
            }
        }
        view().close();
    }
}

TEST_F(JournalViewTest, EachShowingReadsTheFilesAnew) {
    put("journal.txt", Line1);
    open();
    view().close();
    // Written while closed, and a part moved aside by someone else meanwhile.
    w->record(Refused);
    put("journal.1.txt", OldLine1);
    open();
    ASSERT_EQ(lines().size(), 3);
    EXPECT_EQ(lines()[0].toStdString() + "\n", OldLine1);
    EXPECT_EQ(lines()[1].toStdString() + "\n", Line1);
    EXPECT_TRUE(lines()[2].endsWith(RefusedText));
}

TEST_F(JournalViewTest, AnEmptyJournalShowsAHintUntilTheFirstLine) {
    open();
    EXPECT_TRUE(text().isEmpty());
    EXPECT_TRUE(view().lbEmpty->isVisible());
    EXPECT_EQ(view().lbEmpty->text(),
              QStringLiteral("Журнал пока пуст: события появятся здесь, как только произойдут."));
    record(Refused);
    EXPECT_FALSE(view().lbEmpty->isVisible());
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0].endsWith(RefusedText));
}

TEST_F(JournalViewTest, EscapeClosesItAndItGoesWithTheMainWindow) {
    open();
    key(Qt::Key_Escape);
    EXPECT_FALSE(view().isVisible());

    w->Tarvin->show();
    open();
    w->Tarvin->Close1->click();
    EXPECT_FALSE(w->Tarvin->isVisible());
    EXPECT_FALSE(view().isVisible());
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Error(QStringLiteral("Файл \"objects.txt\" не найден.")),
                                              Info(QStringLiteral("Работа с программой завершена"))}));
}

TEST_F(JournalViewTest, EachLineIsARowOfSixFieldsARefusalMarkedAndAForeignLineShownAsItIs) {
    const std::string chained =
        "2026-01-11 10:16:00 | \"Борис\" | выполнение | \"Файл\" | отказано | нет права e в матрице | "
        "#0123456789abcdef\n";
    put("journal.1.txt", OldLine1 + "обрывок строки");  // the older part ends torn
    put("journal.txt", Line1 + Line2 + chained + "что-то чужое\n");
    open();
    EXPECT_EQ(
        shown(),
        (Lines{"2026-01-10 09:00:00 | Программа | запуск | - | выполнено | -",
               "? |  | строка не в форме журнала |  |  | обрывок строки",
               "2026-01-11 10:15:00 | \"Анна\" | чтение | \"Папка\" | разрешено | -",
               "2026-01-11 10:15:30 | \"Анна\" | запись | \"Файл\" | ✗ отказано | нет права w в матрице",
               "2026-01-11 10:16:00 | \"Борис\" | выполнение | \"Файл\" | ✗ отказано | нет права e в матрице",
               "? |  | строка не в форме журнала |  |  | что-то чужое"}));
    const QAbstractItemModel* m = view().tvJournal->model();
    EXPECT_FALSE(m->index(2, JournalWindow::Verdict).data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(m->index(3, JournalWindow::Verdict).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->index(3, JournalWindow::Reason).data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("отказ"));
    EXPECT_EQ(m->index(4, 0).data(Qt::ToolTipRole).toString().toStdString() + "\n", chained);
    EXPECT_EQ(view().lineAt(4).toStdString() + "\n", chained);
    EXPECT_EQ(m->headerData(JournalWindow::Reason, Qt::Horizontal).toString(), QStringLiteral("Причина"));
}

TEST_F(JournalViewTest, ALongReasonWrapsInItsColumnWithNoScrollingSideways) {
    std::string reason;
    for (int i = 0; i < 30; ++i) reason += "причина отказа номер " + std::to_string(i) + " ";
    put("journal.txt", "2026-01-11 10:15:30 | \"Анна\" | запись | \"Файл\" | отказано | " + reason + "\n");
    open();
    ASSERT_EQ(view().rowCount(), 1);
    QTableView* table = view().tvJournal;
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    const QRect cell = table->visualRect(table->model()->index(0, JournalWindow::Reason));
    EXPECT_LE(cell.right(), table->viewport()->width());
    EXPECT_GT(cell.height(), 3 * table->fontMetrics().height());
}

// The window listens to the journal while it lives: a line written after it
// is gone reaches nobody.
TEST_F(JournalViewTest, AWindowGoneTakesItsListenerWithIt) {
    const std::size_t before = w->journal.listenerCount();
    {
        JournalWindow window(w->journal, w->mainWindow, nullptr);
        window.show();
        EXPECT_EQ(w->journal.listenerCount(), before + 1);
        record(Refused);
        EXPECT_EQ(window.rowCount(), 1);
        // A line it has not taken in yet when it goes is let go with it.
        w->record(Refused);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(w->journal.listenerCount(), before);
    record(Refused);
    EXPECT_TRUE(boxes.take().empty());
}

TEST_F(JournalViewTest, TheRowsNarrowToASubjectAVerdictAndAText) {
    put("journal.txt",
        OldLine1 + OldLine2 + Line1 + Line2 +
            "2026-01-11 10:16:00 | \"Борис\" | чтение | \"Файл\" | отказано | нет права r в матрице\n");
    open();
    EXPECT_EQ(itemsOf(view().cbWho), (QStringList{QStringLiteral("Все"), QStringLiteral("Программа"),
                                                  QStringLiteral("Администратор"), QStringLiteral("\"Анна\""),
                                                  QStringLiteral("\"Борис\"")}));
    EXPECT_EQ(itemsOf(view().cbVerdict),
              (QStringList{QStringLiteral("Все"), QStringLiteral("разрешено"), QStringLiteral("отказано"),
                           QStringLiteral("выполнено"), QStringLiteral("ошибка"), QStringLiteral("верно"),
                           QStringLiteral("неверно")}));
    chooseData(view().cbWho, QStringLiteral("\"Анна\""));
    EXPECT_EQ(lines(), (QStringList{QString::fromStdString(Line1).trimmed(),
                                    QString::fromStdString(Line2).trimmed()}));
    chooseData(view().cbVerdict, QStringLiteral("отказано"));
    EXPECT_EQ(lines(), QStringList{QString::fromStdString(Line2).trimmed()});
    EXPECT_EQ(view().lbCount->text(), QStringLiteral("Показано строк: 1 из 5"));
    // Anyone's refusals.
    chooseData(view().cbWho, QString());
    ASSERT_EQ(view().rowCount(), 2);
    EXPECT_TRUE(view().lineAt(1).contains(QStringLiteral("\"Борис\"")));

    // A text, in any case, anywhere in the line; Ctrl+F goes to its field.
    chooseData(view().cbVerdict, QString());
    view().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    QTest::keyClick(view().tvJournal, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view().focusWidget(), view().edFind);
    typeText(view().edFind, QStringLiteral("ФАЙЛ"));
    ASSERT_EQ(view().rowCount(), 2);
    EXPECT_TRUE(view().lineAt(0).contains(QStringLiteral("запись")));
    EXPECT_TRUE(view().lineAt(1).contains(QStringLiteral("\"Борис\"")));

    // A line written meanwhile shows only when it passes the filters; a new
    // subject joins the list.
    record(JournalEntry{"\"Вера\"", Act::Read, "\"Папка\"", Verdict::Granted, ""});
    EXPECT_EQ(view().rowCount(), 2);
    record(JournalEntry{"\"Вера\"", Act::Read, "\"Файл\"", Verdict::Granted, ""});
    ASSERT_EQ(view().rowCount(), 3);
    EXPECT_TRUE(lines()[2].endsWith(QStringLiteral(" | \"Вера\" | чтение | \"Файл\" | разрешено | -")));
    EXPECT_EQ(itemsOf(view().cbWho).last(), QStringLiteral("\"Вера\""));
    retype(view().edFind, QString());
    EXPECT_EQ(view().rowCount(), 7);
}

}  // namespace
}  // namespace tarvin::test
