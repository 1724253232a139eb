// SPDX-License-Identifier: GPL-3.0-or-later
// The disk fills up inside a journal line. The file size limit stops a write
// part-way as a full disk does; a child process works under it, as the
// program does after a change (a line, then a save with its line), then the
// room comes back and the student goes on. No torn line stays, the next line
// tells the lines lost, and the teacher's check finds the journal whole and
// grades the work in full.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "store/Cp1251.h"
#include "store/Entries.h"
#include "store/Journal.h"
#include "tests/stress/Stress.h"
#include "tools/StoreTool.h"

namespace {

using namespace stresstest;
using namespace tarvin;

// The change the student makes: the rights of subject 1 on object `obj`.
JournalEntry rightsEntry(const std::string& obj) {
    return {AdministratorWho, Act::Rights, QuoteName(obj), Verdict::Done, "r"};
}

void change(Store& s, Journal& journal, const std::string& dir, int obj) {
    const std::string name = "o" + std::to_string(obj);
    s.Object(obj).Name.assign(name);
    s.Matrix(obj, 1, RightRead) = 1;
    journal.write(rightsEntry(name));
    bool journalled = false;
    const SaveResult saved = SaveStore(s, dir, MemoryLevels::Kept, [&](const SaveResult& done) {
        journalled = true;
        journal.write(SaveEntry(done, s));
    });
    if (!journalled) journal.write(SaveEntry(saved, s));
}

// The bytes of the next line that the disk takes: a few of its time, some
// of its text, all but its line break.
struct Cut {
    const char* name;
    long keep;  // bytes of the line; negative: all but that many
};
std::ostream& operator<<(std::ostream& os, const Cut& c) { return os << c.name; }

const Cut Cuts[] = {
    {"InsideTheTime", 5},
    {"InsideTheReason", 60},
    {"AllButTheBreak", -1},
};

class FullDisk : public ::testing::TestWithParam<Cut> {};

TEST_P(FullDisk, LeavesNoTornLineAndTheJournalGradesWhole) {
    TempDir d;
    const std::string dir = d.str();
    Store s;
    s.Subject(1).Name.assign("s1");
    ASSERT_TRUE(SaveStore(s, dir).ok);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Store work;
        Journal journal(dir);
        journal.write(StartEntry(LoadStore(work, dir), work));
        change(work, journal, dir, 1);
        // The next line, as the journal will stamp it, takes this many bytes.
        const std::size_t line = 19 + 3 + JournalText(rightsEntry("o2")).size() + 4 + 16 + 1;
        const Cut& cut = GetParam();
        const auto keep = static_cast<rlim_t>(cut.keep >= 0 ? cut.keep : static_cast<long>(line) + cut.keep);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{static_cast<rlim_t>(fs::file_size(d / "journal.txt")) + keep, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &full) != 0) ::_exit(3);
        change(work, journal, dir, 2);
        const rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &room) != 0) ::_exit(3);
        change(work, journal, dir, 3);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Every line whole and chained: the start, a change and its save, then
    // the next change, whose line tells the two lost, and its save.
    const Bytes bytes = readFile(d / "journal.txt");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<JournalLine> lines;
    for (std::string text; std::getline(in, text);) {
        const std::optional<JournalLine> l = ParseJournalLine(text);
        ASSERT_TRUE(l && !l->check.empty()) << text;
        lines.push_back(*l);
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3].on, "\"o3\"");
    EXPECT_TRUE(
        lines[3].reason.starts_with("r; перед этой строкой не записаны в журнал 2 события, начиная с "))
        << lines[3].reason;
    EXPECT_TRUE(lines[3].reason.ends_with(" (файл \"journal.txt\": файл больше допустимого размера)"))
        << lines[3].reason;
    EXPECT_EQ(lines[4].what, "сохранение");

    std::ostringstream out, err;
    EXPECT_EQ(RunStoreTool({"journal", "--check", dir}, out, err), 0) << out.str() << err.str();
    EXPECT_EQ(out.str(), dir + ": whole: 5 lines chained, the store files match the last save, " + dir +
                             "/journal.txt:5\n  " + dir +
                             "/journal.txt:4 tells of lines the program could not write before it\n");
    EXPECT_EQ(err.str(), "");

    // The work is graded in full (the change the disk lost was made again),
    // with the same note.
    const fs::path lab = d / "lab.txt";
    std::ofstream(lab) << "expect journal administrator rights \"o1\" done\n"
                          "expect journal administrator rights \"o3\" done\n"
                          "expect rights \"s1\" \"o3\" r\n";
    std::ostringstream graded, gradedErr;
    EXPECT_EQ(RunStoreTool({"grade", lab.string(), dir}, graded, gradedErr), 0) << gradedErr.str();
    EXPECT_EQ(graded.str(), dir + ": 3 of 3 points\n  " + dir +
                                "/journal.txt:4 tells of lines the program could not write before it\n");
}

INSTANTIATE_TEST_SUITE_P(Cuts, FullDisk, ::testing::ValuesIn(Cuts),
                         [](const ::testing::TestParamInfo<Cut>& c) { return std::string(c.param.name); });

}  // namespace
