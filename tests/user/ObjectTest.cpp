// SPDX-License-Identifier: GPL-3.0-or-later
// A subject creating and deleting objects below an object it writes to.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "tests/user/UserTest.h"

namespace tarvin::test {
namespace {

// Exercises the windows in which a subject creates and deletes objects under a parent it is
// writing to. The fixtures lay out objects and matrix rights, the helpers log in, obtain the write
// access and fill a window, and the tests compare the boxes in their order, the window's fields
// and the store. Creation and deletion both depend on a live write entry of the subject's own for
// the parent, so a right in the matrix is not enough: the write option has to run, or an entry be
// recorded, first. Slots are counted from 1 and an empty name marks a free one, which several
// tests use to show that nothing was added.
const QString Anna = QStringLiteral("Анна");
const QString Dad = QStringLiteral("Папка");
const Box Created = Info(QStringLiteral("Создание объекта прошло успешно"));
const Box CannotCreate = Error(QStringLiteral("Невозможно создать объект!"));
// One text serves two limits, the parent's level and the creator's clearance, so a test has to
// arrange which of them is exceeded.
const Box LevelWarning = Warning(
    QStringLiteral("Уровень защиты создавемого объекта должен быть ниже, чем у субъекта и отца-объекта"));

// Анна (clearance 3, atomic) holds a granted write access to the root Папка at level 2.
class ObjectTest : public UserTest {
protected:
    ObjectTest() {
        anna = addSubject(Anna, 3, Atomic);
        dad = addObject(Dad, 2);
        // This only sets the matrix right. The access entry that creation and deletion look for
        // appears when loginAndWriteDad runs the write option.
        setRights(dad, anna, {RightWrite});
    }
    // The order matters: the option acts for the subject logged in and on the object chosen.
    // Writing to the level 2 Папка also lifts Анна's current level from 1 to 2.
    void loginAndWriteDad() {
        login(Anna);
        chooseObject(Dad);
        ASSERT_EQ(run(OptWrite), (std::vector<Box>{Info(QStringLiteral("Доступ на запись получен!"))}));
    }
    CreateRequestWindow& create() { return *w->ZaprosonCreate; }
    DeleteRequestWindow& del() { return *w->ZaprosOnDelete; }
    void openCreate() {
        EXPECT_TRUE(run(OptCreate).empty());
        ASSERT_EQ(opener.take(), (std::vector<std::string>{"ZaprosonCreate"}));
    }
    void openDelete() {
        EXPECT_TRUE(run(OptDelete).empty());
        ASSERT_EQ(opener.take(), (std::vector<std::string>{"ZaprosOnDelete"}));
    }
    // Fills the creation window as a user would and applies.
    std::vector<Box> createObject(const QString& name, const QString& parent, int levelIndex,
                                  std::initializer_list<QCheckBox*> categories = {}) {
        // The window is not reopened here, so fields keep what an earlier call left. The level
        // index counts from 0, making index 1 level 2, and a category click toggles: naming a box
        // that is still ticked would clear it.
        retype(create().Edit1, name);
        retype(create().cbDadObj, parent);
        pick(create().RadioGroup1, levelIndex);
        for (QCheckBox* c : categories) c->click();
        create().Apply->click();
        return boxes.take();
    }
    QStringList memoLines() const {
        const QString text = w->ZaprosOnDelete->Memo1->toPlainText();
        // Splitting an empty text gives a list with one empty string, so an empty memo is turned
        // into an empty list by hand.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    int anna = 0;
    int dad = 0;
};

TEST_F(ObjectTest, CreatesAChildAtTheParentsLevelAndGivesTheCreatorNothing) {
    loginAndWriteDad();
    openCreate();
    EXPECT_EQ(itemsOf(create().cbDadObj), (QStringList{Dad}));
    EXPECT_EQ(create().RadioGroup1->itemIndex(), 0);
    const auto accessesBefore = usedEntries();
    // Level 2 equals the parent's level and stays under the clearance of 3, so the upper limit
    // itself is allowed; category 1 is one Анна holds.
    EXPECT_EQ(createObject(QStringLiteral("Лист"), Dad, 1, {create().CheckBox1}),
              (std::vector<Box>{Created}));
    // Папка took slot 1, so the new object lands in slot 2. The reference reads the live record,
    // not a copy.
    const TObjectRec& o = store.Object(2);
    EXPECT_EQ(o.Name.text(), cp(QStringLiteral("Лист")));
    EXPECT_EQ(o.Lev, 2);
    EXPECT_EQ(o.DadName.text(), cp(Dad));
    EXPECT_TRUE(o.hasCat(1));
    EXPECT_FALSE(o.hasCat(2) || o.hasCat(3));
    // The creator gets no right to the new object, and the next check shows that no access is
    // recorded for it either.
    for (int k = 1; k <= RightCount; ++k) EXPECT_EQ(store.Matrix(2, anna, k), 0);
    EXPECT_EQ(usedEntries(), accessesBefore);
    EXPECT_EQ(store.Subject(anna).TekLev, 2);
    // The parent list is refilled at once; the other fields keep their state.
    EXPECT_EQ(create().cbDadObj->currentText(), QString());
    EXPECT_EQ(itemsOf(create().cbDadObj), (QStringList{Dad, QStringLiteral("Лист")}));
    EXPECT_EQ(create().Edit1->text(), QStringLiteral("Лист"));
    EXPECT_EQ(create().RadioGroup1->itemIndex(), 1);
    EXPECT_TRUE(create().CheckBox1->isChecked());
    // The next showing resets them.
    openCreate();
    EXPECT_EQ(create().Edit1->text(), QString());
    EXPECT_EQ(create().RadioGroup1->itemIndex(), 0);
    EXPECT_FALSE(create().CheckBox1->isChecked());
}

TEST_F(ObjectTest, TheCategoryLevelAndDuplicateTestsEachShowTheirBoxBeforeTheRefusal) {
    addObject(QStringLiteral("Лист"), 1, Dad);
    loginAndWriteDad();
    openCreate();
    const auto before = store.objects;
    // Three faults in one request: category 2 is not Анна's, level 3 is above the parent's 2
    // though within her clearance, and the name is taken by slot 2. The tests do not stop at the
    // first failure, so their boxes come in this order and the refusal closes the list.
    EXPECT_EQ(createObject(QStringLiteral("Лист"), Dad, 2, {create().CheckBox2}),
              (std::vector<Box>{
                  Info(QStringLiteral("Категория субъекта не соответствует категории создаваемого объекта")),
                  LevelWarning, Warning(QStringLiteral("Такой объект уже существует!")), CannotCreate}));
    EXPECT_TRUE(store.Object(3).Name.empty());
    EXPECT_EQ(store.Object(2).Lev, before[1].Lev);
    // A request that got as far as these tests refills the parent list even when refused, unlike
    // the early stops, which leave the typed parent alone.
    EXPECT_EQ(create().cbDadObj->currentText(), QString());
}

TEST_F(ObjectTest, TheNewLevelStaysWithinTheCreatorsClearance) {
    // The administrator lowered Анна's clearance after she was granted the write access.
    store.Object(dad).Lev = 3;
    // The entry is written straight into the store, standing for a write obtained before the
    // clearance fell to 1.
    ASSERT_TRUE(RecordAccess(store, cp(Dad), cp(Anna), 'w'));
    store.Subject(anna).BaseLev = 1;
    login(Anna);
    openCreate();
    // Index 1 means level 2: under the parent's 3 but over the clearance of 1, so only the
    // clearance can raise the warning. Index 0, level 1, then passes in the same window.
    EXPECT_EQ(createObject(QStringLiteral("Лист"), Dad, 1), (std::vector<Box>{LevelWarning, CannotCreate}));
    EXPECT_EQ(createObject(QStringLiteral("Лист"), Dad, 0), (std::vector<Box>{Created}));
}

TEST_F(ObjectTest, WithoutAWriteAccessOfOnesOwnToTheParentOnlyTheAccessErrorShows) {
    const int boris = addSubject(QStringLiteral("Борис"), 3);
    setRights(dad, anna, {RightRead});
    setRights(dad, boris, {RightWrite});
    // Each case prepares the access table in its own way and names the parent to type. The
    // functions return void, so an ASSERT inside one ends only that function and the loop carries
    // on to the request.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString parent;
    };
    const std::vector<Case> cases = {
        {"read access only", [&] { ASSERT_EQ(run(OptRead).size(), 1u); }, Dad},
        {"released write",
         [&] {
             ASSERT_EQ(run(OptWrite).size(), 1u);
             // The mode is overwritten in place, so the entry keeps its names while no longer
             // counting as a write.
             for (TAccessRec& e : store.tekDostup)
                 if (e.Mode == 'w') e.Mode = ModeReleased;
         },
         Dad},
        {"another subject writes",
         [&] { ASSERT_TRUE(RecordAccess(store, cp(Dad), cp(QStringLiteral("Борис")), 'w')); }, Dad},
        {"empty parent: no roots", [&] { ASSERT_EQ(run(OptWrite).size(), 1u); }, QString()},
    };
    store.Object(dad).Lev = 1;  // readable and writable at current level 1
    login(Anna);
    chooseObject(Dad);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case recorded, so that a case is refused for its own reason and
        // not helped or hindered by older entries.
        store.tekDostup = {};
        c.setUp();
        openCreate();
        // The single box shows that the access test comes before the category, level and duplicate
        // tests and ends the request without the general refusal.
        EXPECT_EQ(createObject(QStringLiteral("Лист"), c.parent, 0), (std::vector<Box>{NoParentAccess}));
        EXPECT_TRUE(store.Object(2).Name.empty());
        // A request that stops this early leaves the parent box as typed.
        EXPECT_EQ(create().cbDadObj->currentText(), c.parent);
    }
}

TEST_F(ObjectTest, EarlyStopsForAnEmptyNameASubjectsNameAndAnUnstorableName) {
    loginAndWriteDad();
    openCreate();
    EXPECT_EQ(createObject(QString(), Dad, 0),
              (std::vector<Box>{Error(QStringLiteral("Введите имя объекта!"))}));
    // Subjects and objects may not share a name, and this is found before the tests on the parent:
    // only the one error shows.
    EXPECT_EQ(createObject(Anna, Dad, 0),
              (std::vector<Box>{
                  Error(QStringLiteral("Существует субъект с таким именем. Невозможно создать объект!"))}));
    // The validator refuses the character as it is typed; set by code it is reported.
    typeText(create().Edit1, QStringLiteral("中"));
    // The name field still holds Анна from the stopped request, and the refused character adds
    // nothing to it.
    EXPECT_EQ(create().Edit1->text(), Anna);
    // Names longer than a record holds cannot be typed.
    retype(create().Edit1, QString(60, QChar(u'ж')));
    EXPECT_EQ(create().Edit1->text(), QString(NameLen, QChar(u'ж')));
    create().Edit1->setText(QStringLiteral("Лист中"));
    // The parent box still reads Папка from the earlier requests, so the name is the only thing
    // wrong here.
    create().Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Unstorable}));
    EXPECT_TRUE(store.Object(2).Name.empty());
}

TEST_F(ObjectTest, NoFreeSlotRefusesANewNameAndANameBehindAFreeSlotIsCreatedAgain) {
    loginAndWriteDad();
    // Папка is in slot 1, so these 19 names fill the table up to slot 20.
    for (int j = 2; j <= MaxObjects; ++j) addObject(QStringLiteral("о%1").arg(j), 1, Dad);
    openCreate();
    // A copy of the full table; its index starts at 0 while slots start at 1, hence the j - 1
    // below.
    const auto before = store.objects;
    EXPECT_EQ(createObject(QStringLiteral("Новый"), Dad, 0),
              (std::vector<Box>{Error(QStringLiteral("Невозможно создать объект: все 20 мест заняты!"))}));
    for (int j = 1; j <= MaxObjects; ++j)
        EXPECT_EQ(store.Object(j).Name.text(), before[static_cast<std::size_t>(j - 1)].Name.text());

    // With slot 5 free, the name in slot 9 lies behind it and is not found.
    store.Object(5).Name.assign("");
    EXPECT_EQ(createObject(QStringLiteral("о9"), Dad, 0), (std::vector<Box>{Created}));
    EXPECT_EQ(objectName(5), QStringLiteral("о9"));
    EXPECT_EQ(objectName(9), QStringLiteral("о9"));
}

// Папка's subtree: Лист (slot 4) with children Ветка (slot 6) and Корень (slot
// 2), and Почка (slot 1) a child of Ветка.
class DeleteTest : public ObjectTest {
protected:
    DeleteTest() {
        // The base fixture has already put Папка in slot 1 and set a right on it. Both tables are
        // wiped so that the tree can take chosen slots; Анна's subject record stays.
        store.objects = {};
        store.matrix = {};
        dad = addObject(Dad, 2, QString(), NoCategory, {.slot = 3});
        // The slots run against the tree on purpose: Корень in slot 2 and Почка in slot 1 come
        // before their parents, so code that expects a child behind its parent would miss them.
        leaf = addObject(QStringLiteral("Лист"), 2, Dad, NoCategory, {.slot = 4});
        addObject(QStringLiteral("Ветка"), 1, QStringLiteral("Лист"), NoCategory, {.slot = 6});
        addObject(QStringLiteral("Корень"), 1, QStringLiteral("Лист"), NoCategory, {.slot = 2});
        addObject(QStringLiteral("Почка"), 1, QStringLiteral("Ветка"), NoCategory, {.slot = 1});
        setRights(dad, anna, {RightWrite});
        // Rights are set on the four subtree objects so that the deletion test has matrix rows to
        // clear.
        for (int j : {1, 2, 4, 6}) setRights(j, anna, {RightRead, RightControl});
    }
    int leaf = 0;
};

TEST_F(DeleteTest, ChoosingShowsTheDescendantsBreadthFirst) {
    login(Anna);
    openDelete();
    EXPECT_EQ(memoLines(), QStringList());
    // The list follows the slots, 1, 2, 3, 4 and 6, not the tree.
    EXPECT_EQ(itemsOf(del().DeleteObj), (QStringList{QStringLiteral("Почка"), QStringLiteral("Корень"), Dad,
                                                     QStringLiteral("Лист"), QStringLiteral("Ветка")}));
    choose(del().DeleteObj, QStringLiteral("Лист"));
    // The two children come first, in slot order 2 and 6, then the grandchild Почка, although its
    // slot 1 is the lowest. The chosen object itself is not listed.
    EXPECT_EQ(memoLines(),
              (QStringList{QStringLiteral("Корень"), QStringLiteral("Ветка"), QStringLiteral("Почка")}));
    choose(del().DeleteObj, QStringLiteral("Почка"));
    EXPECT_EQ(memoLines(), QStringList());
    choose(del().DeleteObj, QStringLiteral("Ветка"));
    EXPECT_EQ(memoLines(), (QStringList{QStringLiteral("Почка")}));
    // A typed text that names no object empties the memo.
    typeText(del().DeleteObj, QStringLiteral("x"));
    EXPECT_EQ(memoLines(), QStringList());
}

TEST_F(DeleteTest, DeletesTheSubtreeWithItsRightsAfterTheQuestion) {
    // Лист's parent is Папка, so the write access obtained here is what permits the deletion.
    loginAndWriteDad();
    openDelete();
    choose(del().DeleteObj, QStringLiteral("Лист"));
    const Box question =
        Question(QStringLiteral("Хотите удалить объект? При этом удаляться все наследуемые объекты"));

    // No, and a question box closed without an answer, keep the subtree.
    for (Answer kept : {Answer::No, Answer::Closed}) {
        // The answer must be set before Apply, because the question is asked during the click.
        // Closed has to count as No.
        boxes.answer(kept);
        del().Apply->click();
        EXPECT_EQ(boxes.take(), (std::vector<Box>{question}));
        EXPECT_EQ(objectName(leaf), QStringLiteral("Лист"));
        EXPECT_EQ(memoLines().size(), 3);
    }

    boxes.answer(Answer::Yes);
    del().Apply->click();
    EXPECT_EQ(boxes.take(),
              (std::vector<Box>{question, Info(QStringLiteral("Удаление объекта прошло успешно"))}));
    // These are the slots of Лист and its three descendants. Their matrix rows must be emptied
    // too, or a new object placed in such a slot would inherit the old rights.
    for (int j : {1, 2, 4, 6}) {
        EXPECT_TRUE(store.Object(j).Name.empty()) << j;
        for (int k = 1; k <= RightCount; ++k) EXPECT_EQ(store.Matrix(j, anna, k), 0) << j;
    }
    EXPECT_EQ(objectName(dad), Dad);
    EXPECT_EQ(store.Matrix(dad, anna, RightWrite), 1);
    // Only the subtree goes: the parent keeps its name, its matrix right and the access still
    // being used to write to it.
    EXPECT_TRUE(HoldsWriteAccess(store, cp(Anna), cp(Dad)));
    EXPECT_EQ(memoLines(), QStringList());
    EXPECT_EQ(del().DeleteObj->currentText(), QString());
    EXPECT_EQ(itemsOf(del().DeleteObj), (QStringList{Dad}));
}

TEST_F(DeleteTest, RefusalsChangeNothing) {
    // Login only, with no write option run, so the deletions at the end of the test lack access to
    // the parent.
    login(Anna);
    openDelete();
    const auto before = store.objects;
    const auto unchanged = [&] {
        for (int j = 1; j <= MaxObjects; ++j)
            EXPECT_EQ(store.Object(j).Name.text(), before[static_cast<std::size_t>(j - 1)].Name.text());
    };
    del().Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Error(QStringLiteral("Введите имя объекта!"))}));

    // A name that no object bears: no question, the warning alone.
    typeText(del().DeleteObj, QStringLiteral("Лис"));
    del().Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Warning(QStringLiteral("Такого объекта не существует"))}));

    del().DeleteObj->setEditText(QStringLiteral("Лист中"));
    del().Apply->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Unstorable}));

    // No write access to Папка yet, and a root never has a parent to write.
    const Box question =
        Question(QStringLiteral("Хотите удалить объект? При этом удаляться все наследуемые объекты"));
    // The question is asked before the access test, so even a deletion that must fail needs a Yes
    // to reach its error. For Лист the write on Папка is absent; Папка has no parent at all.
    for (const QString& name : {QStringLiteral("Лист"), Dad}) {
        choose(del().DeleteObj, name);
        const QStringList memo = memoLines();
        boxes.answer(Answer::Yes);
        del().Apply->click();
        EXPECT_EQ(boxes.take(), (std::vector<Box>{question, NoParentAccess}));
        // The refusal leaves the window as it was: the memo, the chosen name and the five listed
        // objects.
        EXPECT_EQ(memoLines(), memo);
        EXPECT_EQ(del().DeleteObj->currentText(), name);
        EXPECT_EQ(itemsOf(del().DeleteObj).size(), 5);
    }
    unchanged();
}

// A subject deletes its own subtree and nothing else: the root "B" and the
// other namesakes outside it stay.
TEST_F(UserTest, DeletingFreesItsOwnSubtreeAmongNamesakes) {
    addNamesakeTree();
    const int anna = addSubject(Anna, 1);
    // The tree is built before Анна exists and no right is set in this test, yet her write is
    // granted below. She therefore has to land in subject slot 1, the one the tree's rights are
    // meant for, and the test stops if she does not.
    ASSERT_EQ(anna, 1);
    login(Anna);
    choose(user().cbNamObj, Dad);
    ASSERT_EQ(run(OptWrite), (std::vector<Box>{Info(QStringLiteral("Доступ на запись получен!"))}));
    EXPECT_TRUE(run(OptDelete).empty());
    ASSERT_EQ(opener.take(), (std::vector<std::string>{"ZaprosOnDelete"}));
    DeleteRequestWindow& del = *w->ZaprosOnDelete;
    choose(del.DeleteObj, QStringLiteral("A"));
    boxes.answer(Answer::Yes);
    del.Apply->click();
    EXPECT_EQ(
        boxes.take(),
        (std::vector<Box>{
            Question(QStringLiteral("Хотите удалить объект? При этом удаляться все наследуемые объекты")),
            Info(QStringLiteral("Удаление объекта прошло успешно"))}));
    // A freed slot needs both an empty name and a clear matrix row.
    for (int j : NamesakeSubtree) EXPECT_TRUE(store.Object(j).Name.empty() && rowClear(j)) << j;
    // The negated "or" demands both for the survivors: the name is still there and the row still
    // holds some right. A deletion that went by name alone would also reach the namesakes in these
    // slots.
    for (int j : NamesakeOthers) EXPECT_FALSE(store.Object(j).Name.empty() || rowClear(j)) << j;
}

}  // namespace
}  // namespace tarvin::test
