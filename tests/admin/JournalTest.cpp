// The administrator's changes in the journal, each with what went with it.
#include <QLineEdit>

#include "AdminTest.h"
#include "Unit1.h"
#include "fmACO.h"
#include "fmACS.h"
#include "fmADO.h"
#include "fmADS.h"
#include "fmAEMD.h"

namespace tarvin::test {
namespace {

class AdminJournalTest : public AdminTest {};

TEST_F(AdminJournalTest, EveryChangeIsOneLineWithWhatWentWithIt) {
    addSubject(QStringLiteral("Анна"), 2, Atomic);
    addObject(QStringLiteral("Корень"), 4);
    addObject(QStringLiteral("Почка"), 4, QStringLiteral("Корень"));
    addObject(QStringLiteral("Ветка"), 3, QStringLiteral("Корень"));
    addObject(QStringLiteral("Лист"), 2, QStringLiteral("Ветка"));

    retype(w->Tarvin->cbName, QStringLiteral("Администратор"));
    w->Tarvin->Next->click();
    opener.take();

    TFormAdCS& cs = open(w->FormAdCS);
    retype(cs.cbName, QStringLiteral("Борис"));
    pick(cs.RadioGroup1, 2);
    cs.CheckBox2->click();
    cs.Apply->click();
    retype(cs.cbName, QStringLiteral("Анна"));
    pick(cs.RadioGroup1, 0);
    boxes.answer(Answer::Yes);
    cs.Apply->click();

    TFormAdEMD& emd = open(w->FormAdEMD);
    choose(emd.cbObj, QStringLiteral("Лист"));
    choose(emd.cbSub, QStringLiteral("Анна"));
    emd.chbRead->click();
    emd.chbWrite->click();
    emd.Apply->click();

    TFormAdCO& co = open(w->FormAdCO);
    retype(co.Edit1, QStringLiteral("Ветка"));
    pick(co.RadioGroup1, 3);
    boxes.answer(Answer::Yes);
    co.Apply->click();

    TFormAdDO& dO = open(w->FormAdDO);
    choose(dO.ComboBox1, QStringLiteral("Корень"));
    boxes.answer(Answer::Yes);
    dO.Apply->click();

    TFormAdDS& ds = open(w->FormAdDS);
    retype(ds.cbName, QStringLiteral("Борис"));
    ds.Button1->click();
    boxes.take();

    EXPECT_EQ(
        journalLines(),
        (std::vector<std::string>{
            R"(Администратор | вход | - | разрешено | -)",
            R"(Администратор | создание субъекта | "Борис" | выполнено | базовый уровень 3, категории: военная)",
            R"(Администратор | замена субъекта | "Анна" | выполнено | базовый уровень 1, категории: атомная; все права субъекта в матрице сняты)",
            R"(Администратор | права в матрице | "Лист" | выполнено | субъект "Анна": было нет, стало rw)",
            R"(Администратор | замена объекта | "Ветка" | выполнено | уровень 4, категории: нет, корневой; вместе с прежним удалены потомки: "Лист")",
            R"(Администратор | удаление объекта | "Корень" | выполнено | удалены и потомки: "Почка")",
            R"(Администратор | удаление субъекта | "Борис" | выполнено | -)",
        }));
}

}  // namespace
}  // namespace tarvin::test
