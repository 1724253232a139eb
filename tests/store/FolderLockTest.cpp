// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the program per folder: the lock file, a second copy refused,
// a lock left by a killed run taken over (a whole, an empty or a cut one),
// and a folder where no lock can be made. The lock is the one earlier versions
// made with Qt's QLockFile, so each refuses the other.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
#include <QString>
#include <chrono>
#include <cstring>
#include <sstream>

#include "store/FolderLock.h"
#include "tests/store/StoreFiles.h"
#include "tests/store/WithoutRights.h"

namespace {

using namespace storetest;
using tarvin::FolderLock;
using tarvin::LockResult;

const std::string Running =
    "Программа уже работает в этой папке. Вторая копия закрывается, не прочитав и не записав файлов "
    "хранилища: продолжайте работу в первой.";

const std::string CannotTell =
    "Папка занята: в ней есть файл \".tarvin.lock\", по которому нельзя узнать, какая копия программы его "
    "оставила. Если программа в этой папке не запущена, удалите этот файл и запустите её снова.";

std::string firstLine(const fs::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string text(const fs::path& p) {
    const Bytes b = readFile(p);
    return std::string(b.begin(), b.end());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A child process that runs `take` and then waits to be killed; its pid, once
// `take` told true.
template <typename Take>
pid_t holdInChild(Take take) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const char ok = take() ? 1 : 0;
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    const bool told = ::read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
    return told ? pid : -1;
}

void killChild(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

std::string hostName() {
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

// The number of a process that has ended.
pid_t endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// For a test's length, this computer's identity is read from `files`.
struct MachineIdFilesFor {
    explicit MachineIdFilesFor(const tarvin::MachineIdFiles& files) { tarvin::UseMachineIdFiles(files); }
    ~MachineIdFilesFor() { tarvin::UseMachineIdFiles({}); }
};

TEST(FolderLock, IsHeldForTheLifeOfTheRunAndASecondTakeIsRefused) {
    TempDir d;
    Images::distinct().writeTo(d);
    const std::vector<std::string> store = d.entries();
    {
        FolderLock first;
        ASSERT_TRUE(first.take(d.str()).ok);
        EXPECT_EQ(firstLine(d / ".tarvin.lock"), std::to_string(::getpid()));

        FolderLock second;
        const LockResult refused = second.take(d.str());
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.message, Running);
        std::vector<std::string> held = store;
        held.insert(held.begin(), ".tarvin.lock");
        EXPECT_EQ(d.entries(), held);
    }
    // The run's end takes the lock file away, and the folder is free again.
    EXPECT_EQ(d.entries(), store);
    FolderLock next;
    EXPECT_TRUE(next.take(d.str()).ok);
}

TEST(FolderLock, LeftByAKilledRunIsTakenOver) {
    TempDir d;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        FolderLock lock;
        const char ok = lock.take(d.str()).ok ? 1 : 0;
        if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    // However long it has been held, a run's lock stays its own while it runs.
    const fs::path lockFile = d / ".tarvin.lock";
    fs::last_write_time(lockFile, fs::last_write_time(lockFile) - std::chrono::hours(5));
    {
        FolderLock whileItRuns;
        EXPECT_EQ(whileItRuns.take(d.str()).message, Running);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(firstLine(d / ".tarvin.lock"), std::to_string(pid));  // left behind

    FolderLock next;
    const LockResult taken = next.take(d.str());
    EXPECT_TRUE(taken.ok) << taken.message;
    EXPECT_EQ(firstLine(d / ".tarvin.lock"), std::to_string(::getpid()));
}

// A kill or a power cut while the lock was written leaves it empty or cut
// short: nobody holds it, and the next start takes it over.
TEST(FolderLock, ALockFileLeftEmptyOrCutShortIsTakenOver) {
    const std::string whole = std::to_string(::getpid()) + "\nstore_tests\n" + "host\n";
    for (const std::string& cut : {std::string(), std::string("4"), whole.substr(0, whole.size() - 3),
                                   std::string("12\nstore_tests")}) {
        SCOPED_TRACE("lock file \"" + cut + "\"");
        TempDir d;
        writeFile(d / ".tarvin.lock", Bytes(cut.begin(), cut.end()));
        FolderLock lock;
        const LockResult taken = lock.take(d.str());
        EXPECT_TRUE(taken.ok) << taken.message;
        EXPECT_EQ(firstLine(d / ".tarvin.lock"), std::to_string(::getpid()));
        EXPECT_EQ(d.entries(), std::vector<std::string>{".tarvin.lock"});
    }
}

// The same five lines QLockFile wrote (the process number, the program, the
// computer's name, its machine id, the boot id), and a lock of either kind
// refuses the other, is named by FolderInUse and is taken over once its run
// was killed.
TEST(FolderLock, IsTheLockFileQLockFileMadeAndEachRefusesTheOther) {
    TempDir theirs, ours;
    bool qtNamesNoMachine = false;
    const fs::path theirLock = theirs / ".tarvin.lock", ourLock = ours / ".tarvin.lock";
    {
        QLockFile qt(QString::fromStdString(theirLock.string()));
        ASSERT_TRUE(qt.tryLock(0));
        FolderLock lock;
        ASSERT_TRUE(lock.take(ours.str()).ok);
        // Where the computer has no machine id, Qt writes none; this lock
        // names the boot and the computer's name in its place.
        std::vector<std::string> ourLines = lines(text(ourLock)), theirLines = lines(text(theirLock));
        ASSERT_EQ(ourLines.size(), 5u);
        ASSERT_EQ(theirLines.size(), 5u);
        qtNamesNoMachine = theirLines[3].empty();
        if (qtNamesNoMachine) {
            EXPECT_EQ(ourLines[3], ourLines[4] + "@" + ourLines[2]);
            theirLines[3] = ourLines[3];
        }
        EXPECT_EQ(ourLines, theirLines);

        FolderLock second;
        const LockResult refused = second.take(theirs.str());
        EXPECT_FALSE(refused.ok);
        EXPECT_TRUE(refused.held);
        EXPECT_EQ(refused.message, Running);
        EXPECT_EQ(tarvin::FolderInUse(ours.str()).pid, ::getpid());
        EXPECT_EQ(tarvin::FolderInUse(theirs.str()).pid, ::getpid());

        QLockFile qtSecond(QString::fromStdString(ourLock.string()));
        qtSecond.setStaleLockTime(0);
        EXPECT_FALSE(qtSecond.tryLock(0));
        EXPECT_EQ(qtSecond.error(), QLockFile::LockFailedError);
    }
    EXPECT_TRUE(ours.entries().empty());

    // A run of an earlier version, killed.
    const pid_t pid = holdInChild([&] {
        auto* qt = new QLockFile(QString::fromStdString(theirLock.string()));
        qt->setStaleLockTime(0);
        return qt->tryLock(0);
    });
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tarvin::FolderInUse(theirs.str()).pid, pid);
    FolderLock whileItRuns;
    EXPECT_EQ(whileItRuns.take(theirs.str()).message, Running);
    killChild(pid);
    EXPECT_EQ(tarvin::FolderInUse(theirs.str()).pid, 0);
    FolderLock next;
    const LockResult taken = next.take(theirs.str());
    if (qtNamesNoMachine) {
        // A lock naming no machine may be another computer's of the same name.
        EXPECT_EQ(taken.message, CannotTell);
        return;
    }
    EXPECT_TRUE(taken.ok) << taken.message;
    EXPECT_EQ(firstLine(theirLock), std::to_string(::getpid()));
}

// A whole lock nobody holds is taken over only when what it names is surely
// gone; where that cannot be told from here, the folder stays refused.
TEST(FolderLock, AWholeLockIsTakenOverOnlyWhenItsOwnerIsSurelyGone) {
    std::vector<std::string> mine;  // this process's five lines, as a lock writes them
    {
        TempDir d;
        FolderLock lock;
        ASSERT_TRUE(lock.take(d.str()).ok);
        mine = lines(text(d / ".tarvin.lock"));
        ASSERT_EQ(mine.size(), 5u);
    }
    // A lock of this process with some of its lines changed, of its first `count` lines.
    const auto with = [&](std::vector<std::pair<std::size_t, std::string>> changes, std::size_t count = 5) {
        std::vector<std::string> l = mine;
        for (const auto& [field, value] : changes) l[field] = value;
        std::string out;
        for (std::size_t n = 0; n < count; ++n) out += l[n] + "\n";
        return out;
    };
    const std::string otherBoot = "00000000-0000-4000-8000-000000000000";
    const std::string otherMachine = "0123456789abcdef0123456789abcdef";
    struct Row {
        const char* what;
        std::string lock;
        bool taken;
        std::string message;
    } rows[] = {
        {"the computer started again since", with({{4, otherBoot}}), true, ""},
        {"its number now runs another program", with({{1, "tarvin"}}), true, ""},
        {"this computer under another name, started again since", with({{2, "renamed"}, {4, otherBoot}}),
         true, ""},
        {"this process's own", with({}), false, Running},
        {"another computer's, told by its machine id", with({{3, otherMachine}, {4, otherBoot}}), false,
         Running},
        {"another computer's, told by its name alone", with({{2, "elsewhere"}}, 3), false, Running},
        {"names no process", with({{0, "0"}}), false, CannotTell},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir d;
        writeFile(d / ".tarvin.lock", Bytes(row.lock.begin(), row.lock.end()));
        FolderLock lock;
        const LockResult r = lock.take(d.str());
        EXPECT_EQ(r.ok, row.taken);
        EXPECT_EQ(r.message, row.message);
        if (row.taken)
            EXPECT_EQ(lines(text(d / ".tarvin.lock")), mine);
        else
            EXPECT_EQ(text(d / ".tarvin.lock"), row.lock);
    }
}

// The machine id from the first file that holds one, a file made for an image
// that names no computer passed over; the boot id with the computer's name
// where none holds one; nothing where there is not even a boot id.
TEST(FolderLock, TheMachineIsToldByItsIdThenItsBootAndName) {
    TempDir d;
    const std::string id = "0123456789abcdef0123456789abcdef", boot = "00000000-0000-4000-8000-000000000001";
    struct Row {
        const char* what;
        const char* etc;  // nullptr: no such file
        const char* dbus;
        const char* bootId;
        std::string expected;
    } rows[] = {
        {"both ids", "fedcba9876543210fedcba9876543210\n", "0123456789abcdef0123456789abcdef\n", nullptr,
         "fedcba9876543210fedcba9876543210"},
        {"the D-Bus id alone", nullptr, "0123456789abcdef0123456789abcdef\n", nullptr, id},
        {"an empty machine-id", "", "0123456789abcdef0123456789abcdef", nullptr, id},
        {"one not yet made", "uninitialized\n", "0123456789abcdef0123456789abcdef\n", nullptr, id},
        {"one cut short", "0123456789abcdef\n", nullptr, "00000000-0000-4000-8000-000000000001\n",
         boot + "@" + hostName()},
        {"no id at all", nullptr, nullptr, "00000000-0000-4000-8000-000000000001\n", boot + "@" + hostName()},
        {"not even a boot id", nullptr, nullptr, nullptr, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const char* name : {"machine-id", "dbus-id", "boot_id"}) fs::remove(d / name);
        const auto put = [&](const char* name, const char* bytes) {
            if (bytes) writeFile(d / name, Bytes(bytes, bytes + std::strlen(bytes)));
        };
        put("machine-id", row.etc);
        put("dbus-id", row.dbus);
        put("boot_id", row.bootId);
        const MachineIdFilesFor files(
            {{(d / "machine-id").string(), (d / "dbus-id").string()}, (d / "boot_id").string()});
        EXPECT_EQ(tarvin::MachineId(), row.expected);
        TempDir folder;
        FolderLock lock;
        ASSERT_TRUE(lock.take(folder.str()).ok);
        EXPECT_EQ(lines(text(folder / ".tarvin.lock")).at(3), row.expected);
    }
}

// On a computer with no machine id, a lock left by a run that ended is taken
// over only when it names this boot of this computer: one that names no
// machine, or another boot of a computer of this name (this one before a
// restart, or another one sharing the folder), may be a living copy's.
TEST(FolderLock, WithoutAMachineIdNoOtherComputersLockIsTakenForOurs) {
    TempDir ids;
    const std::string boot = "00000000-0000-4000-8000-000000000001";
    writeFile(ids / "boot_id", Bytes(boot.begin(), boot.end()));
    const pid_t ended = endedProcess();
    const auto lockOf = [&](const std::string& host, const std::string& machine, const std::string& bootId) {
        return std::to_string(ended) + "\nstore_tests\n" + host + "\n" + machine + "\n" + bootId + "\n";
    };
    const std::string here = hostName(), otherBoot = "00000000-0000-4000-8000-000000000002";
    struct Row {
        const char* what;
        std::string lock;
        std::string message;        // empty: taken over
        std::string withoutBootId;  // where this computer has no boot id either
    } rows[] = {
        {"this boot's own", lockOf(here, boot + "@" + here, boot), "", CannotTell},
        {"no machine id, this name", lockOf(here, "", boot), CannotTell, CannotTell},
        {"no machine id, no name", lockOf("", "", ""), CannotTell, CannotTell},
        {"another boot, this name", lockOf(here, otherBoot + "@" + here, otherBoot), CannotTell, CannotTell},
        {"another boot, another name", lockOf("elsewhere", otherBoot + "@elsewhere", otherBoot), Running,
         Running},
        {"a computer with a machine id", lockOf(here, "0123456789abcdef0123456789abcdef", boot), Running,
         CannotTell},
    };
    for (const bool bootKnown : {true, false}) {
        const MachineIdFilesFor files(
            {{(ids / "none").string()}, (ids / (bootKnown ? "boot_id" : "none")).string()});
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (bootKnown ? "" : ", no boot id here either"));
            TempDir d;
            writeFile(d / ".tarvin.lock", Bytes(row.lock.begin(), row.lock.end()));
            FolderLock lock;
            const LockResult r = lock.take(d.str());
            // With nothing to tell this computer by, no lock is surely its own.
            const std::string& expected = bootKnown ? row.message : row.withoutBootId;
            EXPECT_EQ(r.message, expected);
            if (expected.empty())
                EXPECT_EQ(firstLine(d / ".tarvin.lock"), std::to_string(::getpid()));
            else
                EXPECT_EQ(text(d / ".tarvin.lock"), row.lock);
        }
        // Whoever wrote it, a lock its writer holds now is a running copy's.
        TempDir d;
        const std::string lock = lockOf(here, "", boot);
        writeFile(d / ".tarvin.lock", Bytes(lock.begin(), lock.end()));
        const int holder = ::open((d / ".tarvin.lock").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        FolderLock second;
        EXPECT_EQ(second.take(d.str()).message, Running);
        ::close(holder);
        EXPECT_EQ(text(d / ".tarvin.lock"), lock);
    }
}

// An empty lock whose writer still holds it (it is writing it now) is not
// taken away, and what wrote it cannot be told; once the writer is gone, it is.
TEST(FolderLock, AnEmptyLockStillHeldIsNotTakenAway) {
    TempDir d;
    const fs::path lockFile = d / ".tarvin.lock";
    writeFile(lockFile, Bytes{});
    const int writer = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    FolderLock lock;
    const LockResult refused = lock.take(d.str());
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.held);
    EXPECT_EQ(refused.message, CannotTell);
    EXPECT_EQ(fs::file_size(lockFile), 0u);
    ::close(writer);
    EXPECT_TRUE(lock.take(d.str()).ok);
    EXPECT_EQ(firstLine(lockFile), std::to_string(::getpid()));
}

// Copies started together on a lock left over: one takes the folder, every
// other is refused, however their removals and creations interleave.
TEST(FolderLock, ALeftLockIsTakenOverByOneCopyAlone) {
    constexpr int Copies = 8;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TempDir d;
        const std::string left =
            round % 2 == 0 ? std::string("4")
                           : "999999999\nstore_tests\n" + hostName() + "\n" + tarvin::MachineId() + "\n\n";
        writeFile(d / ".tarvin.lock", Bytes(left.begin(), left.end()));
        int go[2], told[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(told), 0);
        std::vector<pid_t> copies;
        for (int n = 0; n < Copies; ++n) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                char byte = 0;
                if (::read(go[0], &byte, 1) != 1) ::_exit(2);
                FolderLock lock;
                const char ok = lock.take(d.str()).ok ? 'y' : 'n';
                if (::write(told[1], &ok, 1) != 1) ::_exit(2);
                for (;;) ::pause();
            }
            copies.push_back(pid);
        }
        const std::string start(Copies, 'g');
        ASSERT_EQ(::write(go[1], start.data(), start.size()), Copies);
        std::string results;
        for (char c; results.size() < Copies && ::read(told[0], &c, 1) == 1;) results += c;
        const std::string lockOwner = firstLine(d / ".tarvin.lock");
        for (const pid_t pid : copies) killChild(pid);
        for (const int fd : {go[0], go[1], told[0], told[1]}) ::close(fd);
        EXPECT_EQ(std::count(results.begin(), results.end(), 'y'), 1) << results;
        EXPECT_EQ(results.size(), std::size_t{Copies});
        EXPECT_NE(std::find(copies.begin(), copies.end(), std::stoll(lockOwner)), copies.end());
    }
}

// A program whose file was replaced on the disk while it runs (an upgrade, a
// new build) still holds its folder.
TEST(FolderLock, FolderInUseNamesAProgramWhoseFileWasReplacedMeanwhile) {
    TempDir d;
    const fs::path program = d / "tarvin";
    fs::copy_file(fs::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep", program);
    char arg0[] = "tarvin", arg1[] = "60";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, nullptr), 0);
    fs::remove(program);
    const std::string lock = std::to_string(pid) + "\ntarvin\n\n";
    writeFile(d / ".tarvin.lock", Bytes(lock.begin(), lock.end()));
    EXPECT_EQ(tarvin::FolderInUse(d.str()).pid, pid);
    killChild(pid);
    EXPECT_EQ(tarvin::FolderInUse(d.str()).pid, 0);
}

TEST(FolderLock, IsRefusedWhereNoFileCanBeMade) {
    TempDir d;
    fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
    EXPECT_EQ(
        withoutRights([&] {
            FolderLock lock;
            return lock.take(d.str()).message;
        }),
        "Программа не может работать в этой папке: в ней нельзя создать файл \".tarvin.lock\" (нет прав на "
        "запись или папка доступна только для чтения), а значит, нельзя будет и сохранить работу.");
    fs::permissions(d.path(), fs::perms::owner_all);
    FolderLock lock;
    EXPECT_EQ(lock.take((d / "missing").string()).message,
              "Программа не может работать в этой папке: не удалось создать в ней файл \".tarvin.lock\", а "
              "значит, нельзя будет и сохранить работу.");
    EXPECT_TRUE(d.entries().empty());
}

}  // namespace
