// SPDX-License-Identifier: GPL-3.0-or-later
// The program's question boxes under a logout (SIGTERM), Ctrl+C (SIGINT) and a
// closed terminal (SIGHUP). Each case runs the whole program in a child
// process of this test (started anew from this binary, on the offscreen
// platform, in a folder of its own): the child opens one of the windows that
// ask before deleting or overwriting, brings its question up with real
// message boxes, and says so; the test then sends the signal. The box the exit
// closes is no answer: the store files hold what they held, the journal tells
// only the exit's save after the lines it had while the box was up, the folder
// is released and the program exits with 0.
//
// A second signal sent while the exit's save runs (the child sends it to
// itself at the save's first rename) is let go: the save ends, its line is in
// the journal, the folder is released.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "admin/CreateObject.h"
#include "admin/CreateSubject.h"
#include "admin/DeleteObject.h"
#include "frame/LoginWindow.h"
#include "frame/Program.h"
#include "frame/WindowSet.h"
#include "store/FolderLock.h"
#include "store/Format.h"
#include "store/Journal.h"
#include "store/Store.h"
#include "ui/Boxes.h"
#include "ui/Names.h"
#include "ui/RadioGroup.h"
#include "user/DeleteRequest.h"

namespace {

// In the child only: the signal it sends itself at the save's first rename,
// and the descriptor it tells the test on.
int signalAtRename = 0;
int tellFd = -1;

void tell(const char* what) {
    if (tellFd >= 0) [[maybe_unused]]
        const ssize_t put = ::write(tellFd, what, std::strlen(what));
}

}  // namespace

// This program's own rename stands in for the C library's, and passes every
// call on to it.
extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next =
        reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    if (const int sig = signalAtRename) {
        signalAtRename = 0;
        ::kill(::getpid(), sig);  // delivered before kill returns
        tell("second\n");
    }
    return next(from, to);
}

namespace tarvin::test {
namespace {

const char* const Anna = "Анна";
const char* const Root = "Корень";
const char* const Leaf = "Лист";

std::string cp(const char* utf8) { return *toStore(QString::fromUtf8(utf8)); }

// Анна, secret, at the current level 2; Корень with Лист under it, and Анна
// may write Корень.
Store startStore() {
    Store s;
    s.Subject(1).Name.assign(cp(Anna));
    s.Subject(1).BaseLev = 3;
    s.Subject(1).TekLev = 2;
    s.Object(1).Name.assign(cp(Root));
    s.Object(1).Lev = 4;
    s.Object(2).Name.assign(cp(Leaf));
    s.Object(2).Lev = 1;
    s.Object(2).DadName.assign(cp(Root));
    s.Matrix(1, 1, RightWrite) = 1;
    return s;
}

// The windows that ask, each brought to its question as a person would bring it.
enum class Question {
    AdminDeletesObject,
    AdminOverwritesObject,
    AdminOverwritesSubject,
    SubjectDeletesObject
};

struct Row {
    const char* name;
    Question question;
    int sig;
    int second;  // sent during the exit's save, or 0
};

// The question's window, filled in, and "Применить" pressed once it is up.
void ask(WindowSet& w, Question q) {
    Form* form = nullptr;
    std::function<void()> fill;
    switch (q) {
        case Question::AdminDeletesObject:
            form = w.FormAdDO;
            fill = [&w] { w.FormAdDO->ComboBox1->setEditText(QString::fromUtf8(Root)); };
            break;
        case Question::AdminOverwritesObject:
            form = w.FormAdCO;
            fill = [&w] {
                w.FormAdCO->Edit1->setText(QString::fromUtf8(Leaf));
                w.FormAdCO->cbDadObj->setEditText(QString::fromUtf8(Root));
                w.FormAdCO->RadioGroup1->setItemIndex(0);
            };
            break;
        case Question::AdminOverwritesSubject:
            form = w.FormAdCS;
            fill = [&w] {
                w.FormAdCS->cbName->setEditText(QString::fromUtf8(Anna));
                w.FormAdCS->RadioGroup1->setItemIndex(0);
            };
            break;
        case Question::SubjectDeletesObject:
            w.session.logIn(cp(Anna));
            // The live write access to the parent that lets Анна delete Лист.
            RecordAccess(w.store, cp(Root), cp(Anna), 'w');
            form = w.ZaprosOnDelete;
            fill = [&w] { w.ZaprosOnDelete->DeleteObj->setEditText(QString::fromUtf8(Leaf)); };
            break;
    }
    QTimer::singleShot(0, form, [form, fill] {
        fill();
        form->findChild<QPushButton*>(QStringLiteral("Apply"))->click();
    });
    w.showModal(*form);
}

int childMain(int argc, char** argv) {
    QApplication app(argc, argv);
    const Question q = static_cast<Question>(std::atoi(argv[2]));
    const int second = std::atoi(argv[3]);
    tellFd = std::atoi(argv[4]);
    QtMessageBoxes boxes;
    return runProgram(boxes, [&](WindowSet& w) {
        // Once the login window is up.
        QTimer::singleShot(0, w.Tarvin.get(), [&w, q] { ask(w, q); });
        auto* watch = new QTimer(w.Tarvin.get());
        QObject::connect(watch, &QTimer::timeout, watch, [watch, second] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            watch->stop();
            signalAtRename = second;
            tell(box->text().toUtf8().append('\n').constData());
        });
        watch->start(20);
    });
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray asBytes(const std::vector<std::uint8_t>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// What the child told, up to `until` or the deadline.
QByteArray readUntil(int fd, const QByteArray& until, std::chrono::steady_clock::time_point deadline,
                     QByteArray got = {}) {
    while (!got.contains(until) && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, n);
    }
    return got;
}

class QuestionUnderSignal : public ::testing::TestWithParam<Row> {};

TEST_P(QuestionUnderSignal, ClosesUnansweredAndChangesNothingButTheSave) {
    const Row& row = GetParam();
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const Store s = startStore();
    for (StoreFile f : {StoreFile::Subjects, StoreFile::Objects, StoreFile::Matrix}) {
        QFile out(at(FileName(f)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(asBytes(EncodeFile(s, f)));
    }
    int told[2];
    ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir.path().toLocal8Bit().constData()) != 0) ::_exit(120);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The windows' sizes and zoom are kept in the settings: the folder's, never the user's.
        ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) ::_exit(122);
        const int fd = ::dup(told[1]);  // without O_CLOEXEC
        const std::string q = std::to_string(static_cast<int>(row.question));
        const std::string second = std::to_string(row.second);
        const std::string fdText = std::to_string(fd);
        ::execl("/proc/self/exe", "tarvin", "--signal-child", q.c_str(), second.c_str(), fdText.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(121);
    }
    ::close(told[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const QByteArray asked = readUntil(told[0], "\n", deadline);
    // The question is up: the journal as it stands is all that may stay of the run.
    const QByteArray journalAsked = fileBytes(at(JournalFile));
    const bool up = asked.contains(QStringLiteral("Перезаписать?").toUtf8()) ||
                    asked.contains(QStringLiteral("Хотите удалить объект?").toUtf8());
    if (up) {
        EXPECT_EQ(::kill(pid, row.sig), 0);
    }
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        ::usleep(20000);
    // The rest of what it told, to the end of the pipe.
    const QByteArray after =
        readUntil(told[0], "\n\n", std::chrono::steady_clock::now() + std::chrono::seconds(2));
    ::close(told[0]);
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(up) << "no question came up: " << asked.toStdString();
    ASSERT_NE(done, 0) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (row.second != 0) {
        EXPECT_TRUE(after.contains("second\n")) << "the second signal was not sent";
    }

    // The files as loaded, saved once more: the levels written as 1, nothing deleted or overwritten.
    EXPECT_EQ(fileBytes(at(SubjectsFile)), asBytes(EncodeFile(s, StoreFile::Subjects, true)));
    EXPECT_EQ(fileBytes(at(ObjectsFile)), asBytes(EncodeFile(s, StoreFile::Objects)));
    EXPECT_EQ(fileBytes(at(MatrixFile)), asBytes(EncodeFile(s, StoreFile::Matrix)));
    // The journal: its lines while the box was up, then the save's, and nothing else.
    const QByteArray journal = fileBytes(at(JournalFile));
    ASSERT_TRUE(journal.startsWith(journalAsked));
    const QList<QByteArray> added = journal.mid(journalAsked.size()).trimmed().split('\n');
    ASSERT_EQ(added.size(), 1) << journal.mid(journalAsked.size()).toStdString();
    EXPECT_TRUE(
        added[0].contains("| Программа | сохранение | - | выполнено | сохранены: matrix.txt, "
                          "objects.txt, subjects.txt"))
        << added[0].toStdString();
    EXPECT_FALSE(QFile::exists(at(LockFileName)));
    for (const char* staging : {"matrix.txt.new", "objects.txt.new", "subjects.txt.new"})
        EXPECT_FALSE(QFile::exists(at(staging))) << staging;
}

const Row Rows[] = {
    {"AdminDeletesObjectTerm", Question::AdminDeletesObject, SIGTERM, 0},
    {"AdminDeletesObjectInt", Question::AdminDeletesObject, SIGINT, 0},
    {"AdminDeletesObjectHup", Question::AdminDeletesObject, SIGHUP, 0},
    {"AdminOverwritesObjectTerm", Question::AdminOverwritesObject, SIGTERM, 0},
    {"AdminOverwritesObjectInt", Question::AdminOverwritesObject, SIGINT, 0},
    {"AdminOverwritesObjectHup", Question::AdminOverwritesObject, SIGHUP, 0},
    {"AdminOverwritesSubjectTerm", Question::AdminOverwritesSubject, SIGTERM, 0},
    {"AdminOverwritesSubjectInt", Question::AdminOverwritesSubject, SIGINT, 0},
    {"AdminOverwritesSubjectHup", Question::AdminOverwritesSubject, SIGHUP, 0},
    {"SubjectDeletesObjectTerm", Question::SubjectDeletesObject, SIGTERM, 0},
    {"SubjectDeletesObjectInt", Question::SubjectDeletesObject, SIGINT, 0},
    {"SubjectDeletesObjectHup", Question::SubjectDeletesObject, SIGHUP, 0},
    // A logout's signals close together, and Ctrl+C pressed twice.
    {"SubjectDeletesObjectTermThenHupDuringTheSave", Question::SubjectDeletesObject, SIGTERM, SIGHUP},
    {"AdminDeletesObjectIntThenIntDuringTheSave", Question::AdminDeletesObject, SIGINT, SIGINT},
    {"AdminOverwritesObjectHupThenTermDuringTheSave", Question::AdminOverwritesObject, SIGHUP, SIGTERM},
};

INSTANTIATE_TEST_SUITE_P(Signals, QuestionUnderSignal, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& r) { return std::string(r.param.name); });

}  // namespace
}  // namespace tarvin::test

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--signal-child") == 0) return tarvin::test::childMain(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
