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

struct Ran {
    int code;
    std::string out, err;
};

// The installed program's way of choosing: LC_ALL, then LC_MESSAGES, then LANG.
Ran tool(const std::vector<std::string>& args, const std::vector<std::pair<QString, QString>>& locale,
         const fs::path& in) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : locale) env.insert(name, value);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(in.string()));
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    p.start(QStringLiteral(TARVIN_STORE), list);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

struct Language {
    const char* what;
    std::vector<std::pair<QString, QString>> locale;
    bool russian;
};

class InLocale : public StoreTool, public ::testing::WithParamInterface<Language> {
protected:
    Ran in(const std::vector<std::string>& args) { return tool(args, GetParam().locale, root); }
    // The Russian text or the English one, as the locale asks.
    const char* say(const char* ru, const char* en) const { return GetParam().russian ? ru : en; }
};

TEST_P(InLocale, HelpAndErrorsAreInTheLocalesLanguage) {
    Ran r = in({"--help"});
    EXPECT_EQ(r.code, ExitOk);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              say("Использование: tarvin-store КОМАНДА [ПАРАМЕТРЫ] [АРГУМЕНТЫ]",
                  "Usage: tarvin-store COMMAND [OPTIONS] [ARGS]"));
    r = in({"build", "--help"});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              say("Использование: tarvin-store build [--force] [--class СПИСОК] СЦЕНАРИЙ [ПАПКА]",
                  "Usage: tarvin-store build [--force] [--class ROSTER] SCENARIO [DIR]"));

    r = in({"frobnicate"});
    EXPECT_EQ(r.code, ExitUsage);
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
    r = in({"build", "bad.tarvin", "out"});
    EXPECT_EQ(r.code, ExitFindings);
    EXPECT_EQ(
        r.err,
        say("bad.tarvin:1: в имени управляющий символ U+001B в столбце 11 (байт модели пишут как \\xHH)\n"
            "bad.tarvin:2: неизвестное слово «subjekt»: строка начинается со слова subject, object, rights, "
            "grantor или raw\n"
            "tarvin-store build: 2 ошибки; ничего не записано\n",
            "bad.tarvin:1: the name holds the control character U+001B at column 11 (write a byte of the "
            "store as \\xHH)\n"
            "bad.tarvin:2: unknown word 'subjekt': a line begins with subject, object, rights, grantor or "
            "raw\n"
            "tarvin-store build: 2 errors; nothing was written\n"));
    EXPECT_FALSE(fs::exists(root / "out"));

    // Many errors: the first hundred and the count of the rest.
    std::string many;
    for (int i = 0; i < 1000; ++i) many += "\x1b[31m\n";
    writeFile(root / "many.tarvin", many);
    r = in({"build", "many.tarvin", "out"});
    EXPECT_EQ(r.code, ExitFindings);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 102);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_NE(r.err.find(say(
                  "many.tarvin: ... и ещё 900\ntarvin-store build: 1000 ошибок; ничего не записано\n",
                  "many.tarvin: ... and 900 more\ntarvin-store build: 1000 errors; nothing was written\n")),
              std::string::npos)
        << r.err;
}

TEST_P(InLocale, TheClassTableAndAnEmptyFilterSpeakTheLocalesLanguage) {
    ASSERT_EQ(in({"build", DEMO_SCENARIO, "anna"}).code, ExitOk);
    writeFile(root / "anna" / "journal.txt",
              "2026-12-30 14:00:05 | Администратор | вход | - | разрешено | -\n");

    Ran r = in({"grade", "--csv", LabFirstPart(root), "anna", "nowhere"});
    EXPECT_EQ(r.code, ExitIo);
    EXPECT_EQ(r.out.substr(0, 3), "\xEF\xBB\xBF");
    const std::string header = r.out.substr(3, r.out.find("\r\n") - 3);
    EXPECT_EQ(header, say("папка;состояние;баллы;из;не выполнено", "folder;status;points;max;failed"));
    EXPECT_NE(r.out.find(say("\r\nnowhere;не проверена;0;9;нет такой папки\r\n",
                             "\r\nnowhere;not graded;0;9;no such folder\r\n")),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(say("\r\nanna;проверена;0;9;", "\r\nanna;graded;0;9;")), std::string::npos) << r.out;

    r = in({"grade", LabFirstPart(root), "anna"});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), say("anna: 0 из 9 баллов", "anna: 0 of 9 points"));

    r = in({"journal", "anna", "--subject", "Петров"});
    EXPECT_EQ(r.code, ExitFindings);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, say("tarvin-store journal: в журнале нет ни одной строки \"Петров\"\n",
                         "tarvin-store journal: no line of the journal is by \"Петров\"\n"));
}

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

}  // namespace
