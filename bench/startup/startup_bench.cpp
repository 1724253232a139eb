// SPDX-License-Identifier: GPL-3.0-or-later
// Run: QT_QPA_PLATFORM=offscreen build/bench/startup/startup_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/BenchWindows.h"
#include "bench/InTurns.h"
#include "bench/startup/BareWindow.h"
#include "frame/LoginWindow.h"
#include "frame/WindowSet.h"
#include "frame/view/JournalWindow.h"
#include "frame/view/LiveView.h"
#include "ui/Boxes.h"
#include "ui/Form.h"

namespace {

using namespace tarvin;

void BM_TarvinStartup(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = fullStore(dir);
    for (auto _ : state) {
        Store store;
        SilentBoxes boxes;
        NoOpener opener;
        WindowSet windows(store, boxes, opener, path);
        windows.Tarvin->show();
        QApplication::processEvents();
        if (boxes.shown != 0) state.SkipWithError("the store did not load");
        benchmark::DoNotOptimize(store.subjects[0].BaseLev);
    }
}
BENCHMARK(BM_TarvinStartup)->Unit(benchmark::kMillisecond);

// The live view opened from the menu on the full store: the tree twenty levels
// deep, every subject, every cell of the matrix.
void BM_ModelViewOpens(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = fullStore(dir);
    Store store;
    SilentBoxes boxes;
    NoOpener opener;
    WindowSet windows(store, boxes, opener, path);
    windows.Tarvin->show();
    for (auto _ : state) {
        windows.Tarvin->Model1->trigger();
        QApplication::processEvents();
        windows.FormModel->close();
    }
}
BENCHMARK(BM_ModelViewOpens)->Unit(benchmark::kMillisecond);

// The journal window opened from the menu on both parts nearly full, some
// twenty thousand lines, read at each showing.
void BM_JournalViewOpens(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = fullStore(dir);
    std::string part;
    for (int n = 0; part.size() + 100 < JournalLimit * 9 / 10; ++n)
        part +=
            "2026-01-10 09:00:00 | Программа | запуск | - | выполнено | строка " + std::to_string(n) + "\n";
    for (const char* name : {"journal.1.txt", "journal.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(part.data(), static_cast<qint64>(part.size())) < 0)
            std::abort();
    }
    Store store;
    SilentBoxes boxes;
    NoOpener opener;
    WindowSet windows(store, boxes, opener, path);
    windows.Tarvin->show();
    for (auto _ : state) {
        windows.Tarvin->Journal1->trigger();
        QApplication::processEvents();
        windows.FormJournal->close();
    }
}
BENCHMARK(BM_JournalViewOpens)->Unit(benchmark::kMillisecond);

void BM_BareQtDialog(benchmark::State& state) {
    for (auto _ : state) {
        QDialog dialog;
        dialog.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BareQtDialog)->Unit(benchmark::kMillisecond);

// The floor no login window can beat: a bare main window with a menu bar, a
// label, an editable combo box and two buttons, gone after its first paint.
// Returns the clock's time at that paint.
qint64 bareLoginWindow(const QElapsedTimer& clock) {
    QMainWindow window;
    buildBareLoginWindow(window);
    FirstPaint paint(window);
    window.show();
    paint.wait();
    return clock.nsecsElapsed();
}

// The program's start, from the folder taken to the login window painted,
// against the bare window, paired in each iteration and in turns first; both
// timed to their first paint, neither with its window's destruction.
void BM_StartAgainstBareWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = fullStore(dir);
    QElapsedTimer clock;
    qint64 starting = 0, bare = 0;
    long n = 0;
    for (auto _ : state) {
        const auto start = [&] {
            clock.start();
            // As main starts: the lock and the reading on their thread while
            // the windows are built.
            Store store;
            SilentBoxes boxes;
            NoOpener opener;
            StartReading reading(store, path);
            WindowSet windows(store, boxes, opener, path);
            if (!reading.locked().ok) state.SkipWithError("the folder was not taken");
            windows.Tarvin->useStartReading(reading);
            FirstPaint paint(*windows.Tarvin);
            windows.Tarvin->show();
            paint.wait();
            if (boxes.shown != 0 || !paint.painted) state.SkipWithError("the start did not paint");
            starting += clock.nsecsElapsed();
        };
        const auto floor = [&] {
            clock.start();
            bare += bareLoginWindow(clock);
        };
        inTurns(n++, start, floor);
    }
    const double ratio = static_cast<double>(starting) / static_cast<double>(bare);
    state.counters["ratio"] = ratio;
    std::printf("start to the painted login window %.2f ms, a bare window %.2f ms: %.2fx\n",
                static_cast<double>(starting) / 1e6 / static_cast<double>(n),
                static_cast<double>(bare) / 1e6 / static_cast<double>(n), ratio);
}
BENCHMARK(BM_StartAgainstBareWindow)->Unit(benchmark::kMillisecond);

// The live view's redraw after one change: a change of one matrix cell and its
// journal line, made with the view shown, against the same made in a copy of
// the store that tells nobody and a journal nobody listens to, which is the
// decision alone. Paired and in turns first.
void BM_RedrawAgainstDecision(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = fullStore(dir);
    Store store;
    SilentBoxes boxes;
    NoOpener opener;
    WindowSet windows(store, boxes, opener, path);
    if (!LoadStore(store, path).ok) state.SkipWithError("the store did not load");
    windows.FormModel->show();
    QApplication::processEvents();
    Store quiet = store;
    QTemporaryDir quietDir;
    Journal quietJournal(quietDir.path().toStdString());
    const JournalEntry entry{AdministratorWho, Act::Rights, "\"object\"", Verdict::Done, "права: r, w"};
    QElapsedTimer clock;
    qint64 redrawing = 0, deciding = 0;
    long n = 0;
    for (auto _ : state) {
        const int obj = 1 + static_cast<int>(n % MaxObjects),
                  sub = 1 + static_cast<int>((n / 2) % MaxSubjects);
        const std::array<bool, RightCount> held{n % 3 == 0, true, false, n % 2 == 0, true};
        const auto shown = [&] {
            clock.start();
            SetRights(store, obj, sub, held);
            windows.journal.write(entry);
            redrawing += clock.nsecsElapsed();
        };
        const auto alone = [&] {
            clock.start();
            SetRights(quiet, obj, sub, held);
            quietJournal.write(entry);
            deciding += clock.nsecsElapsed();
        };
        inTurns(n++, shown, alone);
    }
    const double ratio = static_cast<double>(redrawing) / static_cast<double>(deciding);
    state.counters["ratio"] = ratio;
    std::printf("a change with the live view shown %.3f ms, the decision alone %.4f ms: %.1fx\n",
                static_cast<double>(redrawing) / 1e6 / static_cast<double>(n),
                static_cast<double>(deciding) / 1e6 / static_cast<double>(n), ratio);
}
BENCHMARK(BM_RedrawAgainstDecision)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
