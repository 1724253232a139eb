// SPDX-License-Identifier: GPL-3.0-or-later
// What the store relies on the system for, as both systems must give it: a
// replacement that a reader holding the old file open does not stop, names
// never taken twice, a file's identity, a lock that keeps a second holder out
// but not a reader, and names in Cyrillic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "store/Platform.h"
#include "tests/store/StoreFiles.h"

using namespace tarvin;

namespace {

// Joins with a forward slash whatever separator the folder's own string uses, so the calls under
// test must accept such a path on both systems.
std::string path(const storetest::TempDir& dir, const std::string& name) {
    std::string p = dir.path().string();
    p.append("/").append(name);
    return p;
}

// Fatal assertions need a function returning void, so the bytes come in as a parameter and nothing
// goes back. A failed one ends only this helper, not the test that called it. The exclusive open
// also means each name can be written just once per folder.
void writeFile(const std::string& file, const std::string& bytes) {
    const int fd = sys::Open(file, sys::WriteOnly | sys::Create | sys::Exclusive);
    ASSERT_GE(fd, 0) << file << ": " << errno;
    // The count comes back signed, hence the cast. Comparing it with the full size makes a short
    // write fail as well as an error.
    ASSERT_EQ(sys::Write(fd, bytes.data(), bytes.size()), static_cast<std::ptrdiff_t>(bytes.size()));
    ASSERT_EQ(sys::Sync(fd), 0);
    ASSERT_EQ(sys::Close(fd), 0);
}

// Reads from the handle's present position, not from the start, and leaves it at the end. The
// tests rely on this to see where a handle stands. Zero and a negative count both end the loop, so
// an error yields the text gathered so far.
std::string readAll(int fd) {
    std::string text;
    char buf[256];
    for (std::ptrdiff_t n; (n = sys::Read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    return text;
}

// Opens the name afresh, so it shows what the name leads to now. A failed open comes back as text
// such as "errno 2", which then appears in the failed comparison.
std::string readFile(const std::string& file) {
    const int fd = sys::Open(file, sys::ReadOnly);
    if (fd < 0) return std::string("errno ").append(std::to_string(errno));
    std::string text = readAll(fd);
    sys::Close(fd);
    return text;
}

}  // namespace

TEST(Platform, ReplacingAFileAReaderHoldsOpenGivesTheNameTheNewBytesAndTheReaderTheOld) {
    storetest::TempDir dir;
    const std::string target = path(dir, "subjects.txt"), staged = path(dir, "subjects.txt.new");
    writeFile(target, "old");
    writeFile(staged, "new bytes");
    // Opened before the replacement, so this handle is bound to the old file and not to the name.
    const int reader = sys::Open(target, sys::ReadOnly);
    ASSERT_GE(reader, 0);
    sys::FileInfo before, after;
    // Taken while both files exist, so the staged file cannot share this inode number by reuse.
    ASSERT_EQ(sys::FileStatus(reader, before), 0);

    ASSERT_EQ(sys::Replace(staged, target), 0) << errno;
    EXPECT_EQ(readFile(target), "new bytes");
    // Nothing has been read through this handle yet, so the whole old text is expected, not a
    // remainder.
    EXPECT_EQ(readAll(reader), "old");
    sys::Close(reader);
    sys::FileInfo gone;
    // The staged name must vanish: the replacement moves the file and does not copy it.
    EXPECT_EQ(sys::LinkStatus(staged, gone), -1);
    EXPECT_EQ(errno, ENOENT);
    // A new file under the name: the stamp of the old one no longer matches.
    ASSERT_EQ(sys::Status(target, after), 0);
    EXPECT_NE(after.inode, before.inode);
    // "new bytes" is 9 bytes long, against 3 for "old".
    EXPECT_EQ(after.size, 9u);
}

// Tries both ways of taking a name, a rename and an exclusive create. Each must fail with EEXIST,
// and the refused rename must leave source and target as they were.
TEST(Platform, ANameTakenIsNeverTakenAgain) {
    storetest::TempDir dir;
    const std::string kept = path(dir, "matrix.txt.bak"), temp = path(dir, "matrix.txt.bak.new");
    writeFile(kept, "first copy");
    writeFile(temp, "second copy");

    EXPECT_EQ(sys::RenameNoReplace(temp, kept), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(sys::Open(kept, sys::WriteOnly | sys::Create | sys::Exclusive), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile(kept), "first copy");
    EXPECT_EQ(readFile(temp), "second copy");
}

TEST(Platform, AFileIsKnownAgainByItsIdentityAndTwoFilesAreTold) {
    storetest::TempDir dir;
    // Both files hold the same single byte, so neither size nor content can tell them apart.
    writeFile(path(dir, "a"), "1");
    writeFile(path(dir, "b"), "1");
    const int fd = sys::Open(path(dir, "a"), sys::ReadOnly);
    ASSERT_GE(fd, 0);
    sys::FileInfo open, named, other;
    // One status is taken through the handle and one through the name; the two must agree on
    // device and inode for a file to be recognised.
    ASSERT_EQ(sys::FileStatus(fd, open), 0);
    ASSERT_EQ(sys::LinkStatus(path(dir, "a"), named), 0);
    ASSERT_EQ(sys::LinkStatus(path(dir, "b"), other), 0);
    sys::Close(fd);
    EXPECT_EQ(open.kind, sys::Kind::Regular);
    EXPECT_EQ(open.device, named.device);
    EXPECT_EQ(open.inode, named.inode);
    EXPECT_NE(open.inode, other.inode);
    EXPECT_NE(open.modifiedNs, 0);
    EXPECT_NE(open.changedNs, 0);
}

TEST(Platform, ALockKeepsASecondHolderOutButNotAReader) {
    storetest::TempDir dir;
    const std::string lock = path(dir, ".tarvin.lock");
    const int first = sys::Open(lock, sys::ReadWrite | sys::Create | sys::Exclusive);
    ASSERT_GE(first, 0);
    ASSERT_EQ(sys::Lock(first, false), 0);
    const std::string lines = "4242\ntarvin\nhost\n";
    ASSERT_EQ(sys::Write(first, lines.data(), lines.size()), static_cast<std::ptrdiff_t>(lines.size()));

    // A second open within the same process. The lock has to belong to the open handle, since one
    // owned by the process would let this holder in too.
    const int second = sys::Open(lock, sys::ReadOnly | sys::NoFollow | sys::NonBlock);
    ASSERT_GE(second, 0);
    // Passing false makes a taken lock fail at once with EWOULDBLOCK; a waiting call would hang
    // here, as the first holder is in this very thread.
    EXPECT_EQ(sys::Lock(second, false), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    // Who holds it stays readable, from the start and wherever the reader is.
    char head[4] = {};
    EXPECT_EQ(sys::ReadAt(second, head, sizeof head, 0), 4);
    EXPECT_EQ(std::string(head, 4), "4242");
    // The read at offset 0 did not move the position, so all 17 bytes still follow, "4242"
    // included.
    EXPECT_EQ(readAll(second), lines);

    // Closing the handle is what frees the lock; no separate unlock is made, and the second handle
    // can then take it although it was opened for reading only.
    sys::Close(first);
    EXPECT_EQ(sys::Lock(second, false), 0);
    sys::Close(second);
}

TEST(Platform, ReadingAtAnOffsetLeavesThePositionWhereItWas) {
    storetest::TempDir dir;
    writeFile(path(dir, "journal.txt"), "line one\nline two\n");
    const int fd = sys::Open(path(dir, "journal.txt"), sys::ReadOnly);
    ASSERT_GE(fd, 0);
    char first[5] = {};
    // Takes "line " and leaves the position at 5.
    ASSERT_EQ(sys::Read(fd, first, 5), 5);
    char last = 0;
    // The text is 18 bytes, so offset 17 is the final newline and offset 18 is the end, where the
    // read gives 0 and not an error.
    EXPECT_EQ(sys::ReadAt(fd, &last, 1, 17), 1);
    EXPECT_EQ(last, '\n');
    EXPECT_EQ(sys::ReadAt(fd, &last, 1, 18), 0);
    EXPECT_EQ(readAll(fd), "one\nline two\n");
    sys::Close(fd);
}

TEST(Platform, NamesInCyrillicAreFoundAsTheyWereGiven) {
    storetest::TempDir dir;
    const std::string folder = path(dir, "Папка");
    ASSERT_EQ(sys::MakeFolder(folder), 0) << errno;
    const std::string file = std::string(folder).append("/журнал.txt");
    writeFile(file, "Иван");
    std::vector<std::string> names;
    ASSERT_TRUE(sys::FolderNames(folder, names));
    // The list holds bare names without the folder's path, and the exact match also rules out
    // entries such as "." and "..".
    EXPECT_EQ(names, std::vector<std::string>{"журнал.txt"});
    EXPECT_EQ(readFile(file), "Иван");
    sys::FileInfo info;
    ASSERT_EQ(sys::Status(folder, info), 0);
    EXPECT_EQ(info.kind, sys::Kind::Directory);
    std::vector<std::string> top;
    ASSERT_TRUE(sys::FolderNames(dir.path().string(), top));
    EXPECT_EQ(top, std::vector<std::string>{"Папка"});
}

TEST(Platform, WhatIsNotThereIsToldAsMissing) {
    storetest::TempDir dir;
    sys::FileInfo info;
    EXPECT_EQ(sys::Status(path(dir, "none"), info), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(sys::Open(path(dir, "none"), sys::ReadOnly), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(sys::Remove(path(dir, "none")), -1);
    EXPECT_EQ(errno, ENOENT);
}

// Depends on the test executable's name containing "store_tests"; renaming that build target
// breaks it. A search is used instead of equality, so a leading path or a suffix does no harm.
TEST(Platform, ThisProcessIsToldRunningUnderItsOwnProgram) {
    const long long me = sys::ProcessId();
    EXPECT_EQ(sys::StateOf(me), sys::ProcessState::Running);
    const std::optional<std::string> program = sys::ProgramOf(me);
    ASSERT_TRUE(program.has_value());
    EXPECT_NE(program->find("store_tests"), std::string::npos) << *program;
}
