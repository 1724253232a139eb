// SPDX-License-Identifier: GPL-3.0-or-later
// tarvin-store grade --worksheet: a Moodle grading worksheet filled in from
// the class's work as "Download all submissions" gives it, the worksheet
// otherwise byte for byte as it came.
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/JournalLine.h"
#include "tests/support/Zips.h"
#include "tests/tools/ToolTest.h"
#include "tools/Worksheet.h"

namespace fs = std::filesystem;
using namespace tarvin;
using namespace tarvin::test;

namespace {

// Five points: a student who did the store's part and never logged in has 4.
const std::string Task =
    "expect subject \"Анна\" level 2 points 2\n"
    "expect object \"Отчёт\" level 1\n"
    "expect rights \"Анна\" \"Отчёт\" rw\n"
    "expect journal \"Анна\" login granted\n";
const std::string Done = "subject \"Анна\" level 2\nobject \"Отчёт\" level 1\nrights \"Анна\" \"Отчёт\" rw\n";
const std::string ReadOnly =
    "subject \"Анна\" level 2\nobject \"Отчёт\" level 1\nrights \"Анна\" \"Отчёт\" r\n";

// A worksheet as Moodle gives it, in the site's language, with the cells a
// test changes left as `{grade}` and `{feedback}` per row.
struct Sheet {
    const char* what;
    bool russian;        // the headers, and the tool run in a Russian locale
    std::string head;    // the header row with its line end
    std::string rowEnd;  // each row's line end
    // Identifier, full name, "Grade can be changed", maximum grade, as the site writes them.
    std::string (*row)(const std::string& id, const std::string& name, const std::string& can,
                       const std::string& grade, const std::string& feedback);
    std::string grades[3];    // Анна, Борис, Дина: 4, 3 and 4 of 5
    std::string feedback[3];  // quoted as the file quotes
    std::string err;          // what the teacher is told
};

std::string englishRow(const std::string& id, const std::string& name, const std::string& can,
                       const std::string& grade, const std::string& feedback) {
    return "\"Participant " + id + "\",\"" + name + "\"," + id + "@example.org,\"Submitted for grading\"," +
           grade + ",100.00," + can + ",\"Monday, 4 January 2027, 10:00 AM\",-," + feedback;
}

std::string russianRow(const std::string& id, const std::string& name, const std::string& can,
                       const std::string& grade, const std::string& feedback) {
    return "\"Участник" + id + "\";\"" + name + "\";\"" + id +
           "@example.org\";\"Отправлено для оценивания\";\"" + grade + "\";\"10,00\";\"" + can +
           "\";\"понедельник, 4 января 2027, 10:00\";\"-\";\"" + feedback + "\"";
}

const std::string EnglishFeedback4 =
    "\"4 of 5 points<br>line 4, 1 point: expect journal \"\"Анна\"\" login granted<br>no journal in the "
    "folder\"";
const std::string EnglishFeedback3 =
    "\"3 of 5 points<br>line 3, 1 point: expect rights \"\"Анна\"\" \"\"Отчёт\"\" rw<br>found rights "
    "r<br>line 4, 1 "
    "point: expect journal \"\"Анна\"\" login granted<br>no journal in the folder\"";
const std::string RussianFeedback4 =
    "4 из 5 баллов<br>строка 4, 1 балл: expect journal \"\"Анна\"\" login granted<br>в папке нет журнала";
const std::string RussianFeedback3 =
    "3 из 5 баллов<br>строка 3, 1 балл: expect rights \"\"Анна\"\" \"\"Отчёт\"\" rw<br>права: r<br>строка 4, "
    "1 "
    "балл: expect journal \"\"Анна\"\" login granted<br>в папке нет журнала";

const Sheet Sheets[] = {
    {"EnglishWithBomCommaLf",
     false,
     "\xEF\xBB\xBFIdentifier,\"Full name\",\"Email address\",Status,Grade,\"Maximum Grade\",\"Grade can be "
     "changed\",\"Last modified (submission)\",\"Last modified (grade)\",\"Feedback comments\"\n",
     "\n",
     englishRow,
     {"80.00", "60.00", "80.00"},
     {EnglishFeedback4, EnglishFeedback3, EnglishFeedback4},
     "tarvin-store grade: Вера Сидорова (Participant 103): nothing handed in; the row is left as it is\n"
     "tarvin-store grade: Глеб Орлов (Participant 104): the grade cannot be changed in Moodle; the row is "
     "left as "
     "it is\n"
     "tarvin-store grade: work of participant 199 is in the submissions, but the worksheet has no row for "
     "it; it "
     "was not graded\n"
     "tarvin-store grade: participants: 5, graded: 3, nothing handed in: 1, not graded: 0\n"},
    {"RussianSemicolonCrLfAllQuoted",
     true,
     "\"Идентификатор\";\"Полное имя\";\"Адрес электронной почты\";\"Статус\";\"Оценка\";\"Максимальная "
     "оценка\";\"Оценка может быть изменена\";\"Последнее изменение (ответ)\";\"Последнее изменение "
     "(оценка)\";\"Отзыв в виде комментария\"\r\n",
     "\r\n",
     russianRow,
     {"8,00", "6,00", "8,00"},
     {RussianFeedback4, RussianFeedback3, RussianFeedback4},
     "tarvin-store grade: Вера Сидорова (Участник103): ничего не сдано; строка оставлена как есть\n"
     "tarvin-store grade: Глеб Орлов (Участник104): оценку в Moodle изменить нельзя; строка оставлена как "
     "есть\n"
     "tarvin-store grade: работа участника 199 есть среди ответов, но в ведомости нет его строки; она не "
     "проверена\n"
     "tarvin-store grade: участников: 5, проверено: 3, ничего не сдали: 1, не проверено: 0\n"},
};

class Worksheets : public StoreTool {
protected:
    fs::path subs;
    void SetUp() override {
        StoreTool::SetUp();
        subs = root / "submissions";
        fs::create_directories(subs);
        writeFile(root / "lab.task", Task);
        // The tool's own folder for what it takes out of archives.
        fs::create_directories(root / "tmp");
#ifdef _WIN32
        // Windows' temporary folder is TMP's, where it is set.
        ::_putenv_s("TMP", text(root / "tmp").c_str());
#else
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
#endif
    }
    void TearDown() override {
#ifdef _WIN32
        ::_putenv_s("TMP", "");
#else
        ::unsetenv("TMPDIR");
#endif
        StoreTool::TearDown();
    }
    // A student's store, built from a scenario into `d`.
    void store(const fs::path& d, const std::string& text) {
        const Outcome built = run({"build", scenario(text, "student.tarvin").string(), d.string()});
        ASSERT_EQ(built.code, ExitOk) << built.err;
    }
    // The store files of a scenario as archive entries under `folder`.
    std::vector<RawEntry> entries(const std::string& text, const std::string& folder = {}) {
        const fs::path d = root / "zipped";
        fs::remove_all(d);
        store(d, text);
        std::vector<RawEntry> out;
        for (const char* f : {"subjects.txt", "objects.txt", "matrix.txt"})
            out.push_back({folder + f, readFile(d / f)});
        return out;
    }
    fs::path handIn(const std::string& name, const std::string& id) {
        // Built from UTF-8 as such: a narrow name would be read in Windows'
        // ANSI code page and make a folder of garbled letters there.
        const std::string folder = name + "_" + id + "_assignsubmission_file_";
        const fs::path d = subs / fs::path(std::u8string(folder.begin(), folder.end()));
        fs::create_directories(d);
        return d;
    }
    Outcome grade(bool russian, const std::vector<std::string>& args) {
        if (!russian) return run(args);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
        p.setProcessEnvironment(env);
        QStringList list;
        for (const std::string& a : args) list << QString::fromStdString(a);
        p.start(QStringLiteral(TARVIN_STORE), list);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), p.readAllStandardOutput().toStdString(),
                p.readAllStandardError().toStdString()};
    }
    bool tmpEmpty() const { return fs::is_empty(root / "tmp"); }
};

class RoundTrip : public Worksheets, public ::testing::WithParamInterface<Sheet> {};

// A plain folder, an archive of the folder the files lie in, one file at the
// top (downloaded without folders), nothing handed in, a grade Moodle keeps
// locked, and work of someone the worksheet does not name.
TEST_P(RoundTrip, FillsGradeAndFeedbackAndLeavesEveryOtherByteAsItCame) {
    const Sheet& s = GetParam();
    if (s.russian) TARVIN_SKIP_ON_WINDOWS_LANGUAGE();
    store(handIn("Анна Иванова", "101"), Done);
    WriteRawZip(text(handIn("Борис Петров", "102") / u8"лаба.zip"), entries(ReadOnly, "lab/"));
    store(handIn("Глеб Орлов", "104"), Done);
    WriteRawZip(text(subs / u8"Дина Ким_105_assignsubmission_file_работа.zip"), entries(Done));
    store(handIn("Кто-то", "199"), Done);
    writeFile(subs / u8"Дина Ким_105_assignsubmission_onlinetext_onlinetext.html", "<p>см. архив</p>");

    const std::string yes = s.russian ? "Да" : "Yes", no = s.russian ? "Нет" : "No";
    const auto sheet = [&](const std::string g[3], const std::string f[3]) {
        const std::string empty;
        return s.head + s.row("101", "Анна Иванова", yes, g[0], f[0]) + s.rowEnd +
               s.row("102", "Борис Петров", yes, g[1], f[1]) + s.rowEnd +
               s.row("103", "Вера Сидорова", yes, empty, empty) + s.rowEnd +
               s.row("104", "Глеб Орлов", no, empty, empty) + s.rowEnd +
               s.row("105", "Дина Ким", yes, g[2], f[2]) + s.rowEnd;
    };
    const std::string none[3] = {"", "", ""};
    writeFile(root / "sheet.csv", sheet(none, none));

    const Outcome r = grade(s.russian, {"grade", (root / "lab.task").string(), "--worksheet",
                                        (root / "sheet.csv").string(), subs.string()});
    EXPECT_EQ(r.out, sheet(s.grades, s.feedback));
    EXPECT_EQ(r.err, s.err);
    EXPECT_EQ(r.code, ExitOk);
    // Into a file, the same bytes; the worksheet read is left as it was.
    const Outcome toFile =
        grade(s.russian, {"grade", (root / "lab.task").string(), "--worksheet", (root / "sheet.csv").string(),
                          "--output", (root / "filled.csv").string(), subs.string()});
    EXPECT_EQ(toFile.code, ExitOk) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(readFile(root / "filled.csv"), r.out);
    EXPECT_EQ(readFile(root / "sheet.csv"), sheet(none, none));
    if (!s.russian) {
        EXPECT_TRUE(tmpEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Moodle, RoundTrip, ::testing::ValuesIn(Sheets),
                         [](const auto& c) { return std::string(c.param.what); });

// An archive that would write outside its folder, or through a link, is not
// read at all: its student's row stays as it was and the teacher is told why.
TEST_F(Worksheets, AHostileArchiveIsRefusedClearlyAndItsRowLeftAsItWas) {
    std::vector<RawEntry> climbing = entries(Done);
    climbing.push_back({"../../journal.txt", "2027-01-04 10:00:00 | \"Анна\" | вход | - | разрешено | -\n"});
    WriteRawZip(text(handIn("Анна Иванова", "101") / "lab.zip"), climbing);
    std::vector<RawEntry> linked = entries(Done);
    linked.push_back({"journal.txt", "/home/teacher/journal.txt", true});
    WriteRawZip(text(handIn("Борис Петров", "102") / "lab.zip"), linked);
    writeFile(handIn("Вера Сидорова", "103") / "lab.zip", "not an archive at all");
    fs::create_directories(handIn("Глеб Орлов", "104") / "empty");
    const std::string sheet =
        "Identifier,Full name,Grade,Feedback comments\n"
        "Participant 101,Анна Иванова,,\nParticipant 102,Борис Петров,,\nParticipant 103,Вера Сидорова,,\n"
        "Participant 104,Глеб Орлов,5,kept\n";
    writeFile(root / "sheet.csv", sheet);

    const Outcome r = run(
        {"grade", (root / "lab.task").string(), "--worksheet", (root / "sheet.csv").string(), subs.string()});
    EXPECT_EQ(r.out, sheet);
    EXPECT_EQ(
        r.err,
        "tarvin-store grade: Анна Иванова (Participant 101): not graded: Анна "
        "Иванова_101_assignsubmission_file_/lab.zip is refused: its entry ../../journal.txt points outside "
        "its folder\n"
        "tarvin-store grade: Борис Петров (Participant 102): not graded: Борис "
        "Петров_102_assignsubmission_file_/lab.zip is refused: its entry journal.txt is a link\n"
        "tarvin-store grade: Вера Сидорова (Participant 103): not graded: Вера "
        "Сидорова_103_assignsubmission_file_/lab.zip cannot be read as a zip archive: Unrecognized archive "
        "format\n"
        "tarvin-store grade: Глеб Орлов (Participant 104): not graded: Глеб "
        "Орлов_104_assignsubmission_file_/ holds neither the store files nor a .zip of them\n"
        "tarvin-store grade: participants: 4, graded: 0, nothing handed in: 0, not graded: 4\n");
    EXPECT_EQ(r.code, ExitIo);
    // Nothing was written anywhere: not beside the submissions, not in the tool's own folder.
    EXPECT_FALSE(fs::exists(root / "journal.txt"));
    EXPECT_FALSE(fs::exists(subs / "journal.txt"));
    EXPECT_TRUE(tmpEmpty());
}

// The student reads the feedback: a journal that is not trusted is said so
// with the file's own name, not the folder the tool took it out into; and the
// classmate with the same work is the teacher's to know.
TEST_F(Worksheets, FeedbackNamesTheStudentsOwnFilesAndSharedWorkIsToldToTheTeacherOnly) {
    // A run of the program, each line chained to the one before, one of
    // them changed after it was written.
    std::string journal, previous(JournalChainStart);
    for (const std::string line : {"2027-01-04 10:00:00 | Программа | запуск | - | выполнено | загружены: "
                                   "objects.txt, subjects.txt, matrix.txt",
                                   "2027-01-04 10:00:05 | \"Анна\" | вход | - | разрешено | -",
                                   "2027-01-04 10:00:09 | \"Анна\" | чтение | \"Отчёт\" | разрешено | -"}) {
        previous = JournalCheck(previous, line);
        journal += line + std::string(JournalCheckMark) + previous + "\n";
    }
    journal.replace(journal.find("вход | - | разрешено"), std::string("вход | - | разрешено").size(),
                    "вход | - | отказано");
    std::vector<RawEntry> files = entries(Done);
    files.push_back({"journal.txt", journal});
    WriteRawZip(text(handIn("Анна Иванова", "101") / "lab.zip"), files);
    WriteRawZip(text(handIn("Борис Петров", "102") / "lab.zip"), files);
    // Анна's row twice, as a worksheet put together by hand may have it.
    const std::string head = "Identifier,Full name,Grade,Maximum Grade,Feedback comments\n";
    writeFile(root / "sheet.csv", head +
                                      "Participant 101,Анна Иванова,,5,\n"
                                      "Participant 102,Борис Петров,,5,\n"
                                      "Participant 101,Анна Иванова,,5,\n");
    const Outcome r = run(
        {"grade", (root / "lab.task").string(), "--worksheet", (root / "sheet.csv").string(), subs.string()});
    const std::string feedback =
        "\"4 of 5 points<br>journal not trusted: journal.txt:2 breaks the chain: its check value does not "
        "follow "
        "from the lines before it<br>line 4, 1 point: expect journal \"\"Анна\"\" login granted<br>not "
        "awarded: "
        "the journal is not trusted\"";
    EXPECT_EQ(r.out, head + "Participant 101,Анна Иванова,4,5," + feedback + "\n" +
                         "Participant 102,Борис Петров,4,5," + feedback + "\n" +
                         "Participant 101,Анна Иванова,,5,\n");
    EXPECT_EQ(
        r.err,
        "tarvin-store grade: Анна Иванова (Participant 101): same work as: Борис Петров (Participant 102)\n"
        "tarvin-store grade: Борис Петров (Participant 102): same work as: Анна Иванова (Participant 101)\n"
        "tarvin-store grade: Анна Иванова (Participant 101): the worksheet names this participant on line 2 "
        "already; this row is left as it is\n"
        "tarvin-store grade: participants: 3, graded: 2, nothing handed in: 0, not graded: 0\n");
    EXPECT_EQ(r.code, ExitOk);
}

// The archive Moodle hands out is the teacher's to unpack: named in its
// place, it is told so, and nothing is filled in.
TEST_F(Worksheets, TheClasssArchiveGivenForTheFolderIsToldToBeUnpackedFirst) {
    writeFile(root / "sheet.csv", "Identifier,Grade\nParticipant 101,\n");
    WriteRawZip((root / "Lab1.zip").string(), {{"Анна Иванова_101_assignsubmission_file_/lab.zip", "x"}});
    const Outcome r = run({"grade", (root / "lab.task").string(), "--worksheet",
                           (root / "sheet.csv").string(), (root / "Lab1.zip").string()});
    EXPECT_EQ(r.err,
              "tarvin-store grade: " + (root / "Lab1.zip").string() +
                  " is the archive of the submissions: unpack it into a folder first (unzip -d class " +
                  (root / "Lab1.zip").string() + ") and name that folder\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.code, ExitIo);
}

struct BadSheet {
    const char* what;
    std::string bytes;
    std::string err;
};

class BadSheets : public Worksheets, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(BadSheets, AreToldWithTheirLineAndFillNothing) {
    writeFile(root / "sheet.csv", GetParam().bytes);
    const Outcome r = run(
        {"grade", (root / "lab.task").string(), "--worksheet", (root / "sheet.csv").string(), subs.string()});
    EXPECT_EQ(r.err, "tarvin-store grade: " + (root / "sheet.csv").string() + GetParam().err + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.code, ExitFindings);
}

INSTANTIATE_TEST_SUITE_P(
    Moodle, BadSheets,
    ::testing::Values(
        BadSheet{
            "Windows1251", "Identifier;Grade\n\xD3\xF7\xE0\xF1\xF2\xED\xE8\xEA 1;\n",
            ":2: not UTF-8, as Moodle writes its worksheet; a file saved in Windows-1251 is converted with: "
            "iconv -f cp1251 -t utf-8"},
        BadSheet{"NoIdentifier", "Name,Grade\nАнна,\n",
                 ": no column Identifier (Идентификатор): not a Moodle grading worksheet"},
        BadSheet{"NoGrade", "Identifier,Full name\nParticipant 1,Анна\n",
                 ": no column Grade (Оценка): the assignment gives no points to fill in"},
        BadSheet{"AQuoteNeverClosed",
                 "Identifier,Grade,Feedback comments\nParticipant 1,,\"good\nParticipant 2,,\n",
                 ":2: a field opened with a double quote is never closed"}),
    [](const auto& c) { return std::string(c.param.what); });

// A filled field in a file that quotes only where it must: a decimal comma
// in a comma-parted file is quoted, or Moodle would read a column more.
TEST(FilledWorksheet, QuotesAFieldAsTheFileDoesAndWhereItsTextNeedsIt) {
    struct Case {
        std::string sheet, grade, feedback, filled;
    };
    const Case cases[] = {
        {"Identifier,Grade,Feedback comments\nParticipant 1,,\n", "69,23", "ok",
         "Identifier,Grade,Feedback comments\nParticipant 1,\"69,23\",ok\n"},
        {"Identifier;Grade;Feedback comments\nParticipant 1;;\n", "69,23", "a \"b\"",
         "Identifier;Grade;Feedback comments\nParticipant 1;69,23;\"a \"\"b\"\"\"\n"},
        // Fields with a blank quoted, as PHP's fputcsv writes them.
        {"Identifier,\"Feedback comments\",Grade\n\"Participant 1\",,\n", "7", "4 of 5",
         "Identifier,\"Feedback comments\",Grade\n\"Participant 1\",\"4 of 5\",7\n"},
    };
    for (const Case& c : cases) {
        const WorksheetRead read = ReadWorksheet(c.sheet);
        ASSERT_EQ(read.problem, WorksheetProblem::None) << c.sheet;
        EXPECT_EQ(FilledWorksheet(read.sheet, {{1, c.grade, c.feedback}}), c.filled);
    }
}

struct Scaled {
    long long points, max;
    const char* maxGrade;  // nullptr: no such column
    std::optional<std::string> grade;
};

TEST(WorksheetGrade, IsScaledToTheMaximumAndWrittenAsMoodleWritesIt) {
    const Scaled cases[] = {
        {9, 13, "100.00", "69.23"},
        {9, 13, "100,00", "69,23"},
        {13, 13, "100,00", "100,00"},
        {2, 3, "1.00", "0.67"},
        {1, 3, "10", "3"},
        {1, 2, "1", "1"},
        {0, 13, "100.00", "0.00"},
        {0, 0, "100.00", "0.00"},
        {5, 10, "1 000,0", "500,0"},
        {7, 9, nullptr, "7"},
        {5, 13, "Отлично", std::nullopt},
        {5, 13, "", std::nullopt},
        {5, 13, "10.", std::nullopt},
    };
    for (const Scaled& c : cases) {
        const std::string max = c.maxGrade != nullptr ? c.maxGrade : "";
        EXPECT_EQ(WorksheetGrade(c.points, c.max, c.maxGrade != nullptr ? &max : nullptr), c.grade)
            << c.points << " of " << c.max << " to " << max;
    }
}

}  // namespace
