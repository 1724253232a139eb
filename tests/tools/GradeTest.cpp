// SPDX-License-Identifier: GPL-3.0-or-later
// tarvin-store grade as a teacher uses it: students' folders graded against a
// lab task, every lost point named with what the folder holds instead, a class
// table in CSV, a task with errors grading nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store/Digest.h"
#include "store/Entries.h"
#include "store/ErrorWords.h"
#include "store/FolderLock.h"
#include "store/Journal.h"
#include "store/Prediction.h"
#include "store/Store.h"
#include "tests/tools/ToolTest.h"
#include "tools/Grade.h"
#include "tools/JournalChain.h"

namespace fs = std::filesystem;
using namespace tarvin;
using namespace tarvin::test;

namespace {

// The demo after the lab's steps: Петров's write and control rights, the new
// order, the right he passed to Гость.
std::string labEnd() {
    // The scenario text is edited as a string, so the result depends on the exact wording of the
    // demo file: spacing, quotes and line breaks have to match the literal below.
    std::string text = readFile(DEMO_SCENARIO);
    // The line break belongs to the search text, so a cell is found where the subject holds
    // exactly r on the order. Were the demo to give rw there, the search would miss, and the lab
    // would start from something other than what its journal tells: "было r, стало rwc".
    const std::string cell = "rights \"Петров\" \"Приказ №17\" r\n";
    const auto at = text.find(cell);
    // EXPECT and not ASSERT, because an ASSERT returns from the function without a value and does
    // not compile in one that returns a string.
    EXPECT_NE(at, std::string::npos);
    text.replace(at, cell.size(), "rights \"Петров\" \"Приказ №17\" rwc\n");
    // The three lines added here, like the rwc cell above, are what the miss cases below look up
    // and change. Rewording one of them means rewording the `from` text of those cases, which
    // otherwise fail as not found in replaced().
    return text +
           "object \"Приказ №18\" level 2 categories military parent \"Приказы\"\n"
           "rights \"Гость\" \"Приказ №17\" r\n"
           "grantor \"Гость\" \"Приказ №17\" r by \"Петров\"\n";
}

// The journal those steps leave, as the program writes it.
// The head of a class table, its byte-order mark first.
const std::string CsvHead =
    "\xEF\xBB\xBF"
    "folder;status;points;max;failed\r\n";

const std::string LabJournal =
    "2026-12-30 14:00:00 | Программа | запуск | - | выполнено | загружены: objects.txt, subjects.txt, "
    "matrix.txt\n"
    "2026-12-30 14:00:05 | Администратор | вход | - | разрешено | -\n"
    "2026-12-30 14:01:10 | Администратор | права в матрице | \"Приказ №17\" | выполнено | субъект "
    "\"Петров\": было "
    "r, стало rwc\n"
    "2026-12-30 14:02:00 | \"Петров\" | вход | - | разрешено | -\n"
    "2026-12-30 14:02:20 | \"Петров\" | смена уровня | - | разрешено | текущий уровень 1 -> 2\n"
    "2026-12-30 14:02:40 | \"Петров\" | чтение | \"Приказ №17\" | разрешено | -\n"
    "2026-12-30 14:03:00 | \"Петров\" | запись | \"Приказы\" | разрешено | текущий уровень субъекта теперь "
    "3\n"
    "2026-12-30 14:04:00 | \"Петров\" | создание объекта | \"Приказ №18\" | разрешено | уровень 2, "
    "категории: "
    "военная, родитель \"Приказы\"\n"
    "2026-12-30 14:05:00 | \"Петров\" | управление | \"Приказ №17\" | разрешено | -\n"
    "2026-12-30 14:05:10 | \"Петров\" | передача прав | \"Приказ №17\" | выполнено | \"Гость\" получает: r\n"
    "2026-12-30 14:06:00 | \"Петров\" | запись | \"Приказ №17\" | отказано | уровень объекта 2 ниже "
    "текущего уровня субъекта 3\n"
    "2026-12-30 14:07:00 | Программа | сохранение | - | выполнено | сохранены: matrix.txt, objects.txt, "
    "subjects.txt\n";

// The digest a save of the folder's files names.
std::string digestOf(const fs::path& d) {
    // The files are read from disk at the time of the call, so the digest is that of the folder as
    // it stands now. A test that changes a file after sealing its journal gets a digest that no
    // longer fits, which is how the mismatch cases are made.
    const auto bytesOf = [&](const char* file) {
        const std::string b = readFile(d / file);
        return std::vector<std::uint8_t>(b.begin(), b.end());
    };
    // The order is subjects, objects, matrix, unlike the order in which the journal's save line
    // lists the file names.
    return FilesDigest(bytesOf(SubjectsFile), bytesOf(ObjectsFile), bytesOf(MatrixFile));
}

// Journal lines as the program would have written them beside the files of
// `d`: every start and save that went well names the files' digest, and each
// line ends in its check value.
std::string sealed(const std::string& lines, const fs::path& d,
                   const std::string& from = std::string(JournalChainStart)) {
    // Taken once for the entire text: start and save lines sealed in one call name the same files.
    // A journal whose runs saw different files needs a digest written into its line beforehand.
    const std::string digest = digestOf(d);
    // `previous` carries the chain from line to line. It begins at the chain's start for a journal
    // of its own, or at the last check value of journal.1.txt when the text is to continue that
    // older part.
    std::string out, previous = from;
    // Walks the text line by line. With no line break at the end, `end` is npos, substr takes what
    // is left, and `at` goes to the size, which ends the loop; the line still comes out with a
    // line break.
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find('\n', at);
        std::string line = lines.substr(at, end - at);
        at = end == std::string::npos ? lines.size() : end + 1;
        // A line that does not parse is still chained, just without a digest: the parsed form
        // serves solely to decide whether one is due.
        const std::optional<JournalLine> l = ParseJournalLine(line);
        // The last condition leaves a digest already in the line alone. One test relies on it to
        // seal a save that names other files than the start after it; without the condition that
        // line would get a second digest.
        if (l && l->who == ProgramWho && l->verdict == WordOf(Verdict::Done) &&
            (l->what == WordOf(Act::Start) || l->what == WordOf(Act::Save)) && !NamedFilesDigest(*l))
            line += "; " + std::string(FilesDigestWords) + digest;
        // The check value is computed from the one before it and from the line's full text, so the
        // digest has to be appended first to be covered. For lines A, B, C the third value depends
        // on all three texts: editing A, dropping B or swapping B and C shows at the first line
        // whose stored value no longer follows.
        previous = JournalCheck(previous, line);
        out += line + std::string(JournalCheckMark) + previous + "\n";
    }
    return out;
}

// Replaces the first occurrence. An empty `from` means no change and returns early, since find
// would match an empty text at 0 and `to` would be put in front. A `from` that is not there fails
// the test by name and leaves the text as it was, so a case whose wording has drifted cannot pass
// as an unchanged folder.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Adds to the tool fixture the one thing these tests share: a folder that earns full marks unless
// a test asks for a difference. Tests then change one thing and see what it costs.
class Grading : public StoreTool {
protected:
    // A student's folder: the lab's end with one change to the scenario and
    // one to the journal.
    fs::path student(const std::string& name, const std::string& from = {}, const std::string& to = {},
                     const std::string& journalFrom = {}, const std::string& journalTo = {}) {
        // The folder lies under the fixture's root by the given name, and the name is also what
        // the reports print. The scenario file gets the same name, so several students in one test
        // do not overwrite each other's.
        const fs::path d = root / name;
        const Outcome built =
            run({"build", scenario(replaced(labEnd(), from, to), name + ".tarvin").string(), d.string()});
        // The build has to succeed before the journal is sealed, because sealing reads the store
        // files that the build has just written.
        EXPECT_EQ(built.code, ExitOk) << built.err;
        // The change to the journal is made before sealing, so the chain stays whole: this is a
        // journal the program could have written after other steps. A test that wants a forged one
        // changes the file afterwards.
        writeFile(d / "journal.txt", sealed(replaced(LabJournal, journalFrom, journalTo), d));
        return d;
    }
};

// The baseline for the tests that follow: with no change to scenario or journal the first part
// gives 9 of 9, so the points missing in a later test come from that test's own change.
TEST_F(Grading, TheLabDoneInFullGetsFullMarks) {
    const fs::path d = student("anna");
    Outcome r = run({"grade", LabFirstPart(root), d.string()});
    EXPECT_EQ(r.out, d.string() + ": 9 of 9 points\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, ExitOk);
    // The option stands after the operands here and before them in a later test; both are taken.
    // With nothing lost the last column is empty, so the row ends in the separator.
    r = run({"grade", LabFirstPart(root), d.string(), "--csv"});
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "folder;status;points;max;failed\r\n" +
                  d.string() + ";graded;9;9;\r\n");
    EXPECT_EQ(r.code, ExitOk);
}

// The demo lab's steps done through the store's own operations, each told to
// the journal by the store's own entries, as the windows do: the task's
// expectations are the very words those entries write.
TEST_F(Grading, TheLabsStepsPlayedOnTheStoreGetFullMarks) {
    // No journal text is prepared here. The store's functions do the steps and their entries make
    // the lines, so a change in the wording of an entry that grading no longer recognises shows up
    // as lost points.
    const fs::path d = root / "played";
    ASSERT_EQ(run({"build", DEMO_SCENARIO, d.string()}).code, ExitOk);
    Store s;
    const LoadResult loaded = LoadStore(s, d.string());
    ASSERT_TRUE(loaded.ok);
    Journal journal(d.string());
    // An ASSERT inside the lambda leaves the lambda, not the test. A failed write is therefore
    // reported with its reason while the steps after it still run.
    const auto tell = [&](const JournalEntry& e) {
        ASSERT_TRUE(journal.write(e)) << JournalFailureWords(journal.failure());
    };
    // The start is told before any other step, so the first line names the files as they were
    // loaded.
    tell(StartEntry(loaded, s));
    // The store works with indices, found by name. cp() turns the UTF-8 of this source into the
    // store's own encoding; the names passed to entries and to the new object go through it as
    // well.
    const int petrov = FindSubject(s, cp("Петров")), guest = FindSubject(s, cp("Гость"));
    const int order = FindObject(s, cp("Приказ №17")), orders = FindObject(s, cp("Приказы"));

    tell(LoginEntry(cp("Администратор"), true, true));
    // The cell is kept before SetRights changes it, because the entry tells both sides: r before
    // and rwc after, made here by setting w and c on a copy of the old set.
    const RightSet before = CellRights(s, order, petrov);
    RightSet after = before;
    after.set(RightWrite, true);
    after.set(RightControl, true);
    SetRights(s, order, petrov, after);
    tell(RightsEntry(s, order, petrov, before));

    tell(LoginEntry(cp("Петров"), false, true));
    // The level goes from 1 to 2, which the read of the level 2 order needs. The entry is told
    // before the result is asserted, so the journal holds the answer either way.
    const LevelChangeResult change = ChangeCurrentLevel(s, petrov, 2);
    tell(LevelEntry(s, change));
    ASSERT_EQ(change.change, LevelChange::Changed);
    RequestResult req = AccessRequest(s, RequestKind::Read, petrov, order);
    tell(RequestEntry(s, req));
    // This write on the parent matters twice. It gives the write access to the parent that
    // creating and controlling an object under it ask for, and it raises the subject's current
    // level to 3, which is why the write on the level 2 order is refused further down. Moved after
    // that write, it would spoil both.
    req = AccessRequest(s, RequestKind::Write, petrov, orders);
    tell(RequestEntry(s, req));
    // The second of the three flags is the military category, the one the task expects on this
    // object along with level 2 and the parent.
    const NewObject created{cp("Приказ №18"), 2, CategorySet(false, true, false), cp("Приказы")};
    const CreateResult made = CreateObjectRequest(s, petrov, created);
    tell(CreateEntry(s, made));
    // Control comes before passing a right: the pass below relies on it having been granted, hence
    // the assertion between the two.
    const ControlResult control = ControlRequest(s, petrov, order);
    tell(ControlEntry(s, control));
    ASSERT_TRUE(control.granted);
    // The result goes into the entry next to the right, so the journal tells a pass that failed as
    // a failure. The task looks at the grantor this leaves in the store, which a right simply set
    // in the matrix would not have.
    const bool passed = PassHeldRight(s, order, petrov, guest, RightRead);
    tell(PassEntry(s, petrov, order, guest, {RightMove{RightRead, passed, {}}}));
    // The refusal the lab is about: the subject holds w on the order by now, so the matrix does
    // not stand in the way, but the object's level 2 is below the current level 3.
    req = AccessRequest(s, RequestKind::Write, petrov, order);
    tell(RequestEntry(s, req));
    // Part 2, the training: each request predicted, then told with its prediction.
    const auto predicted = [&](RequestKind kind, const Prediction& p) {
        // The request is made and told first and the prediction judged against its answer, so the
        // request line stands right before the prediction line.
        const RequestResult answer = AccessRequest(s, kind, petrov, order);
        tell(RequestEntry(s, answer));
        const PredictionResult judged = JudgePrediction(p, answer);
        tell(PredictionEntry(s, judged));
        EXPECT_TRUE(judged.right);
    };
    // A prediction is an answer and, for a refusal, the tests expected to fail. The write is
    // foreseen as refused by the current level, 2 below 3, and the read as granted, with no test
    // named.
    predicted(RequestKind::Write, {false, {RefusalTest::CurrentLevel}});
    predicted(RequestKind::Read, {true, {}});
    // Saving comes last and its entry after the files are written, so the journal's closing line
    // names the digest of what is now in the folder. A step done after it would leave files and
    // journal apart.
    const SaveResult saved = SaveStore(s, d.string());
    tell(SaveEntry(saved, s));
    ASSERT_TRUE(saved.ok) << tarvin::SaveFailureWords(saved);

    // The full task is worth 13 points, the 9 of the first part and 4 for the predictions.
    const Outcome r = run({"grade", DEMO_LAB, d.string()});
    EXPECT_EQ(r.out, d.string() + ": 13 of 13 points\n");
    EXPECT_EQ(r.code, ExitOk);
    // The first part alone, as the tests below grade it.
    EXPECT_EQ(run({"grade", LabFirstPart(root), d.string()}).out, d.string() + ": 9 of 9 points\n");
}

// One way to miss a step. Either pair of texts may be left empty, which replaced() takes as no
// change, so a case can touch the store, the journal or both.
struct MissCase {
    const char* what;
    std::string from, to;                // in the lab's end scenario
    std::string journalFrom, journalTo;  // in its journal
    // Begins right after the folder's name and colon, with the points, and holds the rest of
    // standard output to its last line break. The line numbers in it are those of the task file.
    std::string report;                  // after the folder's name
};

// Joins the student folders to a table of cases, so that each row is run as a test of its own and
// reported under its own name.
class LabMisses : public Grading, public ::testing::WithParamInterface<MissCase> {};

TEST_P(LabMisses, LoseThatExpectationsPointsAndSayWhatWasFound) {
    const MissCase& c = GetParam();
    const fs::path d = student("boris", c.from, c.to, c.journalFrom, c.journalTo);
    const Outcome r = run({"grade", LabFirstPart(root), d.string()});
    EXPECT_EQ(r.out, d.string() + ": " + c.report);
    EXPECT_EQ(r.err, "");
    // Lost points are a result and no failure of the tool. The exit code turns to another value
    // when a folder could not be graded at all.
    EXPECT_EQ(r.code, ExitOk);
}

// Kept without a line break at the end, because it takes the place of the text inside a journal
// line and is also quoted in the expected report, where the break is added.
const std::string RefusedLevel =
    "2026-12-30 14:02:20 | \"Петров\" | смена уровня | - | отказано | уровень 4 выше базового уровня "
    "субъекта 3";
// The same moment and object as the granted write it replaces. The report has to quote this line
// and not the later refused write, which is on another object.
const std::string RefusedWrite =
    "2026-12-30 14:03:00 | \"Петров\" | запись | \"Приказы\" | отказано | нет права w в матрице";

INSTANTIATE_TEST_SUITE_P(
    Steps, LabMisses,
    ::testing::Values(
        MissCase{"AdministratorGaveTooMuch", "\"Петров\" \"Приказ №17\" rwc\n",
                 "\"Петров\" \"Приказ №17\" rwac\n", "", "",
                 "8 of 9 points\n"
                 "  line 26, 1 point: expect rights \"Петров\" \"Приказ №17\" rwc\n"
                 "    found rights rwac\n"},
        // Without w on the order the refusal is the matrix's, not the level rule's the lab asks about.
        MissCase{"WriteRefusedByTheMatrix", "\"Петров\" \"Приказ №17\" rwc\n",
                 "\"Петров\" \"Приказ №17\" rc\n", "уровень объекта 2 ниже текущего уровня субъекта 3",
                 "нет права w в матрице",
                 "7 of 9 points\n"
                 "  line 26, 1 point: expect rights \"Петров\" \"Приказ №17\" rwc\n"
                 "    found rights rc\n"
                 "  line 36, 1 point: expect journal \"Петров\" write \"Приказ №17\" refused because level\n"
                 "    no matching journal line; the nearest: 2026-12-30 14:06:00 | \"Петров\" | запись | "
                 "\"Приказ №17\" | отказано | нет права w в матрице\n"},
        // The refused try is the nearest line.
        MissCase{"LevelRefused", "", "",
                 "2026-12-30 14:02:20 | \"Петров\" | смена уровня | - | разрешено | текущий уровень 1 -> 2",
                 RefusedLevel,
                 "8 of 9 points\n"
                 "  line 29, 1 point: expect journal \"Петров\" level granted\n"
                 "    no matching journal line; the nearest: " +
                     RefusedLevel + "\n"},
        MissCase{"NoRead", "", "",
                 "2026-12-30 14:02:40 | \"Петров\" | чтение | \"Приказ №17\" | разрешено | -\n", "",
                 "8 of 9 points\n"
                 "  line 30, 1 point: expect journal \"Петров\" read \"Приказ №17\" granted\n"
                 "    no matching journal line\n"},
        // The nearest is the write on the same object, not the later one on another.
        MissCase{"WriteRefused", "", "",
                 "2026-12-30 14:03:00 | \"Петров\" | запись | \"Приказы\" | разрешено | текущий уровень "
                 "субъекта теперь 3",
                 RefusedWrite,
                 "8 of 9 points\n"
                 "  line 31, 1 point: expect journal \"Петров\" write \"Приказы\" granted\n"
                 "    no matching journal line; the nearest: " +
                     RefusedWrite + "\n"},
        MissCase{"ObjectAtAnotherLevel", "\"Приказ №18\" level 2 categories military",
                 "\"Приказ №18\" level 3 categories none", "", "",
                 "7 of 9 points\n"
                 "  line 32, 2 points: expect object \"Приказ №18\" parent \"Приказы\" level 2 categories "
                 "military points 2\n"
                 "    found level 3, categories none\n"},
        MissCase{"ObjectUnderAnother", "military parent \"Приказы\"\nrights \"Гость\"",
                 "military parent \"Архив\"\nrights \"Гость\"", "", "",
                 "7 of 9 points\n"
                 "  line 32, 2 points: expect object \"Приказ №18\" parent \"Приказы\" level 2 categories "
                 "military points 2\n"
                 "    found parent \"Архив\"\n"},
        MissCase{"PassedControlToo", "\"Гость\" \"Приказ №17\" r\n",
                 "\"Гость\" \"Приказ №17\" rc\ngrantor \"Гость\" \"Приказ №17\" c by \"Петров\"\n", "", "",
                 "8 of 9 points\n"
                 "  line 33, 1 point: expect rights \"Гость\" \"Приказ №17\" r\n"
                 "    found rights rc\n"},
        // The administrator gave the right in the matrix instead of Петров passing it.
        MissCase{"RightNotPassed", "grantor \"Гость\" \"Приказ №17\" r by \"Петров\"\n", "", "", "",
                 "8 of 9 points\n"
                 "  line 34, 1 point: expect grantor \"Гость\" \"Приказ №17\" r by \"Петров\"\n"
                 "    found no grantor\n"},
        // With no write on the order, the nearest is the write on its parent.
        MissCase{"NoRefusedWrite", "", "",
                 "2026-12-30 14:06:00 | \"Петров\" | запись | \"Приказ №17\" | отказано | уровень объекта 2 "
                 "ниже текущего уровня субъекта 3\n",
                 "",
                 "8 of 9 points\n"
                 "  line 36, 1 point: expect journal \"Петров\" write \"Приказ №17\" refused because "
                 "level\n"
                 "    no matching journal line; the nearest: 2026-12-30 14:03:00 | \"Петров\" | запись | "
                 "\"Приказы\" | разрешено | текущий уровень субъекта теперь 3\n"}),
    [](const auto& row) { return std::string(row.param.what); });

// The class table opens right in a spreadsheet by a double click: a UTF-8
// byte-order mark first, fields parted by ';' as a Russian locale reads them,
// and a status column that tells a folder not graded from one that scored 0.
TEST_F(Grading, CsvGivesAClassTableAndAFolderThatDoesNotLoadGetsNothing) {
    // Four kinds of folder make the first table: one with full marks, one with points lost, one
    // whose store does not load and one that does not exist.
    const fs::path anna = student("anna");
    // The name holds the separator on purpose: written unquoted, it would split into two columns
    // and push the status and the points out of place.
    const fs::path boris =
        student("boris; группа 2", "\"Петров\" \"Приказ №17\" rwc\n", "\"Петров\" \"Приказ №17\" rwac\n",
                "2026-12-30 14:02:40 | \"Петров\" | чтение | \"Приказ №17\" | разрешено | -\n", "");
    const fs::path vera = student("vera");
    // Cuts the 2240 bytes of the file to 100, inside its first record, so loading fails with the
    // message compared below. The journal is left as it was; the store alone keeps this folder
    // from being graded.
    fs::resize_file(vera / "objects.txt", 100);
    // The demo as built, no step done: 0 points, yet graded.
    const fs::path zero = root / "zero";
    // This folder has to be told from the broken one: both have 0 points, but the status column
    // says graded here.
    ASSERT_EQ(run({"build", DEMO_SCENARIO, zero.string()}).code, ExitOk);
    // The loader's own words, kept in Russian inside the tool's English report. The text report
    // prints them as they are; in the table their double quotes are doubled.
    const std::string notLoaded =
        "the store does not load: Файл \"objects.txt\" кончается внутри записи 1: в нём 100 из 2240 байт.";

    // A folder that cannot be graded does not stop the run: the ones after it are still judged,
    // and a row is written for the missing folder too.
    Outcome r = run({"grade", "--csv", LabFirstPart(root), anna.string(), boris.string(), vera.string(),
                     (root / "nowhere").string()});
    EXPECT_EQ(r.out.substr(0, 3), "\xEF\xBB\xBF");
    // A field that holds the separator or a double quote is put in double quotes, and quotes
    // inside it are doubled. Failed expectations are joined by " / " in one field, here two of 1
    // point each, so 9 becomes 7. For a folder not graded that column tells the reason instead.
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "folder;status;points;max;failed\r\n" +
                  anna.string() + ";graded;9;9;\r\n\"" + boris.string() +
                  "\";graded;7;9;\"expect rights \"\"Петров\"\" \"\"Приказ №17\"\" rwc / expect journal "
                  "\"\"Петров\"\" read \"\"Приказ №17\"\" granted\"\r\n" +
                  vera.string() + ";not graded;0;9;\"" +
                  replaced(notLoaded, "\"objects.txt\"", "\"\"objects.txt\"\"") + "\"\r\n" +
                  (root / "nowhere").string() + ";not graded;0;9;no such folder\r\n");
    // The summary goes to standard error, so the table on standard output can be redirected to a
    // file without it.
    EXPECT_EQ(r.err, "tarvin-store grade: 2 of 4 folders not graded\n");
    EXPECT_EQ(r.code, ExitIo);
    // The list of failed expectations is long here and not what is tested, so the output is
    // compared up to the point where that field begins.
    r = run({"grade", "--csv", LabFirstPart(root), zero.string()});
    EXPECT_EQ(r.out.substr(0, r.out.find(";\"expect")),
              "\xEF\xBB\xBF"
              "folder;status;points;max;failed\r\n" +
                  zero.string() + ";graded;0;9");
    EXPECT_EQ(r.code, ExitOk);

    // A spreadsheet in an English locale reads ',' instead.
    r = run({"grade", LabFirstPart(root), anna.string(), "--csv", "--separator", ","});
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "folder,status,points,max,failed\r\n" +
                  anna.string() + ",graded,9,9,\r\n");
    // The word tab stands for the character, which is awkward to type on a command line. The value
    // is given after an equals sign here and as an argument of its own above.
    r = run({"grade", LabFirstPart(root), anna.string(), "--csv", "--separator=tab"});
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "folder\tstatus\tpoints\tmax\tfailed\r\n" +
                  anna.string() + "\tgraded\t9\t9\t\r\n");
    // A separator outside the three is an error of the command line, told with the hint to the
    // help.
    r = run({"grade", LabFirstPart(root), anna.string(), "--csv", "--separator", "|"});
    EXPECT_EQ(r.err,
              "tarvin-store grade: --separator '|': the separator is ';', ',' or tab\n"
              "Try 'tarvin-store grade --help'.\n");
    EXPECT_EQ(r.code, ExitUsage);

    // The folder that fails is given first here, so the order of the report shows that it follows
    // the command line and that the next folder is graded all the same.
    r = run({"grade", LabFirstPart(root), vera.string(), anna.string()});
    EXPECT_EQ(r.out, vera.string() + ": 0 of 9 points\n  not graded: " + notLoaded + "\n" + anna.string() +
                         ": 9 of 9 points\n");
    EXPECT_EQ(r.err, "tarvin-store grade: 1 of 2 folders not graded\n");
    EXPECT_EQ(r.code, ExitIo);

    // The count is worded for a single folder as well: "1 of 1 folder", not "folders".
    const Outcome gone = run({"grade", LabFirstPart(root), (root / "nowhere").string()});
    EXPECT_EQ(gone.out, (root / "nowhere").string() + ": 0 of 9 points\n  not graded: no such folder\n");
    EXPECT_EQ(gone.err, "tarvin-store grade: 1 of 1 folder not graded\n");
    EXPECT_EQ(gone.code, ExitIo);
}

// Every form of expectation, held and not, on the demo as built and on the
// same store without a journal.
TEST_F(Grading, EachFormOfExpectationHoldsOrSaysWhatWasFound) {
    // A grantor left behind by a withdrawn right.
    const fs::path demo = scenario(readFile(DEMO_SCENARIO) + "grantor \"Гость\" \"Архив\" r by \"Иванов\"\n");
    // Two folders from one scenario differ in the journal alone, so lines that differ between
    // their reports are the journal's doing.
    const fs::path with = root / "with", without = root / "without";
    ASSERT_EQ(run({"build", demo.string(), with.string()}).code, ExitOk);
    ASSERT_EQ(run({"build", demo.string(), without.string()}).code, ExitOk);
    // Kept apart because the report of a failed "expect no journal" quotes the line it found, and
    // that has to be this text without its check value.
    const std::string guestLogin = "2026-12-30 14:09:00 | \"Гость\" | вход | - | разрешено | -";
    // Written after the build, since sealed() needs the store files for the digest of the start
    // line. There is no save here; the start alone vouches for the files.
    writeFile(
        with / "journal.txt",
        sealed("2026-12-30 14:00:00 | Программа | запуск | - | выполнено | загружены: objects.txt, "
               "subjects.txt, "
               "matrix.txt\n"
               "2026-12-30 14:01:10 | Администратор | права в матрице | \"Приказ №17\" | выполнено | субъект "
               "\"Петров\": было r, стало rc\n" +
                   guestLogin + "\n",
               with));
    const fs::path task = scenario(
        "# every form\n"
        "expect subject \"Петров\" level 3 categories military\n"               // 2
        "expect subject \"Сидорова\" level 3 categories atomic\n"               // 3
        "expect subject \"Гость\"\n"                                            // 4
        "expect no subject \"Петров\"\n"                                        // 5
        "expect no subject \"Смирнов\"\n"                                       // 6
        "expect object \"Отчёты\" parent none\n"                                // 7
        "expect object \"Объявления\" level 1 categories none parent none\n"    // 8
        "expect no object \"Приказ №18\" points 0\n"                            // 9
        "expect no object \"Архив\" points 3  # a comment is not the line's\n"  // 10
        "expect rights \"Иванов\" \"Архив\" rewac\n"                            // 11
        "expect rights \"Смирнов\" \"Архив\" r\n"                               // 12
        "expect rights \"Петров\" \"Приказ №99\" r\n"                           // 13
        "expect no rights \"Петров\" \"Приказы\"\n"                             // 14
        "expect no rights \"Гость\" \"Архив\"\n"                                // 15
        "expect grantor \"Петров\" \"Приказ №17\" r by \"Иванов\"\n"            // 16
        "expect grantor \"Петров\" \"Приказы\" w by \"Иванов\"\n"               // 17
        "expect journal administrator rights \"Приказ №17\" done\n"             // 18
        "expect journal program start\n"                                        // 19
        "expect journal \"Петров\" read\n"                                      // 20
        "\texpect   no journal \"Гость\" login granted   \n"                    // 21
        "expect no journal \"Иванов\" login\n"                                  // 22
        "expect grantor \"Гость\" \"Архив\" r by \"Иванов\"\n",                 // 23
        "forms.task");
    // Both folders are graded in one run, so a name missing from the two of them is warned about
    // once and not per folder.
    const Outcome r = run({"grade", task.string(), with.string(), without.string()});
    const std::string shared =
        "  line 3, 1 point: expect subject \"Сидорова\" level 3 categories atomic\n"
        "    found level 2, categories atomic other\n"
        "  line 5, 1 point: expect no subject \"Петров\"\n"
        "    the subject is there\n"
        "  line 7, 1 point: expect object \"Отчёты\" parent none\n"
        "    found parent \"Архив\"\n"
        "  line 10, 3 points: expect no object \"Архив\" points 3\n"
        "    the object is there\n"
        "  line 12, 1 point: expect rights \"Смирнов\" \"Архив\" r\n"
        "    no such subject\n"
        "  line 13, 1 point: expect rights \"Петров\" \"Приказ №99\" r\n"
        "    no such object\n"
        "  line 14, 1 point: expect no rights \"Петров\" \"Приказы\"\n"
        "    found rights rw\n"
        "  line 17, 1 point: expect grantor \"Петров\" \"Приказы\" w by \"Иванов\"\n"
        "    found no grantor\n";
    // A grantor alone does not meet the expectation: the right itself must be held too. Here the
    // scenario names who passed r but the cell has no r, and the report says what is missing. It
    // is apart from the shared text because it comes after the journal's lines.
    const std::string stale =
        "  line 23, 1 point: expect grantor \"Гость\" \"Архив\" r by \"Иванов\"\n"
        "    found no right r\n";
    EXPECT_EQ(r.out, with.string() + ": 10 of 23 points\n" + shared +
                         "  line 20, 1 point: expect journal \"Петров\" read\n"
                         "    no matching journal line\n"
                         "  line 21, 1 point: expect   no journal \"Гость\" login granted\n"
                         "    found " +
                         guestLogin + "\n" + stale + without.string() + ": 7 of 23 points\n" + shared +
                         "  line 18, 1 point: expect journal administrator rights \"Приказ №17\" done\n"
                         "    no journal in the folder\n"
                         "  line 19, 1 point: expect journal program start\n"
                         "    no journal in the folder\n"
                         "  line 20, 1 point: expect journal \"Петров\" read\n"
                         "    no journal in the folder\n"
                         // Deleting the journal earns no point of what was not done.
                         "  line 21, 1 point: expect   no journal \"Гость\" login granted\n"
                         "    no journal in the folder\n"
                         "  line 22, 1 point: expect no journal \"Иванов\" login\n"
                         "    no journal in the folder\n" +
                         stale);
    // The names no folder holds are told before the grades, and cost no point more.
    EXPECT_EQ(r.err,
              task.string() +
                  ":12:15: warning: no folder holds a subject named \"Смирнов\": the line cannot be met\n" +
                  task.string() +
                  ":13:24: warning: no folder holds an object named \"Приказ №99\": the line cannot be "
                  "met\n");
    // Warnings do not change the exit code. The column in them is counted in characters, not
    // bytes: "expect rights " is 14 long, so the subject's name begins at 15, and with the 8
    // characters of the quoted name and a blank after it the object's name begins at 24.
    EXPECT_EQ(r.code, ExitOk);
}

// A refusal's reason as the journal gives it: by the rule it names, or by a
// text it holds; a reason written wrong is an error of the task.
TEST_F(Grading, AReasonIsMatchedAgainstTheJournalsReason) {
    // The unchanged lab journal holds one refused write on the order, whose reason is the level
    // rule, and one granted write on the parent with a note. The five lines below are asked of
    // these two.
    const fs::path d = student("anna");
    const fs::path task = scenario(
        "expect journal \"Петров\" write \"Приказ №17\" refused because level\n"             // 1
        "expect journal \"Петров\" write \"Приказ №17\" because \"ниже текущего уровня\"\n"  // 2
        "expect no journal \"Петров\" write \"Приказ №17\" refused because matrix\n"         // 3
        "expect journal \"Петров\" write \"Приказ №17\" refused because categories\n"        // 4
        "expect journal \"Петров\" write \"Приказы\" granted because \"теперь 3\"\n",        // 5
        "reason.task");
    Outcome r = run({"grade", task.string(), d.string()});
    EXPECT_EQ(r.out,
              d.string() +
                  ": 4 of 5 points\n"
                  "  line 4, 1 point: expect journal \"Петров\" write \"Приказ №17\" refused because "
                  "categories\n"
                  "    no matching journal line; the nearest: 2026-12-30 14:06:00 | \"Петров\" | запись | "
                  "\"Приказ №17\" | отказано | уровень объекта 2 ниже текущего уровня субъекта 3\n");
    EXPECT_EQ(r.code, ExitOk);

    // Each line has a different mistake, so the tool must go on after the first to name all four.
    // The last one has a reason in the right form but words after it: the reason ends the line.
    const fs::path bad = scenario(
        "expect journal \"Петров\" write because\n"
        "expect journal \"Петров\" write because luck\n"
        "expect journal \"Петров\" write refused because \"\"\n"
        "expect journal \"Петров\" write because level refused\n",
        "bad-reason.task");
    r = run({"grade", bad.string(), d.string()});
    const std::string b = bad.string();
    EXPECT_EQ(r.err,
              b + ":1: because needs a reason: level, matrix, categories or a text in double quotes\n" + b +
                  ":2: unknown reason 'luck': level, matrix, categories or a text in double quotes\n" + b +
                  ":3: the reason's text is empty\n" + b +
                  ":4: unexpected 'refused' after the reason\n"
                  "tarvin-store grade: 4 errors; nothing was graded\n");
    EXPECT_EQ(r.code, ExitFindings);
}

// A rule is matched by the journal's own words for it, never by a word in a
// name or a note: a control under a parent named "Уровни" is refused by no
// level rule, and every reason the monitor gives is still matched.
TEST(GradeReasons, ARuleIsMatchedByTheJournalsOwnWordsAlone) {
    // `because` is what the task line gives, a rule's word or a text that begins with a double
    // quote, and `reason` is the journal's last field.
    struct Case {
        const char* because;
        const char* reason;
        bool matches;
    };
    // The rows that must not match carry the words of a rule where they do not state it: inside a
    // quoted name, such as an object called "нет права r в матрице", or in a near phrase, such as
    // a list of current access that is full. A plain search for "уровень" or "матрице" would fail
    // on them.
    const Case cases[] = {
        {"level", "уровень объекта 2 ниже текущего уровня субъекта 3", true},
        {"level", "нет права a в матрице; текущий уровень субъекта 3 выше уровня объекта 2", true},
        {"level",
         "уровень объекта 3 выше базового уровня субъекта 2; уровень объекта 3 выше текущего уровня субъекта "
         "1",
         true},
        {"level", "уровень 3 не совместим с текущими доступами: \"A; B\" r (уровень 2)", true},
        {"level", "уровень 4 выше уровня родителя 1 (объекта \"Z\" нет)", true},
        {"level", "уровень не выбран", true},
        {"level", "нет доступа на запись к родителю \"Уровни\"", false},
        {"level", "нет права c в матрице; нет доступа на запись к родителю \"Высокий уровень\"", false},
        {"level", "\"Уровнев\" получает: r", false},
        {"level", "список текущего доступа заполнен: все 50 записей заняты", false},
        {"matrix", "нет права w в матрице", true},
        {"matrix", "категории субъекта (нет) не покрывают категорий объекта (военная); нет права r в матрице",
         true},
        {"matrix", "доступ r субъекта \"нет права r в матрице\"", false},
        {"matrix", "нет права на запись в матрице", false},
        {"categories", "категории субъекта (нет) не покрывают категорий объекта (атомная, военная)", true},
        {"categories", "нет доступа на запись к родителю \"категории субъекта\"", false},
        {"categories", "категории субъекта не те", false},
        {"\"Уровни", "нет доступа на запись к родителю \"Уровни\"", true},  // a text is any text it holds
    };
    // Both texts are printed on failure, since the rows have no names of their own.
    for (const Case& c : cases)
        EXPECT_EQ(ReasonMatches(c.because, c.reason), c.matches) << c.because << ": " << c.reason;
}

// A teacher mends a task in one go if the tool lists the mistakes together, so a bad line must not
// hide the next, and half a task must not give grades that look complete.
TEST_F(Grading, ATaskWithErrorsNamesEveryOneAndGradesNothing) {
    const fs::path d = student("anna");
    const fs::path task = scenario(
        "# a task with a mistake on most lines\n"
        "expect rights \"Петров\" \"Приказ №17\" rc\n"
        "rights \"Петров\" \"Приказ №17\" rc\n"
        "expect subjct \"Петров\"\n"
        "expect subject \"Петров\" level 5\n"
        "expect object \"Приказ №18\" parent\n"
        "expect object \"Приказ №18\" colour red\n"
        "expect rights \"Петров\" \"Приказ №17\" rx\n"
        "expect rights \"Петров\" \"Приказ №17\"\n"
        "expect grantor \"Гость\" \"Приказ №17\" r from \"Петров\"\n"
        "expect no grantor \"Гость\" \"Приказ №17\" r\n"
        "expect journal someone read\n"
        "expect journal \"Петров\" jump\n"
        "expect journal \"Петров\" read \"Приказ №17\" maybe\n"
        "expect object \"Приказ №18\" points -1\n"
        "expect object \"Приказ №18\" points 2 level 2\n"
        "expect subject \"" +
            std::string(51, 'x') +
            "\"\n"
            "expect subject \"Петров\xF0\x9F\x98\x80\"\n"
            "expect no subject \"Петров\" level 3\n"
            "expect\n",
        "bad.task");
    const Outcome r = run({"grade", task.string(), d.string()});
    const std::string t = task.string();
    // Nothing on standard output, not even for the line that is right.
    EXPECT_EQ(r.out, "");
    // The messages come in the order of the lines and begin with file and line number. The name
    // that is too long is shown cut to its first 50 characters followed by dots.
    EXPECT_EQ(
        r.err,
        t + ":3: unknown word 'rights': a task line begins with expect\n" + t +
            ":4: unknown word 'subjct' after expect: subject, object, rights, grantor, journal, prediction "
            "or "
            "predictions\n" +
            t +
            ":5: unknown level '5': a level is 1 unclassified, 2 confidential, 3 secret or 4 top secret\n" +
            t + ":6: expected the parent's name (or none for a root) in double quotes\n" + t +
            ":7: unknown word 'colour' in an expect object line (expected level, categories, parent or "
            "points)\n" +
            t + ":8: unknown right 'x': rights are r read, e execute, w write, a modify, c control\n" + t +
            ":9: the rights are missing (letters of r e w a c; expect no rights for none)\n" + t +
            ":10: expected 'by' and the name of the subject that passed the right\n" + t +
            ":11: unknown word 'grantor' after expect no: subject, object, rights or journal\n" + t +
            ":12: expected who: a subject's name in double quotes, administrator or program, found "
            "'someone'\n" +
            t +
            ":13: unknown act 'jump': one of start, login, read, write, modify, execute, control, create, "
            "replace, delete, create-subject, replace-subject, delete-subject, rights, pass, withdraw, "
            "release, level, save, predict\n" +
            t + ":14: unknown verdict 'maybe': granted, refused, done, failed, right, wrong\n" + t +
            ":15: points needs a whole number, 0 or more, found '-1'\n" + t +
            ":16: unexpected 'level': points comes last on the line\n" + t +
            ":17: the subject's name has 51 characters, over 50: \"" + std::string(50, 'x') + "\"...\n" + t +
            ":18: the character '\xF0\x9F\x98\x80' (U+1F600) has no place in Windows-1251\n" + t +
            ":19: unexpected 'level' after the subject's name\n" + t +
            ":20: expect needs subject, object, rights, grantor, journal, prediction or predictions\n"
            "tarvin-store grade: 18 errors; nothing was graded\n");
    // Errors in the task give the code for findings, unlike a task file that cannot be opened,
    // which gives the one for input and output below.
    EXPECT_EQ(r.code, ExitFindings);

    // A task of comments and empty lines has no syntax error, yet grading by it would give 0 of 0
    // points to everyone, so it is refused like a faulty one.
    const Outcome none = run({"grade", scenario("# nothing yet\n\n", "empty.task").string(), d.string()});
    EXPECT_EQ(none.err, "tarvin-store grade: " + (root / "empty.task").string() +
                            " holds no expectation; nothing was graded\n");
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.code, ExitFindings);

    // The system's own words for the failure are passed on after the path.
    const Outcome missing = run({"grade", (root / "none.task").string(), d.string()});
    EXPECT_EQ(missing.err,
              "tarvin-store grade: " + (root / "none.task").string() + ": No such file or directory\n");
    EXPECT_EQ(missing.code, ExitIo);
}

}  // namespace

namespace {

// ---- A journal that grading can trust ------------------------------------------

std::vector<std::string> splitLines(const std::string& text) {
    // Lines without their line breaks. A break at the very end adds no empty line, but an empty
    // line in the middle is kept: "a\n\nb\n" gives a, an empty text and b. The roster test counts
    // on that, and line numbers found this way fit those the tool prints.
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// The reverse of splitLines for a text that ends in a line break: splitting a journal and joining
// it unchanged gives the same bytes, so a broken chain comes from the change made in between.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// What a forger does to a sealed lab journal, and the line of journal.txt
// the check then names.
struct Tampering {
    // A row names the forgery, does it on the split lines and says where it must show. The name is
    // used for the test, so it has to be letters and digits.
    const char* what;
    // Gets the sealed lines with their check values and changes them in place. The folder is
    // passed for a forgery that seals a line of its own.
    void (*change)(std::vector<std::string>& lines, const fs::path& d);
    // Counted from 1 in the changed journal, as the tool prints it, so the index into the lines is
    // one less.
    int breaks;
};

const Tampering Tamperings[] = {
    // A line from another student's journal, its check value and all.
    {"PastedLine",
     [](std::vector<std::string>& lines, const fs::path& d) {
         // Sealed as a journal of one line, so its check value is right, but from the chain's
         // start and not from the five lines it is put after.
         const std::string other =
             sealed("2026-12-30 14:02:30 | \"Петров\" | чтение | \"Объявления\" | разрешено | -\n", d);
         lines.insert(lines.begin() + 5, other.substr(0, other.size() - 1));
     },
     6},
    {"EditedReason",
     [](std::vector<std::string>& lines, const fs::path&) {
         std::string& refused = lines[10];
         const std::string why = "уровень объекта 2 ниже текущего уровня субъекта 3";
         refused.replace(refused.find(why), why.size(), "нет права w в матрице");
     },
     11},
    {"RemovedLine", [](std::vector<std::string>& lines, const fs::path&) { lines.erase(lines.begin() + 3); },
     4},
    {"ReorderedPair", [](std::vector<std::string>& lines, const fs::path&) { std::swap(lines[4], lines[5]); },
     5},
};

// Runs the table over folders that would otherwise get full marks.
class Tampered : public Grading, public ::testing::WithParamInterface<Tampering> {};

// The three ways to see a forged journal have to agree on the place and the reason: the check, the
// grades as text and the class table.
TEST_P(Tampered, IsNamedByTheCheckAndGradesNoJournalExpectation) {
    const Tampering& t = GetParam();
    const fs::path d = student("boris");
    // The journal is read back from the folder after student() has sealed it, so the forgery works
    // on a chain that was whole.
    std::vector<std::string> lines = splitLines(readFile(d / "journal.txt"));
    t.change(lines, d);
    writeFile(d / "journal.txt", joined(lines));
    const std::string place = (d / "journal.txt").string() + ":" + std::to_string(t.breaks);
    const std::string problem =
        place + " breaks the chain: its check value does not follow from the lines before it";
    // The offending line is quoted as a reader knows it, without its check value.
    const std::string shown(JournalShown(lines[static_cast<std::size_t>(t.breaks - 1)]));

    // A journal that is not trusted is the answer of the check, so it goes to standard output and
    // standard error stays empty. Scripts can tell it by the exit code.
    const Outcome checked = run({"journal", "--check", d.string()});
    EXPECT_EQ(checked.out, d.string() + ": not trusted: " + problem + "\n    " + shown + "\n");
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.code, ExitJournal);

    const std::string withheld = "    " + NotTrustedFound() + "\n";
    const Outcome graded = run({"grade", LabFirstPart(root), d.string()});
    EXPECT_EQ(
        graded.out,
        d.string() + ": 5 of 9 points\n  journal not trusted: " + problem +
            "\n"
            "  line 29, 1 point: expect journal \"Петров\" level granted\n" +
            withheld + "  line 30, 1 point: expect journal \"Петров\" read \"Приказ №17\" granted\n" +
            withheld + "  line 31, 1 point: expect journal \"Петров\" write \"Приказы\" granted\n" +
            withheld +
            "  line 36, 1 point: expect journal \"Петров\" write \"Приказ №17\" refused because level\n" +
            withheld);
    EXPECT_EQ(graded.code, ExitOk);

    // In the table the journal's problem comes first in the last column, before the expectations
    // it cost.
    const Outcome table = run({"grade", "--csv", LabFirstPart(root), d.string()});
    EXPECT_EQ(table.out,
              CsvHead + d.string() + ";graded;5;9;\"journal not trusted: " + problem +
                  " / expect journal \"\"Петров\"\" level granted / expect journal \"\"Петров\"\" read "
                  "\"\"Приказ №17\"\" granted / expect journal \"\"Петров\"\" write \"\"Приказы\"\" "
                  "granted / expect journal \"\"Петров\"\" write \"\"Приказ №17\"\" refused because "
                  "level\"\r\n");
}

INSTANTIATE_TEST_SUITE_P(Forgeries, Tampered, ::testing::ValuesIn(Tamperings),
                         [](const auto& row) { return std::string(row.param.what); });

// A line not in the journal's form among its chained lines: only one the
// program began and could not end (a full disk, a kill) is passed over, and
// only before the line the program writes after that.
struct Foreign {
    // Each row puts one line into a sealed journal, so the lines around it keep check values that
    // still follow from one another. What is judged is therefore the odd line itself and its
    // place.
    const char* what;
    std::string row;  // the line put in
    // 5 puts the row between the change of level and the read; 12 puts it after the save of the
    // twelve-line journal, at its end.
    std::size_t at;   // before this line of the sealed journal (0-based)
    // A change to the lab journal before it is sealed.
    std::string journalFrom, journalTo;
    // Also decides which half of the test runs: an empty text stands for a journal that stays
    // trusted.
    const char* problem;  // the check's verdict on journal.txt:(at + 1); empty: whole
};

// With its line break, so that a start line can be set right behind it.
const std::string LabSaveLine =
    "2026-12-30 14:07:00 | Программа | сохранение | - | выполнено | сохранены: matrix.txt, objects.txt, "
    "subjects.txt\n";
// Without the date, so that the replacement keeps the line's own time.
const std::string LabRead = "| \"Петров\" | чтение | \"Приказ №17\" | разрешено | -\n";
// Breaks off within the object's name, in the form that a line of the journal begins with. That
// beginning is what sets it apart from a text of another shape.
const std::string Torn = "2026-12-30 14:02:35 | \"Петров\" | чтение | \"Прик";
// The verdict for a text that could not be the start of a journal line, wherever it stands.
const char* NotForm =
    "it is not in the journal's form, nor the beginning of a line the program could not end, yet "
    "lines before it are chained";
// The verdict for a line that does look torn but is followed by an ordinary one. After a write cut
// short the program goes on with a line that tells the gap or with a new start, so the read behind
// it gives the row away.
const char* NotAfterTear =
    "it is not in the journal's form, and the line after it is not one the program writes after a line it "
    "could not end";

// The same torn text appears four times, and its neighbour decides: refused before an ordinary
// line, passed over before a line that tells the gap, before a start and at the journal's end. The
// row of 10 << 20, about ten million characters, shows that length makes no difference to the
// verdict.
const Foreign Foreigns[] = {
    {"AShortText", "a note of my own", 5, {}, {}, NotForm},
    {"ATenMegabyteLine", std::string(10 << 20, 'x'), 5, {}, {}, NotForm},
    {"ATornLineBeforeAnOrdinaryLine", Torn, 5, {}, {}, NotAfterTear},
    // The line after it tells the gap, as the journal does once the disk
    // takes lines again.
    {"ATornLineBeforeTheGapItLeft", Torn, 5, LabRead,
     "| \"Петров\" | чтение | \"Приказ №17\" | разрешено | перед этой строкой не записано в журнал 1 "
     "событие, "
     "начиная с 2026-12-30 14:02:35 (файл \"journal.txt\": No space left on device)\n",
     ""},
    {"ATornLineBeforeTheNextStart", Torn, 12, LabSaveLine,
     LabSaveLine +
         "2026-12-30 15:00:00 | Программа | запуск | - | выполнено | загружены: objects.txt, subjects.txt, "
         "matrix.txt\n",
     ""},
    {"ATornLastLine", Torn, 12, {}, {}, ""},
    {"ALastLineOfAnotherShape", "a note of my own", 12, {}, {}, NotForm},
};

class Foreigner : public Grading, public ::testing::WithParamInterface<Foreign> {};

// One row is put into a sealed journal, then the check and the grade are asked about the same
// folder.
TEST_P(Foreigner, IsPassedOverOnlyWhereTheProgramLeavesATornLine) {
    const Foreign& t = GetParam();
    // The neighbour's wording is changed before sealing, because it has to be a line the program
    // itself chained; changed afterwards, it would break the chain and hide what the row tests.
    const fs::path d = student("vera", {}, {}, t.journalFrom, t.journalTo);
    std::vector<std::string> lines = splitLines(readFile(d / "journal.txt"));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(t.at), t.row);
    writeFile(d / "journal.txt", joined(lines));
    const std::string place = (d / "journal.txt").string() + ":" + std::to_string(t.at + 1);

    // The left out line is named on standard error in both outcomes, as in the printed journal.
    // Whether the journal can still be trusted is said on standard output.
    const Outcome checked = run({"journal", "--check", d.string()});
    EXPECT_EQ(checked.err, "tarvin-store journal: " + place + ": not a journal line, left out\n");
    const Outcome graded = run({"grade", LabFirstPart(root), d.string()});
    // True when the text has a first character, that is, when the journal must be refused.
    if (*t.problem) {
        // Just the first line is compared; the one after it would quote the row, which can be ten
        // megabytes long.
        EXPECT_EQ(checked.out.substr(0, checked.out.find('\n')),
                  d.string() + ": not trusted: " + place + " breaks the chain: " + t.problem);
        EXPECT_EQ(checked.code, ExitJournal);
        // Cut before the first lost expectation. What the four withheld ones look like is tested
        // with the forgeries above.
        EXPECT_EQ(graded.out.substr(0, graded.out.find("\n  line")),
                  d.string() + ": 5 of 9 points\n  journal not trusted: " + place +
                      " breaks the chain: " + t.problem);
    } else {
        // The line that vouches for the files is the journal's last start or save. With the row at
        // the end, as in 12 + 1 == 13, it is the line before it, 12. Otherwise it is the last
        // line: 14 where a start follows the tear, since the sealed journal has 13 lines there.
        const std::size_t lastLine = t.at + 1 == lines.size() ? lines.size() - 1 : lines.size();
        // A line that tells the gap after the tear is named as well.
        const bool gap = t.journalTo.find("перед этой строкой") != std::string::npos;
        const std::string note =
            "  1 line torn by a write cut short (the disk full or the program stopped), from " + place +
            ": passed over, not counted\n" +
            (gap ? "  " + (d / "journal.txt").string() + ":" + std::to_string(t.at + 2) +
                       " tells of lines the program could not write before it\n"
                 : std::string());
        // The torn line is not in the count of chained lines, hence one less than the file holds.
        EXPECT_EQ(checked.out, d.string() + ": whole: " + std::to_string(lines.size() - 1) +
                                   " lines chained, the store files match the last save, " +
                                   (d / "journal.txt").string() + ":" + std::to_string(lastLine) + "\n" +
                                   note);
        EXPECT_EQ(checked.code, ExitOk);
        // The check and the grade end with the same note, and the points stay full.
        EXPECT_EQ(graded.out, d.string() + ": 9 of 9 points\n" + note);
    }
    // Holds for both halves: a journal that is not trusted costs points but the folder counts as
    // graded.
    EXPECT_EQ(graded.code, ExitOk);
}

INSTANTIATE_TEST_SUITE_P(Lines, Foreigner, ::testing::ValuesIn(Foreigns),
                         [](const auto& row) { return std::string(row.param.what); });

// Besides the chain: store files changed after the last save, a journal of
// lines written before they had check values, a line whose check value was
// cut off, and one with no save to match.
TEST_F(Grading, AJournalThatDoesNotVouchForTheFilesGradesNoJournalExpectation) {
    // One folder serves all the cases; each writes its own journal and matrix over those of the
    // case before, so their order does not matter.
    const fs::path d = student("boris");
    const std::string whole = readFile(d / "journal.txt");
    const std::vector<std::string> lines = splitLines(whole);
    const std::string journal = (d / "journal.txt").string();
    std::string matrix = readFile(d / "matrix.txt");
    // `shown` is the line quoted under the problem. It is empty where no single line is to blame,
    // as with changed files.
    struct Case {
        const char* what;
        std::string journal, matrix;
        std::string problem, shown;
    };
    // One byte is made different and the size kept, so the file can only be told from the saved
    // one by its digest. The next case changes the size instead and gets another message.
    std::string changed = matrix;
    changed[0] = changed[0] == '\0' ? '\1' : '\0';
    std::vector<std::string> cut = lines;
    cut[6] = std::string(JournalShown(cut[6]));
    const std::vector<Case> cases = {
        {"files changed after the save", whole, changed,
         "the store files do not match the last save, " + journal + ":12: they were changed after it", ""},
        {"matrix.txt grown", whole, matrix + "x",
         "the store files cannot be matched to the last save, " + journal +
             ":12: matrix.txt has 1001 bytes, not 1000",
         ""},
        {"unchained", LabJournal, matrix,
         "no line has a check value: the journal was written before lines had one, or by hand", ""},
        {"a check value cut off", joined(cut), matrix,
         journal + ":7 breaks the chain: it has no check value, yet lines before it have one", cut[6]},
        {"the start only names the files", joined({lines[0], lines[1]}), changed,
         "the store files do not match the last save, " + journal + ":1: they were changed after it", ""},
    };
    // Each problem has to come out of both commands, since the check and the grade reach the files
    // by different ways.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(d / "journal.txt", c.journal);
        writeFile(d / "matrix.txt", c.matrix);
        const Outcome checked = run({"journal", "--check", d.string()});
        EXPECT_EQ(checked.out, d.string() + ": not trusted: " + c.problem + "\n" +
                                   (c.shown.empty() ? "" : "    " + c.shown + "\n"));
        EXPECT_EQ(checked.code, ExitJournal);
        const Outcome graded = run({"grade", "--csv", LabFirstPart(root), d.string()});
        const std::vector<std::string> rows = splitLines(graded.out);
        // A head and one row. An ASSERT, because rows[1] is read right after it.
        ASSERT_EQ(rows.size(), 2u);
        // The 9 is the column of possible points, so the text that follows opens the last column:
        // the journal's problem stands before any failed expectation.
        EXPECT_TRUE(rows[1].find(";9;\"journal not trusted: ") != std::string::npos) << rows[1];
        // Grading takes the files' digest from the bytes it loaded, and finds as the check does.
        EXPECT_TRUE(rows[1].find(c.problem) != std::string::npos) << rows[1];
        EXPECT_TRUE(rows[1].find(" / expect journal \"\"Петров\"\" write \"\"Приказ №17\"\" refused") !=
                    std::string::npos)
            << rows[1];
    }
}

TEST_F(Grading, AWholeChainIsToldAndTwoFoldersWithTheSameWorkAreNamedTogether) {
    // Vera read the order a second later.
    const fs::path anna = student("anna"), vera = student("vera", "", "", "14:02:40", "14:02:41");
    // The line named at the end is the save that the files were compared with, the last of the
    // twelve.
    const Outcome whole = run({"journal", "--check", anna.string()});
    EXPECT_EQ(whole.out, anna.string() + ": whole: 12 lines chained, the store files match the last save, " +
                             (anna / "journal.txt").string() + ":12\n");
    EXPECT_EQ(whole.code, ExitOk);
    // The journal as printed keeps the check values to itself.
    const std::string lines = readFile(anna / "journal.txt");
    const Outcome printed = run({"journal", anna.string()});
    EXPECT_EQ(printed.out, JournalShownText(lines));
    // The check value takes 20 bytes of each line, the mark of 4 and 16 digits, so the printed
    // journal is 240 bytes shorter and nothing else is missing.
    EXPECT_EQ(printed.out.size(), lines.size() - 12 * std::string(" | #0123456789abcdef").size());

    // Boris hands in a copy of Anna's folder; Gleb copies it and works on.
    const fs::path boris = root / "boris", gleb = root / "gleb";
    // A copy takes the journal over byte by byte, check values included, and those are what the
    // copied work is known by.
    fs::copy(anna, boris, fs::copy_options::recursive);
    fs::copy(anna, gleb, fs::copy_options::recursive);
    {
        // The block ends the life of the journal object before the check reads the folder. Within
        // it three lines are added to the copy, a start, a login and a save, which makes 12 + 3 =
        // 15 lines in a chain that goes on from the copied one.
        Store s;
        ASSERT_TRUE(LoadStore(s, gleb.string()).ok);
        Journal j(gleb.string());
        ASSERT_TRUE(j.write(StartEntry(LoadStore(s, gleb.string()), s)));
        ASSERT_TRUE(j.write(LoginEntry(cp("Гость"), false, true)));
        ASSERT_TRUE(j.write(SaveEntry(SaveStore(s, gleb.string()), s)));
    }
    // The second folder differs by one second in one line, yet from that line on its check values
    // are different, so it is not named with the others. The copy worked on further still is.
    const Outcome checked =
        run({"journal", "--check", anna.string(), vera.string(), boris.string(), gleb.string()});
    const std::string ok = ": whole: 12 lines chained, the store files match the last save, ";
    EXPECT_EQ(checked.out, anna.string() + ok + (anna / "journal.txt").string() + ":12\n  same work as: " +
                               boris.string() + ", " + gleb.string() + "\n" + vera.string() + ok +
                               (vera / "journal.txt").string() + ":12\n" + boris.string() + ok +
                               (boris / "journal.txt").string() + ":12\n  same work as: " + anna.string() +
                               ", " + gleb.string() + "\n" + gleb.string() +
                               ": whole: 15 lines chained, the store files match the last save, " +
                               (gleb / "journal.txt").string() + ":15\n  same work as: " + anna.string() +
                               ", " + boris.string() + "\n");
    // All four journals are whole, but the shared work is a finding by itself and gives the
    // journal's exit code.
    EXPECT_EQ(checked.code, ExitJournal);

    // Grading names the same work too, but takes no points for it and leaves the exit code alone:
    // what to make of it is the teacher's to decide.
    const Outcome graded = run({"grade", LabFirstPart(root), anna.string(), vera.string(), boris.string()});
    EXPECT_EQ(graded.out, anna.string() + ": 9 of 9 points\n  same work as: " + boris.string() + "\n" +
                              vera.string() + ": 9 of 9 points\n" + boris.string() +
                              ": 9 of 9 points\n  same work as: " + anna.string() + "\n");
    EXPECT_EQ(graded.code, ExitOk);
    // The note goes into the last column, so a row with full marks can have text there.
    const Outcome table = run({"grade", "--csv", LabFirstPart(root), anna.string(), boris.string()});
    EXPECT_EQ(table.out, CsvHead + anna.string() + ";graded;9;9;same work as: " + boris.string() + "\r\n" +
                             boris.string() + ";graded;9;9;same work as: " + anna.string() + "\r\n");
}

// Prints that meet name no folders together by themselves: the digests
// decide, taken only of the folders whose prints another one shares.
TEST(SameWork, NamesTogetherOnlyTheFoldersWhoseDigestsMeet) {
    // 0 and 1 share a print but not a digest; 2, 3 and 4 are linked by two
    // prints and by two digests; 5's print meets none.
    const std::vector<std::vector<std::string>> prints = {{"run a"},          {"run a"}, {"run b", "chain x"},
                                                          {"run b", "run c"}, {"run c"}, {"run d"}};
    // A print is shared when another folder has it too. The folders marked false need no digest,
    // which is why the last one has an empty list below.
    EXPECT_EQ(PrintsShared(prints), (std::vector<bool>{true, true, true, true, true, false}));
    const std::vector<std::vector<std::string>> digests = {
        {"run 1"}, {"run 2"}, {"run 3", "chain x"}, {"run 3", "run 4"}, {"run 4"}, {}};
    // Folders are joined through others: 2 and 4 have no digest in common, but 3 shares "run 3"
    // with the one and "run 4" with the other, so the three are named together. 0 and 1 met by
    // their print alone and part here. A folder is not listed beside itself.
    EXPECT_EQ(SameWork(digests), (std::vector<std::vector<std::size_t>>{{}, {}, {3, 4}, {2, 4}, {2, 3}, {}}));
}

// What the check tells besides, none of which withholds a point: lines from
// before lines had check values, files changed between two runs, an older part
// that begins where a part before it was moved away.
TEST_F(Grading, TheCheckTellsWhatItCannotVouchFor) {
    // The one folder is given a different journal in each step, and the store files stay those of
    // the finished lab throughout.
    const fs::path d = student("anna");
    const std::string journal = (d / "journal.txt").string(), older = (d / "journal.1.txt").string();

    // The read in the unchained lines is not counted.
    const std::string read = "2026-12-30 14:02:40 | \"Петров\" | чтение | \"Приказ №17\" | разрешено | -\n";
    // Two lines without check values stand before the chain, one of them the read moved there out
    // of it: 2 + 11 = 13 lines in the file, 11 of them chained. Anyone could have written the
    // first two by hand.
    writeFile(d / "journal.txt", "2026-12-30 13:00:00 | Администратор | вход | - | разрешено | -\n" + read +
                                     sealed(replaced(LabJournal, read, ""), d));
    Outcome r = run({"journal", "--check", d.string()});
    EXPECT_EQ(r.out,
              d.string() + ": whole: 11 lines chained, the store files match the last save, " + journal +
                  ":13\n  2 lines at the start written without a check value (unchained), not counted\n");
    EXPECT_EQ(r.code, ExitOk);
    // The read is in the file, yet the point for it is lost because an unchained line proves
    // nothing: 9 - 1 = 8. The rest of the journal keeps its points.
    r = run({"grade", LabFirstPart(root), d.string()});
    EXPECT_EQ(r.out,
              d.string() +
                  ": 8 of 9 points\n  2 lines at the start written without a check value (unchained), not "
                  "counted\n  line 30, 1 point: expect journal \"Петров\" read \"Приказ №17\" granted\n"
                  "    no matching journal line\n");

    // A save that left other files than the next start found.
    const std::string save =
        "2026-12-30 14:07:00 | Программа | сохранение | - | выполнено | сохранены: "
        "matrix.txt, objects.txt, subjects.txt\n";
    writeFile(
        d / "journal.txt",
        sealed(
            replaced(LabJournal, save,
                     "2026-12-30 14:06:30 | Программа | сохранение | - | выполнено | сохранены: matrix.txt, "
                     "objects.txt, subjects.txt; отпечаток файлов 0123456789abcdef\n"
                     "2026-12-30 14:06:50 | Программа | запуск | - | выполнено | загружены: objects.txt, "
                     "subjects.txt, matrix.txt\n" +
                         save),
            d));
    r = run({"journal", "--check", d.string()});
    EXPECT_EQ(r.out, d.string() + ": whole: 14 lines chained, the store files match the last save, " +
                         journal + ":14\n  the store files changed outside the program between " + journal +
                         ":12 and " + journal + ":13\n");
    // Told but not held against the folder: the files as they are now match the last save.
    EXPECT_EQ(r.code, ExitOk);

    // journal.1.txt as the move aside leaves it, its first line following a
    // part that is gone; the same lines in a part that was never full.
    std::string part;
    // Some value other than the chain's start, as if an older part had ended with it. The first
    // line of the part therefore follows from something that is no longer there.
    std::string previous = "1234567890abcdef";
    // Fills the part to within 200 bytes of the limit and not past it, the size at which the
    // program would move a journal aside. The running number makes the lines different from each
    // other.
    for (int n = 0; part.size() + 200 < JournalLimit; ++n) {
        const std::string line =
            "2026-12-29 10:00:00 | Администратор | вход | - | разрешено | " + std::to_string(n);
        previous = JournalCheck(previous, line);
        part += line + std::string(JournalCheckMark) + previous + "\n";
    }
    writeFile(d / "journal.1.txt", part);
    // The newer journal continues from the part's last check value, so the two files form one
    // chain across the move.
    writeFile(d / "journal.txt", sealed(LabJournal, d, previous));
    r = run({"journal", "--check", d.string()});
    // Makes sure the part was full enough to be moved: with the first line of the newer journal it
    // would have gone over the limit. Should the limit or the length of a line change, this fails
    // first and says that the set-up no longer fits.
    ASSERT_GT(part.size() + readFile(d / "journal.txt").find('\n') + 1, JournalLimit);
    // Counted and not written down, because the number of lines follows from the limit. The twelve
    // of the newer journal are added below.
    const std::size_t lines = static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n'));
    EXPECT_EQ(r.out,
              d.string() + ": whole: " + std::to_string(lines + 12) +
                  " lines chained, the store files match the last save, " + journal + ":12\n  " + older +
                  ":1 follows an older part of the journal that was moved away: it is taken as it stands\n");
    EXPECT_EQ(r.code, ExitOk);
    // A part past the limit was never moved aside with its head gone: the
    // program keeps a journal whole till it moves it, so its head was cut.
    std::string big = part;
    for (int n = 0; big.size() < JournalLimit + 4096; ++n) {
        const std::string line =
            "2026-12-29 11:00:00 | Администратор | вход | - | разрешено | " + std::to_string(n);
        previous = JournalCheck(previous, line);
        big += line + std::string(JournalCheckMark) + previous + "\n";
    }
    writeFile(d / "journal.1.txt", big);
    // Sealed anew, because the older part now ends with another check value.
    writeFile(d / "journal.txt", sealed(LabJournal, d, previous));
    r = run({"journal", "--check", d.string()});
    EXPECT_EQ(r.out,
              d.string() + ": not trusted: " + older +
                  ":1 breaks the chain: it follows lines that are gone, yet its part holds more than the "
                  "program lets a journal grow to before moving it aside: the part's head was cut\n    " +
                  std::string(JournalShown(part.substr(0, part.find('\n')))) + "\n");
    EXPECT_EQ(r.code, ExitJournal);
    // The opposite case: the part's first line alone, far too short to have been moved aside after
    // an earlier move, so a missing head has no honest explanation and is reported as an ordinary
    // break.
    const std::string small = part.substr(0, part.find('\n') + 1);
    writeFile(d / "journal.1.txt", small);
    // The line's own check value is read back and used as the start of the newer journal. The
    // break thus lies in the older part and nowhere else.
    writeFile(d / "journal.txt", sealed(LabJournal, d, ParseJournalLine(small)->check));
    const std::string smallBroken =
        d.string() + ": not trusted: " + older +
        ":1 breaks the chain: its check value does not follow from the lines before it\n    " +
        std::string(JournalShown(small)) + "\n";
    r = run({"journal", "--check", d.string()});
    EXPECT_EQ(r.out, smallBroken);
    EXPECT_EQ(r.code, ExitJournal);
    // A line after it that breaks the chain too changes nothing: the first
    // break is named, by the check and by the grade alike.
    writeFile(d / "journal.txt",
              replaced(sealed(LabJournal, d, ParseJournalLine(small)->check), "14:02:40", "14:02:41"));
    // The text was changed after sealing, so the newer journal has a break of its own now, at its
    // read. The expected output is still the earlier one, word for word.
    r = run({"journal", "--check", d.string()});
    EXPECT_EQ(r.out, smallBroken);
    r = run({"grade", LabFirstPart(root), d.string()});
    // The first line holds the folder and its points, the second the journal's problem.
    EXPECT_EQ(splitLines(r.out).at(1), "  journal not trusted: " + older +
                                           ":1 breaks the chain: its check value does not follow from the "
                                           "lines before it");
}

// A folder whose journal cannot be read whole is not graded, yet what can be
// read of it is named beside the same work in another folder.
TEST_F(Grading, AJournalThatCannotBeReadIsNotGradedYetItsWorkIsNamed) {
    const fs::path anna = student("anna"), boris = root / "boris";
    // The copy is made first and spoiled afterwards, so its journal.txt still holds the same work
    // as the original.
    fs::copy(anna, boris, fs::copy_options::recursive);
    // A folder in the older part's place exists but cannot be read as a file. The journal is then
    // incomplete, and grading by the rest might blame the student for lines that are in the
    // missing part.
    fs::create_directory(boris / "journal.1.txt");
    const Outcome r = run({"grade", LabFirstPart(root), anna.string(), boris.string()});
    EXPECT_EQ(r.out, anna.string() + ": 9 of 9 points\n  same work as: " + boris.string() + "\n" +
                         boris.string() + ": 0 of 9 points\n  not graded: the journal cannot be read: " +
                         (boris / "journal.1.txt").string() +
                         ": not a regular file\n  same work as: " + anna.string() + "\n");
    // One folder of the two was not graded, and that sets the exit code of the run.
    EXPECT_EQ(r.code, ExitIo);
}

// A folder where the program still runs holds a store it has not saved yet.
TEST_F(Grading, AFolderWhereTheProgramRunsIsNotGraded) {
    // The lock is taken by a second process, as it would be with the program open, so the message
    // can name that process.
    const fs::path d = student("anna");
    // The pipe brings one byte from the child once it has tried to take the lock. Without it the
    // grade could run before the lock is there and find the folder free.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Lives as long as the child, which waits in the loop below until it is killed. The child
        // must not return from here: it would go on with the test as a second copy of the parent.
        FolderLock lock;
        const char ok = lock.take(d.string()).ok ? 1 : 0;
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    char ok = 0;
    // Waits until the child has answered; 1 means that it holds the lock.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    // Run while the child is still alive and the lock held; the result is compared after the child
    // is gone, so that a failed expectation leaves no process behind.
    const Outcome r = run({"grade", LabFirstPart(root), d.string()});
    ::kill(pid, SIGKILL);
    int status = 0;
    // The killed child is waited for before the next grade, so by then its process has ended and
    // not merely been told to.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(r.out, d.string() +
                         ": 0 of 9 points\n  not graded: the program is running in this folder (process " +
                         std::to_string(pid) + "): grade it once the program has been closed\n");
    EXPECT_EQ(r.err, "tarvin-store grade: 1 of 1 folder not graded\n");
    EXPECT_EQ(r.code, ExitIo);

    // The lock its killed run left behind holds nothing back.
    ASSERT_TRUE(fs::exists(d / ".tarvin.lock"));
    // The lock file is still in the folder, as asserted above. That a file is there does not
    // count, but whether a living process holds it does.
    const Outcome after = run({"grade", LabFirstPart(root), d.string()});
    EXPECT_EQ(after.out, d.string() + ": 9 of 9 points\n");
    EXPECT_EQ(after.code, ExitOk);

    // A pipe in the lock's place is never opened, so never waited on.
    fs::remove(d / ".tarvin.lock");
    // Opening a named pipe to read blocks until someone opens it to write, which nobody does here.
    // The alarm set next ends the test program after 20 seconds should the tool wait on it.
    ASSERT_EQ(::mkfifo((d / ".tarvin.lock").c_str(), 0644), 0);
    ::alarm(20);
    // Something in the lock's place that is not a lock file does not stop the grading.
    EXPECT_EQ(run({"grade", LabFirstPart(root), d.string()}).out, d.string() + ": 9 of 9 points\n");
    ::alarm(0);
}

// ---- Predictions ---------------------------------------------------------------

// The training mode's prediction lines, each after its request, as the program writes them.
const std::string PredictedWrite =
    "2026-12-30 14:06:01 | \"Петров\" | прогноз | \"Приказ №17\" | верно | запись; ждали: отказ (текущий "
    "уровень); монитор: отказ (текущий уровень)";
// A wrong prediction: a refusal by the current level was expected and the monitor granted the
// read. The note keeps the request, what was expected and the answer, and the verdict field says
// whether the two agree.
const std::string PredictedRead =
    "2026-12-30 14:06:11 | \"Петров\" | прогноз | \"Приказ №17\" | неверно | чтение; ждали: отказ (текущий "
    "уровень); монитор: разрешение";
// The beginning of the save line, used as the place to put lines in: the text found is replaced by
// the new lines followed by itself, so the save stays last and still vouches for the files.
const std::string LabSave = "2026-12-30 14:07:00 | Программа | сохранение";

TEST_F(Grading, PredictionsAreGradedFromAWholeChainAndRefusedFromABrokenOne) {
    const fs::path d =
        student("pia", {}, {}, LabSave, PredictedWrite + "\n" + PredictedRead + "\n" + LabSave);
    const fs::path task = scenario(
        "expect prediction \"Петров\" write \"Приказ №17\" right points 2\n"  // 1
        "expect prediction \"Петров\" read \"Приказ №17\" right\n"            // 2: it was wrong
        "expect prediction \"Петров\" read \"Приказ №17\" wrong\n"            // 3
        "expect prediction \"Петров\" modify \"Приказ №17\" right\n"          // 4: none of that request
        "expect prediction \"Гость\" write \"Приказ №17\" right\n"            // 5: none of that subject
        "expect prediction \"Петров\" write \"Приказы\" right\n"              // 6: none on that object
        "expect predictions \"Петров\" at least 50%\n",                       // 7: one of two
        "predict.task");
    // Two kinds of miss are told apart: where a prediction of that request is there with the other
    // verdict it is quoted as the nearest, and where there is none the report says whose, on what
    // and for which request.
    Outcome r = run({"grade", task.string(), d.string()});
    EXPECT_EQ(r.out, d.string() +
                         ": 4 of 8 points\n"
                         "  line 2, 1 point: expect prediction \"Петров\" read \"Приказ №17\" right\n"
                         "    no matching prediction; the nearest: " +
                         PredictedRead +
                         "\n"
                         "  line 4, 1 point: expect prediction \"Петров\" modify \"Приказ №17\" right\n"
                         "    no prediction of \"Петров\" on \"Приказ №17\" for modify in the journal\n"
                         "  line 5, 1 point: expect prediction \"Гость\" write \"Приказ №17\" right\n"
                         "    no prediction of \"Гость\" on \"Приказ №17\" for write in the journal\n"
                         "  line 6, 1 point: expect prediction \"Петров\" write \"Приказы\" right\n"
                         "    no prediction of \"Петров\" on \"Приказы\" for write in the journal\n");
    EXPECT_EQ(r.code, ExitOk);

    // The right prediction made wrong by hand after the fact: the chain
    // breaks there, and no prediction is awarded, nor any share.
    std::vector<std::string> lines = splitLines(readFile(d / "journal.txt"));
    ASSERT_EQ(lines[11].rfind(PredictedWrite, 0), 0u);
    // The bars are part of the text so that the verdict field is changed and not the same letters
    // inside another word. The check value stays the old one.
    lines[11].replace(lines[11].find("| верно |"), std::string("| верно |").size(), "| неверно |");
    writeFile(d / "journal.txt", joined(lines));
    const std::string problem =
        (d / "journal.txt").string() +
        ":12 breaks the chain: its check value does not follow from the lines before it";
    const std::string withheld = "    " + NotTrustedFound() + "\n";
    r = run({"grade", task.string(), d.string()});
    EXPECT_EQ(r.out,
              d.string() + ": 0 of 8 points\n  journal not trusted: " + problem +
                  "\n"
                  "  line 1, 2 points: expect prediction \"Петров\" write \"Приказ №17\" right points 2\n" +
                  withheld + "  line 2, 1 point: expect prediction \"Петров\" read \"Приказ №17\" right\n" +
                  withheld + "  line 3, 1 point: expect prediction \"Петров\" read \"Приказ №17\" wrong\n" +
                  withheld + "  line 4, 1 point: expect prediction \"Петров\" modify \"Приказ №17\" right\n" +
                  withheld + "  line 5, 1 point: expect prediction \"Гость\" write \"Приказ №17\" right\n" +
                  withheld + "  line 6, 1 point: expect prediction \"Петров\" write \"Приказы\" right\n" +
                  withheld + "  line 7, 1 point: expect predictions \"Петров\" at least 50%\n" + withheld);
}

// A subject's predictions given as right or wrong, the share the task asks for, and what the
// report must say when it is not reached.
struct ShareCase {
    const char* what;
    std::vector<bool> right;  // Петров's predictions in order
    // A percentage, written into the task line with its sign.
    int share;
    std::string found;  // empty when met
};

// Each row gets a folder whose journal is made up from its list of answers.
class Shares : public Grading, public ::testing::WithParamInterface<ShareCase> {};

// Only the subject's own prediction lines count: Гость's right ones are in
// every journal here, and a request line is no prediction.
TEST_P(Shares, AreOfTheSubjectsPredictionLinesAndNeedOne) {
    const ShareCase& c = GetParam();
    // The predictions are a second apart, with the number padded to two digits: 0 gives 14:06:00
    // and 18 gives 14:06:18. The lists must stay below 50 entries for the times to remain before
    // the line of the other subject.
    std::string lines;
    for (std::size_t n = 0; n < c.right.size(); ++n)
        lines += "2026-12-30 14:06:" + std::string(n < 10 ? "0" : "") + std::to_string(n) +
                 " | \"Петров\" | прогноз | \"Приказ №17\" | " + (c.right[n] ? "верно" : "неверно") +
                 " | исполнение; ждали: разрешение; монитор: " +
                 (c.right[n] ? "разрешение" : "отказ (право в матрице доступа)") + "\n";
    // Another subject's right prediction in every journal. Were it counted, the row without
    // predictions would reach its share, and 4 of 5 would read as 5 of 6.
    lines +=
        "2026-12-30 14:06:50 | \"Гость\" | прогноз | \"Приказ №17\" | верно | чтение; ждали: разрешение; "
        "монитор: разрешение\n";
    const fs::path d = student("share", {}, {}, LabSave, lines + LabSave);
    // The same text serves as the task and, when the share is missed, as the line quoted in the
    // report.
    const std::string line =
        "expect predictions \"Петров\" at least " + std::to_string(c.share) + "% points 3";
    const Outcome r = run({"grade", scenario(line + "\n", "share.task").string(), d.string()});
    // The points are given whole or not at all: a share of 60% against 80% earns 0 of 3 and not a
    // part of them.
    EXPECT_EQ(r.out, d.string() + (c.found.empty() ? ": 3 of 3 points\n"
                                                   : ": 0 of 3 points\n  line 1, 3 points: " + line +
                                                         "\n    " + c.found + "\n"));
    EXPECT_EQ(r.code, ExitOk);
}

// The percentage shown is cut down to a whole number: 16 of 19 is 84.2 and reads 84%, 2 of 3 is
// 66.7 and reads 66%. Reaching the threshold exactly is enough, as 4 of 5 for 80%. A share of 0%
// is met by two wrong predictions but not by none, because without a prediction there is nothing
// to take a share of.
INSTANTIATE_TEST_SUITE_P(
    Predictions, Shares,
    ::testing::Values(
        ShareCase{
            "NoneAtAll", {}, 80, "no prediction of \"Петров\" in the journal: there is no share to take"},
        ShareCase{"NoneAtAllAtZero",
                  {},
                  0,
                  "no prediction of \"Петров\" in the journal: there is no share to take"},
        ShareCase{"Below", {true, false, true, false, true}, 80, "found 3 of 5 predictions right, 60%"},
        ShareCase{"JustBelow",
                  {true, true, true, true, false, true, true, true, true, true, true, false, true, true, true,
                   true, true, true, false},
                  85,
                  "found 16 of 19 predictions right, 84%"},
        ShareCase{"AtTheThreshold", {true, true, true, true, false}, 80, ""},
        ShareCase{"AllWrongAtZero", {false, false}, 0, ""},
        ShareCase{"AllRightAtAHundred", {true, true, true}, 100, ""},
        ShareCase{"OneWrongAtAHundred", {true, true, false}, 100, "found 2 of 3 predictions right, 66%"}),
    [](const auto& row) { return std::string(row.param.what); });

// A prediction line of a task with a fault names it; nothing is graded.
TEST_F(Grading, APredictionLineWithAFaultSaysWhat) {
    const fs::path d = student("anna");
    // Pairs of a task line and the message for it. They follow the grammar from left to right, the
    // subject, the request, the object and the verdict, each once missing and once wrong where
    // that makes a difference, and then the share. The bounds of the share are tried from both
    // sides with 101% and -5%.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"expect prediction", "expected the subject's name in double quotes"},
        {"expect prediction administrator write \"Приказ №17\" right",
         "expected the subject's name in double quotes, found 'administrator'"},
        {"expect prediction \"Петров\"",
         "the request is missing after the subject's name: read, write, modify or execute"},
        {"expect prediction \"Петров\" control \"Приказ №17\" right",
         "unknown request 'control': read, write, modify or execute"},
        {"expect prediction \"Петров\" write right",
         "expected the object's name in double quotes, found 'right'"},
        {"expect prediction \"Петров\" write \"Приказ №17\"",
         "the verdict is missing after the object's name: right or wrong"},
        {"expect prediction \"Петров\" write \"Приказ №17\" granted",
         "unknown verdict 'granted' of a prediction: right or wrong"},
        {"expect prediction \"Петров\" write \"Приказ №17\" right twice",
         "unexpected 'twice' after the verdict"},
        {"expect no prediction \"Петров\" write \"Приказ №17\" right",
         "unknown word 'prediction' after expect no: subject, object, rights or journal"},
        {"expect predictions \"Петров\"",
         "expected 'at least' and a share after the subject's name, such as at least 80%"},
        {"expect predictions \"Петров\" at most 80%",
         "expected 'at least' and a share after the subject's name, such as at least 80%, found 'at'"},
        {"expect predictions \"Петров\" at least",
         "at least needs a share: a whole percentage from 0% to 100%, such as 80%"},
        {"expect predictions \"Петров\" at least 80",
         "unknown share '80': a whole percentage from 0% to 100%, such as 80%"},
        {"expect predictions \"Петров\" at least 101%",
         "unknown share '101%': a whole percentage from 0% to 100%, such as 80%"},
        {"expect predictions \"Петров\" at least -5%",
         "unknown share '-5%': a whole percentage from 0% to 100%, such as 80%"},
        {"expect predictions \"Петров\" at least \"80%\"",
         "unknown share \"80%\": a whole percentage from 0% to 100%, such as 80%"},
        {"expect predictions \"Петров\" at least 80% points", "points needs a whole number, 0 or more"},
        {"expect predictions \"Петров\" at least 80% of them", "unexpected 'of' after the share"},
    };
    // A task of one line per pair, written over the same file each time, so the line number is 1
    // and the count of errors 1. The line is printed on failure to tell which pair it was.
    for (const auto& [line, why] : cases) {
        const fs::path task = scenario(line + "\n", "bad.task");
        const Outcome r = run({"grade", task.string(), d.string()});
        EXPECT_EQ(r.out, "") << line;
        EXPECT_EQ(r.err, task.string() + ":1: " + why + "\ntarvin-store grade: 1 error; nothing was graded\n")
            << line;
        EXPECT_EQ(r.code, ExitFindings) << line;
    }
}

}  // namespace

// A folder left with a save cut short after its commit: grading and the
// check read it as the next start will finish it, agree on it, and leave
// every byte of the folder as it was.
TEST_F(Grading, AFolderWithASaveCutShortIsJudgedAsTheStartWillFinishItAndLeftAsItIs) {
    const fs::path d = student("ida");
    // Holds the files that the interrupted save was about to put in place. They differ from the
    // student's by one object, so the grade can tell which of the two sets was read.
    const fs::path next = root / "next";
    ASSERT_EQ(run({"build", scenario(labEnd() + "object \"Черновик\" level 1\n", "next.tarvin").string(),
                   next.string()})
                  .code,
              ExitOk);
    cutShortSave(d, next);
    // The names and contents of what lies directly in the folder. Comparing two such maps shows a
    // changed file as well as one that was made, renamed or removed.
    const auto entries = [&] {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::directory_iterator(d))
            all[e.path().filename().string()] = readFile(e.path());
        return all;
    };
    // Taken after the save was cut short and before the tool runs, so what is compared is the
    // tool's doing alone.
    const std::map<std::string, std::string> before = entries();

    const std::string note =
        "  a save was cut short after its commit: the store files are taken as the program's next start will "
        "finish it, which the journal tells only then\n";
    // The journal counts as whole and its save as matching, with the note that a start has yet to
    // finish the work. The check has to say this of a folder that no start has touched since.
    const Outcome checked = run({"journal", "--check", d.string()});
    EXPECT_EQ(checked.out, d.string() + ": whole: 12 lines chained, the store files match the last save, " +
                               (d / "journal.txt").string() + ":12\n" + note);
    EXPECT_EQ(checked.code, ExitOk);
    // The object is in the files of the unfinished save and not in the student's own scenario, so
    // the first point can be had from the pending files alone. The second shows that the journal
    // is trusted in this state.
    const fs::path task =
        scenario("expect object \"Черновик\" level 1\nexpect journal program start\n", "t.task");
    const Outcome graded = run({"grade", task.string(), d.string()});
    EXPECT_EQ(graded.out, d.string() + ": 2 of 2 points\n" + note);
    EXPECT_EQ(graded.err, "");
    // Compared after both commands have run, so neither the check nor the grade finished the save
    // or left a file of its own.
    EXPECT_EQ(entries(), before);
}

// ---- A class: a folder of its own for each student ----------------------------

namespace {

// A run of the program in `d`: its start, two logins, its save, told to the
// journal by the store's own entries; the start line is returned.
std::string session(const fs::path& d) {
    // Works on the folder the way the program does, with the store's functions and not with
    // prepared text, so the start names the identity that lies in the folder at that time. That is
    // what the callers vary.
    Store s;
    const LoadResult loaded = LoadStore(s, d.string());
    EXPECT_TRUE(loaded.ok);
    Journal journal(d.string());
    // Kept in a variable because it is both written and returned; a caller looks for the identity
    // in its text.
    const JournalEntry start = StartEntry(loaded, s);
    EXPECT_TRUE(journal.write(start));
    EXPECT_TRUE(journal.write(LoginEntry(cp("Администратор"), true, true)));
    EXPECT_TRUE(journal.write(LoginEntry(cp("Петров"), false, true)));
    // Saved before it is told, so the closing line names the files as they are left. The logins
    // change nothing in the store.
    const SaveResult saved = SaveStore(s, d.string());
    EXPECT_TRUE(journal.write(SaveEntry(saved, s)));
    return JournalText(start);
}

}  // namespace

// Follows a class from its roster to the grades, then passes journals around between the folders.
// The steps build on one another: the journals and identities left by one are what the next starts
// from.
TEST_F(Grading, AClassGetsAFolderEachWhoseJournalIsFoundOwnOrAnothersByItsIdentity) {
    const fs::path roster = root / "class.txt";
    // The roster holds what people type: a comment, an empty line and a name with two blanks in
    // it. All three have to survive when the tool writes the identities in.
    writeFile(roster, "# 10А\nИванов Иван\n\nПетрова  Анна\n");
    const fs::path cls = root / "class";
    Outcome r = run({"build", "--class", roster.string(), DEMO_SCENARIO, cls.string()});
    // The folder's name joins the parts of the student's name with an underscore, and the two
    // blanks become one of them.
    const fs::path ivanov = cls / "Иванов_Иван", petrova = cls / "Петрова_Анна";
    EXPECT_EQ(r.out, "Made " + ivanov.string() + " for Иванов Иван\nMade " + petrova.string() +
                         " for Петрова  Анна\nWrote the identities of 2 folders into " + roster.string() +
                         "\n");
    EXPECT_EQ(r.code, ExitOk) << r.err;
    const std::vector<std::string> lines = splitLines(readFile(roster));
    // Still four lines, the comment and the empty one included, so the indices 1 and 3 below are
    // the two students.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "# 10А");
    EXPECT_EQ(lines[2], "");
    // The identity is the first 32 characters of the line. After it come the folder's name and the
    // student's name as it was typed, which is how a journal's identity leads back to a person.
    const std::string idIvanov = lines[1].substr(0, 32), idPetrova = lines[3].substr(0, 32);
    EXPECT_EQ(lines[1], idIvanov + " Иванов_Иван Иванов Иван");
    EXPECT_EQ(lines[3], idPetrova + " Петрова_Анна Петрова  Анна");
    EXPECT_EQ(idIvanov.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(idIvanov, idPetrova);
    // The same identity lies in the folder itself, where a start finds it and puts it into the
    // journal.
    EXPECT_EQ(readFile(ivanov / ".tarvin.id"), idIvanov + "\n");
    const fs::path plain = root / "plain";
    ASSERT_EQ(run({"build", DEMO_SCENARIO, plain.string()}).code, ExitOk);
    // Being made for a class changes nothing in the store: it is the one that a plain build of the
    // scenario gives.
    EXPECT_EQ(bytes(ivanov), bytes(plain));
    // Built again, it makes nothing anew: the identities stay.
    r = run({"build", "--class", roster.string(), DEMO_SCENARIO, cls.string()});
    // New identities would cut off the journals already written under the old ones, so a second
    // build has to leave both folders and roster alone.
    EXPECT_EQ(r.out, "Every student of " + roster.string() + " has a folder already; nothing was written\n");
    EXPECT_EQ(readFile(roster), "# 10А\n" + lines[1] + "\n\n" + lines[3] + "\n");

    // Each start names its folder's identity, in the chain.
    EXPECT_NE(session(ivanov).find("; папка " + idIvanov + "; отпечаток файлов "), std::string::npos);
    // Gives the second folder a journal that names its own identity. It is also the one handed in
    // under the other name further down.
    session(petrova);
    // One expectation of the journal and one of the store. A journal that is not the folder's own
    // then costs exactly the first: 1 of 2.
    const fs::path task = scenario("expect journal program start\nexpect subject \"Петров\"\n", "t.task");
    r = run({"grade", "--class", roster.string(), task.string(), ivanov.string(), petrova.string()});
    EXPECT_EQ(r.out, ivanov.string() +
                         ": 2 of 2 points\n  journal of Иванов Иван, written in the folder Иванов_Иван\n" +
                         petrova.string() +
                         ": 2 of 2 points\n  journal of Петрова  Анна, written in the folder Петрова_Анна\n");
    EXPECT_EQ(r.code, ExitOk);

    // Her journal handed in as his, graded on its own: it names her folder.
    writeFile(ivanov / "journal.txt", readFile(petrova / "journal.txt"));
    // The chain of the copied journal is whole and its save fits, since both folders hold the same
    // store. The identity in its start line is what gives it away, and the roster turns that into
    // a folder and a name.
    const std::string notHis =
        ": 1 of 2 points\n  journal not the folder's own: it was written in the folder Петрова_Анна of "
        "Петрова  Анна\n  line 1, 1 point: expect journal program start\n    " +
        NotTrustedFound() + "\n";
    // The other folder is not on the command line this time: the roster is enough to tell whose
    // journal it is.
    r = run({"grade", "--class", roster.string(), task.string(), ivanov.string()});
    EXPECT_EQ(r.out, ivanov.string() + notHis);
    // With a class the table has a column for the student, taken from the roster, next to the
    // folder.
    r = run({"grade", "--class", roster.string(), "--csv", task.string(), ivanov.string()});
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "folder;student;status;points;max;failed\r\n" +
                  ivanov.string() +
                  ";Иванов Иван;graded;1;2;journal not the folder's own: it was written in the folder "
                  "Петрова_Анна of Петрова  Анна / expect journal program start\r\n");
    // A start in his folder after the copy does not make it his.
    session(ivanov);
    // The journal now has a start with each of the two identities. The earlier one, from the other
    // folder, still decides.
    r = run({"grade", "--class", roster.string(), task.string(), ivanov.string()});
    EXPECT_EQ(r.out, ivanov.string() + notHis);

    // A folder that the roster does not know, and one whose starts name no identity.
    session(plain);
    // This folder was built without a class, so it has neither an entry in the roster nor an
    // identity. Its journal cannot be tied to anyone and is not counted.
    r = run({"grade", "--class", roster.string(), task.string(), plain.string()});
    EXPECT_EQ(r.out,
              plain.string() +
                  ": 1 of 2 points\n  journal not the folder's own: the roster holds neither the folder's "
                  "name nor its identity\n  line 1, 1 point: expect journal program start\n    " +
                  NotTrustedFound() + "\n");
    // The journal goes together with the identity file, so the next run begins a fresh one whose
    // start has no identity to name.
    fs::remove(petrova / "journal.txt");
    fs::remove(petrova / ".tarvin.id");
    session(petrova);
    // The folder's name is in the roster this time, so the message can say whose journal it should
    // have been. A start without an identity is not taken as proof.
    r = run({"grade", "--class", roster.string(), task.string(), petrova.string()});
    EXPECT_EQ(r.out,
              petrova.string() +
                  ": 1 of 2 points\n  journal not the folder's own: no start line names the identity of "
                  "the folder Петрова_Анна of Петрова  Анна\n  line 1, 1 point: expect journal program "
                  "start\n    " +
                  NotTrustedFound() + "\n");
}

// What the program takes for a folder's identity: the tool's digits, and
// nothing else.
TEST_F(StoreTool, AFolderIdentityIsThirtyTwoSmallHexDigitsOrNone) {
    const fs::path d = dir("d");
    const std::string digits = "0123456789abcdef0123456789abcdef";
    // File contents and the identity they must give. One line break at the end is allowed and
    // taken off; a second one, 31 or 33 digits, a capital letter or an empty file give no identity
    // at all, and nothing is shortened or converted to fit.
    const std::pair<std::string, std::string> cases[] = {
        {digits + "\n", digits},
        {digits, digits},
        {digits + "\n\n", ""},
        {digits.substr(1) + "\n", ""},
        {digits + "0\n", ""},
        {"0123456789ABCDEF0123456789abcdef\n", ""},
        {"", ""},
    };
    for (const auto& [file, id] : cases) {
        writeFile(d / ".tarvin.id", file);
        EXPECT_EQ(ReadFolderIdentity(d.string()), id) << file;
    }
    // The file is removed first because a folder of the same name cannot be made while it is
    // there. An identity that cannot be read is the same as none, without an error.
    fs::remove(d / ".tarvin.id");
    fs::create_directory(d / ".tarvin.id");
    EXPECT_EQ(ReadFolderIdentity(d.string()), "");
}
