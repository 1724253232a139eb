// SPDX-License-Identifier: GPL-3.0-or-later
// tarvin-store as installed is two programs: the small front a person types,
// which prints a journal itself, and the Qt program it hands every other
// command line to. Each case here runs both on the same folder and command
// line and compares standard output, standard error and the exit code byte
// for byte. A copy of the front with no Qt program beside it shows which of
// the two did the work: where the front serves the command it answers the
// same alone, and where it hands over it has written nothing before it tries.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/tools/ToolTest.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace tarvin;
using namespace tarvin::test;

namespace {

// Runs `exe` with `args` and the environment without any locale variable but
// those of `locale`; both streams go to one file when `merged`, so that their
// order shows.
Outcome spawn(const fs::path& exe, const std::vector<std::string>& args,
              const std::vector<std::string>& locale, const fs::path& scratch, bool merged) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "LC_ALL" && name != "LC_MESSAGES" && name != "LC_CTYPE" && name != "LANG" &&
            name != "LANGUAGE")
            env.push_back(entry);
    }
    env.insert(env.end(), locale.begin(), locale.end());
    std::vector<std::string> argv{exe.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp, envp;
    for (std::string& a : argv) argp.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argp.push_back(nullptr);
    envp.push_back(nullptr);
    const std::string out = (scratch / "out").string(), err = (scratch / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (merged)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(started, 0) << exe;
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    return {WEXITSTATUS(status), readFile(out), merged ? std::string() : readFile(err)};
}

const std::string Check = " | #0123456789abcdef";

// Lines of the journal's form, with their check value and without (a line
// written before lines had one), of the administrator, of subjects and of the
// program; one holds a control character and a byte that is not UTF-8.
const std::string Good =
    "2026-12-30 09:00:01 | Программа | запуск | - | выполнено | загружены все файлы" + Check +
    "\n"
    "2026-12-30 09:00:10 | Администратор | вход | - | разрешено | -" +
    Check +
    "\n"
    "2026-12-30 10:15:00 | \"Петров\" | вход | - | разрешено | -\n"
    "2026-12-30 10:16:00 | \"Петров\" | запись | \"Приказ №17\" | отказано | уровень объекта 2 "
    "ниже текущего уровня субъекта 3" +
    Check +
    "\n"
    "2026-12-31 08:00:00 | \"Ivan Petrov-2\" | чтение | \"Объявления\" | разрешено | \x01\xff" +
    Check + "\n";
const std::string Bad = "2026-12-30 10:15:30 | \"Петров\" вход | - | разрешено\n";
const std::string TornEnd = "2026-12-31 08:00:05 | \"Петров\" | чтение | \"Объявл";

struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // journal.1.txt, journal.txt; "/" makes a folder in its place
    std::vector<std::string> args;             // after "journal"; "DIR" stands for the folder
    std::vector<std::string> locale;
    bool served;  // the front prints it without the Qt program
    bool merged = false;
};

const std::string Ru = "LANG=ru_RU.UTF-8";

const std::vector<Case> Cases = {
    {"GoodJournal", {{"journal.txt", Good}}, {"DIR"}, {}, true},
    {"TornLastLine", {{"journal.txt", Good + TornEnd}}, {"DIR"}, {}, true},
    {"BadLineInTheMiddle", {{"journal.txt", Good + Bad + Good}}, {"DIR"}, {}, true, true},
    {"BothFiles", {{"journal.1.txt", Bad + Good}, {"journal.txt", Good + TornEnd}}, {"DIR"}, {}, true, true},
    {"OnlyTheOlderFile", {{"journal.1.txt", Good}}, {"DIR"}, {}, true},
    {"EmptyJournal", {{"journal.txt", ""}}, {"DIR"}, {}, true},
    {"LineBreakMissingAtTheEnd", {{"journal.txt", Good.substr(0, Good.size() - 1)}}, {"DIR"}, {}, true},
    {"CarriageReturns",
     {{"journal.txt", "2026-12-30 09:00:10 | Администратор | вход | - | разрешено | -\r\n"}},
     {"DIR"},
     {},
     true},
    {"Subject", {{"journal.txt", Good + Bad}}, {"DIR", "--subject", "Петров"}, {}, true},
    {"SubjectAfterEquals", {{"journal.txt", Good}}, {"--subject=Ivan Petrov-2", "DIR"}, {}, true},
    {"Administrator", {{"journal.txt", Good}}, {"DIR", "--subject", "Администратор"}, {}, true},
    {"Since", {{"journal.txt", Good}}, {"DIR", "--since", "2026-12-30T10:15"}, {}, true},
    {"SubjectAndSince",
     {{"journal.txt", Good}},
     {"--since", "2026-12-30 10:16:00", "--subject", "Петров", "DIR"},
     {},
     true},
    {"NoLineOfTheSubject", {{"journal.txt", Good}}, {"DIR", "--subject", "Сидорова"}, {}, true},
    {"NoLineSince", {{"journal.txt", Good}}, {"DIR", "--since", "2027-01-01"}, {}, true},
    {"NoLinePassesBoth",
     {{"journal.txt", Good}},
     {"DIR", "--subject", "Петров", "--since", "2027-01-01"},
     {},
     true},
    {"FilterOnAnEmptyJournal", {{"journal.txt", ""}}, {"DIR", "--since", "2026-01-01"}, {}, true},
    {"OperandsAfterTheDashes", {{"journal.txt", Good}}, {"--", "DIR"}, {}, true},
    {"RussianTornAndNoLine",
     {{"journal.txt", Good + Bad}},
     {"DIR", "--subject", "Сидорова"},
     {Ru},
     true,
     true},
    {"RussianNoLinePassesBoth",
     {{"journal.txt", Good}},
     {"DIR", "--subject", "Петров", "--since", "2027-01-01"},
     {"LC_ALL=ru_RU.UTF-8"},
     true},
    {"RussianFolderWithoutAJournal", {}, {"DIR"}, {Ru}, false},
    {"MissingFolder", {}, {"DIR/nowhere"}, {}, false},
    {"FolderWithoutAJournal", {}, {"DIR"}, {}, false},
    {"FolderInTheJournalsPlace", {{"journal.txt", "/"}}, {"DIR"}, {}, false},
    {"FolderInTheOlderPartsPlace", {{"journal.1.txt", "/"}, {"journal.txt", Good}}, {"DIR"}, {}, false},
    {"NameWithAQuote", {{"journal.txt", Good}}, {"DIR", "--subject", "Пет\"ров"}, {}, false},
    {"NameOutsideTheCodePage", {{"journal.txt", Good}}, {"DIR", "--subject", "Ωmega"}, {}, false},
    {"NameTooLong", {{"journal.txt", Good}}, {"DIR", "--subject", std::string(51, 'x')}, {}, false},
    {"EmptyName", {{"journal.txt", Good}}, {"DIR", "--subject="}, {}, false},
    {"DayThatDoesNotExist", {{"journal.txt", Good}}, {"DIR", "--since", "2026-02-29"}, {}, false},
    {"OptionGivenTwice",
     {{"journal.txt", Good}},
     {"DIR", "--since", "2026-01-01", "--since=2026-01-02"},
     {},
     false},
    {"ValueMissing", {{"journal.txt", Good}}, {"DIR", "--subject"}, {}, false},
    {"TwoFolders", {{"journal.txt", Good}}, {"DIR", "DIR"}, {}, false},
    {"Help", {}, {"--help"}, {}, false},
    {"Version", {}, {"--version"}, {}, false},
    {"UnknownOption", {{"journal.txt", Good}}, {"DIR", "--all"}, {}, false},
    {"TheCheck", {{"journal.txt", Good}}, {"--check", "DIR"}, {}, false},
    // Lines across the blocks the front reads, and one longer than a block.
    {"LinesAcrossBlocks",
     {{"journal.txt",
       [] {
           std::string text;
           for (int n = 0; n < 1500; ++n) text += Good + (n % 500 == 0 ? Bad : "");
           return text + "2026-12-31 09:00:00 | \"Петров\" | чтение | - | разрешено | " +
                  std::string(300000, 'x') + Check + "\n" + Good;
       }()}},
     {"DIR", "--subject", "Петров"},
     {},
     true},
    {"LocaleNotInUtf8", {{"journal.txt", Good}}, {"DIR"}, {"LC_ALL=ru_RU.KOI8-R"}, false},
};

class FrontAndQtProgram : public StoreTool, public ::testing::WithParamInterface<Case> {};

TEST_P(FrontAndQtProgram, AnswerAlike) {
    const Case& c = GetParam();
    const fs::path d = dir("d");
    for (const auto& [name, bytes] : c.files) {
        if (bytes == "/")
            fs::create_directory(d / name);
        else
            writeFile(d / name, bytes);
    }
    std::vector<std::string> args{"journal"};
    for (std::string a : c.args) {
        if (const std::size_t at = a.find("DIR"); at != std::string::npos) a.replace(at, 3, d.string());
        args.push_back(a);
    }
    const Outcome qt = spawn(TARVIN_STORE_QT, args, c.locale, root, c.merged);
    const Outcome front = spawn(TARVIN_STORE, args, c.locale, root, c.merged);
    EXPECT_EQ(front.out, qt.out);
    EXPECT_EQ(front.err, qt.err);
    EXPECT_EQ(front.code, qt.code);

    const fs::path lone = dir("lone") / "tarvin-store";
    fs::copy_file(TARVIN_STORE, lone);
    const Outcome alone = spawn(lone, args, c.locale, root, c.merged);
    if (c.served) {
        EXPECT_EQ(alone.out, qt.out);
        EXPECT_EQ(alone.err, qt.err);
        EXPECT_EQ(alone.code, qt.code);
    } else {
        // It looked for the Qt program beside itself, then where an install puts it.
        EXPECT_EQ(alone.out, "");
        EXPECT_EQ(
            alone.err.rfind(
                "tarvin-store: " + (lone.parent_path() / TARVIN_QT_PROGRAM_INSTALLED).string() + ": ", 0),
            0u)
            << alone.err;
        EXPECT_EQ(alone.code, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrontAndQtProgram, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// What a case prints, so that a table of cases all answering nothing alike
// cannot pass: the front's own output for the main cases, as the user sees it.
TEST_F(StoreTool, TheFrontPrintsTheLinesWithoutTheirCheckValueAndNamesTheOthers) {
    const fs::path d = dir("d");
    writeFile(d / "journal.1.txt", Bad);
    writeFile(d / "journal.txt", Good + TornEnd);
    const Outcome o = spawn(TARVIN_STORE, {"journal", d.string(), "--subject", "Петров"}, {Ru}, root, false);
    EXPECT_EQ(
        o.out,
        "2026-12-30 10:15:00 | \"Петров\" | вход | - | разрешено | -\n"
        "2026-12-30 10:16:00 | \"Петров\" | запись | \"Приказ №17\" | отказано | уровень объекта 2 ниже "
        "текущего уровня субъекта 3\n");
    EXPECT_EQ(o.err, "tarvin-store journal: " + (d / "journal.1.txt").string() +
                         ":1: не строка журнала, пропущена\n"
                         "tarvin-store journal: " +
                         (d / "journal.txt").string() + ":6: не строка журнала, пропущена\n");
    EXPECT_EQ(o.code, 1);
    const Outcome all =
        spawn(TARVIN_STORE, {"journal", d.string(), "--since", "2026-12-31"}, {}, root, false);
    EXPECT_EQ(all.out,
              "2026-12-31 08:00:00 | \"Ivan Petrov-2\" | чтение | \"Объявления\" | разрешено | \\x01\\xff\n");
    EXPECT_EQ(all.code, 1);
}

}  // namespace
