// SPDX-License-Identifier: GPL-3.0-or-later
// The live view of the model: what it draws of the tree, the subjects, the
// current accesses and one subject's rights, and that it follows every change
// the real windows make.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "admin/CreateSubject.h"
#include "admin/DeleteObject.h"
#include "frame/view/LiveView.h"
#include "tests/user/UserTest.h"

namespace tarvin::test {
namespace {

const QString Anna = QStringLiteral("Анна");
const QString Boris = QStringLiteral("Борис");
const QString Vera = QStringLiteral("Вера");
const QString Dad = QStringLiteral("Папка");
const QString File = QStringLiteral("Файл");
using Lines = std::vector<std::string>;

class ModelTest : public UserTest {
protected:
    // The workspace shows as it does in the program, so that the view sees
    // who works and when the workspace closes.
    ModelTest() {
        opener.onOpen("FormUser", [](Form& f) { f.show(); });
    }
    LiveView& model() { return *w->FormModel; }
    void openModel() {
        w->Tarvin->Model1->trigger();
        ASSERT_TRUE(model().isVisible());
    }
    // The tree one line a node, indented two blanks a level: name | level |
    // categories | parent column (the slot number before them left out).
    std::vector<std::string> tree() {
        std::vector<std::string> lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            lines.push_back((QString(depth * 2, QLatin1Char(' ')) +
                             QStringList{item->text(1), item->text(2), item->text(3), item->text(4)}.join(
                                 QStringLiteral(" | ")))
                                .toStdString());
            for (int c = 0; c < item->childCount(); ++c) walk(item->child(c), depth + 1);
        };
        for (int r = 0; r < model().tvObjects->topLevelItemCount(); ++r)
            walk(model().tvObjects->topLevelItem(r), 0);
        return lines;
    }
    static std::vector<std::string> rows(const QTableWidget* t, int from = 0) {
        std::vector<std::string> out;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = from; c < t->columnCount(); ++c)
                cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
            out.push_back(cells.join(QStringLiteral(" | ")).toStdString());
        }
        return out;
    }
    // The subjects' rows without their slot numbers.
    std::vector<std::string> subjectRows() { return rows(model().twSubjects, 1); }
    std::string rightsOf(const QString& object) {
        const QTableWidget* t = model().twRights;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 1)->text() == object) return t->item(r, 2)->text().toStdString();
        return "(no row)";
    }
    // The chains of passing one line a node, two blanks a level: subject | № | where from.
    std::vector<std::string> chains() {
        std::vector<std::string> lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            lines.push_back(
                (QString(depth * 2, QLatin1Char(' ')) +
                 QStringList{item->text(0), item->text(1), item->text(2)}.join(QStringLiteral(" | ")))
                    .toStdString());
            for (int c = 0; c < item->childCount(); ++c) walk(item->child(c), depth + 1);
        };
        for (int r = 0; r < model().tvChains->topLevelItemCount(); ++r)
            walk(model().tvChains->topLevelItem(r), 0);
        return lines;
    }
    // Which chain lines are marked, by their subject.
    std::vector<std::string> markedChains() {
        std::vector<std::string> names;
        for (QTreeWidgetItemIterator it(model().tvChains); *it; ++it)
            if (LiveView::marked(*it)) names.push_back((*it)->text(0).toStdString());
        return names;
    }
    void chooseChain(int obj, int right) {
        model().cbChainObject->setCurrentIndex(model().cbChainObject->findData(obj));
        model().cbChainRight->setCurrentIndex(model().cbChainRight->findData(right));
    }
    std::string grantorsOf(const QString& object) {
        const QTableWidget* t = model().twRights;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 1)->text() == object) return t->item(r, 3)->text().toStdString();
        return "(no row)";
    }
    // The rows of a table that are marked, by their first two cells.
    static std::vector<std::string> markedRows(const QTableWidget* t) {
        std::vector<std::string> out;
        for (int r = 0; r < t->rowCount(); ++r) {
            if (!LiveView::marked(t->item(r, 0))) continue;
            // A sign and a background, not the colour alone.
            EXPECT_FALSE(t->item(r, 0)->icon().isNull());
            EXPECT_EQ(t->item(r, 1)->background().color(), t->item(r, 0)->background().color());
            out.push_back(
                (t->item(r, 0)->text() + QStringLiteral(" ") + t->item(r, 1)->text()).toStdString());
        }
        return out;
    }
    void chooseSubject(const QString& name) {
        const int index = model().cbSubject->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        model().cbSubject->setCurrentIndex(index);
    }
    void TearDown() override {
        user().close();
        model().close();
    }
};

TEST_F(ModelTest, TheMenuOpensItAndItDrawsNamesakesAMissingParentAndACycle) {
    addObject(QStringLiteral("B"), 2, QString(), NoCategory, {.slot = 1});
    addObject(QStringLiteral("A"), 3, QString(), Atomic | Other, {.slot = 2});
    addObject(QStringLiteral("B"), 1, QStringLiteral("A"), Military, {.slot = 3});
    addObject(QStringLiteral("C"), 1, QStringLiteral("B"), NoCategory, {.slot = 4});
    addObject(QStringLiteral("Сирота"), 1, QStringLiteral("Нет такого"), NoCategory, {.slot = 5});
    addObject(QStringLiteral("X"), 4, QStringLiteral("Y"), NoCategory, {.slot = 6});
    addObject(QStringLiteral("Y"), 4, QStringLiteral("X"), NoCategory, {.slot = 7});
    addObject(QStringLiteral("Z"), 4, QStringLiteral("Y"), NoCategory, {.slot = 8});
    addObject(QStringLiteral("Сам"), 1, QStringLiteral("Сам"), NoCategory, {.slot = 9});
    store.Object(10).DadName.assign("A");  // a free slot is no object
    openModel();
    EXPECT_EQ(w->Tarvin->MainMenu1->actions().indexOf(w->Tarvin->Model1),
              w->Tarvin->MainMenu1->actions().indexOf(w->Tarvin->About1) + 1);
    EXPECT_EQ(model().windowTitle(), QStringLiteral("Модель"));
    // "C" names "B" as its parent: it stands under the first "B", whose level
    // bounded it; the second "B" is a node of its own under "A".
    EXPECT_EQ(tree(), (Lines{
                          ("B | конфиденциально | нет | корень"),
                          std::string("  C | несекретно | нет | B"),
                          std::string("A | секретно | атомная, другие | корень"),
                          std::string("  B | несекретно | военная | A"),
                          std::string("Сирота | несекретно | нет | «Нет такого»: такого объекта нет"),
                          std::string("X | совершенно секретно | нет | «Y»: цикл отцов"),
                          std::string("  Y | совершенно секретно | нет | X"),
                          std::string("    Z | совершенно секретно | нет | Y"),
                          std::string("Сам | несекретно | нет | «Сам»: цикл отцов"),
                      }));
    EXPECT_EQ(model().focusWidget(), model().tvObjects);
}

TEST_F(ModelTest, FollowsRequestsLevelChangesRefusalsAndTheWorkingSubject) {
    const int anna = addSubject(Anna, 3, Atomic);
    addSubject(Boris, 2);
    const int dad = addObject(Dad, 2);
    setRights(dad, anna, {RightRead, RightWrite});
    openModel();
    EXPECT_EQ(subjectRows(), (Lines{std::string("Анна | секретно | несекретно | атомная | "),
                                    std::string("Борис | конфиденциально | несекретно | нет | ")}));

    login(Anna);
    EXPECT_EQ(subjectRows()[0], std::string("Анна | секретно | несекретно | атомная | работает"));
    EXPECT_EQ(model().cbSubject->currentText(), Anna);
    chooseObject(Dad);
    ASSERT_EQ(run(OptWrite), (std::vector<Box>{Info(QStringLiteral("Доступ на запись получен!"))}));
    EXPECT_EQ(subjectRows()[0], std::string("Анна | секретно | конфиденциально | атомная | работает"));
    EXPECT_EQ(rows(model().twAccesses), Lines{std::string("1 | Анна | Папка | w")});
    EXPECT_TRUE(rows(model().twReleased).empty());

    // A read of the same object releases the write: the entry moves apart.
    // The store blanks its names; the view tells the ones it saw, and says so.
    ASSERT_EQ(run(OptRead), (std::vector<Box>{Info(QStringLiteral("Доступ на чтение получен!"))}));
    EXPECT_EQ(rows(model().twAccesses), Lines{std::string("2 | Анна | Папка | r")});
    EXPECT_EQ(store.Entry(1).SubName.text(), " ");
    EXPECT_EQ(rows(model().twReleased), Lines{std::string("1 | Анна | Папка")});
    EXPECT_TRUE(model().twReleased->item(0, 1)->toolTip().startsWith(QStringLiteral(
        "Анна\n(в хранилище имена освобождённой записи стёрты; показаны те, что она носила)")));

    // Refusing the read through its window.
    EXPECT_TRUE(run(OptRefuse).empty());
    opener.take();
    choose(w->FormUsOtD->cbTekDostup, QStringLiteral("субъект Анна объект Папка право r"));
    w->FormUsOtD->Button2->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("В доступе отказано!"))}));
    EXPECT_TRUE(rows(model().twAccesses).empty());
    EXPECT_EQ(rows(model().twReleased),
              (Lines{std::string("1 | Анна | Папка"), std::string("2 | Анна | Папка")}));
    // A release that keeps the names (a refusal) shows them as the store has them.
    EXPECT_FALSE(model().twReleased->item(1, 1)->toolTip().contains(QStringLiteral("стёрты")));

    // A level change.
    EXPECT_TRUE(run(OptLevel).empty());
    opener.take();
    pick(w->FormUsEdLZ->rgTekLev, 2);
    w->FormUsEdLZ->Button2->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Текущий уровень защиты изменён!"))}));
    EXPECT_EQ(subjectRows()[0], std::string("Анна | секретно | секретно | атомная | работает"));

    user().close();
    EXPECT_EQ(subjectRows()[0], std::string("Анна | секретно | секретно | атомная | "));
}

TEST_F(ModelTest, FollowsCreationDeletionWithDescendantsAndTheAdministrator) {
    const int anna = addSubject(Anna, 3);
    const int dad = addObject(Dad, 2);
    addObject(QStringLiteral("Лист"), 1, Dad);
    addObject(QStringLiteral("Почка"), 1, QStringLiteral("Лист"));
    setRights(dad, anna, {RightWrite});
    openModel();
    login(Anna);
    chooseObject(Dad);
    run(OptWrite);

    EXPECT_TRUE(run(OptCreate).empty());
    opener.take();
    CreateRequestWindow& create = *w->ZaprosonCreate;
    retype(create.Edit1, QStringLiteral("Новый"));
    retype(create.cbDadObj, Dad);
    pick(create.RadioGroup1, 0);
    create.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Создание объекта прошло успешно"))}));
    EXPECT_EQ(tree(), (Lines{std::string("Папка | конфиденциально | нет | корень"),
                             std::string("  Лист | несекретно | нет | Папка"),
                             std::string("    Почка | несекретно | нет | Лист"),
                             std::string("  Новый | несекретно | нет | Папка")}));

    EXPECT_TRUE(run(OptDelete).empty());
    opener.take();
    choose(w->ZaprosOnDelete->DeleteObj, QStringLiteral("Лист"));
    boxes.answer(Answer::Yes);
    w->ZaprosOnDelete->Apply->click();
    boxes.take();
    EXPECT_EQ(tree(), (Lines{std::string("Папка | конфиденциально | нет | корень"),
                             std::string("  Новый | несекретно | нет | Папка")}));
    user().close();

    // The administrator creates a subject and deletes the root with its child.
    w->showModal(*w->FormAdCS);
    opener.take();
    CreateSubjectWindow& cs = *w->FormAdCS;
    typeText(cs.cbName, Vera);
    pick(cs.RadioGroup1, 3);
    cs.Apply->click();
    boxes.take();
    EXPECT_EQ(subjectRows().size(), 2);
    EXPECT_EQ(subjectRows()[1], std::string("Вера | совершенно секретно | несекретно | нет | "));

    w->showModal(*w->FormAdDO);
    opener.take();
    choose(w->FormAdDO->ComboBox1, Dad);
    boxes.answer(Answer::Yes);
    w->FormAdDO->Apply->click();
    boxes.take();
    EXPECT_TRUE(tree().empty());
    EXPECT_TRUE(rows(model().twRights).empty());
}

TEST_F(ModelTest, FollowsPassingAndAWithdrawalThatCascades) {
    const int anna = addSubject(Anna, 2);
    addSubject(Boris, 2);
    addSubject(Vera, 2);
    const int dad = addObject(Dad, 1);
    const int file = addObject(File, 1, Dad);
    setRights(dad, anna, {RightWrite});
    setRights(file, anna, {RightRead, RightControl});
    PassRight(store, file, 3, RightRead, cp(Boris));  // Вера holds r from Борис
    store.Matrix(file, 2, RightRead) = 1;
    openModel();
    chooseSubject(Vera);
    EXPECT_EQ(rightsOf(File), std::string("r    "));

    login(Anna);
    chooseObject(Dad);
    run(OptWrite);
    chooseObject(File);
    EXPECT_TRUE(run(OptControl).empty());
    opener.take();
    PassRightsWindow& cp = *w->FormUsCP;
    choose(cp.cbNamSub, Boris);
    cp.chbRead->setChecked(true);
    cp.chbControl->setChecked(true);
    cp.Apply->click();
    boxes.take();
    user().close();
    chooseSubject(Boris);
    EXPECT_EQ(rightsOf(File), std::string("r   c"));

    // Анна withdraws r from Борис: Вера, who had it from him, loses it too.
    login(Anna);
    chooseObject(File);
    run(OptControl);
    opener.take();
    choose(cp.cbNamSub, Boris);
    pick(cp.rgType, 1);
    cp.chbControl->setChecked(true);
    cp.chbRead->setChecked(false);
    cp.Apply->click();
    boxes.take();
    EXPECT_EQ(rightsOf(File), std::string("r   c"));  // the view follows the working subject, Анна
    user().close();
    chooseSubject(Boris);
    EXPECT_EQ(rightsOf(File), std::string("    c"));
    chooseSubject(Vera);
    EXPECT_EQ(rightsOf(File), std::string("     "));
}

// An entry released with its names blanked before the view ever saw it live:
// the view says plainly there is no name to show.
TEST_F(ModelTest, AReleasedEntryItNeverSawLiveSaysTheStoreKeepsNoName) {
    addSubject(Anna, 2);
    addObject(Dad, 1);
    ASSERT_TRUE(RecordAccess(store, cp(Dad), cp(Anna), 'w'));
    ASSERT_TRUE(RecordAccess(store, cp(Dad), cp(Anna), 'r'));
    openModel();
    EXPECT_EQ(rows(model().twReleased), Lines{std::string("1 | имя не хранится | имя не хранится")});
    EXPECT_EQ(
        model().twReleased->item(0, 2)->toolTip(),
        QStringLiteral("Хранилище не хранит имён освобождённой записи, а действующей окно её не видело."));
    EXPECT_EQ(rows(model().twAccesses), Lines{std::string("2 | Анна | Папка | r")});
}

// Ten subjects, twenty objects and fifty entries: every one is drawn, the
// deepest node twenty levels down.
TEST_F(ModelTest, AFullStoreDrawsEveryRow) {
    for (int i = 1; i <= MaxSubjects; ++i) addSubject(QStringLiteral("Субъект %1").arg(i), 4);
    for (int j = 1; j <= MaxObjects; ++j)
        addObject(QStringLiteral("Объект %1").arg(j), 1,
                  j == 1 ? QString() : QStringLiteral("Объект %1").arg(j - 1));
    for (int n = 1; n <= MaxAccess; ++n)
        ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Объект %1").arg(1 + (n - 1) % MaxObjects)),
                                 cp(QStringLiteral("Субъект %1").arg(1 + (n - 1) / MaxObjects)),
                                 "rw"[n % 2]));
    openModel();
    model().Refresh();
    EXPECT_EQ(tree().size(), MaxObjects);
    EXPECT_EQ(tree().back().substr(0, 38), std::string(38, ' '));
    EXPECT_EQ(model().twSubjects->rowCount(), MaxSubjects);
    EXPECT_EQ(model().twAccesses->rowCount(), MaxAccess);
}

TEST_F(ModelTest, APassAndACascadingWithdrawalShowInTheChainsAndTheGrantorsAtOnce) {
    const int anna = addSubject(Anna, 2);
    const int boris = addSubject(Boris, 2);
    const int vera = addSubject(Vera, 2);
    const int dad = addObject(Dad, 1);
    const int file = addObject(File, 1, Dad);
    setRights(dad, anna, {RightWrite});
    setRights(file, anna, {RightRead, RightControl});
    PassRight(store, file, vera, RightRead, cp(Boris));  // from Борис, who holds nothing yet
    openModel();
    // The first passed right is chosen at the start.
    EXPECT_EQ(model().cbChainObject->currentText(), File);
    EXPECT_EQ(model().cbChainRight->currentText(), QStringLiteral("r — чтение"));
    EXPECT_EQ(chains(), (Lines{"Анна | 1 | назначено администратором",
                               "«Борис» | — | передал право, но сам его уже не имеет",
                               "  Вера | 3 | передано «Борис»"}));
    chooseSubject(Vera);
    EXPECT_EQ(grantorsOf(File), "r — от «Борис», который этого права уже не имеет");

    login(Anna);
    chooseObject(Dad);
    run(OptWrite);
    chooseObject(File);
    EXPECT_TRUE(run(OptControl).empty());
    opener.take();
    PassRightsWindow& cp = *w->FormUsCP;
    choose(cp.cbNamSub, Boris);
    cp.chbRead->setChecked(true);
    cp.chbControl->setChecked(true);
    cp.Apply->click();
    boxes.take();
    // At once, with the workspace still open.
    EXPECT_EQ(chains(), (Lines{"Анна | 1 | назначено администратором", "  Борис | 2 | передано «Анна»",
                               "    Вера | 3 | передано «Борис»"}));
    EXPECT_EQ(markedChains(), (std::vector<std::string>{"Борис"}));
    EXPECT_EQ(grantorsOf(File), "rc — администратор");  // Анна's, who works
    chooseSubject(Boris);
    EXPECT_EQ(grantorsOf(File), "rc — от «Анна»");
    EXPECT_EQ(markedRows(model().twRights), (std::vector<std::string>{"2 Файл"}));
    chooseSubject(Vera);
    EXPECT_EQ(grantorsOf(File), "r — от «Борис»");
    EXPECT_TRUE(markedRows(model().twRights).empty());

    // The withdrawal from Борис takes Вера's right too, as the chain showed:
    // both stay in their places for this change, saying what they lost.
    run(OptControl);
    opener.take();
    choose(cp.cbNamSub, Boris);
    pick(cp.rgType, 1);
    cp.chbControl->setChecked(true);
    cp.chbRead->setChecked(false);
    cp.Apply->click();
    boxes.take();
    EXPECT_EQ(chains(), (Lines{"Анна | 1 | назначено администратором", "  Борис | 2 | потерял r",
                               "    Вера | 3 | потерял r"}));
    EXPECT_EQ(markedChains(), (std::vector<std::string>{"Борис", "Вера"}));
    EXPECT_EQ(grantorsOf(File), "");
    EXPECT_EQ(markedRows(model().twRights), (std::vector<std::string>{"2 Файл"}));
    EXPECT_EQ(markedRows(model().twSubjects), (std::vector<std::string>{"2 Борис", "3 Вера"}));
    // The control right Борис kept is drawn as it stands.
    chooseChain(file, RightControl);
    EXPECT_EQ(chains(), (Lines{"Анна | 1 | назначено администратором", "  Борис | 2 | передано «Анна»"}));
    chooseChain(file, RightRead);

    // The next decision draws the chain as it stands.
    chooseObject(Dad);
    run(OptWrite);
    EXPECT_EQ(chains(), (Lines{"Анна | 1 | назначено администратором"}));
    EXPECT_TRUE(markedChains().empty());
    (void)boris;
}

TEST_F(ModelTest, TheLastDecisionsRowsAreMarkedUntilTheNextAndItsLineIsTold) {
    const int anna = addSubject(Anna, 3);
    addSubject(Boris, 2);
    const int dad = addObject(Dad, 2);
    const int file = addObject(File, 1);
    setRights(dad, anna, {RightWrite});
    openModel();
    EXPECT_EQ(model().lbLast->text(), QStringLiteral("Решений пока не было."));
    EXPECT_TRUE(markedRows(model().twSubjects).empty());

    login(Anna);
    chooseObject(Dad);
    run(OptWrite);
    // The entry and the level it raised.
    EXPECT_EQ(markedRows(model().twAccesses), (std::vector<std::string>{"1 Анна"}));
    EXPECT_EQ(markedRows(model().twSubjects), (std::vector<std::string>{"1 Анна"}));
    EXPECT_TRUE(model().lbLast->text().startsWith(QStringLiteral("Последнее решение, ")));
    EXPECT_TRUE(model().lbLast->text().endsWith(
        QStringLiteral(": \"Анна\" — запись \"Папка\" — разрешено: текущий уровень субъекта теперь 2")))
        << model().lbLast->text().toStdString();

    // A refusal changes nothing: the marks go, the line tells why.
    chooseObject(File);
    EXPECT_EQ(run(OptRead), (std::vector<Box>{NoRight, Error(QStringLiteral("Нет доступа на чтение!"))}));
    EXPECT_TRUE(markedRows(model().twAccesses).empty());
    EXPECT_TRUE(markedRows(model().twSubjects).empty());
    EXPECT_TRUE(model().lbLast->text().contains(QStringLiteral("чтение \"Файл\" — отказано: ")))
        << model().lbLast->text().toStdString();

    // A new object is marked in the tree, and only it.
    EXPECT_TRUE(run(OptCreate).empty());
    opener.take();
    retype(w->ZaprosonCreate->Edit1, QStringLiteral("Новый"));
    retype(w->ZaprosonCreate->cbDadObj, Dad);
    pick(w->ZaprosonCreate->RadioGroup1, 0);
    w->ZaprosonCreate->Apply->click();
    boxes.take();
    std::vector<std::string> markedObjects;
    for (QTreeWidgetItemIterator it(model().tvObjects); *it; ++it)
        if (LiveView::marked(*it))
            markedObjects.push_back(((*it)->text(0) + QStringLiteral(" ") + (*it)->text(1)).toStdString());
    EXPECT_EQ(markedObjects, (std::vector<std::string>{"3 Новый"}));
    (void)file;
}

// The line at the bottom when the view opens: the journal's last decision,
// the saves after it left out, found in the part moved aside when the newer
// part holds saves alone.
TEST_F(ModelTest, ItOpensTellingTheJournalsLastDecisionFromItsEnd) {
    const std::string save = "2026-01-11 10:16:00 | Программа | сохранение | - | выполнено | -\n";
    auto put = [&](const char* name, const std::string& bytes) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    };
    // Far more than one piece of the file read at a time.
    std::string older;
    while (older.size() < 200 * 1024) older += save;
    put("journal.1.txt",
        "2026-01-11 10:15:30 | \"Анна\" | запись | \"Файл\" | отказано | нет права w в матрице\n" + older);
    put("journal.txt", save + save + "\n");
    openModel();
    EXPECT_EQ(model().lbLast->text(),
              QStringLiteral("Последнее решение, 2026-01-11 10:15:30: \"Анна\" — запись "
                             "\"Файл\" — отказано: нет права w в матрице"));
}

// The view listens to the store and the journal while it lives: a change and
// a line after it is gone reach nobody.
TEST_F(ModelTest, AViewGoneTakesItsListenersWithIt) {
    const std::size_t changes = store.changed.listenerCount(), lines = w->journal.listenerCount();
    {
        LiveView view(store, w->session, w->journal, w->boxes, w->mainWindow, nullptr);
        view.show();
        EXPECT_EQ(store.changed.listenerCount(), changes + 1);
        EXPECT_EQ(w->journal.listenerCount(), lines + 1);
    }
    EXPECT_EQ(store.changed.listenerCount(), changes);
    EXPECT_EQ(w->journal.listenerCount(), lines);
    addSubject(Anna, 2);
    store.changed.emitChanged();
    w->record(JournalEntry{AdministratorWho, Act::CreateSubject, "\"Анна\"", Verdict::Done, ""});
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.take().empty());
}

TEST_F(ModelTest, SaveImageWritesAPictureOfTheModel) {
    addSubject(Anna, 3);
    openModel();
    EXPECT_EQ(model().SaveImage->text(), QStringLiteral("Сохранить изображение…"));
    EXPECT_EQ(model().SaveImage->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    const QString file = folder.filePath(QStringLiteral("модель.png"));
    ASSERT_TRUE(model().saveImage(file));
    QImage image(file);
    ASSERT_FALSE(image.isNull());
    // A folder where the file cannot go: false, nothing written.
    EXPECT_FALSE(model().saveImage(folder.filePath(QStringLiteral("нет/модель.png"))));
}

}  // namespace
}  // namespace tarvin::test
