// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the program per folder: the lock file, a second copy refused,
// a lock left by a killed run taken over (a whole, an empty or a cut one),
// and a folder where no lock can be made.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "store/FolderLock.h"
#include "tests/store/StoreFiles.h"

namespace {

using namespace storetest;
using tarvin::FolderLock;
using tarvin::LockResult;

const std::string Running =
    "Программа уже работает в этой папке. Вторая копия закрывается, не прочитав и не записав файлов "
    "хранилища: продолжайте работу в первой.";

std::string firstLine(const fs::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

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
