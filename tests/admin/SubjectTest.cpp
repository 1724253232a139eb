// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "admin/CreateSubject.h"
#include "admin/DeleteSubject.h"
#include "tests/admin/AdminTest.h"

namespace tarvin::test {
namespace {

// Tests compare the whole list of boxes shown, in order, against values like these, so an extra,
// missing or reordered box fails a test as surely as a wrong text does.
const Box Created = Info(QStringLiteral("Создание cубъекта прошло успешно"));
const Box Deleted = Info(QStringLiteral("Удаление субъекта прошло успешно"));
const Box Overwrite = Question(QStringLiteral("Субъект уже существует! Перезаписать?"));

// The fixture keeps a reference to the creation window inside the window set, so the controls a
// test fills in belong to the same window that open(w->FormAdCS) brings up.
class CreateSubjectTest : public AdminTest {
protected:
    // The base fixture is constructed before cs, which is why w can already be dereferenced here.
    CreateSubjectTest() : cs(*w->FormAdCS) {}
    // The order matches hasCat(1), hasCat(2), hasCat(3). A subject stored with Atomic | Other
    // therefore reads as {true, false, true}, and Military is the middle box.
    std::vector<bool> categories() const { return ticks({cs.CheckBox1, cs.CheckBox2, cs.CheckBox3}); }
    CreateSubjectWindow& cs;
};

// Slots 2 and 3 are free here, yet Борис in slot 4 must be listed: opening the window lists past
// gaps, while the list rebuilt after a creation ends at the first free slot.
TEST_F(CreateSubjectTest, ShowListsEverySubjectAndResetsTheChoices) {
    addSubject(QStringLiteral("Анна"), 1, NoCategory, {.slot = 1});
    addSubject(QStringLiteral("Борис"), 1, NoCategory, {.slot = 4});
    // The controls are disturbed before the window opens. Without that, the expectations below
    // would hold even if opening reset nothing.
    cs.CheckBox2->click();
    pick(cs.RadioGroup1, 3);
    open(w->FormAdCS);
    EXPECT_EQ(itemsOf(cs.cbName), (QStringList{QStringLiteral("Анна"), QStringLiteral("Борис")}));
    EXPECT_EQ(cs.cbName->currentText(), QString());
    EXPECT_EQ(cs.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(categories(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(cs.Label2->text(), QStringLiteral("Cоздание субъекта"));
    EXPECT_EQ(cs.Label1->buddy(), cs.cbName);
}

TEST_F(CreateSubjectTest, CreatesInTheFirstFreeSlotAtCurrentLevelOne) {
    addSubject(QStringLiteral("Анна"), 1, NoCategory, {.slot = 1});
    // A slot never filled holds level 0; the new subject must not start there.
    ASSERT_EQ(store.Subject(2).TekLev, 0);
    // Row 20 has no object. The stray right in it shows that creating a subject clears its whole
    // matrix column, not just the rows in use.
    store.Matrix(20, 2, RightControl) = 1;
    open(w->FormAdCS);
    typeText(cs.cbName, QStringLiteral("Иванов"));
    cs.CheckBox2->click();
    cs.CheckBox3->click();
    // Items count from 0 and levels from 1, so item 2 is stored as BaseLev 3. The current level
    // still starts at 1, whatever base level is picked.
    pick(cs.RadioGroup1, 2);
    cs.Apply->click();

    EXPECT_EQ(boxes.take(), std::vector<Box>{Created});
    const TSubjectRec& s = store.Subject(2);
    EXPECT_EQ(subjectName(2), QStringLiteral("Иванов"));
    EXPECT_EQ((std::vector<bool>{s.hasCat(1), s.hasCat(2), s.hasCat(3)}),
              (std::vector<bool>{false, true, true}));
    EXPECT_EQ(s.BaseLev, 3);
    EXPECT_EQ(s.TekLev, 1);
    EXPECT_TRUE(columnEmpty(2));
    EXPECT_EQ(itemsOf(cs.cbName), (QStringList{QStringLiteral("Анна"), QStringLiteral("Иванов")}));
    EXPECT_EQ(cs.cbName->currentText(), QString());
}

// The lookup walks the slots from 1 and ends at the first free one. With slots 1 and 3 filled,
// Петров is found, and the walk stops at slot 2 before it reaches Сидоров.
TEST_F(CreateSubjectTest, ChoosingOrTypingANameShowsThatSubjectOnlyBeforeTheFirstFreeSlot) {
    addSubject(QStringLiteral("Петров"), 3, Atomic | Other, {.slot = 1});
    addSubject(QStringLiteral("Сидоров"), 4, Military, {.slot = 3});
    open(w->FormAdCS);
    choose(cs.cbName, QStringLiteral("Петров"));
    EXPECT_EQ(cs.RadioGroup1->itemIndex(), 2);
    EXPECT_EQ(categories(), (std::vector<bool>{true, false, true}));
    // Behind the free slot 2: not shown.
    retype(cs.cbName, QStringLiteral("Сидоров"));
    // Item 0 and no ticks is what an unmatched name shows. Сидоров has level 4 and Military, so a
    // match would have given item 3 and the middle tick; the values left from Петров must go too.
    EXPECT_EQ(cs.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(categories(), (std::vector<bool>{false, false, false}));
    retype(cs.cbName, QStringLiteral("Петров"));
    EXPECT_EQ(cs.RadioGroup1->itemIndex(), 2);
    // Another letter case is another name.
    retype(cs.cbName, QStringLiteral("петров"));
    EXPECT_EQ(cs.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(categories(), (std::vector<bool>{false, false, false}));
}

TEST_F(CreateSubjectTest, EnterInTheNameBoxApplies) {
    open(w->FormAdCS);
    cs.show();
    typeText(cs.cbName, QStringLiteral("Иванов"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the line edit inside the combo box, where typed input arrives. Only a press
    // is sent, so applying must not wait for the release.
    QCoreApplication::sendEvent(cs.cbName->lineEdit(), &enter);
    EXPECT_EQ(boxes.take(), std::vector<Box>{Created});
    EXPECT_EQ(subjectName(1), QStringLiteral("Иванов"));
    EXPECT_EQ(itemsOf(cs.cbName), QStringList{QStringLiteral("Иванов")});
}

// Enter presses the button that has the focus: on "Назад" it leaves the
// window and stores nothing; in the name box it still applies.
TEST_F(CreateSubjectTest, EnterOnTheFocusedBackButtonLeaves) {
    open(w->FormAdCS);
    cs.show();
    typeText(cs.cbName, QStringLiteral("Иванов"));
    const auto before = image(store);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(cs.Back, &enter);
    EXPECT_EQ(boxes.take(), std::vector<Box>{});
    EXPECT_FALSE(cs.isVisible());
    EXPECT_EQ(image(store), before);
}

// A damaged file may hold a level outside 1..4: nothing is selected then, and
// nothing is stored until a level is chosen.
TEST_F(CreateSubjectTest, ALevelOutsideTheItemsSelectsNothingAndMustBeChosen) {
    // Level 7 would be item 6, but the group has items 0 to 3, so the index becomes -1 instead of
    // some nearby level.
    addSubject(QStringLiteral("Анна"), 7);
    open(w->FormAdCS);
    choose(cs.cbName, QStringLiteral("Анна"));
    EXPECT_EQ(cs.RadioGroup1->itemIndex(), -1);
    const auto before = image(store);
    cs.Apply->click();
    // The missing level is reported before the overwrite question: Анна exists, yet the error is
    // the only box.
    EXPECT_EQ(boxes.take(), std::vector<Box>{Error(QStringLiteral("Выберите уровень защиты!"))});
    EXPECT_EQ(image(store), before);
    pick(cs.RadioGroup1, 1);
    // The answer is set before the click because the question comes up while the click is being
    // handled.
    boxes.answer(Answer::Yes);
    cs.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Overwrite, Created}));
    EXPECT_EQ(store.Subject(1).BaseLev, 2);
}

// Only a text of length zero counts as no name. Nothing is trimmed, so two spaces are stored as
// two spaces.
TEST_F(CreateSubjectTest, EmptyNameIsRefusedButBlanksAreAName) {
    open(w->FormAdCS);
    const auto before = image(store);
    cs.Apply->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{EnterSubject});
    EXPECT_EQ(image(store), before);
    typeText(cs.cbName, QStringLiteral("  "));
    cs.Apply->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{Created});
    EXPECT_EQ(subjectName(1), QStringLiteral("  "));
}

// An overwrite edits the record in place. Name, current level and grantors survive, the categories
// and base level come from the controls, and the subject's matrix column is emptied.
TEST_F(CreateSubjectTest, OverwriteReplacesCategoriesAndLevelWithdrawsRightsAndKeepsTheRest) {
    addSubject(QStringLiteral("Анна"), 2, Atomic | Military, {.slot = 1, .current = 3});
    addSubject(QStringLiteral("Борис"), 1, NoCategory, {.slot = 2});
    store.Subject(1).Grantor(4, RightRead).assign(cp(QStringLiteral("Борис")));
    grantAll(1, 1);
    grantAll(20, 1);  // a row without an object loses the rights too
    grantAll(1, 2);
    open(w->FormAdCS);
    choose(cs.cbName, QStringLiteral("Анна"));
    // Clicks toggle what choosing Анна has just shown: {true, true, false} with the first and
    // third boxes clicked becomes {false, true, true}.
    cs.CheckBox1->click();
    cs.CheckBox3->click();
    pick(cs.RadioGroup1, 3);
    boxes.answer(Answer::Yes);
    cs.Apply->click();

    EXPECT_EQ(boxes.take(), (std::vector<Box>{Overwrite, Created}));
    const TSubjectRec& s = store.Subject(1);
    EXPECT_EQ(subjectName(1), QStringLiteral("Анна"));
    EXPECT_EQ((std::vector<bool>{s.hasCat(1), s.hasCat(2), s.hasCat(3)}),
              (std::vector<bool>{false, true, true}));
    EXPECT_EQ(s.BaseLev, 4);
    // A new subject starts at current level 1, but an overwritten one keeps the level it had, here
    // 3.
    EXPECT_EQ(s.TekLev, 3);
    EXPECT_EQ(fromStore(s.Grantor(4, RightRead).text()), QStringLiteral("Борис"));
    EXPECT_TRUE(columnEmpty(1));
    // Борис in column 2 holds the same rights on row 1. They must stay, since only the overwritten
    // subject loses its own.
    EXPECT_EQ(store.Matrix(1, 2, RightControl), 1);
    // Slot 3 is the first free one. It stays empty because an overwrite must not add a second
    // record.
    EXPECT_TRUE(store.Subject(3).Name.empty());
}

// Runs the same steps for both refusals: closing the question without choosing has to count as No.
class OverwriteRefusedTest : public CreateSubjectTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(OverwriteRefusedTest, ChangesNothingAndKeepsTheNameBox) {
    addSubject(QStringLiteral("Анна"), 2, Atomic, {.slot = 1, .current = 3});
    // These rights, and item 0 against the stored level 2, give an overwrite something to change.
    // If one went ahead, the image would differ.
    grantAll(5, 1);
    open(w->FormAdCS);
    choose(cs.cbName, QStringLiteral("Анна"));
    pick(cs.RadioGroup1, 0);
    const auto before = image(store);
    boxes.answer(GetParam());
    cs.Apply->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{Overwrite});
    EXPECT_EQ(image(store), before);
    EXPECT_EQ(cs.cbName->currentText(), QStringLiteral("Анна"));
    EXPECT_EQ(itemsOf(cs.cbName), QStringList{QStringLiteral("Анна")});
}

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteRefusedTest, ::testing::Values(Answer::No, Answer::Closed),
                         [](const auto& row) { return std::string(answerName(row.param)); });

// The search for Борис passes slot 1 and ends at the free slot 2, so no question is asked and the
// name is stored there while slot 3 keeps its own.
TEST_F(CreateSubjectTest, AFreeSlotStopsTheScanSoTheNameBehindItIsTakenTwice) {
    addSubject(QStringLiteral("Анна"), 1, NoCategory, {.slot = 1});
    addSubject(QStringLiteral("Борис"), 2, NoCategory, {.slot = 3});
    addSubject(QStringLiteral("Вера"), 2, NoCategory, {.slot = 5});
    // Slot 2 was freed earlier this run: its level and rights are left over.
    store.Subject(2).TekLev = 4;
    grantAll(7, 2);
    open(w->FormAdCS);
    typeText(cs.cbName, QStringLiteral("Борис"));
    cs.Apply->click();

    EXPECT_EQ(boxes.take(), std::vector<Box>{Created});
    EXPECT_EQ(subjectName(2), QStringLiteral("Борис"));
    EXPECT_EQ(subjectName(3), QStringLiteral("Борис"));
    EXPECT_EQ(store.Subject(2).TekLev, 1);
    EXPECT_TRUE(columnEmpty(2));
    // Listed up to the next free slot only: Вера in slot 5 is left out.
    EXPECT_EQ(itemsOf(cs.cbName),
              (QStringList{QStringLiteral("Анна"), QStringLiteral("Борис"), QStringLiteral("Борис")}));
}

// The three names land in slots 1, 2 and 3 without any overwrite question: comparison is by exact
// letter case, and the administrator's name is not reserved.
TEST_F(CreateSubjectTest, NamesOfOtherCaseOrOfTheAdministratorAreNewSubjects) {
    open(w->FormAdCS);
    for (const QString& name :
         {QStringLiteral("Анна"), QStringLiteral("анна"), QStringLiteral("Администратор")}) {
        retype(cs.cbName, name);
        cs.Apply->click();
    }
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Created, Created, Created}));
    EXPECT_EQ((QStringList{subjectName(1), subjectName(2), subjectName(3)}),
              (QStringList{QStringLiteral("Анна"), QStringLiteral("анна"), QStringLiteral("Администратор")}));
}

TEST_F(CreateSubjectTest, SixtyCharactersAreStoredAsFiftyAndTheSameTextMakesASecondSubject) {
    // 25 + 25 letters and 10 digits make 60 characters, so the cut at 50 drops exactly the digits.
    // The second attempt finds no match with the shortened stored name, hence no question and a
    // second record.
    const QString sixty = QString(25, QChar(u'Я')) + QString(25, QChar(u'ю')) + QStringLiteral("0123456789");
    open(w->FormAdCS);
    typeText(cs.cbName, sixty);
    ASSERT_EQ(cs.cbName->currentText().size(), 60);
    cs.Apply->click();
    typeText(cs.cbName, sixty);
    cs.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Created, Created}));
    EXPECT_EQ(subjectName(1), sixty.left(50));
    EXPECT_EQ(subjectName(2), sixty.left(50));
}

TEST_F(CreateSubjectTest, AllTenSlotsTakenRefusesANewNameAndChangesNothing) {
    for (int i = 1; i <= MaxSubjects; ++i) addSubject(QStringLiteral("С%1").arg(i), 1);
    // Rights in the last column would be lost if a refused creation cleared a column anyway. They
    // also give the later overwrite of С10 something to withdraw.
    grantAll(3, 10);
    open(w->FormAdCS);
    const auto before = image(store);
    typeText(cs.cbName, QStringLiteral("Новый"));
    cs.Apply->click();
    EXPECT_EQ(boxes.take(),
              std::vector<Box>{Error(QStringLiteral("Невозможно создать субъекта: все 10 мест заняты!"))});
    EXPECT_EQ(image(store), before);
    // An existing name can still be overwritten.
    retype(cs.cbName, QStringLiteral("С10"));
    boxes.answer(Answer::Yes);
    cs.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Overwrite, Created}));
    EXPECT_TRUE(columnEmpty(10));
}

TEST_F(CreateSubjectTest, ACharacterTheStoreCannotHoldIsNeverStored) {
    open(w->FormAdCS);
    // Refused as it is typed...
    typeText(cs.cbName, QStringLiteral("Ан\u4E2Dна"));
    EXPECT_EQ(cs.cbName->currentText(), QStringLiteral("Анна"));
    // ...and refused by the operation when it reaches the box another way.
    cs.cbName->lineEdit()->setText(QStringLiteral("Ан\u4E2Dна"));
    const auto before = image(store);
    cs.Apply->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{Unstorable});
    EXPECT_EQ(image(store), before);
}

class DeleteSubjectTest : public AdminTest {
protected:
    DeleteSubjectTest() : ds(*w->FormAdDS) {}
    DeleteSubjectWindow& ds;
};

// Deletion clears the name and the categories only. Levels, matrix rights and recorded accesses
// stay behind in the slot, which is why creating a subject has to reset the current level and
// empty the column itself.
TEST_F(DeleteSubjectTest, FreesTheSlotAndLeavesLevelRightsAndAccesses) {
    addSubject(QStringLiteral("Анна"), 1, NoCategory, {.slot = 1});
    addSubject(QStringLiteral("Борис"), 3, Atomic | Military | Other, {.slot = 2, .current = 2});
    addSubject(QStringLiteral("Вера"), 1, NoCategory, {.slot = 4});
    addObject(QStringLiteral("Файл"), 1);
    grantAll(1, 2);
    ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Файл")), cp(QStringLiteral("Борис")), 'r'));
    open(w->FormAdDS);
    EXPECT_EQ(itemsOf(ds.cbName),
              (QStringList{QStringLiteral("Анна"), QStringLiteral("Борис"), QStringLiteral("Вера")}));
    choose(ds.cbName, QStringLiteral("Борис"));
    ds.Button1->click();

    EXPECT_EQ(boxes.take(), std::vector<Box>{Deleted});
    const TSubjectRec& s = store.Subject(2);
    EXPECT_TRUE(s.Name.empty());
    EXPECT_EQ((std::vector<bool>{s.hasCat(1), s.hasCat(2), s.hasCat(3)}),
              (std::vector<bool>{false, false, false}));
    EXPECT_EQ(s.BaseLev, 3);
    EXPECT_EQ(s.TekLev, 2);
    EXPECT_EQ(store.Matrix(1, 2, RightWrite), 1);
    EXPECT_TRUE(store.Entry(1).live());
    EXPECT_EQ(subjectName(4), QStringLiteral("Вера"));
    // The list still reaches Вера in slot 4 although slot 2 is now free.
    EXPECT_EQ(itemsOf(ds.cbName), (QStringList{QStringLiteral("Анна"), QStringLiteral("Вера")}));
    EXPECT_EQ(ds.cbName->currentText(), QString());
}

// Unlike the search made when creating, this one passes over the free slots 1 and 2. Of the two
// namesakes the lower slot, 3, is freed and slot 7 stays.
TEST_F(DeleteSubjectTest, FindsASubjectBehindAFreeSlotAndTheFirstOfTwoNamesakes) {
    addSubject(QStringLiteral("Вера"), 1, NoCategory, {.slot = 3});
    addSubject(QStringLiteral("Вера"), 1, NoCategory, {.slot = 7});
    open(w->FormAdDS);
    typeText(ds.cbName, QStringLiteral("Вера"));
    ds.Button1->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{Deleted});
    EXPECT_TRUE(store.Subject(3).Name.empty());
    EXPECT_EQ(subjectName(7), QStringLiteral("Вера"));
    EXPECT_EQ(itemsOf(ds.cbName), QStringList{QStringLiteral("Вера")});
}

TEST_F(DeleteSubjectTest, EmptyOrUnknownNamesChangeNothing) {
    addSubject(QStringLiteral("Анна"), 1);
    open(w->FormAdDS);
    const auto before = image(store);
    ds.Button1->click();
    typeText(ds.cbName, QStringLiteral("анна"));
    ds.Button1->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{EnterSubject, NoSuchSubject}));
    EXPECT_EQ(image(store), before);
    // A refused name stays in the box to be corrected, whereas a successful deletion empties it.
    EXPECT_EQ(ds.cbName->currentText(), QStringLiteral("анна"));
}

}  // namespace
}  // namespace tarvin::test
