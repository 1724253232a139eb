// SPDX-License-Identifier: GPL-3.0-or-later
// The disk fills up inside a journal line: a small tmpfs of its own, and the
// file size limit, which stops a write part-way as a full disk does, at
// chosen places in the line. A child process works on it, as the
// program does after a change (a line, then a save with its line), then the
// room comes back and the student goes on. No torn line stays, the next line
// tells the lines lost, and the teacher's check finds the journal whole and
// grades the work in full.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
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
    // Appended, not added: GCC 12 at -O3 warns falsely of an overlap in "o" + std::to_string(…).
    const std::string name = std::string("o").append(std::to_string(obj));
    s.Object(obj).Name.assign(name);
    s.Matrix(obj, 1, RightRead) = 1;
    journal.write(rightsEntry(name));
    bool journalled = false;
    const SaveResult saved =
        SaveStore(s, dir, MemoryLevels::Kept, FileLevels::One, [&](const SaveResult& done) {
            journalled = true;
            journal.write(SaveEntry(done, s));
        });
    if (!journalled) journal.write(SaveEntry(saved, s));
}

// Where the disk fills up: the file size limit with this many bytes of the
// next line let through (negative: all but that many), or, with `tmpfs`, a
// small tmpfs of its own whose last page has less room than the line.
struct Cut {
    const char* name;
    long keep = 0;
    bool tmpfs = false;
};
std::ostream& operator<<(std::ostream& os, const Cut& c) { return os << c.name; }

const Cut Cuts[] = {
    {"InsideTheTime", 5},
    {"InsideTheReason", 60},
    {"AllButTheBreak", -1},
    {"OnARealFullDisk", 0, true},
};

constexpr int ChildSkipped = 77;
constexpr std::size_t Page = 4096;

// A mount namespace where a tmpfs can be mounted: as root directly, otherwise
// inside a user namespace of one's own.
bool enterMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool remount(const fs::path& at, const std::string& options) {
    return ::mount("none", at.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
}

// The student's work in `dir`, with the disk full for the second change; what
// the folder holds at the end is copied to `out`, outside any tmpfs.
int work(const Cut& cut, const fs::path& dir, const fs::path& out) {
    if (cut.tmpfs && (!enterMountNamespace() || ::mount("none", dir.c_str(), "tmpfs", 0, "size=1m") != 0))
        return ChildSkipped;
    Store s;
    s.Subject(1).Name.assign("s1");
    if (!SaveStore(s, dir.string()).ok) return 3;
    Store work;
    Journal journal(dir.string());
    journal.write(StartEntry(LoadStore(work, dir.string()), work));
    change(work, journal, dir.string(), 1);
    // The next line, as the journal will stamp it, takes this many bytes.
    const std::size_t line = 19 + 3 + JournalText(rightsEntry("o2")).size() + 4 + 16 + 1;
    const fs::path file = dir / "journal.txt";
    if (cut.tmpfs) {
        // The journal ends where its last page has less room than the line;
        // then no page is left.
        for (;;) {
            const std::size_t room = Page - fs::file_size(file) % Page;
            if (room > 1 && room < line - 1) break;
            journal.write(rightsEntry("o1"));
        }
        struct statvfs vfs {};
        if (::statvfs(dir.c_str(), &vfs) != 0 ||
            !remount(dir, "size=" + std::to_string((vfs.f_blocks - vfs.f_bfree) * vfs.f_bsize)))
            return 3;
    } else {
        const auto keep = static_cast<rlim_t>(cut.keep >= 0 ? cut.keep : static_cast<long>(line) + cut.keep);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{static_cast<rlim_t>(fs::file_size(file)) + keep, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &full) != 0) return 3;
    }
    change(work, journal, dir.string(), 2);
    if (cut.tmpfs) {
        if (!remount(dir, "size=1m")) return 3;
    } else {
        const rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &room) != 0) return 3;
    }
    change(work, journal, dir.string(), 3);
    fs::create_directory(out);
    for (const auto& e : fs::directory_iterator(dir)) fs::copy_file(e.path(), out / e.path().filename());
    return 0;
}

class FullDisk : public ::testing::TestWithParam<Cut> {};

TEST_P(FullDisk, LeavesNoTornLineAndTheJournalGradesWhole) {
    const Cut& cut = GetParam();
    TempDir root;
    fs::create_directory(root / "store");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(work(cut, root / "store", root / "after"));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == ChildSkipped) GTEST_SKIP() << "no tmpfs of one's own can be mounted here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string dir = (root / "after").string();

    // Every line whole and chained: the start, a change and its save (and on
    // the tmpfs the lines that filled its page), then the next change, whose
    // line tells the two lost, and its save.
    const Bytes bytes = readFile(root / "after" / "journal.txt");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<JournalLine> lines;
    for (std::string text; std::getline(in, text);) {
        const std::optional<JournalLine> l = ParseJournalLine(text);
        ASSERT_TRUE(l && !l->check.empty()) << text;
        lines.push_back(*l);
    }
    ASSERT_GE(lines.size(), 5u);
    if (!cut.tmpfs) {
        ASSERT_EQ(lines.size(), 5u);
    }
    const JournalLine& told = lines[lines.size() - 2];
    EXPECT_EQ(told.on, "\"o3\"");
    EXPECT_TRUE(told.reason.starts_with("r; перед этой строкой не записаны в журнал 2 события, начиная с "))
        << told.reason;
    const std::string why = cut.tmpfs ? "на диске нет места" : "файл больше допустимого размера";
    EXPECT_TRUE(told.reason.ends_with(" (файл \"journal.txt\": " + why + ")")) << told.reason;
    EXPECT_EQ(lines.back().what, "сохранение");

    const std::string last = std::to_string(lines.size());
    const std::string note = dir + "/journal.txt:" + std::to_string(lines.size() - 1) +
                             " tells of lines the program could not write before it\n";
    std::ostringstream out, err;
    EXPECT_EQ(RunStoreTool({"journal", "--check", dir}, out, err), 0) << out.str() << err.str();
    EXPECT_EQ(out.str(), dir + ": whole: " + last + " lines chained, the store files match the last save, " +
                             dir + "/journal.txt:" + last + "\n  " + note);
    EXPECT_EQ(err.str(), "");

    // The work is graded in full (the change the disk lost was made again),
    // with the same note.
    const fs::path lab = root / "lab.txt";
    std::ofstream(lab) << "expect journal administrator rights \"o1\" done\n"
                          "expect journal administrator rights \"o3\" done\n"
                          "expect rights \"s1\" \"o3\" r\n";
    std::ostringstream graded, gradedErr;
    EXPECT_EQ(RunStoreTool({"grade", lab.string(), dir}, graded, gradedErr), 0) << gradedErr.str();
    EXPECT_EQ(graded.str(), dir + ": 3 of 3 points\n  " + note);
}

INSTANTIATE_TEST_SUITE_P(Cuts, FullDisk, ::testing::ValuesIn(Cuts),
                         [](const ::testing::TestParamInfo<Cut>& c) { return std::string(c.param.name); });

}  // namespace
