// SPDX-License-Identifier: GPL-3.0-or-later
// Every administrator window as a user first sees it: its caption, and for each
// control its name, its kind and its text letter for letter (doubled and
// leading blanks, Latin look-alike letters), and the box each naming label
// is the buddy of. The administrator menu and the texts that change at run
// time are checked with their behaviour elsewhere.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <optional>

#include "tests/support/WindowTexts.h"

#include "admin/CreateObject.h"
#include "admin/CreateSubject.h"
#include "frame/LoginWindow.h"
#include "tests/admin/AdminTest.h"

namespace tarvin::test {
namespace {

// Runs one table-driven test per administrator window listed, and one more over the level groups.
// AllWindows pairs each class name with the caption and controls expected; every row becomes one
// WindowTextsTest, which hands it to ExpectWindowAsListed with the fixture's window set. The rows
// give only the title of a level group, so the last test reads its items. The constants must stay
// above the table: objects at namespace scope in one file are initialised in order, and the table
// copies their values while it is being built.
const QString Caption = QStringLiteral("Режим работы администратора: ");
// Object names do not tell these two buttons apart: Button1 bears this text in FormAdDS but the
// text of BackText in FormAdMD, so a row has to state name and text separately.
const QString ApplyText = QStringLiteral("Применить");
const QString BackText = QStringLiteral("Назад");

// Shared by the rows of FormAdCS and FormAdCO, the two windows that create something; a change
// here changes what both are expected to show.
const std::vector<Control> Categories = {
    {"GroupBox1", "QGroupBox", QStringLiteral("Категории")},
    {"CheckBox1", "QCheckBox", QStringLiteral("Атомная")},
    {"CheckBox2", "QCheckBox", QStringLiteral("Военная")},
    {"CheckBox3", "QCheckBox", QStringLiteral("Другие")},
    {"RadioGroup1", "RadioGroup", QStringLiteral("Уровень защиты")},
};

// In a control's row the fourth value names the buddy, with nullptr for none, and a closing false
// expects the control to be disabled, as for Apply in FormAdCO. QString() states an empty text,
// while std::nullopt states none at all. The rows that add Categories spell out
// std::vector<Control> because a bare braced list cannot be an operand of +. FormAdTD writes its
// caption out, since Caption ends with a colon and a blank that this window does not have.
const WindowCase AllWindows[] = {
    {"FormAdCS", Caption,
     std::vector<Control>{
         // The first letter is the Latin C.
         {"Label2", "QLabel", QStringLiteral("Cоздание субъекта")},
         {"Label1", "QLabel", QStringLiteral("Имя субъекта"), "cbName"},
         {"cbName", "QComboBox", QString()},
         {"Apply", "QPushButton", ApplyText},
         {"Back", "QPushButton", BackText},
     } + Categories},
    {"FormAdDS",
     Caption,
     {
         {"Label2", "QLabel", QStringLiteral("Удаление субъекта")},
         {"Label1", "QLabel", QStringLiteral("Имя субъекта"), "cbName"},
         {"cbName", "QComboBox", QString()},
         {"Button1", "QPushButton", ApplyText},
         {"Button2", "QPushButton", BackText},
     }},
    {"FormAdCO", Caption,
     std::vector<Control>{
         {"MainMenu1", "QMenuBar", QString()},
         {"N1", "QAction", QStringLiteral("Помощь")},
         {"Label3", "QLabel", QStringLiteral("Создание объекта")},
         {"Label1", "QLabel", QStringLiteral("Имя создаваемого объекта"), "Edit1"},
         {"Edit1", "QLineEdit", QString()},
         {"Label2", "QLabel", QStringLiteral("Отец  объекта"), "cbDadObj"},
         {"cbDadObj", "QComboBox", QString()},
         {"chbKoren", "QCheckBox", QStringLiteral("Корень дерева")},
         {"Apply", "QPushButton", ApplyText, nullptr, {}, false},  // enabled by the first Edit1Change
         {"Back", "QPushButton", BackText},
     } + Categories},
    {"FormAdDO",
     Caption,
     {
         {"Label3", "QLabel", QStringLiteral("Удаление объекта")},
         {"Label1", "QLabel", QStringLiteral("Имя удаляемого объекта"), "ComboBox1"},
         {"ComboBox1", "QComboBox", QString()},
         {"chbKoren", "QCheckBox", QStringLiteral("Корень дерева"), nullptr, {}, false},  // display only
         {"Label2", "QLabel", QStringLiteral("Отец объекта:")},
         {"lDadObj", "QLabel", QStringLiteral("lDadObj")},
         {"Label4", "QLabel", QStringLiteral("Сыновья объекта"), "Memo1"},
         {"Memo1", "QPlainTextEdit", QStringLiteral("Memo1")},
         {"Apply", "QPushButton", ApplyText},
         {"Back", "QPushButton", BackText},
     }},
    {"Help_Create_Obj",
     QStringLiteral("Помощь"),
     {
         {"Memo1", "QPlainTextEdit", std::nullopt},  // the help itself, not a caption
         {"Button1", "QPushButton", BackText},
     }},
    {"FormAdEMD",
     Caption,
     {
         {"Label3", "QLabel", QStringLiteral("Изменение прав доступа")},
         {"Label2", "QLabel", QStringLiteral("Имя субъекта"), "cbSub"},
         {"cbSub", "QComboBox", QString()},
         {"Label1", "QLabel", QStringLiteral("Имя объекта"), "cbObj"},
         {"cbObj", "QComboBox", QString()},
         {"GroupBox1", "QGroupBox", QStringLiteral("           Права  доступа")},
         {"chbRead", "QCheckBox", QStringLiteral("право на  чтение")},
         {"chbExec", "QCheckBox", QStringLiteral("право на выполнение")},
         {"chbWrite", "QCheckBox", QStringLiteral("право на запись")},
         {"chbModify", "QCheckBox", QStringLiteral("право  на модификацию")},
         {"chbControl", "QCheckBox", QStringLiteral("право на управление")},
         {"Apply", "QPushButton", ApplyText},
         {"Back", "QPushButton", BackText},
     }},
    {"FormAdMD",
     Caption,
     {
         // Label1, Label3 and Label5 to Label7 have a test of their own.
         {"sgMatrix", "QTableWidget", QString()},
         {"Label2", "QLabel", QStringLiteral("Где")},
         {"Label4", "QLabel", QStringLiteral("w - право на запись")},
         {"Button1", "QPushButton", BackText},
     }},
    {"FormAdTD",
     QStringLiteral("Режим работы администратора"),
     {
         {"Label1", "QLabel", QStringLiteral("Список текушего доступа")},
         {"mTekDostup", "QPlainTextEdit", QStringLiteral("mTekDostup")},
         {"Button1", "QPushButton", BackText},
     }},
};

// WindowTest already brings the googletest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second Test.
class WindowTextsTest : public WindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTextsTest, CaptionControlsAndTextsAreTheProgramsOwn) { ExpectWindowAsListed(*w, GetParam()); }

// The class name becomes the last part of the test's name, so it must be unique among the rows and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, WindowTextsTest, ::testing::ValuesIn(AllWindows),
                         [](const auto& row) { return std::string(row.param.className); });

TEST_F(WindowTest, LevelGroupsOfferTheFourLevelsInOrder) {
    // Order matters: the list is compared position by position, so a missing, extra or swapped
    // button fails.
    const QStringList levels = {QStringLiteral("несекретно"), QStringLiteral("конфиденциально"),
                                QStringLiteral("секретно"), QStringLiteral("совершенно секретно")};
    // The explicit element type turns both windows into Form pointers, so that one loop body
    // serves them.
    for (Form* form : std::initializer_list<Form*>{w->FormAdCS, w->FormAdCO}) {
        const auto* group = form->findChild<RadioGroup*>(QStringLiteral("RadioGroup1"));
        // Ends the whole test if the group is not found, before the pointer is used below.
        ASSERT_NE(group, nullptr);
        QStringList buttons;
        // findChildren follows the order of the children in their parent, so this reads the
        // buttons in that order and not by their position on screen.
        for (const QAbstractButton* b : group->findChildren<QAbstractButton*>()) buttons << b->text();
        EXPECT_EQ(buttons, levels) << form->objectName().toStdString();
        // The index counts from zero while levels count from one: index 0 is level 1,
        // "несекретно", and level 3, "секретно", would be index 2.
        EXPECT_EQ(group->itemIndex(), 0);
    }
}

}  // namespace
}  // namespace tarvin::test
