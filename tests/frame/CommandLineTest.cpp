// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line as a packager and a terminal user meet it: the
// real program run in an empty folder, what it prints, how it ends, and that
// it wrote nothing there and needed no window to answer.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CommandCase {
    const char* name;
    QStringList args;
    bool needsWindows;  // answered after Qt has read its own options
    int code;
    QString out;  // what standard output starts with
    QString err;  // what standard error starts with
};

const QString Usage = QStringLiteral("Использование: tarvin [--help | --version]\n");

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, AnswersWithoutAWindowAndWritesNoFile) {
    const CommandCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Where the answer comes before Qt starts, no window system is there at
    // all: the program would abort if it tried to open one.
    QTemporaryDir runtime;  // Qt's own place, so that it has nothing to warn of
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (c.needsWindows)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(TARVIN_BINARY), c.args);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.code);
    QString out = QString::fromUtf8(program.readAllStandardOutput());
    QString err = QString::fromUtf8(program.readAllStandardError());
#ifdef Q_OS_WIN
    // A console program's text ends its lines as Windows does.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    err.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
    EXPECT_EQ(out.isEmpty(), c.out.isEmpty()) << out.toStdString();
    EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
    EXPECT_EQ(err.isEmpty(), c.err.isEmpty()) << err.toStdString();
    // A refusal ends with the usage, for the one who typed it.
    if (c.code == 2) {
        EXPECT_TRUE(err.contains(Usage)) << err.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

const CommandCase Cases[] = {
    {"Help", {QStringLiteral("--help")}, false, 0, Usage, {}},
    {"ShortHelp", {QStringLiteral("-h")}, false, 0, Usage, {}},
    {"Version", {QStringLiteral("--version")}, false, 0, QStringLiteral("tarvin " TARVIN_VERSION "\n"), {}},
    {"HelpAfterAQtOption",
     {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--help")},
     false,
     0,
     Usage,
     {}},
    {"UnknownOption",
     {QStringLiteral("--demo")},
     false,
     2,
     {},
     QStringLiteral("tarvin: неизвестный параметр «--demo»\n")},
    {"UnknownOptionAfterAQtOne",
     {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--lang=fr")},
     false,
     2,
     {},
     QStringLiteral("tarvin: неизвестный параметр «--lang=fr»\n")},
    // Qt takes the options it knows; a word it leaves is not the program's either.
    {"AnOperand",
     {QStringLiteral("store")},
     true,
     2,
     {},
     QStringLiteral("tarvin: неизвестный параметр «store»\n")},
    {"ASingleDashQtDoesNotKnow",
     {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-x")},
     true,
     2,
     {},
     QStringLiteral("tarvin: неизвестный параметр «-x»\n")},
};

INSTANTIATE_TEST_SUITE_P(Program, CommandLineTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<CommandCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
