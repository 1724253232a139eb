// The live view of the model: what it draws of the tree, the subjects, the
// current accesses and one subject's rights, and that it follows every change
// the real windows make.
#include <QComboBox>
#include <QMenuBar>
#include <QTableWidget>
#include <QTreeWidget>

#include "../user/UserTest.h"
#include "Model.h"
#include "fmACS.h"
#include "fmADO.h"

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
        opener.onOpen("TFormUser", [](Form& f) { f.show(); });
    }
    TFormModel& model() { return *w->FormModel; }
    void openModel() {
        w->Tarvin->Model1->trigger();
        ASSERT_TRUE(model().isVisible());
    }
    // The tree one line a node, indented two blanks a level: name | level |
    // categories | parent column.
    std::vector<std::string> tree() {
        std::vector<std::string> lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            lines.push_back((QString(depth * 2, QLatin1Char(' ')) +
                             QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(
                                 QStringLiteral(" | ")))
                                .toStdString());
            for (int c = 0; c < item->childCount(); ++c) walk(item->child(c), depth + 1);
        };
        for (int r = 0; r < model().tvObjects->topLevelItemCount(); ++r)
            walk(model().tvObjects->topLevelItem(r), 0);
        return lines;
    }
    static std::vector<std::string> rows(const QTableWidget* t) {
        std::vector<std::string> out;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c)
                cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
            out.push_back(cells.join(QStringLiteral(" | ")).toStdString());
        }
        return out;
    }
    std::string rightsOf(const QString& object) {
        const QTableWidget* t = model().twRights;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == object) return t->item(r, 1)->text().toStdString();
        return "(no row)";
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
    EXPECT_EQ(rows(model().twSubjects),
              (Lines{std::string("Анна | секретно | несекретно | атомная | "),
                     std::string("Борис | конфиденциально | несекретно | нет | ")}));

    login(Anna);
    EXPECT_EQ(rows(model().twSubjects)[0], std::string("Анна | секретно | несекретно | атомная | работает"));
    EXPECT_EQ(model().cbSubject->currentText(), Anna);
    chooseObject(Dad);
    ASSERT_EQ(run(OptWrite), (std::vector<Box>{Info(QStringLiteral("Доступ на запись получен!"))}));
    EXPECT_EQ(rows(model().twSubjects)[0],
              std::string("Анна | секретно | конфиденциально | атомная | работает"));
    EXPECT_EQ(rows(model().twAccesses), Lines{std::string("1 | Анна | Папка | w")});
    EXPECT_TRUE(rows(model().twReleased).empty());

    // A read of the same object releases the write: the entry moves apart.
    ASSERT_EQ(run(OptRead), (std::vector<Box>{Info(QStringLiteral("Доступ на чтение получен!"))}));
    EXPECT_EQ(rows(model().twAccesses), Lines{std::string("2 | Анна | Папка | r")});
    EXPECT_EQ(rows(model().twReleased), Lines{std::string("1 |   |  ")});

    // Refusing the read through its window.
    EXPECT_TRUE(run(OptRefuse).empty());
    opener.take();
    choose(w->FormUsOtD->cbTekDostup, QStringLiteral("субъект Анна объект Папка право r"));
    w->FormUsOtD->Button2->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("В доступе отказано!"))}));
    EXPECT_TRUE(rows(model().twAccesses).empty());
    EXPECT_EQ(rows(model().twReleased), (Lines{std::string("1 |   |  "), std::string("2 | Анна | Папка")}));

    // A level change.
    EXPECT_TRUE(run(OptLevel).empty());
    opener.take();
    pick(w->FormUsEdLZ->rgTekLev, 2);
    w->FormUsEdLZ->Button2->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Текущий уровень защиты изменён!"))}));
    EXPECT_EQ(rows(model().twSubjects)[0], std::string("Анна | секретно | секретно | атомная | работает"));

    user().close();
    EXPECT_EQ(rows(model().twSubjects)[0], std::string("Анна | секретно | секретно | атомная | "));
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
    TZaprosonCreate& create = *w->ZaprosonCreate;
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
    TFormAdCS& cs = *w->FormAdCS;
    typeText(cs.cbName, Vera);
    pick(cs.RadioGroup1, 3);
    cs.Apply->click();
    boxes.take();
    EXPECT_EQ(rows(model().twSubjects).size(), 2);
    EXPECT_EQ(rows(model().twSubjects)[1], std::string("Вера | совершенно секретно | несекретно | нет | "));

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
    TFormUsCP& cp = *w->FormUsCP;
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

}  // namespace
}  // namespace tarvin::test
