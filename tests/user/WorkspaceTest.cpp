// SPDX-License-Identifier: GPL-3.0-or-later
// The subject's workspace: its displays and the four access requests.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "tests/user/UserTest.h"

namespace tarvin::test {
namespace {

const QString Anna = QStringLiteral("Анна");
const QString Doc = QStringLiteral("Отчёт");

// Adds nothing to UserTest; it gives the plain tests their suite name and is the base from which
// the two parameterised suites below take login, chooseObject and run.
class WorkspaceTest : public UserTest {};

TEST_F(WorkspaceTest, ShowsTheSubjectAndTheChosenObjectWithItsOwnLevelTexts) {
    const int s = addSubject(Anna, 2, Atomic | Other, {.current = 2});
    addObject(QStringLiteral("План"), 1);
    // Doc is asked for in slot 4 although it comes second in the list box, so the later check of
    // selectedObject() against o cannot pass by mistaking a list position for an object number.
    const int o = addObject(Doc, 2, QString(), Military, {.slot = 4});
    setRights(o, s, {RightRead, RightModify});
    login(Anna);

    EXPECT_EQ(user().eUsName->text(), Anna);
    // Level 2 is spelled one way in the subject's two labels and another way in the object's Lev
    // below. Both are compared letter for letter, so making the strings uniform would fail the
    // test.
    EXPECT_EQ(user().lBaseLev->text(), QStringLiteral("Конфидененциально"));
    EXPECT_EQ(user().lTekLev->text(), QStringLiteral("Конфидененциально"));
    // The subject was added with Atomic | Other, which ticks boxes 1 and 3; the object's Military
    // ticks box 2 alone. Together the two sets cover each of the three categories.
    EXPECT_TRUE(user().Sub_CheckBox1->isChecked());
    EXPECT_FALSE(user().Sub_CheckBox2->isChecked());
    EXPECT_TRUE(user().Sub_CheckBox3->isChecked());
    EXPECT_EQ(itemsOf(user().cbNamObj), (QStringList{QStringLiteral("План"), Doc}));
    EXPECT_EQ(user().cbNamObj->currentText(), QString());
    EXPECT_TRUE(user().Lev->isHidden());
    EXPECT_FALSE(user().GroupBox1->isEnabled());
    EXPECT_FALSE(user().gbPrava->isEnabled());
    // One button for each Option value, 0 to 8; pick() uses these numbers, so the enum must stay
    // in step with the order of the buttons. OptCreate is the one preselected.
    EXPECT_EQ(user().UserOption->count(), 9);
    EXPECT_EQ(user().UserOption->itemIndex(), 0);

    chooseObject(Doc);
    EXPECT_EQ(user().selectedObject(), o);
    EXPECT_FALSE(user().Lev->isHidden());
    EXPECT_EQ(user().Lev->text(), QStringLiteral("Конфиденциально"));
    EXPECT_EQ((std::vector<bool>{user().Obj_CheckBox1->isChecked(), user().Obj_CheckBox2->isChecked(),
                                 user().Obj_CheckBox3->isChecked()}),
              (std::vector<bool>{false, true, false}));
    // The vector's order is read, execute, write, modify, control, which is not the order of the
    // Option enum. The rights set above, read and modify, must therefore show as the first and
    // fourth values.
    EXPECT_EQ((std::vector<bool>{user().chbRead->isChecked(), user().chbExec->isChecked(),
                                 user().chbWrite->isChecked(), user().chbModify->isChecked(),
                                 user().chbControl->isChecked()}),
              (std::vector<bool>{true, false, false, true, false}));

    // Emptying the box changes neither the selection nor a display; a text
    // that names no object shows nothing chosen.
    retype(user().cbNamObj, QString());
    EXPECT_EQ(user().selectedObject(), o);
    EXPECT_TRUE(user().chbRead->isChecked());
    EXPECT_EQ(user().Lev->text(), QStringLiteral("Конфиденциально"));
    // The typed text is the beginning of the object's name, so this also shows that a partial
    // match selects nothing. selectedObject() then gives 0, which stands for no object.
    typeText(user().cbNamObj, QStringLiteral("От"));
    EXPECT_EQ(user().selectedObject(), 0);
    EXPECT_TRUE(user().Lev->isHidden());
    EXPECT_FALSE(user().chbRead->isChecked());
    EXPECT_FALSE(user().Obj_CheckBox2->isChecked());
}

// A name is shown as it was typed, also when it reads like markup.
TEST_F(WorkspaceTest, TheSubjectsNameIsShownAsTyped) {
    const QString name = QStringLiteral("<b>Анна</b>");
    addSubject(name, 1);
    login(name);
    // text() returns the same string whether a label draws it as plain or rich text, so it cannot
    // tell the two apart. The size can: this label is forced to plain text and given the same
    // font, and rich text would hide the tags and come out narrower.
    QLabel typed;
    typed.setTextFormat(Qt::PlainText);
    typed.setFont(user().eUsName->font());
    typed.setText(name);
    EXPECT_EQ(user().eUsName->text(), name);
    EXPECT_EQ(user().eUsName->sizeHint(), typed.sizeHint()) << "the name was drawn as rich text";
}

// A refused request shows the matrix box, the category box and the refusal,
// each only when its test failed, and changes nothing.
struct Refusal {
    const char* name;
    Option option;
    // Applied to the whole row of rights for the pair, so a case need not say which right its
    // option looks at.
    bool right;
    bool categoryMatches;
    int objectLev;
    // Both the level the subject starts with and the level expected afterwards, since a refusal
    // must not move it.
    int tekLev;
    std::vector<Box> boxes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure; without
// it the struct would be dumped as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedRequest : public WorkspaceTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedRequest, ShowsTheBoxesOfTheFailedTestsThenTheRefusal) {
    const Refusal& c = GetParam();
    // The clearance is fixed at 3 for every row. An object at level 2 with current level 1 is thus
    // within the clearance and refused only for the current level, while an object at level 4 is
    // above the clearance itself.
    const int s = addSubject(Anna, 3, NoCategory, {.current = c.tekLev});
    // The subject has no category, so an object marked Atomic is a mismatch and one without a
    // category matches.
    const int o = addObject(Doc, c.objectLev, QString(), c.categoryMatches ? NoCategory : Atomic);
    for (int k = 1; k <= RightCount; ++k) store.Matrix(o, s, k) = c.right ? 1 : 0;
    login(Anna);
    chooseObject(Doc);
    EXPECT_EQ(run(c.option), c.boxes);
    // Counts released entries as well as live ones, so an access that was recorded and then taken
    // back would also fail here.
    EXPECT_EQ(usedEntries(), 0);
    EXPECT_EQ(store.Subject(s).TekLev, c.tekLev);
}

const Box NoRead = Error(QStringLiteral("Нет доступа на чтение!"));
const Box NoWrite = Error(QStringLiteral("Нет доступа на запись!"));
const Box NoModify = Error(QStringLiteral("Нет доступа на модификацию!"));
const Box NoExecute = Error(QStringLiteral("Нет доступа на исполнение!"));

// The rows that test a missing right or category on read, write and execute keep object and
// current level both at 1, so no level rule can be the cause of the refusal. The box lists are
// ordered: right, category, then the refusal of the option.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedRequest,
    ::testing::Values(
        Refusal{"ReadNoRightNoCategory", OptRead, false, false, 1, 1, {NoRight, CategoryMismatch, NoRead}},
        Refusal{"WriteNoRightNoCategory", OptWrite, false, false, 1, 1, {NoRight, CategoryMismatch, NoWrite}},
        Refusal{"ReadNoRight", OptRead, false, true, 1, 1, {NoRight, NoRead}},
        Refusal{"ReadAboveCurrentLevel", OptRead, true, true, 2, 1, {NoRead}},
        Refusal{"ReadAboveClearance", OptRead, true, true, 4, 3, {NoRead}},
        Refusal{"ModifyBelowCurrentLevel", OptModify, true, true, 1, 2, {NoModify}},
        // The modify comparison runs whatever the earlier tests found.
        Refusal{"ModifyNoRightAndBelow", OptModify, false, true, 1, 2, {NoRight, NoModify}},
        Refusal{"ExecuteCategoryOnly", OptExecute, true, false, 1, 1, {CategoryMismatch, NoExecute}},
        Refusal{"ExecuteNoRight", OptExecute, false, true, 1, 1, {NoRight, NoExecute}}),
    [](const auto& row) { return std::string(row.param.name); });

// The write request's four ways with the current level and lTekLev. The
// subject starts at current level 2, which the show handler spells
// "Конфидененциально" and the write request "Конфиденциально".
struct WriteCase {
    const char* name;
    bool right;
    int objectLev;
    Box last;
    int tekLev;
    // The two spellings of level 2 reveal whether the label was rewritten even when the level
    // stays the same: the show handler's spelling means the request left it alone, the other means
    // it wrote the label again.
    QString lTekLev;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteRequest : public WorkspaceTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteRequest, RewritesTheCurrentLevelOnlyWhenTheLevelRuleDecides) {
    const WriteCase& c = GetParam();
    const int s = addSubject(Anna, 3, NoCategory, {.current = 2});
    const int o = addObject(Doc, c.objectLev);
    store.Matrix(o, s, RightWrite) = c.right ? 1 : 0;
    login(Anna);
    chooseObject(Doc);
    std::vector<Box> expected;
    if (!c.right) expected.push_back(NoRight);
    expected.push_back(c.last);
    EXPECT_EQ(run(OptWrite), expected);
    EXPECT_EQ(store.Subject(s).TekLev, c.tekLev);
    EXPECT_EQ(user().lTekLev->text(), c.lTekLev);
    // The kind of the last box tells a grant from a refusal: an Information box must come with
    // exactly one live entry, an Error box with none.
    EXPECT_EQ(liveEntries(), c.last.kind == BoxKind::Information ? 1 : 0);
}

const Box WriteGranted = Info(QStringLiteral("Доступ на запись получен!"));

// The subject has clearance 3 and current level 2. Object level 4 exceeds the clearance and 1 lies
// below the current level, so both are refused, but only the second rewrites the label. Level 3
// raises the current level from 2 to 3, unless the right is missing; level 2 is granted without a
// change of level.
INSTANTIATE_TEST_SUITE_P(
    Levels, WriteRequest,
    ::testing::Values(
        WriteCase{"AboveClearanceLeavesTheLabel", true, 4, NoWrite, 2, QStringLiteral("Конфидененциально")},
        WriteCase{"BelowCurrentShowsTheLevelAgain", true, 1, NoWrite, 2, QStringLiteral("Конфиденциально")},
        WriteCase{"NoRightLeavesTheLabel", false, 3, NoWrite, 2, QStringLiteral("Конфидененциально")},
        WriteCase{"GrantRaisesTheLevel", true, 3, WriteGranted, 3, QStringLiteral("Секретно")},
        WriteCase{"GrantAtTheSameLevel", true, 2, WriteGranted, 2, QStringLiteral("Конфиденциально")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(WorkspaceTest, GrantedRequestsRecordTheirAccessAndExecuteIgnoresTheClearance) {
    const int s = addSubject(Anna, 1, Atomic);
    // Object level 4 against clearance 1 would be refused for a read or a write, so a grant here
    // shows that the clearance plays no part. The matching category and the two rights remove the
    // other reasons to refuse.
    const int o = addObject(Doc, 4, QString(), Atomic);
    setRights(o, s, {RightExec, RightModify});
    login(Anna);
    chooseObject(Doc);
    EXPECT_EQ(run(OptExecute), (std::vector<Box>{Info(QStringLiteral("Доступ на выполнение получен!"))}));
    EXPECT_EQ(AccessLine(store.Entry(1)), cp(QStringLiteral("субъект Анна объект Отчёт право e")));
    // Modify does not consult the clearance either.
    EXPECT_EQ(run(OptModify), (std::vector<Box>{Info(QStringLiteral("Доступ на модификацию получен!"))}));
    EXPECT_EQ(store.Entry(2).Mode, 'a');
    // Two grants for the same pair leave one live entry, because the modify grant releases the
    // execute entry. The label below still shows level 1, so neither request raised the current
    // level to the object's 4.
    EXPECT_EQ(liveEntries(), 1);
    EXPECT_EQ(user().lTekLev->text(), QStringLiteral("Несекретно"));
}

TEST_F(WorkspaceTest, ReadWriteReadLeavesOneLiveAccessOfThePair) {
    const int s = addSubject(Anna, 2, NoCategory, {.current = 2});
    const int o = addObject(Doc, 2);
    setRights(o, s, {RightRead, RightWrite});
    login(Anna);
    chooseObject(Doc);
    const Box read = Info(QStringLiteral("Доступ на чтение получен!"));
    EXPECT_EQ(run(OptRead), (std::vector<Box>{read}));
    EXPECT_EQ(run(OptWrite), (std::vector<Box>{WriteGranted}));
    EXPECT_EQ(run(OptRead), (std::vector<Box>{read}));
    // Each grant takes a fresh entry instead of reusing the released one, so three requests use
    // three entries. Only the last stays live, and ListAccesses leaves out the released two.
    EXPECT_EQ(usedEntries(), 3);
    EXPECT_EQ(store.Entry(1).Mode, ModeReleased);
    EXPECT_EQ(store.Entry(2).Mode, ModeReleased);
    EXPECT_EQ(store.Entry(2).SubName.text(), " ");
    EXPECT_EQ(store.Entry(3).Mode, 'r');
    EXPECT_EQ(ListAccesses(store),
              (std::vector<std::string>{cp(QStringLiteral("субъект Анна объект Отчёт право r"))}));
}

// An exit whose save fails leaves the program running on the model as it was:
// the raised current level still refuses a write below it, and still bounds
// what the file gets only when the save succeeds (every run starts at level 1).
TEST_F(WorkspaceTest, AFailedExitSaveKeepsTheCurrentLevels) {
    QTemporaryDir& dir = folder;
    const int s = addSubject(Anna, 3);
    const int high = addObject(Doc, 3);
    const int low = addObject(QStringLiteral("Заметка"), 1);
    setRights(high, s, {RightWrite});
    setRights(low, s, {RightWrite});
    login(Anna);
    chooseObject(Doc);
    // This grant raises the current level from 1 to 3, which the rest of the test depends on.
    ASSERT_EQ(run(OptWrite), (std::vector<Box>{WriteGranted}));
    user().Back->click();

    // A directory in the subjects file's place makes the exit save fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(SubjectsFile)));
    w->Tarvin->Close1->click();
    const std::vector<Box> shown = boxes.take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, BoxKind::Error);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\"subjects.txt\""))) << shown[0].text.toStdString();
    EXPECT_EQ(store.Subject(s).TekLev, 3);

    login(Anna);
    chooseObject(QStringLiteral("Заметка"));
    // The object is at level 1. Had the failed exit reset the current level to 1, this write would
    // be granted; with the level still 3 it is refused as a write below it.
    EXPECT_EQ(run(OptWrite), (std::vector<Box>{NoWrite}));
    EXPECT_EQ(user().lTekLev->text(), QStringLiteral("Секретно"));
    user().Back->click();

    ASSERT_TRUE(QDir(dir.path()).rmdir(QString::fromLatin1(SubjectsFile)));
    w->Tarvin->Close1->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Info(QStringLiteral("Работа с программой завершена"))}));
    QFile saved(dir.filePath(QString::fromLatin1(SubjectsFile)));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // Checked with ASSERT because the next line reads through a raw pointer into these bytes.
    // Records are 5172 bytes long and subject numbers start at 1, so for s = 1 the level is read
    // at offset 64 and for s = 2 at 5236.
    ASSERT_EQ(bytes.size(), 10 * 5172);
    EXPECT_EQ(getInt32(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + (s - 1) * 5172 + 64), 1);
}

TEST_F(WorkspaceTest, ARequestWithoutAnObjectWarnsAndChangesNothing) {
    const int s = addSubject(Anna, 4);
    const int o = addObject(Doc, 1);
    setRights(o, s, {RightRead});
    login(Anna);
    // Nothing chosen yet in this run.
    EXPECT_EQ(run(OptRead), (std::vector<Box>{ChooseObject}));
    // The last text typed names no object.
    chooseObject(Doc);
    typeText(user().cbNamObj, QStringLiteral("!"));
    EXPECT_EQ(run(OptRead), (std::vector<Box>{ChooseObject}));
    // The object chosen has been deleted since.
    chooseObject(Doc);
    // The selection still holds the object's number, so the request has to look at the stored name
    // when it runs. The subject has no write right either, yet only ChooseObject appears: this
    // test comes before the right is looked up and ends the request.
    store.Object(o).Name.assign("");
    EXPECT_EQ(run(OptWrite), (std::vector<Box>{ChooseObject}));
    EXPECT_EQ(usedEntries(), 0);
}

TEST_F(WorkspaceTest, TheSelectedObjectSurvivesANewLogin) {
    const int a = addSubject(Anna, 2);
    const int b = addSubject(QStringLiteral("Борис"), 2);
    const int o = addObject(Doc, 1);
    setRights(o, a, {RightRead});
    setRights(o, b, {RightRead});
    login(Anna);
    chooseObject(Doc);
    user().Back->click();
    login(QStringLiteral("Борис"));
    EXPECT_EQ(user().cbNamObj->currentText(), QString());
    EXPECT_EQ(itemsOf(user().cbNamObj), (QStringList{Doc}));
    EXPECT_TRUE(user().Lev->isHidden());
    // Nothing was chosen after the second login and the box is empty, yet the request still goes
    // to Doc. The access is recorded for the subject now logged in, not the one who made the
    // choice.
    EXPECT_EQ(run(OptRead), (std::vector<Box>{Info(QStringLiteral("Доступ на чтение получен!"))}));
    EXPECT_EQ(AccessLine(store.Entry(1)), cp(QStringLiteral("субъект Борис объект Отчёт право r")));
}

// A damaged matrix byte (neither 0 nor 1) holds its right wherever it is
// read: the box the workspace shows and the request it grants agree, and the
// file keeps the byte until a change writes that cell.
TEST_F(WorkspaceTest, ADamagedMatrixByteIsShownAsTheRightTheRequestGrants) {
    const int s = addSubject(Anna, 2);
    const int o = addObject(Doc, 1);
    store.Matrix(o, s, RightRead) = 2;
    store.Matrix(o, s, RightControl) = 255;
    login(Anna);
    chooseObject(Doc);
    EXPECT_EQ((std::vector<bool>{user().chbRead->isChecked(), user().chbExec->isChecked(),
                                 user().chbWrite->isChecked(), user().chbModify->isChecked(),
                                 user().chbControl->isChecked()}),
              (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(run(OptRead), (std::vector<Box>{Info(QStringLiteral("Доступ на чтение получен!"))}));
    EXPECT_EQ(store.Matrix(o, s, RightRead), 2);
}

TEST_F(WorkspaceTest, AGrantWithTheListFullOfLiveAccessesChangesNothing) {
    const int s = addSubject(Anna, 3);
    const int o = addObject(Doc, 3);
    setRights(o, s, {RightWrite});
    // Every filler entry names a different object, x1, x2 and so on, so none releases another and
    // the list ends up full of live entries. None names Doc, so the new grant has no earlier entry
    // of its own pair to release.
    for (int n = 1; n <= MaxAccess; ++n)
        ASSERT_TRUE(RecordAccess(store, std::string("x").append(std::to_string(n)), cp(Anna), 'r'));
    const auto before = store.tekDostup;
    login(Anna);
    chooseObject(Doc);
    EXPECT_EQ(run(OptWrite), (std::vector<Box>{Error(QStringLiteral("Список текущего доступа заполнен!"))}));
    // A granted write to this level 3 object would have raised the level from 1 to 3, so the level
    // may change only once the access has found a place in the list.
    EXPECT_EQ(store.Subject(s).TekLev, 1);
    EXPECT_EQ(user().lTekLev->text(), QStringLiteral("Несекретно"));
    // Entry() counts from 1 and the copied array from 0, hence n - 1.
    for (int n = 1; n <= MaxAccess; ++n)
        EXPECT_EQ(AccessLine(store.Entry(n)), AccessLine(before[static_cast<std::size_t>(n - 1)]));
}

TEST_F(WorkspaceTest, OptionsOpenTheirWindows) {
    addSubject(Anna, 1);
    login(Anna);
    const std::pair<Option, std::string> cases[] = {{OptCreate, "ZaprosonCreate"},
                                                    {OptDelete, "ZaprosOnDelete"},
                                                    {OptRefuse, "FormUsOtD"},
                                                    {OptLevel, "FormUsEdLZ"}};
    for (const auto& [option, window] : cases) {
        EXPECT_TRUE(run(option).empty()) << window;
        // Taking the names also empties the record, so each round sees only the window its own
        // option opened.
        EXPECT_EQ(opener.take(), (std::vector<std::string>{window}));
    }
    // The chosen option stays across showings.
    user().Back->click();
    login(Anna);
    EXPECT_EQ(user().UserOption->itemIndex(), OptLevel);
}

}  // namespace
}  // namespace tarvin::test
