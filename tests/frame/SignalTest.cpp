// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, run offscreen in a folder of its own, ended by SIGTERM
// (a logout), SIGINT (Ctrl+C) or SIGHUP (its terminal closed): it saves the
// store, writes the save's journal line, releases the folder and exits with 0,
// with no box to answer, even while a box is open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "store/Journal.h"
#include "store/Store.h"

namespace tarvin::test {
namespace {

struct SignalRow {
    const char* name;
    int sig;
    bool withStore;  // false: the start finds no store and shows its error box
};

class EndedBySignal : public ::testing::TestWithParam<SignalRow> {};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray asBytes(const std::vector<std::uint8_t>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

TEST_P(EndedBySignal, SavesJournalsReleasesTheFolderAndQuits) {
    const SignalRow& row = GetParam();
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    Store s;
    s.Subject(1).Name.assign("A");
    s.Subject(1).BaseLev = 3;
    s.Subject(1).TekLev = 2;  // a level the save writes as 1
    if (row.withStore) {
        for (StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix}) {
            QFile out(at(FileName(f)));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(asBytes(EncodeFile(s, f)));
        }
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir.path().toLocal8Bit().constData()) != 0) ::_exit(120);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) ::_exit(122);
        ::execl(TARVIN_BINARY, TARVIN_BINARY, static_cast<char*>(nullptr));
        ::_exit(121);
    }
    // Running once its start is in the journal.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fileBytes(at(JournalFile)).contains("Программа | запуск") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Into the event loop, or the box's.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(pid, row.sig), 0);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program did not end";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    if (!row.withStore) s = Store{};  // nothing loaded: empty tables saved
    EXPECT_EQ(fileBytes(at(SubjectsFile)), asBytes(EncodeFile(s, StoreFile::Subjects, true)));
    EXPECT_EQ(fileBytes(at(ObjectsFile)), asBytes(EncodeFile(s, StoreFile::Objects)));
    EXPECT_EQ(fileBytes(at(MatrixFile)), asBytes(EncodeFile(s, StoreFile::Matrix)));
    const QList<QByteArray> lines = fileBytes(at(JournalFile)).trimmed().split('\n');
    EXPECT_TRUE(
        lines.back().contains("| Программа | сохранение | - | выполнено | сохранены: matrix.txt, "
                              "objects.txt, subjects.txt"))
        << lines.back().toStdString();
    EXPECT_FALSE(QFile::exists(at(".tarvin.lock")));
}

const SignalRow SignalRows[] = {
    {"Term", SIGTERM, true},
    {"Int", SIGINT, true},
    {"Hup", SIGHUP, true},
    {"TermWhileABoxIsOpen", SIGTERM, false},
};

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::ValuesIn(SignalRows),
                         [](const ::testing::TestParamInfo<SignalRow>& r) {
                             return std::string(r.param.name);
                         });

}  // namespace
}  // namespace tarvin::test
