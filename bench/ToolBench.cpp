// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's commands over large journals, each against the floor no
// reader of the same files beats: `/bin/cat FILES >/dev/null`. Both run as
// the teacher runs them, as processes, timed from their start to their exit,
// paired in each iteration and in turns first. And the peak memory of
// `tarvin-store journal` (the child's ru_maxrss) over a journal of 8 MiB
// against one of 2 MiB: about 1 is memory flat in the journal's size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/InTurns.h"
#include "store/Entries.h"
#include "store/JournalLine.h"
#include "store/Store.h"

extern char** environ;

namespace {

using namespace tarvin;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t MiB = 1024 * 1024;

// A store of 10 subjects "s1".."s10" and 20 objects "o1".."o20", every right
// of s1 granted.
Store benchStore() {
    Store s;
    for (int i = 1; i <= 10; ++i) {
        s.Subject(i).Name.assign(std::string("s").append(std::to_string(i)));
        s.Subject(i).BaseLev = 1 + (i - 1) % 4;
    }
    for (int j = 1; j <= MaxObjects; ++j) {
        s.Object(j).Name.assign(std::string("o").append(std::to_string(j)));
        s.Object(j).Lev = 1 + (j - 1) % 4;
        for (int k = 1; k <= RightCount; ++k) s.Matrix(j, 1, k) = 1;
    }
    return s;
}

// A line of the journal's form at second `n` of the day, chained to `previous`.
std::string sealedLine(long n, const JournalEntry& e, std::string& previous) {
    char time[32];
    std::snprintf(time, sizeof time, "2026-12-%02ld %02ld:%02ld:%02ld | ", 1 + n / 86400 % 28, n / 3600 % 24,
                  n / 60 % 60, n % 60);
    const std::string shown = std::string(time).append(JournalText(e));
    previous = JournalCheck(previous, shown);
    return std::string(shown).append(JournalCheckMark).append(previous).append("\n");
}

// The program's lines at the start and the save of a folder's store, which
// name the files' digest.
struct Ends {
    JournalEntry start, save;
};

// A student's folder: the store saved, and a journal of about `size` bytes
// of requests and predictions, the older half in journal.1.txt when `split`,
// that starts and ends with the program's lines naming the files' digest.
// `seed` makes each folder's lines its own.
void writeJournal(const fs::path& dir, std::size_t size, long seed, bool split, const Ends& ends);

Ends makeFolder(const fs::path& dir, std::size_t size, long seed, bool split) {
    fs::create_directories(dir);
    Store s = benchStore();
    const SaveResult saved = SaveStore(s, dir.string());
    if (!saved.ok) throw std::runtime_error("save failed");
    Store loaded;
    const LoadResult load = LoadStore(loaded, dir.string());
    const Ends ends{StartEntry(load, loaded), SaveEntry(saved, s)};
    writeJournal(dir, size, seed, split, ends);
    return ends;
}

// The same with the store files copied from `from`, made by makeFolder with
// `ends`: a class of thousands is made without a save each.
void copyFolder(const fs::path& from, const fs::path& dir, std::size_t size, long seed, const Ends& ends) {
    fs::create_directories(dir);
    for (const char* name : {"subjects.txt", "objects.txt", "matrix.txt"})
        fs::copy_file(from / name, dir / name, fs::copy_options::overwrite_existing);
    writeJournal(dir, size, seed, false, ends);
}

void writeJournal(const fs::path& dir, std::size_t size, long seed, bool split, const Ends& ends) {
    const JournalEntry each[] = {
        {"\"s1\"", Act::Login, "", Verdict::Granted, ""},
        {"\"s1\"", Act::Read, "\"o3\"", Verdict::Granted, ""},
        {"\"s1\"", Act::Predict, "\"o2\"", Verdict::Right,
         "запись; ждали: отказ (текущий уровень); монитор: отказ (текущий уровень)"},
        {"\"s1\"", Act::Write, "\"o2\"", Verdict::Refused,
         "уровень объекта 2 ниже текущего уровня субъекта 3"},
        {"\"s2\"", Act::Execute, "\"o5\"", Verdict::Refused, "нет права e в матрице"},
        {AdministratorWho, Act::Rights, "\"o7\"", Verdict::Done, "субъект \"s3\": было r, стало rw"},
    };
    std::string previous(JournalChainStart), text;
    long n = seed * 7919;
    text += sealedLine(n++, ends.start, previous);
    for (std::size_t k = 0; text.size() + 200 < size; ++k)
        text += sealedLine(n++, each[k % std::size(each)], previous);
    text += sealedLine(n++, ends.save, previous);
    std::size_t cut = 0;
    if (split) cut = text.find('\n', text.size() / 2) + 1;
    if (cut > 0) std::ofstream(dir / "journal.1.txt", std::ios::binary) << text.substr(0, cut);
    std::ofstream(dir / "journal.txt", std::ios::binary) << text.substr(cut);
}

class Folders {
public:
    Folders() {
        std::string templ = (fs::temp_directory_path() / "tarvin-toolbench-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
        root_ = templ;
        std::ofstream(root_ / "lab.task") << "expect rights \"s1\" \"o1\" rewac\n"
                                             "expect journal \"s1\" read \"o3\" granted\n"
                                             "expect journal \"s1\" write \"o2\" refused because level\n"
                                             "expect journal \"s2\" execute \"o5\" refused because matrix\n"
                                             "expect journal administrator rights \"o7\" done points 2\n"
                                             "expect no journal \"s4\" read\n"
                                             "expect journal \"s9\" write \"o9\" granted\n";
        for (int n = 0; n < 30; ++n) makeFolder(student(n), MiB, n, false);
        makeFolder(root_ / "j2", 2 * MiB, 100, true);
        makeFolder(root_ / "j8", 8 * MiB, 200, true);
    }
    ~Folders() { fs::remove_all(root_); }
    fs::path student(int n) const { return root_ / std::string("student").append(std::to_string(n)); }
    fs::path task() const { return root_ / "lab.task"; }
    fs::path journal(int mib) const { return root_ / (mib == 2 ? "j2" : "j8"); }

private:
    fs::path root_;
};

const Folders& folders() {
    static const Folders f;
    return f;
}

// A large class: 3,000 folders, each with a journal of 16 KiB (some hundred
// lines), made only for the benchmark that grades it.
class LargeClass {
public:
    static constexpr int Count = 3000;
    LargeClass() {
        std::string templ = (fs::temp_directory_path() / "tarvin-toolbench-class-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
        root_ = templ;
        const Ends ends = makeFolder(student(0), 16 * 1024, 0, false);
        for (int n = 1; n < Count; ++n) copyFolder(student(0), student(n), 16 * 1024, n, ends);
    }
    ~LargeClass() { fs::remove_all(root_); }
    fs::path student(int n) const { return root_ / std::string("s").append(std::to_string(n)); }

private:
    fs::path root_;
};

std::vector<std::string> journalFiles(const fs::path& dir) {
    std::vector<std::string> out;
    for (const char* name : {"journal.1.txt", "journal.txt"})
        if (fs::exists(dir / name)) out.push_back((dir / name).string());
    return out;
}

// What a child process took: its wall time and its peak resident memory.
struct Run {
    bool ok = false;  // it ran and exited with 0
    double ms = 0;
    long peakKiB = 0;
};

// Runs the commands of the benchmarks from a process forked before the
// benchmarks fill this one's memory: a child's peak resident memory counts
// the memory of the process it was spawned from, which is kept small so.
class Spawner {
public:
    Spawner() {
        int ask[2], tell[2];
        if (::pipe(ask) != 0 || ::pipe(tell) != 0) return;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ask[1]);
            ::close(tell[0]);
            serve(ask[0], tell[1]);
            ::_exit(0);
        }
        ::close(ask[0]);
        ::close(tell[1]);
        ask_ = ask[1];
        tell_ = tell[0];
    }
    ~Spawner() {
        if (ask_ >= 0) ::close(ask_);
        if (tell_ >= 0) ::close(tell_);
    }

    Run run(const std::vector<std::string>& argv) {
        std::string request;
        for (const std::string& a : argv) request.append(a).append(1, '\0');
        const std::uint64_t size = request.size();
        Run r;
        if (!writeAll(ask_, &size, sizeof size) || !writeAll(ask_, request.data(), request.size()) ||
            !readAll(tell_, &r, sizeof r))
            return {};
        return r;
    }

private:
    int ask_ = -1, tell_ = -1;

    static bool writeAll(int fd, const void* data, std::size_t size) {
        for (const char* p = static_cast<const char*>(data); size > 0;) {
            const ssize_t n = ::write(fd, p, size);
            if (n <= 0) return false;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    static bool readAll(int fd, void* data, std::size_t size) {
        for (char* p = static_cast<char*>(data); size > 0;) {
            const ssize_t n = ::read(fd, p, size);
            if (n <= 0) return false;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    static void serve(int ask, int tell) {
        for (;;) {
            std::uint64_t size = 0;
            if (!readAll(ask, &size, sizeof size)) return;
            std::string request(size, '\0');
            if (!readAll(ask, request.data(), size)) return;
            std::vector<char*> argv;
            for (std::size_t at = 0; at < request.size(); at = request.find('\0', at) + 1)
                argv.push_back(request.data() + at);
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            Run r;
            const auto t = Clock::now();
            pid_t pid = 0;
            if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
                int status = 0;
                struct rusage usage {};
                if (::wait4(pid, &status, 0, &usage) == pid) {
                    r.ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
                    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                    r.peakKiB = usage.ru_maxrss;
                }
            }
            posix_spawn_file_actions_destroy(&actions);
            if (!writeAll(tell, &r, sizeof r)) return;
        }
    }
};

// Forked at the program's start, before anything is read or made.
Spawner spawner;

// The tool against `cat` of `files`, in turns; prints and counts the ratio.
void againstCat(benchmark::State& state, const std::vector<std::string>& args,
                const std::vector<std::string>& files, const char* what) {
    std::vector<std::string> tool{TARVIN_STORE_EXE}, cat{"/bin/cat"};
    tool.insert(tool.end(), args.begin(), args.end());
    cat.insert(cat.end(), files.begin(), files.end());
    double toolMs = 0, catMs = 0;
    long n = 0;
    for (auto _ : state) {
        inTurns(
            n++,
            [&] {
                const Run r = spawner.run(tool);
                if (!r.ok) state.SkipWithError("tarvin-store failed");
                toolMs += r.ms;
            },
            [&] {
                const Run r = spawner.run(cat);
                if (!r.ok) state.SkipWithError("cat failed");
                catMs += r.ms;
            });
    }
    state.counters["ratio"] = toolMs / catMs;
    std::printf("%s %.1f ms, cat of the same files %.1f ms: %.2fx\n", what, toolMs / static_cast<double>(n),
                catMs / static_cast<double>(n), toolMs / catMs);
}

void BM_GradeThirtyFoldersAgainstCat(benchmark::State& state) {
    const Folders& f = folders();
    std::vector<std::string> args{"grade", f.task().string()}, files{f.task().string()};
    for (int n = 0; n < 30; ++n) {
        args.push_back(f.student(n).string());
        for (const char* name : {"subjects.txt", "objects.txt", "matrix.txt"})
            files.push_back((f.student(n) / name).string());
        for (const std::string& p : journalFiles(f.student(n))) files.push_back(p);
    }
    againstCat(state, args, files, "grade over 30 folders with 1 MiB journals");
}
BENCHMARK(BM_GradeThirtyFoldersAgainstCat)->Unit(benchmark::kMillisecond);

void BM_GradeThreeThousandFoldersAgainstCat(benchmark::State& state) {
    static const LargeClass large;
    const fs::path task = folders().task();
    std::vector<std::string> args{"grade", task.string()}, files{task.string()};
    for (int n = 0; n < LargeClass::Count; ++n) {
        args.push_back(large.student(n).string());
        for (const char* name : {"subjects.txt", "objects.txt", "matrix.txt", "journal.txt"})
            files.push_back((large.student(n) / name).string());
    }
    againstCat(state, args, files, "grade over 3,000 folders with 16 KiB journals");
}
BENCHMARK(BM_GradeThreeThousandFoldersAgainstCat)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_JournalAgainstCat(benchmark::State& state) {
    const int mib = static_cast<int>(state.range(0));
    const fs::path dir = folders().journal(mib);
    const std::string what = std::string("journal over ").append(std::to_string(mib)).append(" MiB");
    againstCat(state, {"journal", dir.string()}, journalFiles(dir), what.c_str());
}
BENCHMARK(BM_JournalAgainstCat)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_JournalPeakMemory8Against2MiB(benchmark::State& state) {
    const Folders& f = folders();
    long small = 0, large = 0, n = 0;
    const auto peak = [&](int mib, long& most) {
        const Run r = spawner.run({TARVIN_STORE_EXE, "journal", f.journal(mib).string()});
        if (!r.ok) state.SkipWithError("tarvin-store journal failed");
        most = std::max(most, r.peakKiB);
    };
    for (auto _ : state)
        inTurns(
            n++, [&] { peak(8, large); }, [&] { peak(2, small); });
    const double ratio = small > 0 ? static_cast<double>(large) / static_cast<double>(small) : 0;
    state.counters["ratio"] = ratio;
    std::printf("peak memory of journal over 8 MiB %.1f MiB, over 2 MiB %.1f MiB: %.2fx\n",
                static_cast<double>(large) / 1024, static_cast<double>(small) / 1024, ratio);
}
BENCHMARK(BM_JournalPeakMemory8Against2MiB)->Unit(benchmark::kMillisecond);

}  // namespace
