// SPDX-License-Identifier: GPL-3.0-or-later
// tarvin-store run as a teacher runs it, in a Russian and in an English
// locale: its help, its errors and its class table in the locale's language,
// with the same exit codes.
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/ToolTest.h"

namespace fs = std::filesystem;
using namespace tarvin;
using namespace tarvin::test;

namespace {

// What one finished run left behind. The two streams stay apart because the tests check on which
// of them a message arrives, and they are raw bytes, so Cyrillic text is compared as UTF-8.
struct Ran {
    int code;
    std::string out, err;
};

// The installed program's way of choosing: LC_ALL, then LC_MESSAGES, then LANG.
Ran tool(const std::vector<std::string>& args, const std::vector<std::pair<QString, QString>>& locale,
         const fs::path& in) {
    QProcess p;
    // The rest of the machine's environment is kept, since the program may need it to start at
    // all; the locale variables alone are replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Cleared before the row's own values go in. With LC_ALL=en_US.UTF-8 left over from the shell,
    // a row that sets LANG=ru_RU.UTF-8 would be answered in English, and the result would depend
    // on who runs the tests.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    // An empty list is allowed and leaves the variables unset; the Windows branch below calls it
    // that way.
    for (const auto& [name, value] : locale) env.insert(name, value);
    p.setProcessEnvironment(env);
    // Relative names in the arguments start from this folder, so a message quotes "nowhere" or
    // "bad.tarvin" and not a temporary path, and the expected texts can be written out in full.
    p.setWorkingDirectory(QString::fromStdString(in.string()));
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    // Started directly with a list of arguments and no shell between, so spaces, quotes and
    // Cyrillic letters in an argument need no escaping.
    p.start(QStringLiteral(TARVIN_STORE), list);
    // The wait ends after a minute, or at once if the program did not start. An ASSERT cannot
    // stand here, since it returns without a value; the failure is recorded and the function goes
    // on to return what there is.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// One row of the Locales table: the variables to set and which of the two expected texts then
// holds. The first field ends up in the test's name, so it must be unique and made of letters and
// digits.
struct Language {
    const char* what;
    std::vector<std::pair<QString, QString>> locale;
    bool russian;
};

// Runs each of its tests once for every row of Locales. The expected exit codes are written
// outside say(), so no row can have a code of its own.
class InLocale : public StoreTool, public ::testing::WithParamInterface<Language> {
protected:
    Ran in(const std::vector<std::string>& args) { return tool(args, GetParam().locale, root); }
    // The Russian text or the English one, as the locale asks.
    const char* say(const char* ru, const char* en) const { return GetParam().russian ? ru : en; }
};

TEST_P(InLocale, HelpAndErrorsAreInTheLocalesLanguage) {
    // The rows differ in environment variables alone, and on Windows these do not choose the
    // language.
    TARVIN_SKIP_ON_WINDOWS_LANGUAGE();
    Ran r = in({"--help"});
    EXPECT_EQ(r.code, ExitOk);
    // The first line is enough to tell the language; the list of commands or options under it can
    // grow without touching this test.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              say("Использование: tarvin-store КОМАНДА [ПАРАМЕТРЫ] [АРГУМЕНТЫ]",
                  "Usage: tarvin-store COMMAND [OPTIONS] [ARGS]"));
    r = in({"build", "--help"});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              say("Использование: tarvin-store build [--force] [--strict] [--class СПИСОК] СЦЕНАРИЙ [ПАПКА]",
                  "Usage: tarvin-store build [--force] [--strict] [--class ROSTER] SCENARIO [DIR]"));

    r = in({"frobnicate"});
    EXPECT_EQ(r.code, ExitUsage);
    // The whole stream is compared, so nothing else may be printed. Command names and the word the
    // user typed stay as they are; the sentence, the quotation marks and the conjunction before
    // the last name change with the language.
    EXPECT_EQ(r.err, say("tarvin-store: неизвестная команда «frobnicate» (dump, build, check, dot, journal, "
                         "grade или quiz)\nСправка: «tarvin-store --help».\n",
                         "tarvin-store: unknown command 'frobnicate' (dump, build, check, dot, journal, "
                         "grade or quiz)\nTry 'tarvin-store --help'.\n"));

    // A folder that is not there.
    r = in({"dump", "nowhere"});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(r.err, say("tarvin-store dump: nowhere: нет такой папки\n",
                         "tarvin-store dump: nowhere: no such folder\n"));

    // A scenario error shown escaped, in the locale's words.
    writeFile(root / "bad.tarvin", "subject \"A\x1b\" level 1\nsubjekt \x07\n");
    // Each of the two lines has its own mistake. The escape character is at column 11, after seven
    // letters, a space, the quote and the A. The second line is refused at its first word, so the
    // control character after that word brings no further error.
    r = in({"build", "bad.tarvin", "out"});
    EXPECT_EQ(r.code, ExitFindings);
    // Comparing all of stderr also shows that the escape byte comes out as U+001B and not as
    // itself. The Russian total needs a plural form for each range: "2 ошибки" here, "1000 ошибок"
    // below, "1 ошибка" in the table of mistakes.
    EXPECT_EQ(
        r.err,
        say("bad.tarvin:1:11: в имени управляющий символ U+001B в столбце 11 (байт модели пишут как \\xHH)\n"
            "bad.tarvin:2:1: неизвестное слово «subjekt»: строка начинается со слова subject, object, "
            "rights, "
            "grantor или raw\n"
            "tarvin-store build: 2 ошибки; ничего не записано\n",
            "bad.tarvin:1:11: the name holds the control character U+001B at column 11 (write a byte of the "
            "store as \\xHH)\n"
            "bad.tarvin:2:1: unknown word 'subjekt': a line begins with subject, object, rights, grantor or "
            "raw\n"
            "tarvin-store build: 2 errors; nothing was written\n"));
    // With errors in the scenario the target folder is not even created.
    EXPECT_FALSE(fs::exists(root / "out"));

    // Many errors: the first hundred and the count of the rest.
    std::string many;
    // Each line opens with a real terminal colour sequence, so an error that echoed the line as it
    // stands would colour the reader's terminal red. A thousand bad lines go well past the number
    // told one by one.
    for (int i = 0; i < 1000; ++i) many += "\x1b[31m\n";
    writeFile(root / "many.tarvin", many);
    r = in({"build", "many.tarvin", "out"});
    EXPECT_EQ(r.code, ExitFindings);
    // 100 errors, one line for the 900 left out and one for the total make 102.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 102);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    // The two closing lines must follow each other directly. The total counts all 1000 errors and
    // not just the 100 told.
    EXPECT_NE(r.err.find(say(
                  "many.tarvin: ... и ещё 900\ntarvin-store build: 1000 ошибок; ничего не записано\n",
                  "many.tarvin: ... and 900 more\ntarvin-store build: 1000 errors; nothing was written\n")),
              std::string::npos)
        << r.err;
}

TEST_P(InLocale, TheClassTableAndAnEmptyFilterSpeakTheLocalesLanguage) {
    TARVIN_SKIP_ON_WINDOWS_LANGUAGE();
    // The folder is created under root, the program's working folder, and everything below reads
    // it, hence an ASSERT. The scenario's path has to hold from root too.
    ASSERT_EQ(in({"build", DEMO_SCENARIO, "anna"}).code, ExitOk);
    // Journal words are Russian whatever the locale of the tool that reads them. The line is by
    // Администратор, so the filter on Петров at the end of this test finds nothing.
    writeFile(root / "anna" / "journal.txt",
              "2026-12-30 14:00:05 | Администратор | вход | - | разрешено | -\n");

    // One folder that exists and one that does not: the exit code reports the absent one, yet the
    // table still has a row for both.
    Ran r = in({"grade", "--csv", LabFirstPart(root), "anna", "nowhere"});
    EXPECT_EQ(r.code, ExitIo);
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding. Without it
    // Cyrillic cells may be read in an older code page.
    EXPECT_EQ(r.out.substr(0, 3), "\xEF\xBB\xBF");
    // The position found is counted from the start of the output, so the mark's three bytes come
    // off the length. The English header has 31 characters: its line end is at 34, and 34 - 3 =
    // 31.
    const std::string header = r.out.substr(3, r.out.find("\r\n") - 3);
    EXPECT_EQ(header, say("папка;состояние;баллы;из;не выполнено", "folder;status;points;max;failed"));
    EXPECT_NE(r.out.find(say("\r\nnowhere;не проверена;0;9;нет такой папки\r\n",
                             "\r\nnowhere;not graded;0;9;no such folder\r\n")),
              std::string::npos)
        << r.out;
    // Matched up to the last semicolon only, since the list of failed lines follows there. The row
    // above is matched from line end to line end, its last cell being a fixed message.
    EXPECT_NE(r.out.find(say("\r\nanna;проверена;0;9;", "\r\nanna;graded;0;9;")), std::string::npos) << r.out;

    // The same folder without --csv: comparing from position 0 shows that the plain report has no
    // byte order mark, and its 0 of 9 agrees with the row of the table.
    r = in({"grade", LabFirstPart(root), "anna"});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), say("anna: 0 из 9 баллов", "anna: 0 of 9 points"));

    // A filter that matches nothing counts as a finding and not as success. Stdout stays empty,
    // and the name comes back as typed in both languages.
    r = in({"journal", "anna", "--subject", "Петров"});
    EXPECT_EQ(r.code, ExitFindings);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, say("tarvin-store journal: в журнале нет ни одной строки \"Петров\"\n",
                         "tarvin-store journal: no line of the journal is by \"Петров\"\n"));
}

// C.UTF-8 names no language, so those rows also show that English is what a user gets without a
// Russian locale. In the last two rows LANG and the stronger variable disagree, which is what
// makes them tell the order.
INSTANTIATE_TEST_SUITE_P(
    Locales, InLocale,
    ::testing::Values(Language{"Russian", {{QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8")}}, true},
                      Language{"English", {{QStringLiteral("LANG"), QStringLiteral("C.UTF-8")}}, false},
                      // LC_ALL comes before LANG, LC_MESSAGES before LANG.
                      Language{"RussianByLcAll",
                               {{QStringLiteral("LANG"), QStringLiteral("C.UTF-8")},
                                {QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8")}},
                               true},
                      Language{"EnglishByLcMessages",
                               {{QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8")},
                                {QStringLiteral("LC_MESSAGES"), QStringLiteral("en_US.UTF-8")}},
                               false}),
    [](const auto& row) { return std::string(row.param.what); });

// A teacher's slip in a scenario or a task, told once, at its line and
// column, in either language; `model` is built from the demo first.
struct Mistake {
    // Becomes the test's name, so letters and digits only, and no two rows alike.
    const char* what;
    std::string file, text;
    std::vector<std::string> args;  // FILE stands for the file written
    int code;
    bool toOut;  // told on standard output (check TASK), else on standard error
    // The complete text of the chosen stream, total line included, so an extra or repeated message
    // fails the row.
    std::string ru, en;
};

// Not built on InLocale: each row is run in both languages inside the test body, so the table
// needs one row for a mistake and not one for each locale.
class TeachersMistakes : public StoreTool, public ::testing::WithParamInterface<Mistake> {};

TEST_P(TeachersMistakes, AreToldAtTheirLineAndColumnInTheLocalesLanguage) {
    const Mistake& m = GetParam();
    ASSERT_EQ(run({"build", DEMO_SCENARIO, (root / "model").string()}).code, ExitOk);
    writeFile(root / m.file, m.text);
    std::vector<std::string> args;
    // Only an argument that is exactly FILE is replaced. The name put in is relative, which is why
    // the messages begin with "s.tarvin:" or "t.task:".
    for (const std::string& a : m.args) args.push_back(a == "FILE" ? m.file : a);
#ifdef _WIN32
    // The language is the Windows user's own, which no variable sets: the
    // same place and words in either of the two; the console's text mode
    // ends its lines with CR LF.
    const Ran r = tool(args, {}, root);
    std::string told = m.toOut ? r.out : r.err;
    // Erasing the CR leaves the LF at the same position, and the search goes on from there. A CR
    // with no LF after it stays and would fail the comparison.
    for (std::size_t at = told.find("\r\n"); at != std::string::npos; at = told.find("\r\n", at))
        told.erase(at, 1);
    EXPECT_TRUE(told == m.ru || told == m.en) << told;
    EXPECT_EQ(r.code, m.code);
#else
    // Both languages run on the same file and model, so a run must leave nothing behind that
    // changes the next; the label tells which of the two failed.
    for (const bool russian : {true, false}) {
        const Ran r = tool(
            args,
            {{QStringLiteral("LANG"), russian ? QStringLiteral("ru_RU.UTF-8") : QStringLiteral("C.UTF-8")}},
            root);
        EXPECT_EQ(m.toOut ? r.out : r.err, russian ? m.ru : m.en) << (russian ? "ru" : "en");
        EXPECT_EQ(r.code, m.code);
    }
#endif
    // Checked after the last run, so it covers both languages; the rows that check a task never
    // name this folder.
    EXPECT_FALSE(fs::exists(root / "out"));
}

// Single-byte letters that are not valid UTF-8: 0xC8 announces a two-byte character, but 0xE2
// cannot be its second byte. The first of them is at column 10, after seven letters, a space and
// the quote. The row below uses the line twice and still expects one error, since the encoding is
// a mistake of the whole file.
const std::string Cp1251Scenario = "subject \"\xc8\xe2\xe0\xed\xee\xe2\" level 1\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, TeachersMistakes,
    ::testing::Values(
        // A misspelt keyword is one error: the lines naming what it would have made are not told.
        Mistake{
            "MisspeltKeyword",
            "s.tarvin",
            "subjekt \"Боб\" level 1\nobject \"Дело\" level 1\nrights \"Боб\" \"Дело\" r\n",
            {"build", "FILE", "out"},
            ExitFindings,
            false,
            "s.tarvin:1:1: неизвестное слово «subjekt»: строка начинается со слова subject, object, rights, "
            "grantor или raw\ntarvin-store build: 1 ошибка; ничего не записано\n",
            "s.tarvin:1:1: unknown word 'subjekt': a line begins with subject, object, rights, grantor or "
            "raw\ntarvin-store build: 1 error; nothing was written\n"},
        Mistake{
            "FileInCp1251",
            "s.tarvin",
            Cp1251Scenario + Cp1251Scenario,
            {"build", "FILE", "out"},
            ExitFindings,
            false,
            "s.tarvin:1:10: файл в кодировке Windows-1251 (cp1251), а не UTF-8; перекодируйте его: iconv -f "
            "cp1251 -t utf-8 s.tarvin > s-utf8.tarvin\ntarvin-store build: 1 ошибка; ничего не записано\n",
            "s.tarvin:1:10: the file is in Windows-1251 (cp1251), not UTF-8; convert it with: iconv -f "
            "cp1251 "
            "-t utf-8 s.tarvin > s-utf8.tarvin\ntarvin-store build: 1 error; nothing was written\n"},
        // A warning the teacher asked to be an error.
        Mistake{
            "AdministratorAsASubjectWhenStrict",
            "s.tarvin",
            "object \"Дело\" level 1\n  subject \"Администратор\" level 2\n",
            {"build", "--strict", "FILE", "out"},
            ExitFindings,
            false,
            "s.tarvin:2:11: под субъектом \"Администратор\" никогда не войти: окно входа принимает это имя "
            "за "
            "администратора\ntarvin-store build: 1 ошибка; ничего не записано\n",
            "s.tarvin:2:11: a subject named \"Администратор\" can never log in: the login window takes the "
            "name for the administrator\ntarvin-store build: 1 error; nothing was written\n"},
        // A task against the teacher's model: the names in no model, and
        // journal lines nobody writes.
        Mistake{
            "TaskNamesWhatNoModelHolds",
            "t.task",
            "expect object \"Приказ №18\" parent \"Приказы\"\n"
            "expect rights \"Стажор\" \"Дела Иванова\" r\n"
            "expect rights \"Петров\" \"Приказ №18\" rw\n",
            {"check", "FILE", "model"},
            ExitFindings,
            true,
            "t.task:2:15: в модели нет субъекта \"Стажор\", и ни одна строка задания не ждёт, что его "
            "создадут\nt.task:2:24: в модели нет объекта \"Дела Иванова\", и ни одна строка задания не ждёт, "
            "что его создадут\n2 строки не выполнить.\n",
            "t.task:2:15: the model holds no subject named \"Стажор\", and no line of the task expects one "
            "made\nt.task:2:24: the model holds no object named \"Дела Иванова\", and no line of the task "
            "expects one made\n2 lines cannot be met.\n"},
        Mistake{
            "TaskAsksForJournalLinesNobodyWrites",
            "t.task",
            "expect journal program read \"Архив\"\n"
            "expect journal \"Петров\" execute \"Архив\" refused because level\n"
            "\texpect journal \"Петров\" pass \"Архив\" granted points 2\n",
            {"check", "FILE", "model"},
            ExitFindings,
            true,
            "t.task:1:24: программа не пишет строк read: её строки — start, save\n"
            "t.task:2:57: строка execute не называет в причине правила level\n"
            "t.task:3:39: строка pass не бывает granted: её итог — один из done\n3 строки не выполнить.\n",
            "t.task:1:24: the program writes no read line: its lines are start, save\n"
            "t.task:2:57: no execute line names the level rule as its reason\n"
            "t.task:3:39: no pass line is granted: its verdict is one of done\n3 lines cannot be met.\n"},
        Mistake{"TaskThatCanBeMet",
                "t.task",
                "expect journal \"Петров\" write \"Приказ №17\" refused because level\n",
                {"check", "FILE", "model"},
                ExitOk,
                true,
                "Каждую строку задания можно выполнить на этой модели.\n",
                "Every line of the task can be met on this model.\n"}),
    [](const auto& row) { return std::string(row.param.what); });

}  // namespace
