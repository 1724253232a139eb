// SPDX-License-Identifier: GPL-3.0-or-later
// The example lab task played through the real windows on the demo store, as
// a student does it, then marked by the teacher's tool.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <sstream>

#include "admin/MatrixCell.h"
#include "frame/LoginWindow.h"
#include "store/Journal.h"
#include "tests/support/WindowTest.h"
#include "tools/StoreTool.h"
#include "ui/RadioGroup.h"
#include "user/ChangeLevel.h"
#include "user/CreateRequest.h"
#include "user/PassRights.h"
#include "user/PredictionQuestion.h"
#include "user/Workspace.h"

namespace tarvin::test {
namespace {

class LabTest : public WindowTest {
protected:
    // The tool's output and exit code.
    std::pair<int, std::string> tool(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = RunStoreTool(args, out, err);
        return {code, out.str() + err.str()};
    }
    void login(const QString& name) {
        retype(w->Tarvin->cbName, name);
        w->Tarvin->Next->click();
    }
    std::vector<Box> run(int option, const QString& object = QString()) {
        if (!object.isEmpty()) choose(w->FormUser->cbNamObj, object);
        pick(w->FormUser->UserOption, option);
        w->FormUser->Apply->click();
        return boxes.take();
    }
};

TEST_F(LabTest, TheStepsPlayedInTheProgramGetFullMarks) {
    const std::string dir = folder.path().toStdString();
    ASSERT_EQ(tool({"build", DEMO_SCENARIO, dir}).first, 0);
    w->Tarvin->show();
    ASSERT_EQ(boxes.take(), std::vector<Box>{});

    // a. The administrator gives Петров the write and control rights on Приказ №17.
    login(QStringLiteral("Администратор"));
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormAdmin"}));
    w->showModal(*w->FormAdEMD);
    opener.take();
    choose(w->FormAdEMD->cbObj, QStringLiteral("Приказ №17"));
    choose(w->FormAdEMD->cbSub, QStringLiteral("Петров"));
    ASSERT_TRUE(w->FormAdEMD->chbRead->isChecked());
    w->FormAdEMD->chbWrite->click();
    w->FormAdEMD->chbControl->click();
    w->FormAdEMD->Apply->click();
    EXPECT_EQ(boxes.take(),
              (std::vector<Box>{Info(QStringLiteral("Изменение прав доступа прошло успешно!"))}));

    // b. Петров: current level 2, a read, a write, a child object, a pass, a refused write.
    login(QStringLiteral("Петров"));
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUser"}));
    opener.onOpen("FormUsEdLZ", [](Form& f) { f.show(); });
    EXPECT_EQ(run(8), std::vector<Box>{});
    pick(w->FormUsEdLZ->rgTekLev, 1);
    w->FormUsEdLZ->Button2->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Текущий уровень защиты изменён!"))}));
    EXPECT_EQ(run(2, QStringLiteral("Приказ №17")),
              (std::vector<Box>{Info(QStringLiteral("Доступ на чтение получен!"))}));
    EXPECT_EQ(run(3, QStringLiteral("Приказы")),
              (std::vector<Box>{Info(QStringLiteral("Доступ на запись получен!"))}));
    EXPECT_EQ(run(0), std::vector<Box>{});
    CreateRequestWindow& create = *w->ZaprosonCreate;
    retype(create.Edit1, QStringLiteral("Приказ №18"));
    retype(create.cbDadObj, QStringLiteral("Приказы"));
    pick(create.RadioGroup1, 1);
    create.CheckBox2->click();
    create.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Создание объекта прошло успешно"))}));
    EXPECT_EQ(run(6, QStringLiteral("Приказ №17")), std::vector<Box>{});
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUsEdLZ", "ZaprosonCreate", "FormUsCP"}));
    pick(w->FormUsCP->rgType, 0);
    choose(w->FormUsCP->cbNamSub, QStringLiteral("Гость"));
    w->FormUsCP->chbRead->click();
    w->FormUsCP->Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Передача прав прошла успешно!"))}));
    // The refusal the lab asks about is the level rule's: Петров holds w, but
    // writing down from current level 3 to level 2 is refused.
    EXPECT_EQ(run(3, QStringLiteral("Приказ №17")),
              (std::vector<Box>{Error(QStringLiteral("Нет доступа на запись!"))}));
    {
        QFile journal(folder.path() + QStringLiteral("/journal.txt"));
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = journal.readAll().split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(
            QByteArray::fromStdString(std::string(JournalShown(lines[lines.size() - 2].toStdString())))
                .endsWith("| \"Петров\" | запись | \"Приказ №17\" | отказано | уровень "
                          "объекта 2 ниже текущего уровня субъекта 3"))
            << lines[lines.size() - 2].toStdString();
    }

    // Part 2, the training: the write refused by the current level and the
    // read granted, each predicted right.
    w->FormUser->chbTraining->click();
    auto predict = [&](bool granted, std::vector<RefusalTest> tests) {
        opener.onOpen("FormUsPrognoz", [this, granted, tests](Form& f) {
            PredictionWindow& p = *w->FormUser->FormUsPrognoz;
            f.show();
            pick(p.rgPrognoz, granted ? 0 : 1);
            for (const RefusalTest t : tests) p.testBoxes[static_cast<std::size_t>(t)]->click();
            p.Check->click();
        });
    };
    predict(false, {RefusalTest::CurrentLevel});
    EXPECT_EQ(run(3, QStringLiteral("Приказ №17")),
              (std::vector<Box>{Error(QStringLiteral("Нет доступа на запись!")),
                                Info(QStringLiteral("Прогноз верен. Монитор отказал: уровень объекта 2 ниже "
                                                    "текущего уровня субъекта 3."))}));
    predict(true, {});
    EXPECT_EQ(run(2, QStringLiteral("Приказ №17")),
              (std::vector<Box>{Info(QStringLiteral("Доступ на чтение получен!")),
                                Info(QStringLiteral("Прогноз верен. Монитор разрешил доступ."))}));
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUsPrognoz", "FormUsPrognoz"}));

    // The student hands the work in from the login window's menu.
    const QString handIn = folder.filePath(QStringLiteral("Петров.zip"));
    w->Tarvin->askHandInFile = [&](const QString&) { return handIn; };
    w->Tarvin->Submit1->trigger();
    ASSERT_EQ(boxes.take().size(), 1u);

    // c. The exit saves.
    w->Tarvin->close();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Работа с программой завершена"))}));

    // Both parts in full.
    const auto [code, text] = tool({"grade", LAB_TASK, dir});
    EXPECT_EQ(code, 0) << text;
    EXPECT_EQ(text, dir + ": 13 of 13 points\n");
    // The journal the program wrote vouches for the files it saved.
    const auto [checked, verdict] = tool({"journal", "--check", dir});
    EXPECT_EQ(checked, 0) << verdict;
    EXPECT_TRUE(verdict.starts_with(dir + ": whole: ")) << verdict;

    // The archive handed in, downloaded from Moodle with the class's work and
    // graded into its worksheet: full marks, as Moodle writes its maximum.
    const QString work = folder.filePath(QStringLiteral("moodle/Пётр Петров_7_assignsubmission_file_"));
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(QFile::copy(handIn, work + QStringLiteral("/Петров.zip")));
    const std::string sheet = dir + "/sheet.csv";
    {
        QFile f(QString::fromStdString(sheet));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "Идентификатор;Полное имя;Оценка;Максимальная оценка;Отзыв в виде комментария\n"
            "Участник 7;Пётр Петров;;100,00;\n");
    }
    const auto [graded, filled] = tool({"grade", LAB_TASK, "--worksheet", sheet, dir + "/moodle"});
    EXPECT_EQ(graded, 0) << filled;
    EXPECT_EQ(filled,
              "Идентификатор;Полное имя;Оценка;Максимальная оценка;Отзыв в виде комментария\n"
              "Участник 7;Пётр Петров;100,00;100,00;13 of 13 points\n"
              "tarvin-store grade: participants: 1, graded: 1, nothing handed in: 0, not graded: 0\n");
}

}  // namespace
}  // namespace tarvin::test
