// SPDX-License-Identifier: GPL-3.0-or-later
// The administrator's changes in the journal, each with what went with it and
// the save that follows it.
#include <QLineEdit>

#include "admin/CreateObject.h"
#include "admin/CreateSubject.h"
#include "admin/DeleteObject.h"
#include "admin/DeleteSubject.h"
#include "admin/MatrixCell.h"
#include "frame/LoginWindow.h"
#include "tests/admin/AdminTest.h"

namespace tarvin::test {
namespace {

// Drives the administrator's windows by typing, picking and clicking, then compares the whole
// journal with the expected lines. The first test runs one session of changes in which later steps
// build on the tree and subjects the earlier ones left, so the order of the blocks matters. The
// second makes the creation window refuse three objects and checks that the refusals are
// journalled while the store's bytes stay the same.
class AdminJournalTest : public AdminTest {};

TEST_F(AdminJournalTest, EveryChangeIsOneLineWithWhatWentWithIt) {
    addSubject(QStringLiteral("Анна"), 2, Atomic);
    // The four objects form a tree: Корень over Почка and Ветка, with Лист under Ветка.
    addObject(QStringLiteral("Корень"), 4);
    addObject(QStringLiteral("Почка"), 4, QStringLiteral("Корень"));
    addObject(QStringLiteral("Ветка"), 3, QStringLiteral("Корень"));
    addObject(QStringLiteral("Лист"), 2, QStringLiteral("Ветка"));

    retype(w->Tarvin->cbName, QStringLiteral("Администратор"));
    w->Tarvin->Next->click();
    opener.take();

    CreateSubjectWindow& cs = open(w->FormAdCS);
    retype(cs.cbName, QStringLiteral("Борис"));
    // The radio index counts from 0, so 2 becomes level 3 in the journal.
    pick(cs.RadioGroup1, 2);
    cs.CheckBox2->click();
    cs.Apply->click();
    retype(cs.cbName, QStringLiteral("Анна"));
    pick(cs.RadioGroup1, 0);
    // The answer is queued before the click, because Apply asks about replacing the existing Анна
    // while it runs.
    boxes.answer(Answer::Yes);
    cs.Apply->click();

    MatrixCellWindow& emd = open(w->FormAdEMD);
    choose(emd.cbObj, QStringLiteral("Лист"));
    choose(emd.cbSub, QStringLiteral("Анна"));
    emd.chbRead->click();
    emd.chbWrite->click();
    emd.Apply->click();

    CreateObjectWindow& co = open(w->FormAdCO);
    retype(co.Edit1, QStringLiteral("Ветка"));
    // Index 3 is level 4. The new Ветка is a root object, and Лист, the child of the old one, is
    // removed.
    pick(co.RadioGroup1, 3);
    boxes.answer(Answer::Yes);
    co.Apply->click();

    DeleteObjectWindow& dO = open(w->FormAdDO);
    // Почка alone is still below Корень: Лист is gone and Ветка no longer has a parent.
    choose(dO.ComboBox1, QStringLiteral("Корень"));
    boxes.answer(Answer::Yes);
    dO.Apply->click();

    DeleteSubjectWindow& ds = open(w->FormAdDS);
    retype(ds.cbName, QStringLiteral("Борис"));
    ds.Button1->click();
    boxes.take();

    // Each change is followed by its own save line; the login has none.
    EXPECT_EQ(
        journalLines(),
        (std::vector<std::string>{
            R"(Администратор | вход | - | разрешено | -)",
            R"(Администратор | создание субъекта | "Борис" | выполнено | базовый уровень 3, категории: военная)",
            SavedLine,
            R"(Администратор | замена субъекта | "Анна" | выполнено | базовый уровень 1, категории: атомная; все права субъекта в матрице сняты)",
            SavedLine,
            R"(Администратор | права в матрице | "Лист" | выполнено | субъект "Анна": было нет, стало rw)",
            SavedLine,
            R"(Администратор | замена объекта | "Ветка" | выполнено | уровень 4, категории: нет, корневой; вместе с прежним удалены потомки: "Лист")",
            SavedLine,
            R"(Администратор | удаление объекта | "Корень" | выполнено | удалены и потомки: "Почка")",
            SavedLine,
            R"(Администратор | удаление субъекта | "Борис" | выполнено | -)",
            SavedLine,
        }));
}

// A creation the administrator's window refuses before it changes anything is
// a decision too: the name of a subject, a parent of a lower level.
TEST_F(AdminJournalTest, TheRefusedCreationsOfObjectsAreJournalled) {
    addSubject(QStringLiteral("Анна"), 2, Atomic);
    addObject(QStringLiteral("Ветка"), 2);
    const std::vector<std::uint8_t> before = image(store);

    CreateObjectWindow& co = open(w->FormAdCO);
    retype(co.Edit1, QStringLiteral("Анна"));
    co.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Error(QStringLiteral(
                                "Существует субъект с таким именем! Невозможно создать объект!"))}));
    struct Case {
        QString parent;
        const char* reason;
    };
    // Index 2 below asks for level 3. Ветка has level 2, and the missing Нигде counts as level 1,
    // so both parents are too low.
    for (const Case& c :
         {Case{QStringLiteral("Ветка"), "уровень 3 выше уровня родителя 2"},
          Case{QStringLiteral("Нигде"), "уровень 3 выше уровня родителя 1 (объекта \"Нигде\" нет)"}}) {
        retype(co.Edit1, QStringLiteral("Лист"));
        // With the root box unticked, the level is checked against the parent named on the next
        // line.
        co.chbKoren->setChecked(false);
        retype(co.cbDadObj, c.parent);
        pick(co.RadioGroup1, 2);
        co.Apply->click();
        EXPECT_EQ(boxes.take(), (std::vector<Box>{Warning(QStringLiteral(
                                    "Уровень защиты отца объекта должен быть выше, чем у сына. Невозможно "
                                    "создать объект !!!"))}));
    }
    // The refusals leave the store as it was, and no save line follows them in the journal.
    EXPECT_EQ(image(store), before);
    EXPECT_EQ(
        journalLines(),
        (std::vector<std::string>{
            R"(Администратор | создание объекта | "Анна" | отказано | это имя носит субъект)",
            R"(Администратор | создание объекта | "Лист" | отказано | уровень 3 выше уровня родителя 2)",
            R"(Администратор | создание объекта | "Лист" | отказано | уровень 3 выше уровня родителя 1 (объекта "Нигде" нет))",
        }));
}

}  // namespace
}  // namespace tarvin::test
