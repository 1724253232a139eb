// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as a person meets it, against the bare window's: each
// started in a fresh process, offscreen, ended after its first paint, the two
// in turns. The program starts in a folder that holds a full store, so that
// it takes the lock, loads, writes its start line and fills the login list as
// at any start. Each tells its first paint through a pipe
// (TARVIN_FIRST_PAINT_FD) and ends there. Prints the ratios of the medians:
// the wall-clock time from the start of the process to its first paint, the
// processor time and the peak resident memory of the whole run (each
// process's own, from wait4).
// Run: build/bench/startup/start_process_bench [runs [program]]
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/InTurns.h"
#include "bench/startup/FullStore.h"

extern char** environ;

namespace {

// The descriptor each program tells its first paint into.
constexpr int PaintFd = 3;
constexpr const char* PaintFdText = "3";

struct Run {
    double wall = 0;  // seconds to the first paint
    double cpu = 0;   // seconds, user and system
    long peakKiB = 0;
};

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Starts `program` in `dir` and waits for its first paint and its end, a
// minute at most; its output goes nowhere. False when it did not start, paint
// and end well.
bool runOnce(const char* program, const std::string& dir, Run& run) {
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, told[1], PaintFd);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(told[1]);
    if (spawned != 0) {
        ::close(told[0]);
        return false;
    }
    // A program that never paints would hang the benchmark: a minute, then it is killed.
    pollfd painted{told[0], POLLIN, 0};
    int polled;
    do polled = ::poll(&painted, 1, 60'000);
    while (polled < 0 && errno == EINTR);
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char byte = 0;
    const bool paint = polled > 0 && ::read(told[0], &byte, 1) == 1;
    ::close(told[0]);
    if (!paint) ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) return false;
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakKiB = usage.ru_maxrss;
    return paint && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 40;
    // Another build of the program, an earlier one, against the same floor.
    const char* const program = argc > 2 ? argv[2] : TARVIN_PROGRAM;
    if (runs < 1 || argc > 3) {
        std::fprintf(stderr, "usage: %s [runs [program]]\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TARVIN_FIRST_PAINT_FD", PaintFdText, 1);
    QTemporaryDir storeDir, bareDir;
    const std::string store = fullStore(storeDir), bare = bareDir.path().toStdString();
    // One start of each first, unmeasured: the files they map come from the
    // disk once, and then from memory for both alike.
    Run warm;
    if (!runOnce(program, store, warm) || !runOnce(BARE_WINDOW, bare, warm)) {
        std::fprintf(stderr, "a start did not end after its first paint\n");
        return 1;
    }
    std::vector<double> wall[2], cpu[2], peak[2];
    bool ok = true;
    for (long n = 0; n < runs && ok; ++n) {
        const auto measure = [&](int which, const char* started, const std::string& dir) {
            Run run;
            ok = runOnce(started, dir, run) && ok;
            wall[which].push_back(run.wall);
            cpu[which].push_back(run.cpu);
            peak[which].push_back(static_cast<double>(run.peakKiB));
        };
        inTurns(
            n, [&] { measure(0, program, store); }, [&] { measure(1, BARE_WINDOW, bare); });
    }
    if (!ok) {
        std::fprintf(stderr, "a start did not end after its first paint\n");
        return 1;
    }
    std::printf("%ld starts each, medians: the program against the bare window\n", runs);
    std::printf("start to the first paint %.2f ms against %.2f ms: %.3fx\n", median(wall[0]) * 1e3,
                median(wall[1]) * 1e3, median(wall[0]) / median(wall[1]));
    std::printf("processor time of the run %.2f ms against %.2f ms: %.3fx\n", median(cpu[0]) * 1e3,
                median(cpu[1]) * 1e3, median(cpu[0]) / median(cpu[1]));
    std::printf("peak memory of the run %.1f MiB against %.1f MiB: %.3fx\n", median(peak[0]) / 1024,
                median(peak[1]) / 1024, median(peak[0]) / median(peak[1]));
    return 0;
}
