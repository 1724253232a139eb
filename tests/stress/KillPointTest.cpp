// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed at each of its steps in turn: every write, sync, rename, link
// and removal that the save makes, those of the copies it keeps and of its
// journal line included. A child process saves and is killed with SIGKILL
// just before step k, for every k; after each kill the next start runs as the
// program's does, and then the three store files are all as before the save
// or all as the save wrote them, never mixed, every copy beside them is whole,
// nothing else is left, and the journal is whole, matches the files and tells
// of no change outside the program. The same for tarvin-store build --force,
// which saves alike and keeps no journal. Then a student's session of several
// changes, killed at random steps, goes on after the start honestly: the
// journal stays whole (TARVIN_STRESS_STEPS kills, TARVIN_STRESS_SEED).
//
// The steps are counted by this program's own definitions of the calls, which
// stand in for the C library's and pass every call on to it.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <random>
#include <sstream>

#include "store/Entries.h"
#include "store/ErrorWords.h"
#include "store/Journal.h"
#include "tests/stress/Env.h"
#include "tests/stress/Stress.h"
#include "tools/Scenario.h"
#include "tools/StoreTool.h"

namespace {

// Armed only in a child that is to be killed; elsewhere the calls just pass.
bool armed = false;
long killAt = LONG_MAX;
long steps = 0;

void step() {
    if (armed && ++steps == killAt) ::raise(SIGKILL);
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
ssize_t write(int fd, const void* buf, size_t n) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    step();
    return next(fd, buf, n);
}
int fsync(int fd) {
    static const auto next = real<int (*)(int)>("fsync");
    step();
    return next(fd);
}
int rename(const char* from, const char* to) noexcept {
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    step();
    return next(from, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept {
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    step();
    return next(fromDir, from, toDir, to, flags);
}
int link(const char* from, const char* to) noexcept {
    static const auto next = real<int (*)(const char*, const char*)>("link");
    step();
    return next(from, to);
}
int unlink(const char* path) noexcept {
    static const auto next = real<int (*)(const char*)>("unlink");
    step();
    return next(path);
}
}

namespace {

using namespace stresstest;
using tarvin::Store;

Three imagesOf(const Store& s) {
    Three t;
    t.files[0] = tarvin::EncodeFile(s, tarvin::StoreFile::Matrix);
    t.files[1] = tarvin::EncodeFile(s, tarvin::StoreFile::Objects);
    t.files[2] = tarvin::EncodeFile(s, tarvin::StoreFile::Subjects, true);
    return t;
}

void writeBytes(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// One way of saving: what the folder holds before, what the save is to
// write, and the save itself as the child runs it; `journal` when the folder
// keeps a journal, as the program's does, and `checked` when that journal is
// to be whole after the kill (it can be only where the files loaded whole
// before the save, for a line to name their digest).
struct Saving {
    const char* name;
    std::function<void(const fs::path& dir)> prepare;
    std::function<Three()> after;
    std::function<bool(const fs::path& dir)> save;
    bool journal = true;
    bool checked = true;
};

// The program's save after a change: its line goes into the journal before
// the save's last step, and after it when the save stopped before that.
bool saveAsTheProgram(Store& s, const fs::path& dir, tarvin::MemoryLevels levels) {
    tarvin::Journal journal(dir.string());
    bool journalled = false;
    const tarvin::SaveResult saved = tarvin::SaveStore(s, dir.string(), levels, tarvin::FileLevels::One,
                                                       [&](const tarvin::SaveResult& done) {
                                                           journalled = true;
                                                           journal.write(tarvin::SaveEntry(done, s));
                                                       });
    if (!journalled) journal.write(tarvin::SaveEntry(saved, s));
    return saved.ok;
}

// The program's start: a save cut short finished or undone and told, the
// files loaded, the start's line.
void startAsTheProgram(Store& s, const fs::path& dir) {
    const tarvin::RecoverResult recovered =
        tarvin::FinishInterruptedSave(dir.string(), tarvin::MarkerKept::UntilTold);
    tarvin::Journal journal(dir.string());
    if (const std::optional<tarvin::JournalEntry> told = tarvin::RecoveryEntry(recovered)) {
        journal.write(*told);
        tarvin::ForgetInterruptedSave(dir.string());
    }
    journal.write(tarvin::StartEntry(tarvin::LoadStore(s, dir.string()), s));
}

// What `journal --check` says of the folder, when it says anything but that
// the journal is whole, matches the files and has no note.
std::string journalDoubts(const fs::path& dir) {
    std::ostringstream out, err;
    const int code = tarvin::RunStoreTool({"journal", "--check", dir.string()}, out, err);
    const std::string said = out.str();
    const std::string whole = dir.string() + ": whole: ";
    if (code == 0 && err.str().empty() && said.starts_with(whole) && said.find('\n') == said.size() - 1)
        return {};
    return said + err.str();
}
std::ostream& operator<<(std::ostream& os, const Saving& s) { return os << s.name; }

// The child: saves, killed before step `at` (never with LONG_MAX); exits
// with 0 after a save that succeeded, and tells how many steps it took.
pid_t saveIn(const Saving& saving, const fs::path& dir, long at, int tell) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    killAt = at;
    armed = true;
    const bool ok = saving.save(dir);
    armed = false;
    const long taken = steps;
    if (tell >= 0 && ::write(tell, &taken, sizeof taken) != sizeof taken) ::_exit(3);
    ::_exit(ok ? 0 : 2);
}

Three read(const fs::path& dir) {
    Three t;
    for (int f = 0; f < 3; ++f) t.files[f] = readFile(dir / StoreFileNames[f]);
    return t;
}

bool same(const Three& a, const Three& b) {
    return a.files[0] == b.files[0] && a.files[1] == b.files[1] && a.files[2] == b.files[2];
}

class KilledSave : public ::testing::TestWithParam<Saving> {};

TEST_P(KilledSave, LeavesAllThreeOldOrAllThreeNewAfterTheNextStart) {
    const Saving& saving = GetParam();
    TempDir counted;
    saving.prepare(counted.path());
    const Three before = read(counted.path());
    std::map<std::string, Bytes> original;
    for (int f = 0; f < 3; ++f) original[StoreFileNames[f]] = before.files[f];
    const Three after = saving.after();
    ASSERT_FALSE(same(before, after));

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t pid = saveIn(saving, counted.path(), LONG_MAX, pipe[1]);
    ::close(pipe[1]);
    long total = 0;
    ASSERT_EQ(::read(pipe[0], &total, sizeof total), static_cast<ssize_t>(sizeof total));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(same(read(counted.path()), after));
    ASSERT_GE(total, 8) << "too few steps counted";

    int olds = 0, news = 0;
    for (long at = 1; at <= total; ++at) {
        SCOPED_TRACE("killed before step " + std::to_string(at) + " of " + std::to_string(total));
        TempDir d;
        saving.prepare(d.path());
        const pid_t child = saveIn(saving, d.path(), at, -1);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        // Graded before any start, the folder is judged as the start will
        // leave it: never untrusted.
        if (saving.checked) {
            std::ostringstream out, err;
            EXPECT_EQ(tarvin::RunStoreTool({"journal", "--check", d.str()}, out, err), 0)
                << out.str() << err.str();
        }
        // The next start.
        if (saving.journal) {
            Store started;
            startAsTheProgram(started, d.path());
            if (saving.checked) {
                EXPECT_EQ(journalDoubts(d.path()), "");
            }
        } else {
            const tarvin::RecoverResult recovered = tarvin::FinishInterruptedSave(d.str());
            ASSERT_TRUE(recovered.ok) << tarvin::RecoverFailureWords(recovered);
        }
        const Three now = read(d.path());
        const bool old = now.files[0] == before.files[0] && now.files[1] == before.files[1] &&
                         now.files[2] == before.files[2];
        const bool whole = now.files[0] == after.files[0] && now.files[1] == after.files[1] &&
                           now.files[2] == after.files[2];
        ASSERT_TRUE(old || whole) << "matrix " << (now.files[0] == after.files[0] ? "new" : "old")
                                  << ", objects " << (now.files[1] == after.files[1] ? "new" : "old")
                                  << ", subjects " << (now.files[2] == after.files[2] ? "new" : "old");
        olds += old;
        news += whole;
        // Beside them only whole copies, and a lock that the kill left.
        for (const std::string& e : listing(d.path())) {
            if (e == "matrix.txt" || e == "objects.txt" || e == "subjects.txt" || e == ".tarvin.lock" ||
                (saving.journal && e == "journal.txt"))
                continue;
            ASSERT_TRUE(e.size() > 4 && e.ends_with(".bak")) << e;
            EXPECT_EQ(readFile(d / e), original.at(e.substr(0, e.find(".txt") + 4))) << e;
        }
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
    std::printf("%s: %ld steps, a kill before each: %d left the old files, %d the new ones\n", saving.name,
                total, olds, news);
}

Store generation(int n) {
    Store s;
    for (int j = 1; j <= tarvin::MaxObjects; ++j)
        s.Object(j).Name.assign(
            std::string("o").append(std::to_string(j)).append("-").append(std::to_string(n)));
    for (int i = 1; i <= tarvin::MaxSubjects; ++i) {
        s.Subject(i).Name.assign(
            std::string("s").append(std::to_string(i)).append("-").append(std::to_string(n)));
        s.Subject(i).BaseLev = 1 + (i + n) % 4;
    }
    for (std::size_t k = 0; k < s.matrix.size(); ++k)
        s.matrix[k] = static_cast<std::uint8_t>((k + static_cast<std::size_t>(n)) % 2);
    return s;
}

void writeGeneration(const fs::path& dir, int n) {
    const Three t = imagesOf(generation(n));
    for (int f = 0; f < 3; ++f) writeBytes(dir / StoreFileNames[f], t.files[f]);
}

// The journal the program's start on the folder begins.
void started(const fs::path& dir) {
    Store s;
    startAsTheProgram(s, dir);
}

// The new tables over what a load of `dir` knows of its files, saved and
// journalled as the program does after a change.
bool saveGenerationTwo(const fs::path& dir) {
    Store s;
    tarvin::LoadStore(s, dir.string());
    const Store two = generation(2);
    s.subjects = two.subjects;
    s.objects = two.objects;
    s.matrix = two.matrix;
    return saveAsTheProgram(s, dir, tarvin::MemoryLevels::Kept);
}

// Generation one with a matrix cell changed, and with `objects` an object's
// name too: a save that replaces one file, or two of the three.
Store generationOneChanged(bool objects) {
    Store s = generation(1);
    s.Matrix(2, 3, 1) ^= 1;
    if (objects) s.Object(4).Name.assign("o4-changed");
    return s;
}

bool saveChanged(const fs::path& dir, bool objects) {
    Store s;
    tarvin::LoadStore(s, dir.string());
    const Store changed = generationOneChanged(objects);
    s.objects = changed.objects;
    s.matrix = changed.matrix;
    return saveAsTheProgram(s, dir, tarvin::MemoryLevels::Kept);
}

std::string scenario(int n) {
    std::ostringstream text;
    text << "subject \"s-" << n << "\" level 2\nobject \"o-" << n << "\" level 1\nrights \"s-" << n
         << "\" \"o-" << n << "\" rw\n";
    return text.str();
}

Three built(int n) { return imagesOf(tarvin::ParseScenario(scenario(n)).store); }

// Where the build's scenarios are written, apart from the folders built: made
// in the test's own process, and removed with everything in it when that ends
// (a killed child leaves its scenario there).
const TempDir& scenarios() {
    static const TempDir dir;
    return dir;
}
fs::path scenarioFor(const fs::path& dir) { return scenarios() / (dir.filename().string() + ".tarvin"); }

void prepareBuild(const fs::path& dir, int n) {
    const Three t = built(1);
    for (int f = 0; f < 3; ++f) writeBytes(dir / StoreFileNames[f], t.files[f]);
    std::ofstream(scenarioFor(dir)) << scenario(n);
}

bool build(const fs::path& dir) {
    std::ostringstream out, err;
    return tarvin::RunStoreTool({"build", "--force", scenarioFor(dir).string(), dir.string()}, out, err) == 0;
}

const Saving Savings[] = {
    {"TheProgramsSave",
     [](const fs::path& dir) {
         writeGeneration(dir, 1);
         started(dir);
     },
     [] { return imagesOf(generation(2)); }, saveGenerationTwo},
    {"TheProgramsSaveOfOneFile",
     [](const fs::path& dir) {
         writeGeneration(dir, 1);
         started(dir);
     },
     [] { return imagesOf(generationOneChanged(false)); },
     [](const fs::path& dir) { return saveChanged(dir, false); }},
    {"TheProgramsSaveOfTwoFiles",
     [](const fs::path& dir) {
         writeGeneration(dir, 1);
         started(dir);
     },
     [] { return imagesOf(generationOneChanged(true)); },
     [](const fs::path& dir) { return saveChanged(dir, true); }},
    // Subjects end inside a record: they and the matrix after them were not
    // loaded, and the save keeps both in copies before it replaces them.
    {"TheProgramsSaveWithCopies",
     [](const fs::path& dir) {
         writeGeneration(dir, 1);
         Bytes subjects = readFile(dir / "subjects.txt");
         subjects.resize(3 * 5172 + 100);
         writeBytes(dir / "subjects.txt", subjects);
         started(dir);
     },
     [] { return imagesOf(generation(2)); }, saveGenerationTwo, true, false},
    {"StoreToolBuild", [](const fs::path& dir) { prepareBuild(dir, 2); }, [] { return built(2); }, build,
     false, false},
};

// A student's session: `changes` changes, each journalled and saved as the
// program does after a change.
constexpr int SessionChanges = 4;
void session(const fs::path& dir, int from) {
    Store s;
    tarvin::LoadStore(s, dir.string());
    for (int n = from; n < from + SessionChanges; ++n) {
        s.Object(1).Name.assign("o-" + std::to_string(n));
        s.Matrix(1, 1, 1 + n % 5) ^= 1;
        tarvin::Journal(dir.string())
            .write({tarvin::AdministratorWho, tarvin::Act::Rights, "\"o\"", tarvin::Verdict::Done, {}});
        saveAsTheProgram(s, dir, tarvin::MemoryLevels::Kept);
    }
}

// The child: the session, killed before step `at`; tells the steps taken.
pid_t sessionIn(const fs::path& dir, long at, int tell) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    killAt = at;
    armed = true;
    session(dir, 0);
    armed = false;
    const long taken = steps;
    if (tell >= 0 && ::write(tell, &taken, sizeof taken) != sizeof taken) ::_exit(3);
    ::_exit(0);
}

// The child: the next start, killed before its own step `at` (a start that
// gets that far ends by itself).
pid_t startIn(const fs::path& dir, long at) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    killAt = at;
    armed = true;
    started(dir);
    ::_exit(0);
}

TEST(KilledSession, AnHonestStudentsJournalStaysWholeAfterEveryKill) {
    const auto prepare = [](const fs::path& dir) {
        writeGeneration(dir, 1);
        started(dir);
    };
    long total = 0;
    {
        TempDir counted;
        prepare(counted.path());
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t pid = sessionIn(counted.path(), LONG_MAX, pipe[1]);
        ::close(pipe[1]);
        ASSERT_EQ(::read(pipe[0], &total, sizeof total), static_cast<ssize_t>(sizeof total));
        ::close(pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_EQ(journalDoubts(counted.path()), "");
    }
    const unsigned long seed = envNumber("TARVIN_STRESS_SEED", 1);
    const unsigned long kills = envNumber("TARVIN_STRESS_STEPS", 40);
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<long> point(1, total);
    int notTrusted = 0, falseNotes = 0;
    for (unsigned long k = 0; k < kills; ++k) {
        const long at = point(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(k) + ", before step " +
                     std::to_string(at) + " of " + std::to_string(total));
        TempDir d;
        prepare(d.path());
        const pid_t child = sessionIn(d.path(), at, -1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // Every other time the next start is killed too, at one of its first
        // steps; then a start, and the student goes on: the journal is whole
        // after each.
        if (k % 2 == 1) {
            const pid_t start = startIn(d.path(), 1 + static_cast<long>(k / 2 % 6));
            ASSERT_EQ(::waitpid(start, &status, 0), start);
            ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        }
        started(d.path());
        for (const bool goneOn : {false, true}) {
            if (goneOn) session(d.path(), 100);
            const std::string doubts = journalDoubts(d.path());
            EXPECT_EQ(doubts, "") << (goneOn ? "after the session went on" : "after the start");
            notTrusted += doubts.find("not trusted") != std::string::npos;
            falseNotes += doubts.find("changed outside the program") != std::string::npos;
        }
    }
    std::printf(
        "a session of %ld steps killed %lu times (seed %lu), checked after the start and after more "
        "work: %d not trusted, %d false notes\n",
        total, kills, seed, notTrusted, falseNotes);
}

INSTANTIATE_TEST_SUITE_P(Savings, KilledSave, ::testing::ValuesIn(Savings),
                         [](const ::testing::TestParamInfo<Saving>& s) { return std::string(s.param.name); });

}  // namespace
