// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "admin/CreateObject.h"
#include "admin/DeleteObject.h"
#include "tests/admin/AdminTest.h"

namespace tarvin::test {
namespace {

const Box Created = Info(QStringLiteral("Создание объекта прошло успешно"));
const Box Deleted = Info(QStringLiteral("Удаление объекта прошло успешно"));
const Box Overwrite = Question(
    QStringLiteral("Такой объект уже существует! Перезаписать? При этом удаляться наследуемые объекты"));
const Box DeleteQuestion =
    Question(QStringLiteral("Хотите удалить объект? При этом удаляться все наследуемые объекты"));
const Box ParentTooLow = Warning(QStringLiteral(
    "Уровень защиты отца объекта должен быть выше, чем у сына. Невозможно создать объект !!!"));

class CreateObjectTest : public AdminTest {
protected:
    CreateObjectTest() : co(*w->FormAdCO) {}
    // Opens the window as the menu does, with an empty name.
    void show() {
        co.clearName();
        open(w->FormAdCO);
    }
    std::vector<bool> categories() const { return ticks({co.CheckBox1, co.CheckBox2, co.CheckBox3}); }
    std::vector<bool> objectCats(int slot) const {
        const TObjectRec& o = store.Object(slot);
        return {o.hasCat(1), o.hasCat(2), o.hasCat(3)};
    }
    QString dadName(int slot) const { return fromStore(store.Object(slot).DadName.text()); }
    CreateObjectWindow& co;
};

TEST_F(CreateObjectTest, ShowOffersParentsWithoutSubjectNamesAndStartsAsARoot) {
    addObject(QStringLiteral("Корень"), 3);
    addObject(QStringLiteral("Анна"), 2);  // bears a subject's name
    addObject(QStringLiteral("Лист"), 1, QStringLiteral("Корень"));
    addSubject(QStringLiteral("Анна"), 1);
    co.chbKoren->click();
    co.cbDadObj->setEditText(QStringLiteral("старый отец"));
    pick(co.RadioGroup1, 2);
    co.CheckBox1->click();
    show();
    EXPECT_EQ(itemsOf(co.cbDadObj), (QStringList{QStringLiteral("Корень"), QStringLiteral("Лист")}));
    EXPECT_EQ(co.cbDadObj->currentText(), QString());
    EXPECT_TRUE(co.chbKoren->isChecked());
    EXPECT_TRUE(co.cbDadObj->isHidden());
    EXPECT_EQ(co.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(categories(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(co.Label2->buddy(), co.cbDadObj);
    EXPECT_EQ(co.Label1->buddy(), co.Edit1);
}

TEST_F(CreateObjectTest, RootBoxShowsOrHidesAndEmptiesTheParentBox) {
    addObject(QStringLiteral("Корень"), 3);
    show();
    // Only the box comes and goes; its label stays in its place.
    EXPECT_TRUE(co.cbDadObj->isHidden());
    EXPECT_FALSE(co.Label2->isHidden());
    co.chbKoren->click();
    EXPECT_FALSE(co.cbDadObj->isHidden());
    choose(co.cbDadObj, QStringLiteral("Корень"));
    co.chbKoren->click();
    EXPECT_TRUE(co.cbDadObj->isHidden());
    EXPECT_FALSE(co.Label2->isHidden());
    EXPECT_EQ(co.cbDadObj->currentText(), QString());
    co.chbKoren->click();
    EXPECT_EQ(itemsOf(co.cbDadObj), QStringList{QStringLiteral("Корень")});
}

TEST_F(CreateObjectTest, CreatesARootAtTheTopLevelAndOffersItAsAParentAtOnce) {
    addObject(QStringLiteral("Первый"), 1, QString(), NoCategory, {.slot = 1});
    grantAll(3, 4);  // the row of slot 3 is not the new object's
    show();
    typeText(co.Edit1, QStringLiteral("Файл"));
    pick(co.RadioGroup1, 3);
    co.CheckBox1->click();
    co.CheckBox3->click();
    co.Apply->click();

    EXPECT_EQ(boxes.take(), std::vector<Box>{Created});
    EXPECT_EQ(objectName(2), QStringLiteral("Файл"));
    EXPECT_EQ(store.Object(2).Lev, 4);
    EXPECT_EQ(objectCats(2), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(dadName(2), QString());
    EXPECT_EQ(itemsOf(co.cbDadObj), (QStringList{QStringLiteral("Первый"), QStringLiteral("Файл")}));
    EXPECT_EQ(co.cbDadObj->currentText(), QString());
    // The window keeps its values for the next object.
    EXPECT_EQ(co.Edit1->text(), QStringLiteral("Файл"));
    EXPECT_EQ(co.RadioGroup1->itemIndex(), 3);
}

struct LevelCase {
    int level;
    bool created;
};

class ChildLevelTest : public CreateObjectTest, public ::testing::WithParamInterface<LevelCase> {};

// Under a parent at level 2: an equal or lower level passes, a higher one is refused.
TEST_P(ChildLevelTest, ChildLevelIsBoundedByTheParents) {
    addObject(QStringLiteral("Отец"), 2);
    show();
    typeText(co.Edit1, QStringLiteral("Сын"));
    co.chbKoren->click();
    choose(co.cbDadObj, QStringLiteral("Отец"));
    pick(co.RadioGroup1, GetParam().level - 1);
    const auto before = image(store);
    co.Apply->click();
    if (GetParam().created) {
        EXPECT_EQ(boxes.take(), std::vector<Box>{Created});
        EXPECT_EQ(objectName(2), QStringLiteral("Сын"));
        EXPECT_EQ(store.Object(2).Lev, GetParam().level);
        EXPECT_EQ(dadName(2), QStringLiteral("Отец"));
    } else {
        EXPECT_EQ(boxes.take(), std::vector<Box>{ParentTooLow});
        EXPECT_EQ(image(store), before);
        // Everything stays for a correction.
        EXPECT_EQ(co.cbDadObj->currentText(), QStringLiteral("Отец"));
        EXPECT_EQ(co.Edit1->text(), QStringLiteral("Сын"));
        EXPECT_EQ(co.RadioGroup1->itemIndex(), GetParam().level - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ChildLevelTest,
                         ::testing::Values(LevelCase{1, true}, LevelCase{2, true}, LevelCase{3, false},
                                           LevelCase{4, false}),
                         [](const auto& row) { return "Level" + std::to_string(row.param.level); });

TEST_F(CreateObjectTest, AParentNotYetThereAdmitsLevelOneAndAdoptsTheChildLater) {
    show();
    typeText(co.Edit1, QStringLiteral("Сын"));
    co.chbKoren->click();
    typeText(co.cbDadObj, QStringLiteral("Будущий"));
    pick(co.RadioGroup1, 1);
    co.Apply->click();
    pick(co.RadioGroup1, 0);
    co.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{ParentTooLow, Created}));
    EXPECT_EQ(dadName(1), QStringLiteral("Будущий"));

    // Once the parent exists, overwriting it takes the child along.
    co.chbKoren->click();
    retype(co.Edit1, QStringLiteral("Будущий"));
    co.Apply->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{Created});
    retype(co.Edit1, QStringLiteral("Будущий"));
    boxes.answer(Answer::Yes);
    co.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Overwrite, Created}));
    EXPECT_EQ(objectName(1), QStringLiteral("Будущий"));
    EXPECT_TRUE(store.Object(2).Name.empty());
}

TEST_F(CreateObjectTest, RefusalsChangeNothing) {
    addSubject(QStringLiteral("Анна"), 1);
    addObject(QStringLiteral("Отец"), 4);
    show();
    const auto before = image(store);
    co.Apply->click();
    typeText(co.Edit1, QStringLiteral("Анна"));
    co.Apply->click();
    // Not a root, and no parent named.
    retype(co.Edit1, QStringLiteral("Сын"));
    co.chbKoren->click();
    co.Apply->click();
    EXPECT_EQ(boxes.take(),
              (std::vector<Box>{
                  EnterObject,
                  Error(QStringLiteral("Существует субъект с таким именем! Невозможно создать объект!")),
                  Error(QStringLiteral("Введите имя отца объекта!"))}));
    EXPECT_EQ(image(store), before);
}

TEST_F(CreateObjectTest, TypingAnExistingNameShowsItsLevelAndCategoriesBeforeTheFirstFreeSlot) {
    addObject(QStringLiteral("Отчёт"), 3, QString(), Military | Other, {.slot = 1});
    addObject(QStringLiteral("Архив"), 4, QString(), Atomic, {.slot = 3});
    show();
    typeText(co.Edit1, QStringLiteral("Отчёт"));
    EXPECT_EQ(co.RadioGroup1->itemIndex(), 2);
    EXPECT_EQ(categories(), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(co.chbKoren->isChecked());  // the parent is not shown
    retype(co.Edit1, QStringLiteral("Архив"));
    EXPECT_EQ(co.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(categories(), (std::vector<bool>{false, false, false}));
}

// Slots 1 to 5 hold objects; the one in slot 5 has its child in slot 2 and a
// grandchild in slot 4.
class OverwriteObjectTest : public CreateObjectTest {
protected:
    OverwriteObjectTest() {
        addObject(QStringLiteral("Корень"), 4);
        addObject(QStringLiteral("Сын"), 2, QStringLiteral("Старый"));
        addObject(QStringLiteral("Другой"), 1, QStringLiteral("Корень"));
        addObject(QStringLiteral("Внук"), 1, QStringLiteral("Сын"));
        addObject(QStringLiteral("Старый"), 3, QStringLiteral("Корень"), Atomic | Military | Other);
        for (int j : {2, 4, 5}) grantAll(j, 1);
        grantAll(3, 1);
    }
};

TEST_F(OverwriteObjectTest, YesRemovesTheSubtreeWithItsRightsAndFillsTheLowestFreedSlot) {
    show();
    typeText(co.Edit1, QStringLiteral("Старый"));
    EXPECT_EQ(co.RadioGroup1->itemIndex(), 2);
    EXPECT_EQ(categories(), (std::vector<bool>{true, true, true}));
    co.CheckBox2->click();
    co.chbKoren->click();
    choose(co.cbDadObj, QStringLiteral("Другой"));
    pick(co.RadioGroup1, 0);
    boxes.answer(Answer::Yes);
    co.Apply->click();

    EXPECT_EQ(boxes.take(), (std::vector<Box>{Overwrite, Created}));
    EXPECT_EQ(objectName(2), QStringLiteral("Старый"));
    EXPECT_EQ(dadName(2), QStringLiteral("Другой"));
    EXPECT_EQ(store.Object(2).Lev, 1);
    EXPECT_EQ(objectCats(2), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(store.Object(4).Name.empty());
    EXPECT_TRUE(store.Object(5).Name.empty());
    // The new object starts without the rights of the slot's old object.
    for (int j : {2, 4, 5}) EXPECT_TRUE(rowEmpty(j)) << j;
    EXPECT_FALSE(rowEmpty(3));
    EXPECT_EQ(itemsOf(co.cbDadObj),
              (QStringList{QStringLiteral("Корень"), QStringLiteral("Старый"), QStringLiteral("Другой")}));
}

class OverwriteAnswerTest : public OverwriteObjectTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(OverwriteAnswerTest, AnyAnswerButYesChangesNothing) {
    show();
    typeText(co.Edit1, QStringLiteral("Старый"));
    const auto before = image(store);
    boxes.answer(GetParam());
    co.Apply->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{Overwrite});
    EXPECT_EQ(image(store), before);
}

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteAnswerTest, ::testing::Values(Answer::No, Answer::Closed),
                         [](const auto& row) { return std::string(answerName(row.param)); });

TEST_F(CreateObjectTest, AFreeSlotStopsTheDuplicateTestSoTwoObjectsShareTheName) {
    addObject(QStringLiteral("Первый"), 1, QString(), NoCategory, {.slot = 1});
    addObject(QStringLiteral("Третий"), 2, QString(), Atomic, {.slot = 3});
    show();
    typeText(co.Edit1, QStringLiteral("Третий"));
    EXPECT_EQ(co.RadioGroup1->itemIndex(), 0);
    co.Apply->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{Created});
    EXPECT_EQ(objectName(2), QStringLiteral("Третий"));
    EXPECT_EQ(objectName(3), QStringLiteral("Третий"));
}

TEST_F(CreateObjectTest, SixtyCharactersAreStoredAsFiftyAndTheSameTextMakesASecondObject) {
    const QString sixty = QString(30, QChar(u'Щ')) + QString(30, QChar(u'z'));
    show();
    typeText(co.Edit1, sixty);
    co.Apply->click();
    retype(co.Edit1, sixty);
    co.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Created, Created}));
    EXPECT_EQ(objectName(1), sixty.left(50));
    EXPECT_EQ(objectName(2), sixty.left(50));
}

TEST_F(CreateObjectTest, AllTwentySlotsTakenRefusesANewNameAndChangesNothing) {
    for (int j = 1; j <= MaxObjects; ++j) addObject(QStringLiteral("О%1").arg(j), 4);
    show();
    typeText(co.Edit1, QStringLiteral("Новый"));
    const auto before = image(store);
    co.Apply->click();
    EXPECT_EQ(boxes.take(),
              std::vector<Box>{Error(QStringLiteral("Невозможно создать объект: все 20 мест заняты!"))});
    EXPECT_EQ(image(store), before);
    // Overwriting frees a slot first.
    retype(co.Edit1, QStringLiteral("О20"));
    boxes.answer(Answer::Yes);
    co.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Overwrite, Created}));
    EXPECT_EQ(objectName(20), QStringLiteral("О20"));
}

TEST_F(CreateObjectTest, ACharacterTheStoreCannotHoldIsNeverStored) {
    show();
    typeText(co.Edit1, QStringLiteral("Ф\u263Aайл"));
    EXPECT_EQ(co.Edit1->text(), QStringLiteral("Файл"));
    co.Edit1->setText(QStringLiteral("Ф\u263Aайл"));
    const auto before = image(store);
    co.Apply->click();
    EXPECT_EQ(boxes.take(), std::vector<Box>{Unstorable});
    EXPECT_EQ(image(store), before);
}

// A in slot 4 with children B in slot 6 and C in slot 2, and D in slot 1 a
// child of B; E in slot 3 stands apart.
class DeleteObjectTest : public AdminTest {
protected:
    DeleteObjectTest() : dO(*w->FormAdDO) {
        addObject(QStringLiteral("D"), 1, QStringLiteral("B"), NoCategory, {.slot = 1});
        addObject(QStringLiteral("C"), 1, QStringLiteral("A"), NoCategory, {.slot = 2});
        addObject(QStringLiteral("E"), 1, QString(), NoCategory, {.slot = 3});
        addObject(QStringLiteral("A"), 1, QString(), NoCategory, {.slot = 4});
        addObject(QStringLiteral("B"), 1, QStringLiteral("A"), NoCategory, {.slot = 6});
        for (int j = 1; j <= 6; ++j) grantAll(j, 2);
    }
    DeleteObjectWindow& dO;
};

TEST_F(DeleteObjectTest, ShowEmptiesTheDisplayAndListsTheObjects) {
    EXPECT_EQ(dO.lDadObj->text(), QStringLiteral("lDadObj"));
    EXPECT_EQ(dO.Memo1->toPlainText(), QStringLiteral("Memo1"));
    EXPECT_FALSE(dO.chbKoren->isEnabled());
    open(w->FormAdDO);
    EXPECT_EQ(dO.lDadObj->text(), QString());
    EXPECT_EQ(dO.Memo1->toPlainText(), QString());
    EXPECT_EQ(itemsOf(dO.ComboBox1),
              (QStringList{QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("A"),
                           QStringLiteral("B")}));
    EXPECT_EQ(dO.ComboBox1->currentText(), QString());
}

TEST_F(DeleteObjectTest, ChoosingShowsTheParentAndAllDescendantsBreadthFirst) {
    open(w->FormAdDO);
    choose(dO.ComboBox1, QStringLiteral("A"));
    EXPECT_TRUE(dO.chbKoren->isChecked());
    EXPECT_EQ(dO.lDadObj->text(), QStringLiteral("Нет"));
    EXPECT_EQ(memoLines(dO.Memo1),
              (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("D")}));
    choose(dO.ComboBox1, QStringLiteral("B"));
    EXPECT_FALSE(dO.chbKoren->isChecked());
    EXPECT_EQ(dO.lDadObj->text(), QStringLiteral("A"));
    EXPECT_EQ(memoLines(dO.Memo1), QStringList{QStringLiteral("D")});
    retype(dO.ComboBox1, QStringLiteral("E"));
    EXPECT_TRUE(memoLines(dO.Memo1).isEmpty());
    // A name no object bears shows nothing.
    retype(dO.ComboBox1, QStringLiteral("Z"));
    EXPECT_TRUE(memoLines(dO.Memo1).isEmpty());
    EXPECT_EQ(dO.lDadObj->text(), QString());
    EXPECT_FALSE(dO.chbKoren->isChecked());
    EXPECT_TRUE(boxes.take().empty());

    // The show empties the display but leaves the root box as the last choice set it.
    choose(dO.ComboBox1, QStringLiteral("A"));
    open(w->FormAdDO);
    EXPECT_TRUE(dO.chbKoren->isChecked());
    EXPECT_EQ(dO.lDadObj->text(), QString());
    EXPECT_TRUE(memoLines(dO.Memo1).isEmpty());
}

TEST_F(DeleteObjectTest, DeletesTheSubtreeWithItsRightsAndKeepsTheAccesses) {
    ASSERT_TRUE(RecordAccess(store, "B", cp(QStringLiteral("Анна")), 'w'));
    open(w->FormAdDO);
    choose(dO.ComboBox1, QStringLiteral("A"));
    boxes.answer(Answer::Yes);
    dO.Apply->click();

    EXPECT_EQ(boxes.take(), (std::vector<Box>{DeleteQuestion, Deleted}));
    for (int j : {1, 2, 4, 6}) {
        EXPECT_TRUE(store.Object(j).Name.empty()) << j;
        EXPECT_TRUE(rowEmpty(j)) << j;
    }
    EXPECT_EQ(objectName(3), QStringLiteral("E"));
    EXPECT_FALSE(rowEmpty(3));
    EXPECT_TRUE(store.Entry(1).live());
    EXPECT_TRUE(memoLines(dO.Memo1).isEmpty());
    EXPECT_EQ(dO.lDadObj->text(), QString());
    EXPECT_EQ(dO.ComboBox1->currentText(), QString());
    EXPECT_EQ(itemsOf(dO.ComboBox1), QStringList{QStringLiteral("E")});
}

TEST_F(DeleteObjectTest, OnlyYesDeletes) {
    open(w->FormAdDO);
    choose(dO.ComboBox1, QStringLiteral("A"));
    const auto before = image(store);
    // No, and a box closed without an answer (Escape, its close box, the
    // end of the session), keep the object and its subtree.
    for (Answer kept : {Answer::No, Answer::Closed}) {
        boxes.answer(kept);
        dO.Apply->click();
        EXPECT_EQ(boxes.take(), std::vector<Box>{DeleteQuestion});
        EXPECT_EQ(image(store), before);
        EXPECT_EQ(dO.ComboBox1->currentText(), QStringLiteral("A"));
    }

    boxes.answer(Answer::Yes);
    dO.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{DeleteQuestion, Deleted}));
    EXPECT_TRUE(store.Object(4).Name.empty());
}

TEST_F(DeleteObjectTest, EmptyOrUnknownNamesChangeNothingAndAskNothing) {
    open(w->FormAdDO);
    const auto before = image(store);
    dO.Apply->click();
    typeText(dO.ComboBox1, QStringLiteral("a"));
    dO.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{EnterObject, NoSuchObject}));
    EXPECT_EQ(image(store), before);
}

TEST_F(DeleteObjectTest, AnObjectBearingASubjectsNameIsNotOfferedButCanBeTypedAndDeleted) {
    addSubject(QStringLiteral("E"), 1);
    open(w->FormAdDO);
    EXPECT_FALSE(itemsOf(dO.ComboBox1).contains(QStringLiteral("E")));
    typeText(dO.ComboBox1, QStringLiteral("E"));
    boxes.answer(Answer::Yes);
    dO.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{DeleteQuestion, Deleted}));
    EXPECT_TRUE(store.Object(3).Name.empty());
    EXPECT_TRUE(rowEmpty(3));
}

// Names repeat inside and outside the subtree: the deletion and the overwrite
// free exactly the object and its descendants, never a namesake elsewhere.
TEST_F(AdminTest, DeletingFreesItsOwnSubtreeAmongNamesakes) {
    addNamesakeTree();
    DeleteObjectWindow& dO = *w->FormAdDO;
    open(w->FormAdDO);
    choose(dO.ComboBox1, QStringLiteral("A"));
    EXPECT_EQ(memoLines(dO.Memo1),
              (QStringList{QStringLiteral("B"), QStringLiteral("Г"), QStringLiteral("Е")}));
    boxes.answer(Answer::Yes);
    dO.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{DeleteQuestion, Deleted}));
    for (int j : NamesakeSubtree) EXPECT_TRUE(store.Object(j).Name.empty() && rowEmpty(j)) << j;
    for (int j : NamesakeOthers) EXPECT_FALSE(store.Object(j).Name.empty() || rowEmpty(j)) << j;
    EXPECT_EQ(itemsOf(dO.ComboBox1), (QStringList{QStringLiteral("B"), QStringLiteral("Папка"),
                                                  QStringLiteral("Г"), QStringLiteral("A")}));
}

TEST_F(AdminTest, OverwritingFreesItsOwnSubtreeAmongNamesakes) {
    addNamesakeTree();
    CreateObjectWindow& co = *w->FormAdCO;
    co.clearName();
    open(w->FormAdCO);
    typeText(co.Edit1, QStringLiteral("A"));
    boxes.answer(Answer::Yes);
    co.Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Overwrite, Created}));
    // The new "A" takes the lowest freed slot, a root with no rights.
    EXPECT_EQ(objectName(NamesakeStart), QStringLiteral("A"));
    EXPECT_TRUE(store.Object(NamesakeStart).DadName.empty());
    for (int j : NamesakeSubtree) EXPECT_TRUE(rowEmpty(j)) << j;
    for (int j : NamesakeSubtree) EXPECT_EQ(store.Object(j).Name.empty(), j != NamesakeStart) << j;
    for (int j : NamesakeOthers) EXPECT_FALSE(store.Object(j).Name.empty() || rowEmpty(j)) << j;
}

}  // namespace
}  // namespace tarvin::test
