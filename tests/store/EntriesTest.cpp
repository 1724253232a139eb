// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's words for each decision: every test that failed, with the
// values it compared.
#include <gtest/gtest.h>

#include "store/Entries.h"
#include "store/ErrorWords.h"
#include "store/Journal.h"
#include "tests/store/StoreBuild.h"

namespace {

using namespace tarvin;
using storetest::addObject;
using storetest::addSubject;
using storetest::putEntry;

// One request against a fresh store with one subject and one object, both in slot 1, and the whole
// journal line it must give.
struct RequestCase {
    const char* name;
    RequestKind kind;
    // The subject's clearance, its current level and the object's level, in that order.
    int base, tek, objLev;
    // One digit for each category, 1 where it is held: "010" is военная alone, "110" is атомная
    // and военная.
    const char* subCats;
    const char* objCats;
    bool right;  // the matrix holds the request's right
    const char* text;
};

TEST(JournalEntries, ARequestNamesEveryFailedTestWithItsValues) {
    // Reading wants the object no higher than either of the subject's levels, so object 3 against
    // 2 and 1 gives two reasons. Writing wants it between the current level and the clearance, and
    // then lifts the current level to the object's: 1 becomes 3. Uncovered categories end the
    // questions before the levels, so object 4 against base 1 goes unmentioned in the third row.
    // Execution is not held to the levels at all.
    const RequestCase cases[] = {
        {"read granted", RequestKind::Read, 3, 2, 2, "000", "000", true,
         R"("S" | чтение | "O" | разрешено | -)"},
        {"read above both levels", RequestKind::Read, 2, 1, 3, "000", "000", true,
         R"("S" | чтение | "O" | отказано | уровень объекта 3 выше базового уровня субъекта 2; уровень объекта 3 выше текущего уровня субъекта 1)"},
        {"no right and no category: the level is not asked", RequestKind::Read, 1, 1, 4, "010", "110", false,
         R"("S" | чтение | "O" | отказано | нет права r в матрице; категории субъекта (военная) не покрывают категорий объекта (атомная, военная))"},
        {"write above the clearance", RequestKind::Write, 2, 1, 3, "000", "000", true,
         R"("S" | запись | "O" | отказано | уровень объекта 3 выше базового уровня субъекта 2)"},
        {"write below the current level", RequestKind::Write, 4, 3, 2, "000", "000", true,
         R"("S" | запись | "O" | отказано | уровень объекта 2 ниже текущего уровня субъекта 3)"},
        {"write granted raises the level", RequestKind::Write, 4, 1, 3, "000", "000", true,
         R"("S" | запись | "O" | разрешено | текущий уровень субъекта теперь 3)"},
        {"modify compares the level after a missing right too", RequestKind::Modify, 4, 3, 2, "000", "000",
         false,
         R"("S" | модификация | "O" | отказано | нет права a в матрице; текущий уровень субъекта 3 выше уровня объекта 2)"},
        {"execute asks the right alone", RequestKind::Execute, 1, 1, 4, "000", "000", false,
         R"("S" | исполнение | "O" | отказано | нет права e в матрице)"},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A granted write raises the subject's level, so sharing one store would let a row change
        // what the next one compares.
        Store s;
        addSubject(s, 1, "S", c.subCats, c.base, c.tek);
        addObject(s, 1, "O", c.objLev, "", c.objCats);
        // RightOf turns the kind of request into the matrix index of the right it needs, so one
        // line sets up reading, writing, modifying and executing alike.
        s.Matrix(1, 1, RightOf(c.kind)) = c.right ? 1 : 0;
        const RequestResult r = AccessRequest(s, c.kind, 1, 1);
        EXPECT_EQ(JournalText(RequestEntry(s, r)), c.text);
    }
}

// The decision itself carries what was asked and why, as codes and numbers:
// the line is made from it alone, with no second look at the tables.
TEST(JournalEntries, ARequestsDecisionCarriesTheRequestAndItsReasonsAsValues) {
    // Slot 1 of both tables holds another name, so a decision that carried the wrong slot would
    // show in the numbers and in the line.
    Store s;
    addSubject(s, 1, "Other");
    addSubject(s, 2, "S", "100", 4, 3);
    addObject(s, 1, "Other");
    addObject(s, 2, "O", 2, "", "110");
    s.Matrix(2, 2, RightWrite) = 1;
    RequestResult r = AccessRequest(s, RequestKind::Write, 2, 2);
    EXPECT_EQ(r.kind, RequestKind::Write);
    EXPECT_EQ(r.sub, 2);
    EXPECT_EQ(r.obj, 2);
    // Categories travel as bits, the subject's first: "100" is 1, and "110" is 1 + 2 = 3. Bit 2 is
    // what the subject lacks.
    EXPECT_EQ(r.reasons, (std::vector<ReasonValues>{{Reason::CategoriesNotCovered, {1, 3}}}));

    // With category 2 added the subject covers the object, and the level question is reached:
    // object 2 is below the current 3. The pair holds the object's level first.
    s.Subject(2).setCat(2, true);
    r = AccessRequest(s, RequestKind::Write, 2, 2);
    EXPECT_EQ(r.reasons, (std::vector<ReasonValues>{{Reason::ObjectBelowCurrent, {2, 3}}}));
    // Told after the tables moved on, the line is still the decision's.
    const RequestResult refused = r;
    // From current level 1 and clearance 4 a write to level 2 is allowed, and it raises the
    // subject to 2.
    s.Subject(2).TekLev = 1;
    r = AccessRequest(s, RequestKind::Write, 2, 2);
    EXPECT_TRUE(r.granted);
    EXPECT_EQ(r.levelBefore, 1);
    EXPECT_EQ(r.currentLevel, 2);
    // LevelRaised needs one number, the new level, so the second place stays 0.
    EXPECT_EQ(r.reasons, (std::vector<ReasonValues>{{Reason::LevelRaised, {2, 0}}}));
    // The table now says level 2, yet the line must still say 3, the level the refusal was decided
    // on. A line built from the subject's present state would contradict its own refusal.
    EXPECT_EQ(JournalText(RequestEntry(s, refused)),
              R"("S" | запись | "O" | отказано | уровень объекта 2 ниже текущего уровня субъекта 3)");
}

// The right is held, there are no categories, and object level 1 suits the current level 1. The
// request would be granted if there were a free entry to record it in.
TEST(JournalEntries, AFullAccessListRefusesAGrantedRequest) {
    Store s;
    addSubject(s, 1, "S", "000", 4, 1);
    addObject(s, 1, "O", 1);
    s.Matrix(1, 1, RightRead) = 1;
    // Takes each entry for some other subject, so none can be reused. The expected text spells out
    // 50, so a change to MaxAccess has to be followed there.
    for (int n = 1; n <= MaxAccess; ++n) putEntry(s, n, "O", std::string("T").append(std::to_string(n)), 'r');
    const RequestResult r = AccessRequest(s, RequestKind::Read, 1, 1);
    EXPECT_EQ(JournalText(RequestEntry(s, r)),
              R"("S" | чтение | "O" | отказано | список текущего доступа заполнен: все 50 записей заняты)");
}

// A read blocks a level below its object's, and 'a' or 'w' blocks a level above its object's; an
// equal level blocks nothing. At 4, R4 is fine while A1 and W2 block; at 2, R4 and A1 block while
// W2 fits. Level 2 is what the subject already has, and its accesses are still asked.
TEST(JournalEntries, ALevelChangeTellsTheClearanceAndEveryBlockingAccess) {
    Store s;
    addSubject(s, 1, "S", "000", 3, 2);
    addObject(s, 1, "R4", 4);
    addObject(s, 2, "A1", 1);
    addObject(s, 3, "W2", 2);
    putEntry(s, 1, "R4", "S", 'r');
    putEntry(s, 2, "A1", "S", 'a');
    putEntry(s, 3, "W2", "S", 'w');
    putEntry(s, 4, "R4", "T", 'r');    // another subject's
    putEntry(s, 5, "Gone", "S", 'w');  // an object that is gone restricts nothing
    struct Case {
        int level;
        const char* text;
    } cases[] = {
        {4,
         R"("S" | смена уровня | - | отказано | уровень 4 выше базового уровня субъекта 3; уровень 4 не совместим с текущими доступами: "A1" a (уровень 1), "W2" w (уровень 2))"},
        {2,
         R"("S" | смена уровня | - | отказано | уровень 2 не совместим с текущими доступами: "R4" r (уровень 4), "A1" a (уровень 1))"},
    };
    for (const Case& c : cases) {
        // The copy keeps one case from affecting the next. The change is complete before
        // LevelEntry's body starts, so the line relies on the result for what the level was
        // before.
        Store t = s;
        EXPECT_EQ(JournalText(LevelEntry(t, ChangeCurrentLevel(t, 1, c.level))), c.text) << c.level;
    }

    Store free;
    addSubject(free, 1, "S", "000", 3, 2);
    // The raise is made on a copy, so the other store still stands at 2 when asked for the level
    // it already has.
    Store raised = free;
    EXPECT_EQ(JournalText(LevelEntry(raised, ChangeCurrentLevel(raised, 1, 3))),
              R"("S" | смена уровня | - | разрешено | текущий уровень 2 -> 3)");
    EXPECT_EQ(JournalText(LevelEntry(free, ChangeCurrentLevel(free, 1, 2))),
              R"("S" | смена уровня | - | разрешено | текущий уровень остаётся 2)");
}

// The change made first and told from its result: the line names the level
// it came from, and a refusal changes nothing.
TEST(LevelEntry, ToldAfterTheChangeFromItsResult) {
    // With no access held the rise from 2 to 3 passes. The read on R3 added afterwards then pins
    // the level: going down to 1 would leave an object of level 3 open for reading.
    Store s;
    addSubject(s, 1, "S", "000", 3, 2);
    addObject(s, 1, "R3", 3);
    LevelChangeResult r = ChangeCurrentLevel(s, 1, 3);
    EXPECT_EQ(s.Subject(1).TekLev, 3);
    EXPECT_EQ(JournalText(LevelEntry(s, r)),
              R"("S" | смена уровня | - | разрешено | текущий уровень 2 -> 3)");
    putEntry(s, 1, "R3", "S", 'r');
    r = ChangeCurrentLevel(s, 1, 1);
    EXPECT_EQ(s.Subject(1).TekLev, 3);
    EXPECT_EQ(
        JournalText(LevelEntry(s, r)),
        R"("S" | смена уровня | - | отказано | уровень 1 не совместим с текущими доступами: "R3" r (уровень 3))");
    EXPECT_EQ(ChangeCurrentLevel(s, 1, 0).change, LevelChange::Refused);
    EXPECT_EQ(s.Subject(1).TekLev, 3);
}

// A refused deletion names the parent of the object asked for, also when an
// object of the same name stands before it under another parent.
TEST(DeleteRequestEntry, ARefusalNamesTheParentOfTheObjectAskedFor) {
    // Two objects are called K, in slot 3 under P and in slot 4 under Q, and S can write to P
    // alone. Looking the parent up by the name K would reach slot 3 first and name P; the slot
    // asked for leads to Q.
    Store s;
    addSubject(s, 1, "S");
    addObject(s, 1, "P");
    addObject(s, 2, "Q");
    addObject(s, 3, "K", 1, "P");
    addObject(s, 4, "K", 1, "Q");
    putEntry(s, 1, "P", "S", 'w');
    const DeleteRequestResult r = DeleteObjectRequest(s, 1, 4);
    ASSERT_TRUE(r.noParentAccess);
    EXPECT_EQ(JournalText(DeleteRequestEntry(s, r)),
              R"("S" | удаление объекта | "K" | отказано | нет доступа на запись к родителю "Q")");
}

// S has category 2, clearance 2 and no right in the matrix. For Secret the uncovered category ends
// the questions, so the missing right is not told. For Child the categories fit, and the right and
// the parent are both told. Root gets words of its own, having no parent to name.
TEST(JournalEntries, TheControlGateAndASubjectsCreationTellWhatTheyAsked) {
    Store s;
    addSubject(s, 1, "S", "010", 2, 1);
    addSubject(s, 2, "Taken", "000", 1, 1);
    addObject(s, 1, "Root", 3);
    addObject(s, 2, "Child", 2, "Root", "010");
    addObject(s, 3, "Secret", 1, "Root", "100");
    EXPECT_EQ(
        JournalText(ControlEntry(s, ControlRequest(s, 1, 3))),
        R"("S" | управление | "Secret" | отказано | категории субъекта (военная) не покрывают категорий объекта (атомная))");
    EXPECT_EQ(
        JournalText(ControlEntry(s, ControlRequest(s, 1, 2))),
        R"("S" | управление | "Child" | отказано | нет права c в матрице; нет доступа на запись к родителю "Root")");
    EXPECT_EQ(
        JournalText(ControlEntry(s, ControlRequest(s, 1, 1))),
        R"("S" | управление | "Root" | отказано | нет права c в матрице; у корневого объекта нет родителя для доступа на запись)");

    // A subject's name stops the creation at once, so the missing write access to Root is not
    // mentioned yet; the next request, under a new name, runs into it.
    const NewObject taken{"Taken", 1, {}, "Root"};
    EXPECT_EQ(JournalText(CreateEntry(s, CreateObjectRequest(s, 1, taken))),
              R"("S" | создание объекта | "Taken" | отказано | это имя носит субъект)");
    const NewObject noAccess{"New", 1, {}, "Root"};
    EXPECT_EQ(JournalText(CreateEntry(s, CreateObjectRequest(s, 1, noAccess))),
              R"("S" | создание объекта | "New" | отказано | нет доступа на запись к родителю "Root")");
    // This write entry clears the parent's refusal. What remains is told in one line: level 3 is
    // above the clearance 2, and the name Child is taken.
    putEntry(s, 1, "Root", "S", 'w');
    const NewObject again{"Child", 3, {}, "Root"};
    EXPECT_EQ(
        JournalText(CreateEntry(s, CreateObjectRequest(s, 1, again))),
        R"("S" | создание объекта | "Child" | отказано | уровень 3 выше базового уровня субъекта 2; объект с таким именем уже есть)");
}

// A save a crash cut short, as the start tells it: finished, it is a save of
// its own that names the files' digest; undone or stuck, a failed one, which
// names none that a check would take.
TEST(RecoveryEntry, TellsWhatTheStartDidWithASaveCutShort) {
    const std::string digest = "0123456789abcdef";
    // Turns a missing entry into the word "nothing", so the case without a line is compared like
    // the others and an empty optional is not dereferenced.
    const auto line = [](const std::optional<JournalEntry>& e) {
        return e ? JournalText(*e) : std::string("nothing");
    };
    // A result as constructed has found no interrupted save, and a start with nothing to recover
    // writes no line.
    RecoverResult r;
    EXPECT_EQ(line(RecoveryEntry(r)), "nothing");
    r.found = RecoverResult::Found::Finished;
    r.digest = digest;
    const std::optional<JournalEntry> finished = RecoveryEntry(r);
    EXPECT_EQ(line(finished),
              "Программа | сохранение | - | выполнено | прерванное сбоем сохранение завершено при "
              "запуске; отпечаток файлов 0123456789abcdef");
    // JournalText gives the line without its time, so one is put in front before it is parsed
    // back, as a full journal line has it.
    EXPECT_EQ(NamedFilesDigest(*ParseJournalLine("2027-01-04 10:00:00 | " + line(finished))), digest);
    // The digest set above is still in the result, and the undone line prints it as well. What
    // differs is that the line is marked as an error, and NamedFilesDigest must give nothing for
    // it, or the digest of a cancelled save would pass for the one of the files in the store.
    r.found = RecoverResult::Found::Undone;
    const std::optional<JournalEntry> undone = RecoveryEntry(r);
    EXPECT_EQ(line(undone),
              "Программа | сохранение | - | ошибка | прерванное сбоем сохранение отменено при "
              "запуске: файлы хранилища остались от прежнего сохранения; отпечаток файлов "
              "0123456789abcdef");
    EXPECT_EQ(NamedFilesDigest(*ParseJournalLine("2027-01-04 10:00:00 | " + line(undone))), std::nullopt);
    // With ok false the line gives the words of the fault instead, even though found still says
    // Undone and the digest is still set.
    r.ok = false;
    r.fault.kind = tarvin::FileFault::Kind::FinishMismatch;
    r.fault.file = "objects.txt";
    EXPECT_EQ(line(RecoveryEntry(r)),
              "Программа | сохранение | - | ошибка | Прерванное сохранение не удалось завершить: файл "
              "\"objects.txt\" не совпадает с записанным в отметке \".tarvin.commit\". Файлы хранилища могут "
              "быть из разных сохранений.");
}

}  // namespace
