// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "admin/AdminMenu.h"
#include "admin/CreateObject.h"
#include "admin/CreateSubject.h"
#include "frame/LoginWindow.h"
#include "tests/admin/AdminTest.h"

namespace tarvin::test {
namespace {

class MenuTest : public AdminTest {
protected:
    AdminMenu& menu() { return *w->FormAdmin; }
};

TEST_F(MenuTest, ShowsTheSevenOptionsWithTheFirstSelected) {
    EXPECT_EQ(menu().windowTitle(), QStringLiteral("Режим работы администратора"));
    EXPECT_EQ(menu().AdminOption->title(), QStringLiteral("               Опции администратора"));
    const QStringList items = {QStringLiteral("создание субъекта"),
                               QStringLiteral("создание объекта"),
                               QStringLiteral("удаление субъекта"),
                               QStringLiteral("удаление объекта"),
                               QStringLiteral("изменение прав доступа"),
                               QStringLiteral("просмотр матрицы доступа"),
                               QStringLiteral("показать список текущего доступа")};
    QStringList buttons;
    for (const QRadioButton* b : menu().AdminOption->findChildren<QRadioButton*>()) buttons << b->text();
    EXPECT_EQ(buttons, items);
    EXPECT_EQ(menu().AdminOption->itemIndex(), 0);
    EXPECT_EQ(menu().Apply->text(), QStringLiteral("Применить"));
    EXPECT_EQ(menu().Back->text(), QStringLiteral("Назад"));
}

TEST_F(MenuTest, EachOptionOpensItsWindowAndTheMenuKeepsTheChoice) {
    const std::vector<std::string> windows = {"FormAdCS",  "FormAdCO", "FormAdDS", "FormAdDO",
                                              "FormAdEMD", "FormAdMD", "FormAdTD"};
    for (int i = 0; i < 7; ++i) {
        pick(menu().AdminOption, i);
        menu().Apply->click();
        EXPECT_EQ(opener.take(), (std::vector<std::string>{windows[static_cast<std::size_t>(i)]})) << i;
        // No show handler of its own: the choice stays for the next press.
        EXPECT_EQ(menu().AdminOption->itemIndex(), i);
    }
    EXPECT_TRUE(boxes.take().empty());
}

TEST_F(MenuTest, NoOptionSelectedOpensNothing) {
    menu().AdminOption->setItemIndex(-1);
    menu().Apply->click();
    EXPECT_TRUE(opener.take().empty());
    EXPECT_TRUE(boxes.take().empty());
}

TEST_F(MenuTest, CreationWindowsStartWithAnEmptyNameEveryTime) {
    addSubject(QStringLiteral("Анна"), 1);
    CreateSubjectWindow& cs = *w->FormAdCS;
    CreateObjectWindow& co = *w->FormAdCO;
    EXPECT_FALSE(co.Apply->isEnabled());
    // What was typed the last time, and a list entry that no subject bears.
    typeText(cs.cbName, QStringLiteral("Старое"));
    cs.cbName->addItem(QStringLiteral("Лишнее"));
    typeText(co.Edit1, QStringLiteral("Старый объект"));

    pick(menu().AdminOption, 0);
    menu().Apply->click();
    EXPECT_EQ(cs.cbName->currentText(), QString());
    EXPECT_EQ(itemsOf(cs.cbName), QStringList{QStringLiteral("Анна")});

    pick(menu().AdminOption, 1);
    menu().Apply->click();
    EXPECT_EQ(co.Edit1->text(), QString());
    EXPECT_TRUE(co.Apply->isEnabled());
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormAdCS", "FormAdCO"}));
}

TEST_F(MenuTest, ObjectCreationIsReadyAtItsFirstShowingAlthoughTheNameWasNeverTyped) {
    pick(menu().AdminOption, 1);
    menu().Apply->click();
    EXPECT_TRUE(w->FormAdCO->Apply->isEnabled());
    w->FormAdCO->Apply->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{EnterObject});
}

TEST_F(MenuTest, BackRefillsTheLoginListButTheCloseBoxDoesNot) {
    addSubject(QStringLiteral("Анна"), 1);
    addSubject(QStringLiteral("Борис"), 1);
    w->Tarvin->RefillLoginList();
    const QString admin = QStringLiteral("Администратор");

    // Changes made while the menu is open.
    store.Subject(1).Name.assign("");
    addSubject(QStringLiteral("Вера"), 2, NoCategory, {.slot = 5});
    menu().close();
    EXPECT_EQ(itemsOf(w->Tarvin->cbName),
              (QStringList{admin, QStringLiteral("Анна"), QStringLiteral("Борис")}));

    menu().Back->click();
    EXPECT_EQ(itemsOf(w->Tarvin->cbName),
              (QStringList{admin, QStringLiteral("Борис"), QStringLiteral("Вера")}));
    EXPECT_EQ(w->Tarvin->cbName->currentText(), QString());
    EXPECT_TRUE(opener.take().empty());
    EXPECT_TRUE(boxes.take().empty());
}

// From the login window through the menu into subject creation and back: the
// new subject is listed and can log in at once.
TEST_F(MenuTest, SubjectCreatedDuringALoginIsListedAfterBack) {
    opener.onOpen("FormAdmin", [&](Form&) {
        pick(menu().AdminOption, 0);
        menu().Apply->click();
        menu().Back->click();
    });
    opener.onOpen("FormAdCS", [&](Form&) {
        typeText(w->FormAdCS->cbName, QStringLiteral("Глеб"));
        w->FormAdCS->Apply->click();
    });
    retype(w->Tarvin->cbName, QStringLiteral("Администратор"));
    w->Tarvin->Next->click();
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormAdmin", "FormAdCS"}));
    EXPECT_EQ(boxes.take(), std::vector<Box>{Info(QStringLiteral("Создание cубъекта прошло успешно"))});
    EXPECT_EQ(itemsOf(w->Tarvin->cbName),
              (QStringList{QStringLiteral("Администратор"), QStringLiteral("Глеб")}));
}

}  // namespace
}  // namespace tarvin::test
