// SPDX-License-Identifier: GPL-3.0-or-later
// Refusing a current access and changing the current level.
#include <QComboBox>
#include <QLabel>

#include "tests/user/UserTest.h"

namespace tarvin::test {
namespace {

// Drives two windows of a logged-in subject: the one that gives up a recorded access and the one
// that sets the current level. The tests seed the store directly or through the user window's
// options, open a window with run, press its Button2, then compare the message boxes, the list or
// label on screen and the stored records. The windows meet in the store: a live write entry stops
// the level from going down until the other window releases it. Login comes before the options,
// and the boxes and opened names are taken after a step so that the next comparison sees only its
// own.
const QString Anna = QStringLiteral("Анна");
const QString Boris = QStringLiteral("Борис");
const Box Refused = Info(QStringLiteral("В доступе отказано!"));
const Box NotRefused = Info(QStringLiteral("В доступе не отказано! Войдите под другим именем."));
const Box ChooseEntry = Warning(QStringLiteral("Выберите запись!"));
const Box CannotChange = Error(QStringLiteral("Изменение текущего уровня зашиты невозможно!"));

// Rebuilds the text of one list entry, which has to match the window's wording exactly because the
// tests both compare the list with it and type it in. The three values go in with a single arg
// call, so a name holding a %1 of its own would not be expanded again.
QString line(const QString& sub, const QString& obj, char mode) {
    return QStringLiteral("субъект %1 объект %2 право %3").arg(sub, obj, QChar::fromLatin1(mode));
}

class AccessTest : public UserTest {
protected:
    AccessTest() {
        // Both clearances are 4, so level 1 and level 3 objects lie within reach and a test that
        // wants a tighter limit lowers it itself.
        anna = addSubject(Anna, 4);
        boris = addSubject(Boris, 4);
        one = addObject(QStringLiteral("Один"), 1);
        three = addObject(QStringLiteral("Три"), 3);
    }
    ReleaseAccessWindow& refuse() { return *w->FormUsOtD; }
    ChangeLevelWindow& level() { return *w->FormUsEdLZ; }
    // It returns void because a fatal ASSERT cannot be used in a function that returns a value. A
    // failure here leaves only this helper, and the calling test runs on.
    void openRefuse() {
        EXPECT_TRUE(run(OptRefuse).empty());
        ASSERT_EQ(opener.take(), (std::vector<std::string>{"FormUsOtD"}));
    }
    std::vector<Box> refuseLine(const QString& text) {
        retype(refuse().cbTekDostup, text);
        refuse().Button2->click();
        return boxes.take();
    }
    // Opens the level window for real, so that its closing shows.
    void openLevel() {
        opener.onOpen("FormUsEdLZ", [](Form& f) { f.show(); });
        EXPECT_TRUE(run(OptLevel).empty());
        ASSERT_EQ(opener.take(), (std::vector<std::string>{"FormUsEdLZ"}));
    }
    // The index counts from 0 and the level from 1, so index 3 asks for level 4. Call openLevel
    // before each use: the window closes after every apply, refused ones included, and a window
    // that was never shown would pass the visibility check without proving anything.
    std::vector<Box> applyLevel(int index) {
        pick(level().rgTekLev, index);
        level().Button2->click();
        EXPECT_FALSE(level().isVisible()) << "the window closes after one apply";
        return boxes.take();
    }

    // Slot numbers in the store's tables, counted from 1; the two objects are named after their
    // levels.
    int anna = 0, boris = 0, one = 0, three = 0;
};

TEST_F(AccessTest, ListsEveryLiveAccessAndRefusesOnlyOnesOwn) {
    // The order fixes the entry numbers used below: 1 is Анна's r on Один, 2 is Борис's w on Три,
    // 3 is Анна's e on Удалён, 4 is Анна's a on Три. No object Удалён is ever added, so entry 3
    // stands for an access that outlived its object.
    ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Один")), cp(Anna), 'r'));
    ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Три")), cp(Boris), 'w'));
    ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Удалён")), cp(Anna), 'e'));
    ASSERT_TRUE(RecordAccess(store, cp(QStringLiteral("Три")), cp(Anna), 'a'));
    login(Anna);
    openRefuse();
    const QStringList all{line(Anna, QStringLiteral("Один"), 'r'), line(Boris, QStringLiteral("Три"), 'w'),
                          line(Anna, QStringLiteral("Три"), 'a')};
    EXPECT_EQ(itemsOf(refuse().cbTekDostup), all);
    EXPECT_EQ(refuse().cbTekDostup->currentText(), QString());

    // An empty text: the warning, and the list as it was.
    refuse().Button2->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{ChooseEntry}));
    EXPECT_EQ(itemsOf(refuse().cbTekDostup), all);

    // Another subject's access stays.
    choose(refuse().cbTekDostup, line(Boris, QStringLiteral("Три"), 'w'));
    refuse().Button2->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{NotRefused}));
    EXPECT_EQ(store.Entry(2).Mode, 'w');
    EXPECT_EQ(itemsOf(refuse().cbTekDostup), all);

    // One's own is released and keeps its names.
    choose(refuse().cbTekDostup, line(Anna, QStringLiteral("Один"), 'r'));
    refuse().Button2->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{Refused}));
    EXPECT_EQ(store.Entry(1).Mode, ModeReleased);
    EXPECT_EQ(store.Entry(1).ObjName.text(), cp(QStringLiteral("Один")));
    EXPECT_EQ(store.Entry(1).SubName.text(), cp(Anna));
    // Entry 1 has left the list, and the remaining two keep their order.
    EXPECT_EQ(itemsOf(refuse().cbTekDostup), (QStringList{all[1], all[2]}));

    // The access to an object deleted since is not listed, but its line typed in full finds it.
    EXPECT_EQ(refuseLine(line(Anna, QStringLiteral("Удалён"), 'e')), (std::vector<Box>{Refused}));
    EXPECT_EQ(store.Entry(3).Mode, ModeReleased);

    // A line that is no entry's: the warning, nothing changed, the text kept.
    const auto before = store.tekDostup;
    // Анна holds a on Три and Борис holds w on it, so each part of this line exists but not the
    // combination. Matching on the names alone would wrongly release entry 4.
    EXPECT_EQ(refuseLine(line(Anna, QStringLiteral("Три"), 'w')), (std::vector<Box>{ChooseEntry}));
    EXPECT_EQ(refuse().cbTekDostup->currentText(), line(Anna, QStringLiteral("Три"), 'w'));
    // This is entry 4's line with one extra character in the object name; dropping that character
    // before comparing would make it match.
    refuse().cbTekDostup->setEditText(line(Anna, QStringLiteral("Три中"), 'a'));
    refuse().Button2->click();
    EXPECT_EQ(boxes.take(), (std::vector<Box>{ChooseEntry}));
    for (int n = 1; n <= MaxAccess; ++n)
        EXPECT_EQ(store.Entry(n).Mode, before[static_cast<std::size_t>(n - 1)].Mode);
}

TEST_F(AccessTest, OffersTheLevelsUpToTheClearance) {
    // Lowered from the fixture's 4 to show that the offered list is cut at the clearance: level 1
    // leaves a single choice.
    store.Subject(boris).BaseLev = 1;
    login(Boris);
    openLevel();
    EXPECT_EQ(level().rgTekLev->items(), (QStringList{QStringLiteral("Несекретно")}));
    EXPECT_EQ(level().rgTekLev->itemIndex(), 0);
    level().close();
    user().Back->click();

    // A level left over from earlier must not survive the login: the window below still opens at
    // index 0, which is level 1.
    store.Subject(anna).TekLev = 3;
    login(Anna);
    openLevel();
    EXPECT_EQ(level().rgTekLev->items(),
              (QStringList{QStringLiteral("Несекретно"), QStringLiteral("Конфидененциально"),
                           QStringLiteral("Секретно"), QStringLiteral("Совершенно Секретно")}));
    EXPECT_EQ(level().rgTekLev->itemIndex(), 0);
    EXPECT_EQ(applyLevel(3), (std::vector<Box>{Info(QStringLiteral("Текущий уровень защиты изменён!"))}));
    EXPECT_EQ(store.Subject(anna).TekLev, 4);
    // The label writes the second word in lower case while the radio item capitalises it, so the
    // two strings cannot share one constant.
    EXPECT_EQ(user().lTekLev->text(), QStringLiteral("Совершенно секретно"));

    openLevel();
    // Applying the level already in force gets its own message instead of the one for a change.
    EXPECT_EQ(applyLevel(3), (std::vector<Box>{Info(QStringLiteral("Текущий уровень защиты не изменён!"))}));
    openLevel();
    EXPECT_EQ(applyLevel(1), (std::vector<Box>{Info(QStringLiteral("Текущий уровень защиты изменён!"))}));
    EXPECT_EQ(user().lTekLev->text(), QStringLiteral("Конфидененциально"));
}

TEST_F(AccessTest, ALiveWriteBlocksTheChangeUntilItIsRefused) {
    // The write on the level 3 object lifts the current level from 1 to 3, and the execute on the
    // level 1 object leaves it there.
    setRights(three, anna, {RightWrite});
    setRights(one, anna, {RightExec});
    login(Anna);
    chooseObject(QStringLiteral("Три"));
    ASSERT_EQ(run(OptWrite), (std::vector<Box>{Info(QStringLiteral("Доступ на запись получен!"))}));
    // An execute access never restricts the level.
    chooseObject(QStringLiteral("Один"));
    ASSERT_EQ(run(OptExecute), (std::vector<Box>{Info(QStringLiteral("Доступ на выполнение получен!"))}));
    ASSERT_EQ(store.Subject(anna).TekLev, 3);

    openLevel();
    // Index 1 asks for level 2, below the level 3 object still being written, so the level and its
    // label stay at 3.
    EXPECT_EQ(applyLevel(1), (std::vector<Box>{CannotChange}));
    EXPECT_EQ(store.Subject(anna).TekLev, 3);
    EXPECT_EQ(user().lTekLev->text(), QStringLiteral("Секретно"));

    openRefuse();
    EXPECT_EQ(refuseLine(line(Anna, QStringLiteral("Три"), 'w')), (std::vector<Box>{Refused}));
    openLevel();
    // The same request now passes although the execute access to Один is still live, so the write
    // alone was the obstacle.
    EXPECT_EQ(applyLevel(1), (std::vector<Box>{Info(QStringLiteral("Текущий уровень защиты изменён!"))}));
    EXPECT_EQ(store.Subject(anna).TekLev, 2);
    EXPECT_EQ(user().lTekLev->text(), QStringLiteral("Конфидененциально"));
}

}  // namespace
}  // namespace tarvin::test
