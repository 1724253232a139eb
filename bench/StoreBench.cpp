// SPDX-License-Identifier: GPL-3.0-or-later
// The store's hot paths: a request's checks, recording an access on a nearly
// full list, the current-level check, the tree walk, and the store files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/InTurns.h"
#include "store/Entries.h"
#include "store/Journal.h"
#include "store/Store.h"

namespace {

using namespace tarvin;

// Subject "S" in slot 1 (all categories, clearance 4, current level 2), 20
// objects "o1".."o20" at levels 1..4, every right granted, and 49 used entries:
// 40 live accesses of S spread over the objects and 9 released ones.
Store storeWith49Entries() {
    Store s;
    s.Subject(1).Name.assign("S");
    s.Subject(1).setCats({true, true, true});
    s.Subject(1).BaseLev = 4;
    s.Subject(1).TekLev = 2;
    for (int j = 1; j <= MaxObjects; ++j) {
        s.Object(j).Name.assign(std::string("o").append(std::to_string(j)));
        s.Object(j).Lev = 1 + (j - 1) % 4;
        for (int k = 1; k <= RightCount; ++k) s.Matrix(j, 1, k) = 1;
    }
    for (int n = 1; n <= 49; ++n) {
        TAccessRec& e = s.Entry(n);
        if (n % 5 == 0) {
            ReleaseEntry(e);
            continue;
        }
        e.ObjName.assign(std::string("x").append(std::to_string(n)));
        e.SubName.assign(n % 2 ? "S" : "T");
        e.Mode = "rwae"[n % 4];
    }
    return s;
}

void BM_RequestChecksDenied(benchmark::State& state) {
    // A write refused by its level rule: every check runs, nothing is recorded.
    Store s = storeWith49Entries();
    s.Subject(1).TekLev = 4;
    for (auto _ : state) benchmark::DoNotOptimize(AccessRequest(s, RequestKind::Write, 1, 2));
}
BENCHMARK(BM_RequestChecksDenied);

void BM_RequestGranted(benchmark::State& state) {
    const Store start = storeWith49Entries();
    Store s = start;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AccessRequest(s, RequestKind::Read, 1, 1));
        state.PauseTiming();
        s.tekDostup = start.tekDostup;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RequestGranted);

void BM_RecordAccessOn49Used(benchmark::State& state) {
    const Store start = storeWith49Entries();
    Store s = start;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RecordAccess(s, "x1", "S", 'w'));
        state.PauseTiming();
        s.tekDostup = start.tekDostup;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordAccessOn49Used);

void BM_RecordAccessCompacting(benchmark::State& state) {
    // The 50th entry used: the next record drops the released ones first.
    Store start = storeWith49Entries();
    RecordAccess(start, "x50", "S", 'r');
    Store s = start;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RecordAccess(s, "new", "S", 'w'));
        state.PauseTiming();
        s.tekDostup = start.tekDostup;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordAccessCompacting);

void BM_CheckLevelChangeOver50(benchmark::State& state) {
    Store s;
    s.Subject(1).Name.assign("S");
    s.Subject(1).BaseLev = 4;
    for (int j = 1; j <= MaxObjects; ++j) {
        s.Object(j).Name.assign(std::string("o").append(std::to_string(j)));
        s.Object(j).Lev = 2;
    }
    for (int n = 1; n <= MaxAccess; ++n) {
        TAccessRec& e = s.Entry(n);
        e.ObjName.assign(std::string("o").append(std::to_string(1 + (n - 1) % MaxObjects)));
        e.SubName.assign("S");
        e.Mode = "rae"[n % 3];
    }
    for (auto _ : state) benchmark::DoNotOptimize(CheckLevelChange(s, 1, 2));
}
BENCHMARK(BM_CheckLevelChangeOver50);

void BM_CollectDescendantsChainOf20(benchmark::State& state) {
    // Each object the child of the one before, in reverse slot order, so every
    // step scans all twenty slots.
    Store s;
    for (int n = 1; n <= MaxObjects; ++n) {
        TObjectRec& o = s.Object(MaxObjects + 1 - n);
        o.Name.assign(std::string("c").append(std::to_string(n)));
        o.DadName.assign(n == 1 ? "" : std::string("c").append(std::to_string(n - 1)));
    }
    DescendantList list;
    for (auto _ : state) {
        CollectDescendants(s, MaxObjects, false, list);
        benchmark::DoNotOptimize(list.names.data());
    }
}
BENCHMARK(BM_CollectDescendantsChainOf20);

class StoreDir {
public:
    StoreDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "tarvin-bench-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
        path_ = templ;
    }
    ~StoreDir() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_SaveStore(benchmark::State& state) {
    StoreDir dir;
    Store s = storeWith49Entries();
    for (auto _ : state)
        if (!SaveStore(s, dir.path()).ok) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveStore)->Unit(benchmark::kMicrosecond);

bool syncFolder(const std::string& dir) {
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return false;
    const bool synced = ::fsync(d) == 0;
    return ::close(d) == 0 && synced;
}

// The floor a save of one changed file cannot go below: the file written to a
// new name, synced, renamed over the old one, and the folder synced.
bool bareReplace(const std::string& dir, const char* name, const std::vector<std::uint8_t>& b) {
    const std::string path = dir + "/" + name, temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, b.data(), b.size()) == static_cast<ssize_t>(b.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) return false;
    return syncFolder(dir);
}

// The floor a save of several files cannot go below: the three files and a
// small marker written under new names, all written before any is synced,
// then the three renamed, the folder synced and the marker removed.
bool bareCommit(const std::string& dir, const std::vector<std::uint8_t>* const (&files)[3]) {
    static const char* const names[] = {"matrix.txt", "objects.txt", "subjects.txt", "marker"};
    static const std::vector<std::uint8_t> marker(120, 'm');
    int fds[4];
    for (int n = 0; n < 4; ++n) {
        const std::string temp = dir + "/" + names[n] + ".tmp";
        fds[n] = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::vector<std::uint8_t>& b = n < 3 ? *files[n] : marker;
        if (fds[n] < 0 || ::write(fds[n], b.data(), b.size()) != static_cast<ssize_t>(b.size())) return false;
    }
    bool ok = true;
    for (const int fd : fds) ok = ::fsync(fd) == 0 && ::close(fd) == 0 && ok;
    for (int n = 0; n < 3 && ok; ++n) {
        const std::string path = dir + "/" + names[n];
        ok = ::rename((path + ".tmp").c_str(), path.c_str()) == 0;
    }
    return ok && syncFolder(dir) && ::unlink((dir + "/marker.tmp").c_str()) == 0;
}

// A save after a change as the program makes it, against its floor, paired in
// each iteration and in turns first, so that both meet the same disk. The
// ratio is the point: about 1 is as fast as saving can be made here.
template <typename Change, typename Floor>
void saveAgainst(benchmark::State& state, const char* what, const char* floorText, Change change,
                 Floor floorOf) {
    StoreDir dir, bare;
    Store s = storeWith49Entries();
    if (!SaveStore(s, dir.path()).ok || !LoadStore(s, dir.path()).ok) state.SkipWithError("no store");
    using Clock = std::chrono::steady_clock;
    Clock::duration saving{}, writing{};
    long n = 0;
    for (auto _ : state) {
        // The change, as a window applies it.
        change(s, n);
        const std::vector<std::uint8_t> images[] = {EncodeFile(s, StoreFile::Matrix),
                                                    EncodeFile(s, StoreFile::Objects),
                                                    EncodeFile(s, StoreFile::Subjects, true)};
        const auto save = [&] {
            const auto t = Clock::now();
            if (!SaveStore(s, dir.path(), MemoryLevels::Kept).ok) state.SkipWithError("save failed");
            saving += Clock::now() - t;
        };
        const auto floor = [&] {
            const auto t = Clock::now();
            if (!floorOf(bare.path(), images)) state.SkipWithError("bare write failed");
            writing += Clock::now() - t;
        };
        inTurns(n++, save, floor);
    }
    const double saveUs = std::chrono::duration<double, std::micro>(saving).count() / static_cast<double>(n);
    const double bareUs = std::chrono::duration<double, std::micro>(writing).count() / static_cast<double>(n);
    state.counters["save_us"] = saveUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = saveUs / bareUs;
    std::printf("%s %.0f us, %s %.0f us: %.2fx\n", what, saveUs, floorText, bareUs, saveUs / bareUs);
}

void BM_SaveAfterOneCellAgainstOneReplace(benchmark::State& state) {
    saveAgainst(
        state, "the save after one matrix cell", "the one file written, synced, renamed, the folder synced",
        [](Store& s, long n) { s.Matrix(1 + static_cast<int>(n % MaxObjects), 2, 1) ^= 1; },
        [](const std::string& dir, const std::vector<std::uint8_t>(&images)[3]) {
            return bareReplace(dir, "matrix.txt", images[0]);
        });
}
BENCHMARK(BM_SaveAfterOneCellAgainstOneReplace)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SaveAfterSeveralFilesAgainstBareCommit(benchmark::State& state) {
    saveAgainst(
        state, "the save after a change of all three files",
        "three files and a marker written, synced, renamed, the folder synced",
        [](Store& s, long n) {
            const std::string tag = std::to_string(n % 1000);
            s.Object(1).Name.assign(std::string("o").append(tag));
            s.Subject(1).Name.assign(std::string("s").append(tag));
            s.Matrix(1 + static_cast<int>(n % MaxObjects), 2, 1) ^= 1;
        },
        [](const std::string& dir, const std::vector<std::uint8_t>(&images)[3]) {
            const std::vector<std::uint8_t>* const files[3] = {&images[0], &images[1], &images[2]};
            return bareCommit(dir, files);
        });
}
BENCHMARK(BM_SaveAfterSeveralFilesAgainstBareCommit)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A journal line as a window writes it against the floor no journal beats: an
// append of a line as long to a file kept open. Paired in each iteration and
// in turns first; both files start anew before they reach the journal's limit.
void BM_JournalLineAgainstAppend(benchmark::State& state) {
    StoreDir dir, bare;
    const JournalEntry entry{"\"S\"", Act::Write, "\"o1\"", Verdict::Refused, "нет права w в матрице"};
    auto journal = std::make_unique<Journal>(dir.path());
    const std::string barePath = bare.path() + "/journal.txt";
    int fd = ::open(barePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    const std::string line(96, 'x');
    using Clock = std::chrono::steady_clock;
    Clock::duration journaling{}, appending{};
    long n = 0;
    for (auto _ : state) {
        if (n % 4096 == 4095) {
            state.PauseTiming();
            journal.reset();
            std::filesystem::remove(dir.path() + "/journal.txt");
            std::filesystem::remove(dir.path() + "/journal.1.txt");
            journal = std::make_unique<Journal>(dir.path());
            ::close(fd);
            fd = ::open(barePath.c_str(), O_WRONLY | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
            state.ResumeTiming();
        }
        const auto write = [&] {
            const auto t = Clock::now();
            if (!journal->write(entry)) state.SkipWithError("journal failed");
            journaling += Clock::now() - t;
        };
        const auto floor = [&] {
            const auto t = Clock::now();
            if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                state.SkipWithError("append failed");
            appending += Clock::now() - t;
        };
        inTurns(n++, write, floor);
    }
    ::close(fd);
    const double lineUs =
        std::chrono::duration<double, std::micro>(journaling).count() / static_cast<double>(n);
    const double bareUs =
        std::chrono::duration<double, std::micro>(appending).count() / static_cast<double>(n);
    state.counters["ratio"] = lineUs / bareUs;
    std::printf("a journal line %.2f us, an append to a file kept open %.2f us: %.2fx\n", lineUs, bareUs,
                lineUs / bareUs);
}
BENCHMARK(BM_JournalLineAgainstAppend)->Unit(benchmark::kMicrosecond);

void BM_LoadStore(benchmark::State& state) {
    StoreDir dir;
    Store saved = storeWith49Entries();
    if (!SaveStore(saved, dir.path()).ok) state.SkipWithError("save failed");
    for (auto _ : state) {
        Store s;
        if (!LoadStore(s, dir.path()).ok) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(s.matrix.data());
    }
}
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMicrosecond);

}  // namespace
