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

#include "AdminTest.h"
#include "Unit1.h"
#include "fmACO.h"
#include "fmACS.h"

namespace tarvin::test {
namespace {

struct Control {
    const char* name;
    const char* kind;  // the Qt class the control is, or inherits
    // A label's or button's text, a group's title, an action's text, a memo's
    // text; nothing when the text is checked elsewhere.
    std::optional<QString> text;
    const char* buddy = nullptr;  // the box a label names
};

struct WindowCase {
    const char* className;
    QString caption;
    std::vector<Control> controls;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.className; }

const QString Caption = QStringLiteral("Режим работы администратора: ");
const QString ApplyText = QStringLiteral("Применить");
const QString BackText = QStringLiteral("Назад");

const std::vector<Control> Categories = {
    {"GroupBox1", "QGroupBox", QStringLiteral("Категории")},
    {"CheckBox1", "QCheckBox", QStringLiteral("Атомная")},
    {"CheckBox2", "QCheckBox", QStringLiteral("Военная")},
    {"CheckBox3", "QCheckBox", QStringLiteral("Другие")},
    {"RadioGroup1", "RadioGroup", QStringLiteral("Уровень защиты")},
};

std::vector<Control> operator+(std::vector<Control> a, const std::vector<Control>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const WindowCase AllWindows[] = {
    {"TFormAdCS", Caption,
     std::vector<Control>{
         // The first letter is the Latin C.
         {"Label2", "QLabel", QStringLiteral("Cоздание субъекта")},
         {"Label1", "QLabel", QStringLiteral("Имя субъекта"), "cbName"},
         {"cbName", "QComboBox", QString()},
         {"Apply", "QPushButton", ApplyText},
         {"Back", "QPushButton", BackText},
     } + Categories},
    {"TFormAdDS",
     Caption,
     {
         {"Label2", "QLabel", QStringLiteral("Удаление субъекта")},
         {"Label1", "QLabel", QStringLiteral("Имя субъекта"), "cbName"},
         {"cbName", "QComboBox", QString()},
         {"Button1", "QPushButton", ApplyText},
         {"Button2", "QPushButton", BackText},
     }},
    {"TFormAdCO", Caption,
     std::vector<Control>{
         {"MainMenu1", "QMenuBar", QString()},
         {"N1", "QAction", QStringLiteral("Помощь")},
         {"Label3", "QLabel", QStringLiteral("Создание объекта")},
         {"Label1", "QLabel", QStringLiteral("Имя создаваемого объекта"), "Edit1"},
         {"Edit1", "QLineEdit", QString()},
         {"Label2", "QLabel", QStringLiteral("Отец  объекта"), "cbDadObj"},
         {"cbDadObj", "QComboBox", QString()},
         {"chbKoren", "QCheckBox", QStringLiteral("Корень дерева")},
         {"Apply", "QPushButton", ApplyText},
         {"Back", "QPushButton", BackText},
     } + Categories},
    {"TFormAdDO",
     Caption,
     {
         {"Label3", "QLabel", QStringLiteral("Удаление объекта")},
         {"Label1", "QLabel", QStringLiteral("Имя удаляемого объекта"), "ComboBox1"},
         {"ComboBox1", "QComboBox", QString()},
         {"chbKoren", "QCheckBox", QStringLiteral("Корень дерева")},
         {"Label2", "QLabel", QStringLiteral("Отец объекта:")},
         {"lDadObj", "QLabel", QStringLiteral("lDadObj")},
         {"Label4", "QLabel", QStringLiteral("Сыновья объекта"), "Memo1"},
         {"Memo1", "QPlainTextEdit", QStringLiteral("Memo1")},
         {"Apply", "QPushButton", ApplyText},
         {"Back", "QPushButton", BackText},
     }},
    {"THelp_Create_Obj",
     QStringLiteral("Помощь"),
     {
         {"Memo1", "QPlainTextEdit", std::nullopt},  // its seventeen lines have a test of their own
         {"Button1", "QPushButton", BackText},
     }},
    {"TFormAdEMD",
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
    {"TFormAdMD",
     Caption,
     {
         // Label1, Label3 and Label5 to Label7 have a test of their own.
         {"sgMatrix", "QTableWidget", QString()},
         {"Label2", "QLabel", QStringLiteral("Где")},
         {"Label4", "QLabel", QStringLiteral("w - право на запись")},
         {"Button1", "QPushButton", BackText},
     }},
    {"TFormAdTD",
     QStringLiteral("Режим работы администратора"),
     {
         {"Label1", "QLabel", QStringLiteral("Список текушего доступа")},
         {"mTekDostup", "QPlainTextEdit", QStringLiteral("mTekDostup")},
         {"Button1", "QPushButton", BackText},
     }},
};

// What the user reads on the control; a mnemonic's & is not shown.
QString shownText(const QObject* o) {
    if (auto* l = qobject_cast<const QLabel*>(o)) return QString(l->text()).remove(QLatin1Char('&'));
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(o)) return g->title();
    if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(o)) return m->toPlainText();
    return QString();
}

class WindowTextsTest : public WindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTextsTest, CaptionControlsAndTextsAreTheProgramsOwn) {
    const WindowCase& c = GetParam();
    Form* form = nullptr;
    for (Form* f : w->Tarvin->findChildren<Form*>())
        if (std::string(f->metaObject()->className()) == c.className) form = f;
    ASSERT_NE(form, nullptr) << c.className;
    EXPECT_EQ(form->windowTitle(), c.caption);
    for (const Control& k : c.controls) {
        SCOPED_TRACE(k.name);
        const QObject* o = form->findChild<QObject*>(QString::fromLatin1(k.name));
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->inherits(k.kind)) << o->metaObject()->className();
        if (k.text) {
            EXPECT_EQ(shownText(o).toStdString(), k.text->toStdString());
        }
        if (k.buddy == nullptr) continue;
        const auto* label = qobject_cast<const QLabel*>(o);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->buddy(), nullptr);
        EXPECT_EQ(label->buddy()->objectName(), QString::fromLatin1(k.buddy));
        EXPECT_TRUE(label->text().contains(QLatin1Char('&'))) << "no mnemonic";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTextsTest, ::testing::ValuesIn(AllWindows),
                         [](const auto& info) { return std::string(info.param.className); });

TEST_F(WindowTest, LevelGroupsOfferTheFourLevelsInOrder) {
    const QStringList levels = {QStringLiteral("несекретно"), QStringLiteral("конфиденциально"),
                                QStringLiteral("секретно"), QStringLiteral("совершенно секретно")};
    for (Form* form : std::initializer_list<Form*>{w->FormAdCS, w->FormAdCO}) {
        const auto* group = form->findChild<RadioGroup*>(QStringLiteral("RadioGroup1"));
        ASSERT_NE(group, nullptr);
        QStringList buttons;
        for (const QAbstractButton* b : group->findChildren<QAbstractButton*>()) buttons << b->text();
        EXPECT_EQ(buttons, levels) << form->metaObject()->className();
        EXPECT_EQ(group->itemIndex(), 0);
    }
}

}  // namespace
}  // namespace tarvin::test
