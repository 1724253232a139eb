// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives: a hand-in written and read back whole, and archives no student
// tool writes refused before a byte of them is used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "store/Journal.h"
#include "store/Platform.h"
#include "store/Store.h"
#include "store/Submission.h"
#include "store/Zip.h"
#include "tests/support/Zips.h"

namespace fs = std::filesystem;

namespace tarvin::test {
namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class ZipTest : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        const std::string made = tarvin::sys::MakeTemporaryFolder("ziptest-");
        ASSERT_FALSE(made.empty());
        root = made;
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const char* name) const { return (root / name).string(); }
    static bool all(std::string_view) { return true; }
};

struct Hostile {
    const char* what;
    std::vector<RawEntry> entries;
    ZipRefusal refusal;
    const char* entry;
};

class Refused : public ZipTest, public ::testing::WithParamInterface<Hostile> {};

// Each is refused whole, its other files with it, and names the entry at
// fault (libarchive shows a Windows name's backslashes as slashes).
TEST_P(Refused, NamesTheEntryAndGivesNothing) {
    std::vector<RawEntry> entries{{"subjects.txt", "store"}};
    for (const RawEntry& e : GetParam().entries) entries.push_back(e);
    entries.push_back({"journal.txt", "journal"});
    WriteRawZip(at("hostile.zip"), entries);
    const ZipRead read = ReadZip(at("hostile.zip"), all);
    EXPECT_EQ(read.refusal, GetParam().refusal);
    EXPECT_EQ(read.entry, GetParam().entry);
    EXPECT_TRUE(read.members.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Archives, Refused,
    ::testing::Values(
        Hostile{"UpOneFolder", {{"../subjects.txt", "x"}}, ZipRefusal::UnsafeName, "../subjects.txt"},
        Hostile{"UpInTheMiddle",
                {{"lab/../../etc/cron.d/x", "x"}},
                ZipRefusal::UnsafeName,
                "lab/../../etc/cron.d/x"},
        Hostile{"UpWithBackslashes", {{"lab\\..\\..\\x", "x"}}, ZipRefusal::UnsafeName, "lab/../../x"},
        Hostile{"FromTheRoot", {{"/etc/passwd", "x"}}, ZipRefusal::UnsafeName, "/etc/passwd"},
        Hostile{"FromADrive", {{"C:\\Windows\\x", "x"}}, ZipRefusal::UnsafeName, "C:/Windows/x"},
        Hostile{"ALinkOutside", {{"matrix.txt", "/etc/shadow", true}}, ZipRefusal::Link, "matrix.txt"},
        Hostile{"ALinkInside", {{"objects.txt", "subjects.txt", true}}, ZipRefusal::Link, "objects.txt"}),
    [](const auto& c) { return std::string(c.param.what); });

TEST(SafeZipName, TellsANameThatStaysInsideItsFolder) {
    for (const char* safe :
         {"subjects.txt", "lab/subjects.txt", "a/b/c/", "..hidden", "x..", "./x", "lab\\journal.txt"})
        EXPECT_TRUE(SafeZipName(safe)) << safe;
    for (const char* unsafe :
         {"", "..", "../x", "a/..", "a/../../x", "\\x", "/x", "c:x", "D:\\x", "a\\..\\..\\x"})
        EXPECT_FALSE(SafeZipName(unsafe)) << unsafe;
}

TEST_F(ZipTest, AnEntryAskedForPastItsLimitIsRefusedOneNotAskedForIsPassedOver) {
    const std::string big(5000, '\0');  // a few bytes deflated, five thousand unpacked
    WriteRawZip(at("big.zip"), {{"report.pdf", big}, {"subjects.txt", "s"}, {"journal.txt", big}});
    const auto journal = [](std::string_view name) {
        return name == "journal.txt" || name == "subjects.txt";
    };
    ZipRead read = ReadZip(at("big.zip"), journal, {.entryBytes = 4096, .totalBytes = 1 << 20});
    EXPECT_EQ(read.refusal, ZipRefusal::TooLarge);
    EXPECT_EQ(read.entry, "journal.txt");
    EXPECT_EQ(read.limit, 4096u);
    EXPECT_TRUE(read.members.empty());
    // All asked for together count too.
    read = ReadZip(at("big.zip"), journal, {.entryBytes = 8192, .totalBytes = 5000});
    EXPECT_EQ(read.refusal, ZipRefusal::TooLarge);
    EXPECT_EQ(read.limit, 5000u);
    // Within the limits: only what was asked for is read, the large report passed over.
    read = ReadZip(at("big.zip"), journal, {.entryBytes = 8192, .totalBytes = 8192});
    ASSERT_TRUE(read.ok()) << read.detail;
    EXPECT_EQ(read.names, (std::vector<std::string>{"report.pdf", "subjects.txt", "journal.txt"}));
    ASSERT_EQ(read.members.size(), 2u);
    EXPECT_EQ(read.members[0].name, "subjects.txt");
    EXPECT_EQ(read.members[1].bytes, big);
    // And an archive of more entries than the limit is refused at the first past it.
    read = ReadZip(at("big.zip"), journal, {.entries = 2});
    EXPECT_EQ(read.refusal, ZipRefusal::TooMany);
    EXPECT_EQ(read.entry, "journal.txt");
}

TEST_F(ZipTest, WhatIsNotAWholeZipIsNotRead) {
    writeFile(root / "text.zip", "subjects.txt objects.txt matrix.txt\n");
    ZipRead read = ReadZip(at("text.zip"), all);
    EXPECT_EQ(read.refusal, ZipRefusal::Unreadable);
    EXPECT_FALSE(read.detail.empty());
    EXPECT_EQ(ReadZip(at("none.zip"), all).refusal, ZipRefusal::Unreadable);
    // An archive cut short loses its central directory: nothing of it is read.
    WriteRawZip(at("whole.zip"), {{"subjects.txt", std::string(3000, 's')}, {"journal.txt", "j"}}, true);
    const std::string whole = readFile(root / "whole.zip");
    writeFile(root / "cut.zip", whole.substr(0, whole.size() - 30));
    read = ReadZip(at("cut.zip"), all);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.members.empty());
    // A byte of a file's data changed: its check sum no longer holds.
    std::string flipped = whole;
    const std::size_t data = flipped.find(std::string(100, 's'));
    ASSERT_NE(data, std::string::npos);
    flipped[data + 50] = 't';
    writeFile(root / "flipped.zip", flipped);
    read = ReadZip(at("flipped.zip"), all);
    EXPECT_EQ(read.refusal, ZipRefusal::Damaged);
    EXPECT_EQ(read.entry, "subjects.txt");
}

// The hand-in of a folder: its five files as they are on the disk, at the top
// of the archive, and nothing else of the folder.
TEST_F(ZipTest, AHandInHoldsTheFoldersStoreFilesAndJournalsAndNothingElse) {
    Store s;
    s.Subject(1).Name.assign("A");
    ASSERT_TRUE(SaveStore(s, root.string()).ok);
    writeFile(root / JournalFile, "line 2\n");
    writeFile(root / OlderJournalFile, "line 1\n");
    for (const char* other :
         {".tarvin.lock", "matrix.txt.new", ".tarvin.commit", "notes.odt", "journal.2.txt"})
        writeFile(root / other, "other");
    fs::create_directory(root / "old");
    writeFile(root / "old" / "subjects.txt", "old");
    const SubmissionWritten written = WriteSubmission(root.string(), at("hand-in.zip"));
    ASSERT_TRUE(written.ok) << written.error << written.detail;
    const std::vector<std::string> five{"subjects.txt", "objects.txt", "matrix.txt", "journal.1.txt",
                                        "journal.txt"};
    EXPECT_EQ(written.files, five);
    const ZipRead read = ReadZip(at("hand-in.zip"), all);
    ASSERT_TRUE(read.ok()) << read.detail;
    EXPECT_EQ(read.names, five);
    for (const ZipMember& m : read.members) EXPECT_EQ(m.bytes, readFile(root / m.name)) << m.name;

    // Before the journal grows past its limit there is no journal.1.txt.
    fs::remove(root / OlderJournalFile);
    ASSERT_TRUE(WriteSubmission(root.string(), at("hand-in.zip")).ok);
    EXPECT_EQ(ReadZip(at("hand-in.zip"), all).names,
              (std::vector<std::string>{"subjects.txt", "objects.txt", "matrix.txt", "journal.txt"}));
}

TEST_F(ZipTest, AHandInThatCannotBeMadeLeavesWhatWasThere) {
    Store s;
    ASSERT_TRUE(SaveStore(s, root.string()).ok);
    writeFile(root / "old.zip", "the last hand-in");
    // No store file to grade: nothing is written.
    fs::remove(root / "matrix.txt");
    SubmissionWritten written = WriteSubmission(root.string(), at("old.zip"));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.file, "matrix.txt");
    EXPECT_EQ(written.error, ENOENT);
    EXPECT_EQ(readFile(root / "old.zip"), "the last hand-in");
    // A folder at a journal's name is told as one, never as a failure with no cause.
    ASSERT_TRUE(SaveStore(s, root.string()).ok);
    fs::create_directory(root / JournalFile);
    written = WriteSubmission(root.string(), at("old.zip"));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.file, JournalFile);
    EXPECT_EQ(written.error, EISDIR);
    EXPECT_EQ(readFile(root / "old.zip"), "the last hand-in");
    fs::remove(root / JournalFile);
    // A folder where the archive should go: it stays, and no part file is left beside it.
    ASSERT_TRUE(SaveStore(s, root.string()).ok);
    fs::create_directory(root / "taken.zip");
    written = WriteSubmission(root.string(), at("taken.zip"));
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.file.empty());
    EXPECT_NE(written.error, 0);
    EXPECT_TRUE(fs::is_directory(root / "taken.zip"));
    for (const fs::directory_entry& e : fs::directory_iterator(root))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST(FileNameOf, KeepsLettersAndBlanksAndReplacesWhatAFileNameCannotHold) {
    EXPECT_EQ(FileNameOf("Иван Петров"), "Иван Петров");
    EXPECT_EQ(FileNameOf(" a/b\\c:d*e?f\"g<h>i|j\tk. "), "a_b_c_d_e_f_g_h_i_j_k");
    EXPECT_EQ(FileNameOf(""), "работа");
    EXPECT_EQ(FileNameOf("..."), "работа");
}

}  // namespace
}  // namespace tarvin::test
