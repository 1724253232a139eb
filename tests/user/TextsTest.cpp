// SPDX-License-Identifier: GPL-3.0-or-later
// Every subject's window as the user first sees it: its caption, and for each
// control its name, its kind, its text letter for letter (doubled and leading
// blanks, odd spellings, the Cyrillic "с" of the legend), a radio group's
// items, whether it takes input, and the box each naming label is the buddy
// of. Texts that change at run time are checked with their behaviour elsewhere.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <optional>

#include "tests/support/WindowTexts.h"

#include "tests/user/UserTest.h"

namespace tarvin::test {
namespace {

// Lists the expected look of six windows in a table and runs one parameterised test over its rows.
// Each row goes from AllWindows through ValuesIn to GetParam, and ExpectWindowAsListed compares it
// with the live window found through the fixture's w. The test body clicks and types nothing
// beforehand, so the rows describe windows at rest. A control or text changed in a window needs
// the same change in its row.
const QString ApplyText = QStringLiteral("Применить");
const QString BackText = QStringLiteral("Назад");
// Has no colon at the end. FormUser and ZaprosOnDelete have a caption that differs by a closing
// colon, so they spell it out in their rows; using this constant there would make the comparison
// fail.
const QString UserCaption = QStringLiteral("Режим работы пользователя");

// The rights group of the workspace (disabled, for display) and of the passing window.
std::vector<Control> Rights(bool enabled) {
    // A row gives name, class, text, buddy, items and enabled state, and whatever is left off at
    // the end keeps its default. The enabled argument goes to the group box alone: the five check
    // boxes keep the default even for Rights(false), because the group is what is switched off in
    // the workspace.
    return {
        {"gbPrava", "QGroupBox", QStringLiteral("Права"), nullptr, {}, enabled},
        {"chbRead", "QCheckBox", QStringLiteral("чтение")},
        {"chbExec", "QCheckBox", QStringLiteral("исполнение")},
        {"chbWrite", "QCheckBox", QStringLiteral("запись")},
        {"chbModify", "QCheckBox", QStringLiteral("модифкация")},
        {"chbControl", "QCheckBox", QStringLiteral("управление")},
    };
}

const WindowCase AllWindows[] = {
    {"FormUser", QStringLiteral("Режим работы пользователя:"),
     std::vector<Control>{
         {"Label1", "QLabel", QStringLiteral("Имя субъекта:")},
         {"eUsName", "QLabel", std::nullopt},
         {"Label4", "QLabel", QStringLiteral("Базовый уровень защиты:")},
         {"lBaseLev", "QLabel", std::nullopt},
         {"Label3", "QLabel", QStringLiteral("Текущий уровень защиты:")},
         {"lTekLev", "QLabel", std::nullopt},
         {"GroupBox1", "QGroupBox", QStringLiteral("Категории субъекта"), nullptr, {}, false},
         {"Sub_CheckBox1", "QCheckBox", QStringLiteral("Атомная")},
         {"Sub_CheckBox2", "QCheckBox", QStringLiteral("Военная")},
         {"Sub_CheckBox3", "QCheckBox", QStringLiteral("Другие")},
         {"Label2", "QLabel", QStringLiteral("Имя объекта"), "cbNamObj"},
         {"cbNamObj", "QComboBox", std::nullopt},
         {"Label5", "QLabel", QStringLiteral("Уровень защиты объекта")},
         {"Lev", "QLabel", std::nullopt},
         {"GroupBox2", "QGroupBox", QStringLiteral("Категории объекта"), nullptr, {}, false},
         {"Obj_CheckBox1", "QCheckBox", QStringLiteral("Атомный")},
         {"Obj_CheckBox2", "QCheckBox", QStringLiteral("Военный")},
         {"Obj_CheckBox3", "QCheckBox", QStringLiteral("Другие")},
         {"UserOption",
          "RadioGroup",
          QStringLiteral("  Опции пользователя "),
          nullptr,
          {QStringLiteral("создание объекта"), QStringLiteral("удаление объекта"),
           QStringLiteral("чтение (r) объекта"), QStringLiteral("запись(w) в объект"),
           QStringLiteral("модификация (a) объекта"), QStringLiteral("исполнение (e) объекта"),
           QStringLiteral("передача прав (c)"), QStringLiteral("отказ от доступа"),
           QStringLiteral("изменение текущего уровня защиты")}},
         {"Apply", "QPushButton", ApplyText},
         {"Back", "QPushButton", BackText},
     } + Rights(false)},
    {"ZaprosonCreate",
     UserCaption,
     {
         {"Label2", "QLabel", QStringLiteral("Создание объекта")},
         {"Label1", "QLabel", QStringLiteral("Имя создаваемого объекта"), "Edit1"},
         {"Edit1", "QLineEdit", std::nullopt},
         {"Label3", "QLabel", QStringLiteral("Отец объекта"), "cbDadObj"},
         {"cbDadObj", "QComboBox", std::nullopt},
         {"RadioGroup1",
          "RadioGroup",
          QStringLiteral("Уровень защиты"),
          nullptr,
          {QStringLiteral("несекретно"), QStringLiteral("конфиденциально"), QStringLiteral("секретно"),
           QStringLiteral("совершенно секретно")}},
         {"GroupBox1", "QGroupBox", QStringLiteral("Категории")},
         {"CheckBox1", "QCheckBox", QStringLiteral("Атомная")},
         {"CheckBox2", "QCheckBox", QStringLiteral("Военная")},
         {"CheckBox3", "QCheckBox", QStringLiteral("Другие")},
         {"Apply", "QPushButton", ApplyText},
         {"Back", "QPushButton", BackText},
     }},
    {"ZaprosOnDelete",
     QStringLiteral("Режим работы пользователя:"),
     {
         {"Label1", "QLabel", QStringLiteral("Удаление объекта")},
         {"Label2", "QLabel", QStringLiteral("Имя объекта"), "DeleteObj"},
         {"DeleteObj", "QComboBox", std::nullopt},
         {"Label3", "QLabel", QStringLiteral("сыновья объекта"), "Memo1"},
         {"Memo1", "QPlainTextEdit", QStringLiteral("Memo1")},
         {"Apply", "QPushButton", ApplyText},
         {"Back", "QPushButton", BackText},
     }},
    {"FormUsCP", UserCaption,
     std::vector<Control>{
         {"lObject", "QLabel", QStringLiteral("Объект не выбран: отмеченные права будут переданы субъекту.")},
         {"Label1", "QLabel", QStringLiteral("Имя субъекта"), "cbNamSub"},
         {"cbNamSub", "QComboBox", std::nullopt},
         {"rgType",
          "RadioGroup",
          QStringLiteral("тип действий"),
          nullptr,
          {QStringLiteral("передача прав"), QStringLiteral("отзыв прав")}},
         {"Back", "QPushButton", BackText},
         {"Apply", "QPushButton", ApplyText},
     } + Rights(true)},
    {"FormUsOtD",
     UserCaption,
     {
         {"Label1", "QLabel", QStringLiteral("Отказ от доступа")},
         {"Label2", "QLabel", QStringLiteral("Выберете объект для отказа от доступа"), "cbTekDostup"},
         {"Label3", "QLabel", QString()},
         {"Label4", "QLabel", QStringLiteral("r - чтение")},
         {"Label6", "QLabel", QStringLiteral("w - запись")},
         {"Label5", "QLabel", QStringLiteral("a - модификация")},
         {"Label7", "QLabel", QStringLiteral("e - исполнение")},
         {"Label8", "QLabel", QStringLiteral("\u0441 - управление")},
         {"cbTekDostup", "QComboBox", std::nullopt},
         {"Button1", "QPushButton", BackText},
         {"Button2", "QPushButton", ApplyText},
     }},
    {"FormUsEdLZ",
     QStringLiteral("Режим работы администратора"),
     {
         {"Label1", "QLabel", QStringLiteral("Выберете новый текущий уровень доступа")},
         {"rgTekLev", "RadioGroup", QStringLiteral("Новый текущий уровень")},
         {"Button1", "QPushButton", BackText},
         {"Button2", "QPushButton", ApplyText},
     }},
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside UserTest. GoogleTest builds a new fixture for every row, so no row depends
// on what another did to its windows.
class UserTextsTest : public UserTest, public ::testing::WithParamInterface<WindowCase> {};

// GetParam gives the row of the current run. As each row is a test of its own, a mismatch in one
// window does not keep the others from being checked.
TEST_P(UserTextsTest, CaptionControlsAndTextsAreTheProgramsOwn) { ExpectWindowAsListed(*w, GetParam()); }

// The lambda names each run after its window, so the first one ends in /FormUser instead of /0 and
// can be picked with a filter. GoogleTest wants these names unique and made of letters, digits and
// underscores, so a second row for the same window would need a different name here.
INSTANTIATE_TEST_SUITE_P(Windows, UserTextsTest, ::testing::ValuesIn(AllWindows),
                         [](const auto& row) { return std::string(row.param.className); });

}  // namespace
}  // namespace tarvin::test
