// SPDX-License-Identifier: GPL-3.0-or-later
// The control gate and passing and withdrawing rights with the cascade.
#include <QComboBox>
#include <QLabel>

#include "tests/user/UserTest.h"

namespace tarvin::test {
namespace {

// Drives the workspace's control option and the rights window through their widgets, then checks
// the boxes shown, the windows opened, the rights matrix and the grantor texts. The fixture makes
// four subjects and a parent with one child. Most tests go through openPassing, which takes write
// access to the parent, chooses the child and opens the window; they then pick a target, click
// ticks and let apply press the button. Boxes and opened windows pile up until they are taken, so
// a step that leaves some behind spoils the next comparison.
const QString Anna = QStringLiteral("Анна");
const QString Boris = QStringLiteral("Борис");
const QString Vera = QStringLiteral("Вера");
const QString Gleb = QStringLiteral("Глеб");
const QString Dad = QStringLiteral("Папка");
const QString File = QStringLiteral("Файл");
const Box Passed = Info(QStringLiteral("Передача прав прошла успешно!"));
const Box Withdrawn = Info(QStringLiteral("Изъятие прав прошло успешно!"));

// Анна writes to the root Папка and holds r and c on its child Файл.
class RightsTest : public UserTest {
protected:
    // Папка comes before Файл because the child names its parent. The other three subjects start
    // with no rights here, so what they hold later in a test comes from that test's own calls.
    RightsTest() {
        a = addSubject(Anna, 2);
        b = addSubject(Boris, 2);
        c = addSubject(Vera, 2);
        d = addSubject(Gleb, 2);
        dad = addObject(Dad, 1);
        file = addObject(File, 1, Dad);
        setRights(dad, a, {RightRead, RightWrite, RightControl});
        setRights(file, a, {RightRead, RightControl});
    }
    // The return type has to be void, because a failing ASSERT returns from its function without a
    // value. It ends this helper alone: the calling test carries on with its next line.
    void loginAndWriteDad() {
        login(Anna);
        chooseObject(Dad);
        ASSERT_EQ(run(OptWrite), (std::vector<Box>{Info(QStringLiteral("Доступ на запись получен!"))}));
    }
    PassRightsWindow& win() { return *w->FormUsCP; }
    // The order matters: the gate looks for write access to the parent, so Папка is written before
    // Файл is chosen. An empty box list together with the opened FormUsCP means that the gate let
    // the request through.
    void openPassing() {
        loginAndWriteDad();
        chooseObject(File);
        ASSERT_EQ(run(OptControl), std::vector<Box>{});
        ASSERT_EQ(opener.take(), (std::vector<std::string>{"FormUsCP"}));
    }
    // Taking the boxes right after the click makes the result the boxes of this one press,
    // provided the earlier ones were already taken.
    std::vector<Box> apply() {
        win().Apply->click();
        return boxes.take();
    }
    // Reads the grantor of a right on Файл as text in the store's encoding, hence the comparisons
    // with cp(...). The text is kept apart from the matrix value and can outlast it, as the
    // cascade test shows.
    std::string grantor(int sub, int right) const { return store.Subject(sub).Grantor(file, right).text(); }

    // Store numbers, set by the constructor. Matrix takes them in the order object, subject,
    // right; 0 stands for nothing chosen.
    int a = 0, b = 0, c = 0, d = 0, dad = 0, file = 0;
};

// Every row must end in a refusal with exactly these boxes and no window opened. A row prepares
// the accesses and rights in setUp, then its object is typed and the control option run.
TEST_F(RightsTest, TheGateRefusesWithTheBoxesOfItsTests) {
    struct Case {
        const char* name;
        std::function<void()> setUp;  // runs logged in, with nothing chosen
        QString object;               // typed into the object box; empty leaves it empty
        std::vector<Box> boxes;
    };
    const std::vector<Case> cases = {
        {"a root, even with the control right",
         [&] {
             // Анна holds the control right on Папка and has just written to it, but a root has no
             // parent whose write access could open the gate.
             chooseObject(Dad);
             run(OptWrite);
         },
         Dad,
         {NoControl}},
        {"read access to the parent only",
         [&] {
             chooseObject(Dad);
             run(OptRead);
         },
         File,
         {NoControl}},
        {"write access to the parent refused",
         [&] {
             // Running the refuse option merely opens its window. The write access goes when its
             // entry is picked from the list and Button2 clicked, and from then on the gate finds
             // no write access to the parent.
             chooseObject(Dad);
             run(OptWrite);
             run(OptRefuse);
             choose(w->FormUsOtD->cbTekDostup, QStringLiteral("субъект Анна объект Папка право w"));
             w->FormUsOtD->Button2->click();
             boxes.take();
         },
         File,
         {NoControl}},
        {"write access replaced by a read",
         [&] {
             // The later read takes the place of the write in the current accesses, so having
             // written to the parent once is not enough: the access must still stand when the gate
             // is asked.
             chooseObject(Dad);
             run(OptWrite);
             run(OptRead);
         },
         File,
         {NoControl}},
        {"no control right",
         [&] {
             // The parent is written as the gate wants, so the missing right alone refuses. It
             // shows two boxes, the reason and then the general refusal.
             chooseObject(Dad);
             run(OptWrite);
             store.Matrix(file, a, RightControl) = 0;
         },
         File,
         {NoRight, NoControl}},
        {"a category mismatch alone",
         [&] {
             // The control right and the write access to the parent are missing too, yet a single
             // box is expected: the category test comes first and ends the request.
             store.Matrix(file, a, RightControl) = 0;
             store.Object(file).setCat(2, true);
         },
         File,
         {CategoryMismatch}},
        {"an empty object box", [] {}, QString(), {ChooseObject}},
        {"a name no object bears", [] {}, QStringLiteral("Фай"), {ChooseObject}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // Rows change the shared store, so accesses, control right and category are put back
        // before each login. Without this the right zeroed by one row would still be missing in
        // the next.
        store.tekDostup = {};
        setRights(file, a, {RightControl});
        store.Object(file).setCat(2, false);
        login(Anna);
        t.setUp();
        opener.take();
        // Drops the boxes of the setup, such as a granted write, so that the comparison below sees
        // the gate's own.
        boxes.take();
        if (!t.object.isEmpty()) {
            // typeText adds to what the box already holds, so a name left by the setup has to be
            // cleared first.
            retype(user().cbNamObj, QString());
            typeText(user().cbNamObj, t.object);
        }
        EXPECT_EQ(run(OptControl), t.boxes);
        EXPECT_TRUE(opener.take().empty());
        user().Back->click();
    }
}

// The gate acts on the object chosen, as the requests do: a character the
// store cannot hold is refused as it is typed and leaves the choice as it was,
// and a name typed before its object was made chose nothing, for the gate as
// for a request.
TEST_F(RightsTest, TheGateActsOnTheObjectChosenAsTheRequestsDo) {
    loginAndWriteDad();
    chooseObject(File);
    typeText(user().cbNamObj, QStringLiteral("中"));
    EXPECT_EQ(user().cbNamObj->currentText(), File);
    EXPECT_EQ(run(OptControl), std::vector<Box>{});
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUsCP"}));
    EXPECT_EQ(win().windowObject(), file);
    win().Back->click();

    const QString made = QStringLiteral("Новый");
    retype(user().cbNamObj, made);
    // Making the object later does not turn this 0 into a choice, although the text in the box
    // then matches its name. Both requests at the end therefore answer ChooseObject.
    EXPECT_EQ(user().selectedObject(), 0);
    run(OptCreate);
    ASSERT_EQ(opener.take(), (std::vector<std::string>{"ZaprosonCreate"}));
    typeText(w->ZaprosonCreate->Edit1, made);
    choose(w->ZaprosonCreate->cbDadObj, Dad);
    w->ZaprosonCreate->Apply->click();
    ASSERT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Создание объекта прошло успешно"))}));
    w->ZaprosonCreate->Back->click();
    EXPECT_EQ(run(OptRead), std::vector<Box>{ChooseObject});
    EXPECT_EQ(run(OptControl), std::vector<Box>{ChooseObject});
    EXPECT_TRUE(opener.take().empty());
}

TEST_F(RightsTest, TheWindowOffersTheRightsTheSubjectHoldsAndTheOtherSubjects) {
    // The gate opens on the object typed into the box.
    login(Anna);
    chooseObject(Dad);
    run(OptWrite);
    typeText(user().cbNamObj, QStringLiteral("Х"));  // "ПапкаХ" names nothing
    retype(user().cbNamObj, QString());
    typeText(user().cbNamObj, File);
    EXPECT_EQ(run(OptControl), std::vector<Box>{});
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormUsCP"}));
    EXPECT_EQ(user().selectedObject(), file);

    EXPECT_EQ(win().windowObject(), file);
    EXPECT_EQ(win().rgType->itemIndex(), 0);
    // The line above the boxes names the object and, in each mode, what a tick means.
    EXPECT_EQ(win().lObject->text(),
              QStringLiteral("Объект «Файл»: отмеченные права будут переданы субъекту."));
    pick(win().rgType, 1);
    EXPECT_EQ(
        win().lObject->text(),
        QStringLiteral("Объект «Файл»: отмеченные права у субъекта останутся, остальные будут отозваны."));
    pick(win().rgType, 0);
    EXPECT_EQ(win().lObject->text(),
              QStringLiteral("Объект «Файл»: отмеченные права будут переданы субъекту."));
    // The list leaves out Анна, the current subject; her name can still be typed, as the passing
    // test does.
    EXPECT_EQ(itemsOf(win().cbNamSub), (QStringList{Boris, Vera, Gleb}));
    // The order is r, e, w, a, c. Анна holds r and c on Файл, so the first and last boxes are
    // enabled.
    EXPECT_EQ((std::vector<bool>{win().chbRead->isEnabled(), win().chbExec->isEnabled(),
                                 win().chbWrite->isEnabled(), win().chbModify->isEnabled(),
                                 win().chbControl->isEnabled()}),
              (std::vector<bool>{true, false, false, false, true}));
    // Choosing a target shows the rights it holds.
    setRights(file, c, {RightExec, RightModify});
    // Enabled boxes follow the current subject while ticks follow the target: Вера's e and a are
    // ticked although Анна cannot pass them.
    choose(win().cbNamSub, Vera);
    EXPECT_EQ((std::vector<bool>{win().chbRead->isChecked(), win().chbExec->isChecked(),
                                 win().chbWrite->isChecked(), win().chbModify->isChecked(),
                                 win().chbControl->isChecked()}),
              (std::vector<bool>{false, true, false, true, false}));
    // The box now reads "Вера!", which names no subject, so the ticks of the former target must
    // go.
    typeText(win().cbNamSub, QStringLiteral("!"));
    EXPECT_FALSE(win().chbExec->isChecked() || win().chbModify->isChecked());
}

TEST_F(RightsTest, PassingRecordsTheCurrentSubjectAsGrantor) {
    openPassing();
    choose(win().cbNamSub, Boris);
    // A click toggles. Борис holds nothing, so his box starts clear and one click ticks it.
    win().chbRead->click();
    EXPECT_EQ(apply(), (std::vector<Box>{Passed}));
    EXPECT_EQ(store.Matrix(file, b, RightRead), 1);
    EXPECT_EQ(store.Matrix(file, b, RightControl), 0);
    EXPECT_EQ(grantor(b, RightRead), cp(Anna));

    // Rights the target already holds from another subject are ticked by the
    // choice. The one Анна holds is passed again and names her; the one she
    // lacks (its box disabled) is not passed, so its grantor stays and can still
    // withdraw it through the chain.
    PassRight(store, file, c, RightRead, cp(Gleb));
    PassRight(store, file, c, RightWrite, cp(Gleb));
    choose(win().cbNamSub, Vera);
    EXPECT_TRUE(win().chbRead->isChecked() && win().chbWrite->isChecked());
    EXPECT_FALSE(win().chbWrite->isEnabled());
    EXPECT_EQ(apply(), (std::vector<Box>{Passed}));
    EXPECT_EQ(grantor(c, RightRead), cp(Anna));
    EXPECT_EQ(grantor(c, RightWrite), cp(Gleb));
    EXPECT_EQ(store.Matrix(file, c, RightWrite), 1);
    // Глеб was given no w in the matrix, only named as grantor. The withdrawal follows that text
    // and still reaches Вера.
    WithdrawRight(store, file, d, RightWrite);  // Глеб loses w, and so does Вера
    EXPECT_EQ(store.Matrix(file, c, RightWrite), 0);

    // Its own name, typed, passes to itself.
    retype(win().cbNamSub, Anna);
    EXPECT_TRUE(win().chbRead->isChecked() && win().chbControl->isChecked());
    EXPECT_EQ(apply(), (std::vector<Box>{Passed}));
    EXPECT_EQ(grantor(a, RightRead), cp(Anna));
    EXPECT_EQ(grantor(a, RightControl), cp(Anna));
}

// The r chain runs Анна, Борис, Вера, Глеб. Withdrawing it from Борис clears the three below Анна
// and leaves hers. His e box is unticked as well, so e is withdrawn through him too, and Вера
// loses the e that names him as grantor.
TEST_F(RightsTest, WithdrawalCascadesDownTheGrantorChainsAndLeavesTheTexts) {
    PassRight(store, file, b, RightRead, cp(Anna));
    PassRight(store, file, c, RightRead, cp(Boris));
    PassRight(store, file, d, RightRead, cp(Vera));
    // Борис never held e, but Вера holds it from him.
    PassRight(store, file, c, RightExec, cp(Boris));
    ASSERT_TRUE(RecordAccess(store, cp(File), cp(Boris), 'r'));
    openPassing();
    pick(win().rgType, 1);
    choose(win().cbNamSub, Boris);
    ASSERT_TRUE(win().chbRead->isChecked());
    // Choosing Борис ticked the box, so this click clears it. In this mode a cleared box means
    // withdraw.
    win().chbRead->click();
    EXPECT_EQ(apply(), (std::vector<Box>{Withdrawn}));
    for (int s : {b, c, d}) EXPECT_EQ(store.Matrix(file, s, RightRead), 0) << s;
    EXPECT_EQ(store.Matrix(file, c, RightExec), 0);
    EXPECT_EQ(store.Matrix(file, a, RightRead), 1);
    EXPECT_EQ(grantor(b, RightRead), cp(Anna));
    EXPECT_EQ(grantor(c, RightRead), cp(Boris));
    EXPECT_EQ(grantor(d, RightRead), cp(Vera));
    // The current accesses stay.
    EXPECT_EQ(ListAccesses(store).size(), 2u);
}

// Анна and Борис name each other as grantor of w. The withdrawal clears Борис, then Анна, and
// comes back to Борис, where it has to stop. Анна's r stays, since it was not granted by Борис.
TEST_F(RightsTest, AWithdrawalAlongACycleEnds) {
    PassRight(store, file, b, RightWrite, cp(Anna));
    PassRight(store, file, a, RightWrite, cp(Boris));
    openPassing();
    pick(win().rgType, 1);
    choose(win().cbNamSub, Boris);
    ASSERT_TRUE(win().chbWrite->isChecked());
    win().chbWrite->click();
    EXPECT_EQ(apply(), (std::vector<Box>{Withdrawn}));
    EXPECT_EQ(store.Matrix(file, b, RightWrite), 0);
    EXPECT_EQ(store.Matrix(file, a, RightWrite), 0);
    EXPECT_EQ(store.Matrix(file, a, RightRead), 1);
}

TEST_F(RightsTest, ApplyRefusesAMissingOrUnknownTarget) {
    openPassing();
    // A copy of the whole matrix, so that a change by any of the three refused presses would show.
    const auto matrix = store.matrix;
    EXPECT_EQ(apply(), (std::vector<Box>{Error(QStringLiteral("Введите имя субъекта"))}));
    typeText(win().cbNamSub, QStringLiteral("Бор"));
    EXPECT_EQ(apply(), (std::vector<Box>{Warning(QStringLiteral("Такого субъекта не существует"))}));
    // setEditText puts the text in without key presses, so the check made by Apply itself meets
    // the character the store cannot hold.
    win().cbNamSub->setEditText(QStringLiteral("Борис中"));
    EXPECT_EQ(apply(), (std::vector<Box>{Unstorable}));
    EXPECT_EQ(store.matrix, matrix);
}

TEST_F(RightsTest, TheWindowShownWithoutAnObjectOffersNothing) {
    login(Anna);
    // Shows the window directly, past the gate that would have given it an object.
    w->showModal(*w->FormUsCP);
    EXPECT_EQ(win().windowObject(), 0);
    EXPECT_EQ(win().lObject->text(),
              QStringLiteral("Объект не выбран: отмеченные права будут переданы субъекту."));
    for (QCheckBox* box : {win().chbRead, win().chbExec, win().chbWrite, win().chbModify, win().chbControl})
        EXPECT_FALSE(box->isEnabled());
    // With a valid target chosen, the missing object is what is left to refuse the press.
    choose(win().cbNamSub, Boris);
    const auto matrix = store.matrix;
    EXPECT_EQ(apply(), (std::vector<Box>{ChooseObject}));
    EXPECT_EQ(store.matrix, matrix);
}

}  // namespace
}  // namespace tarvin::test
