// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed at a random moment: a child process saves the store in a loop,
// each time with new content, and is killed with SIGKILL, many times over.
// After every kill and the next start's recovery the three store files are
// whole and from one save: exactly one of the contents the child wrote (or the
// one before), with its exact size, and the directory holds nothing the next
// load could take for a store file. The kill moments come from a fixed seed,
// which TARVIN_CRASH_SEED changes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "store/ErrorWords.h"
#include "tests/stress/Env.h"
#include "tests/stress/Stress.h"

namespace {

using namespace stresstest;
using tarvin::LoadStore;
using tarvin::SaveStore;
using tarvin::Store;

// Generation n of the store: every file carries n where the test can read it
// back, and bytes elsewhere that change with n.
Store generation(std::uint32_t n) {
    Store s;
    for (int b = 0; b < 32; ++b)
        s.matrix[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>((n >> b) & 1);
    for (std::size_t i = 32; i < s.matrix.size(); ++i)
        s.matrix[i] = static_cast<std::uint8_t>(((i * 2654435761u) ^ (n * 40503u)) >> 7 & 1);
    const std::string tag = std::to_string(n);
    for (int j = 1; j <= tarvin::MaxObjects; ++j) {
        s.Object(j).Name.assign(std::string("o").append(std::to_string(j)) + "-" + tag);
        s.Object(j).Lev = static_cast<std::int32_t>((n + static_cast<unsigned>(j)) % 4 + 1);
        s.Object(j).DadName.assign(j == 1 ? "" : "o1-" + tag);
    }
    for (int i = 1; i <= tarvin::MaxSubjects; ++i) {
        tarvin::TSubjectRec& u = s.Subject(i);
        u.Name.assign(std::string("s").append(std::to_string(i)) + "-" + tag);
        u.BaseLev = static_cast<std::int32_t>((n + static_cast<unsigned>(i)) % 4 + 1);
        u.TekLev = 1;
        for (int j = 1; j <= tarvin::MaxObjects; ++j) u.Grantor(j, 1 + (j + i) % 5).assign("g" + tag);
    }
    return s;
}

Three imagesOf(const Store& s) {
    Three t;
    t.files[0] = tarvin::EncodeFile(s, tarvin::StoreFile::Matrix);
    t.files[1] = tarvin::EncodeFile(s, tarvin::StoreFile::Objects);
    t.files[2] = tarvin::EncodeFile(s, tarvin::StoreFile::Subjects);
    return t;
}

// The generation a file's bytes claim to be, read where generation() puts it.
std::uint32_t claimedGeneration(int file, const Bytes& b) {
    if (file == 0) {
        std::uint32_t n = 0;
        for (int k = 0; k < 32 && k < static_cast<int>(b.size()); ++k)
            n |= static_cast<std::uint32_t>(b[static_cast<std::size_t>(k)] & 1) << k;
        return n;
    }
    // The first name: "o1-N" or "s1-N".
    if (b.empty() || b[0] < 4 || b.size() < 1u + b[0]) return 0;
    const std::string name(b.begin() + 1, b.begin() + 1 + b[0]);
    return static_cast<std::uint32_t>(std::strtoul(name.c_str() + 3, nullptr, 10));
}

[[noreturn]] void saveForever(const std::string& dir, std::uint32_t first, int ready) {
    for (std::uint32_t n = first;; ++n) {
        Store s = generation(n);
        if (!SaveStore(s, dir).ok) ::_exit(2);
        if (n == first) {
            const char byte = 1;
            if (::write(ready, &byte, 1) != 1) ::_exit(3);
            ::close(ready);
        }
    }
}

TEST(SaveKilled, EveryFileIsOneWholeGenerationAfterEachKill) {
    TempDir d;
    Store initial = generation(1);
    ASSERT_TRUE(SaveStore(initial, d.str()).ok);
    std::uint32_t held[3] = {1, 1, 1};

    // The kills fall anywhere within a few saves' time.
    const auto t0 = std::chrono::steady_clock::now();
    for (int n = 0; n < 5; ++n) {
        Store s = generation(2);
        ASSERT_TRUE(SaveStore(s, d.str()).ok);
    }
    Store back = generation(1);
    ASSERT_TRUE(SaveStore(back, d.str()).ok);
    const auto saveTime = std::max<long>(
        50,
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() /
            6);

    // The same delays at every run; TARVIN_STRESS_SEED draws others.
    const unsigned seed = static_cast<unsigned>(envNumber("TARVIN_STRESS_SEED", 20251104));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with TARVIN_STRESS_SEED=" + std::to_string(seed) +
                 ")");
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long> delay(0, 3 * saveTime);
    const int kills = static_cast<int>(envNumber("TARVIN_STRESS_STEPS", 200));
    int rounds = 0, changedRounds = 0;
    std::size_t leftovers = 0;
    for (; rounds < kills; ++rounds) {
        const std::uint32_t first = 1000000u * static_cast<std::uint32_t>(rounds + 1);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipe[0]);
            saveForever(d.str(), first, pipe[1]);
        }
        ::close(pipe[1]);
        char byte = 0;
        const bool started = ::read(pipe[0], &byte, 1) == 1;
        ::close(pipe[0]);
        ::usleep(static_cast<useconds_t>(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(started) << "the child's first save failed, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        // The unfinished files the kill left, counted before the restart removes them.
        leftovers += listing(d.path()).size() - 3;
        const tarvin::RecoverResult recovered = tarvin::FinishInterruptedSave(d.str());
        ASSERT_TRUE(recovered.ok) << tarvin::RecoverFailureWords(recovered);
        bool changed = false;
        std::uint32_t generations[3] = {};
        for (int f = 0; f < 3; ++f) {
            const fs::path p = d / StoreFileNames[f];
            ASSERT_TRUE(fs::is_regular_file(p)) << p << " after round " << rounds;
            const Bytes bytes = readFile(p);
            const std::uint32_t n = claimedGeneration(f, bytes);
            ASSERT_TRUE(n == held[f] || (n >= first && n < first + 1000000u))
                << StoreFileNames[f] << " claims generation " << n << " in round " << rounds;
            ASSERT_EQ(bytes, imagesOf(generation(n)).files[f])
                << StoreFileNames[f] << " is not whole generation " << n << " in round " << rounds;
            changed = changed || n != held[f];
            held[f] = n;
            generations[f] = n;
        }
        ASSERT_TRUE(generations[0] == generations[1] && generations[1] == generations[2])
            << "files from different saves in round " << rounds << ": " << generations[0] << ", "
            << generations[1] << ", " << generations[2];
        changedRounds += changed;
        // What a killed save leaves behind bears none of the names the load opens.
        for (const std::string& e : listing(d.path())) {
            const bool storeFile = e == "matrix.txt" || e == "objects.txt" || e == "subjects.txt";
            if (storeFile) continue;
            EXPECT_TRUE(e.rfind("matrix.txt.", 0) == 0 || e.rfind("objects.txt.", 0) == 0 ||
                        e.rfind("subjects.txt.", 0) == 0)
                << e;
            EXPECT_EQ(e.find(".bak"), std::string::npos) << e;
        }
    }
    EXPECT_GT(changedRounds, rounds / 2) << "the kills mostly fell before any save";

    // Each kill inside a save leaves its unfinished files; they are counted
    // only to show that the kills fell inside saves.
    EXPECT_EQ(listing(d.path()).size(), 3u);
    Store loaded;
    const tarvin::LoadResult r = LoadStore(loaded, d.str());
    ASSERT_TRUE(r.ok) << tarvin::LoadFailureWords(r);
    const Three now = imagesOf(loaded);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(now.files[f], imagesOf(generation(held[f])).files[f]);
    std::printf("%d kills, %d changed a file, %zu unfinished copies seen; one save takes about %ld us\n",
                rounds, changedRounds, leftovers, saveTime);
}

}  // namespace
