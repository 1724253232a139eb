// SPDX-License-Identifier: GPL-3.0-or-later
// The two views beside the program's windows, each against its floor in the
// same run, paired and in turns first (bench/InTurns.h), the ratio printed:
//   - the live view's redraw after one change, against the decision alone;
//   - the live view opening on a full store, against a bare window of the
//     same size with one table;
//   - the journal window opening 2 MiB of journal, against the same window
//     opening a journal of a few lines;
//   - a journal line taken in by the window shown, against the same line
//     written with nobody listening.
// Every measure lets the event loop run until it has nothing left, so that
// work put off to it (a layout, a paint) is counted where it is done.
// Run: build/bench/views/views_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

#include "bench/BenchWindows.h"
#include "bench/InTurns.h"
#include "frame/JournalView.h"
#include "frame/LiveView.h"
#include "frame/LoginWindow.h"
#include "frame/WindowSet.h"
#include "ui/Boxes.h"
#include "ui/Form.h"

namespace {

using namespace tarvin;

// Lets the event loop run until nothing is left for it: posted events, the
// layouts and paints they ask for.
void settle() {
    for (int i = 0; i < 8; ++i) QApplication::processEvents();
}

// A pair's two sums and the count of rounds, printed as a ratio.
struct Pair {
    qint64 measured = 0, floor = 0;
    // Of `measured`, the time until the change returned: the rest is the
    // event loop's, the paint above all.
    qint64 returned = 0;
    long rounds = 0;
    QElapsedTimer clock;
    void returnedNow() { returned += clock.nsecsElapsed(); }
    double ratio() const {
        return static_cast<double>(measured) / static_cast<double>(std::max<qint64>(floor, 1));
    }
    double ms(qint64 sum) const {
        return static_cast<double>(sum) / 1e6 / static_cast<double>(std::max(rounds, 1L));
    }
    void report(benchmark::State& state, const char* what, const char* against) const {
        state.counters["ratio"] = ratio();
        std::printf("%s %.3f ms, %s %.3f ms: %.2fx\n", what, ms(measured), against, ms(floor), ratio());
        if (returned > 0)
            std::printf("  of which until the change returned %.3f ms: %.2fx the floor\n", ms(returned),
                        static_cast<double>(returned) / static_cast<double>(std::max<qint64>(floor, 1)));
    }
};

template <typename Measured, typename Floor>
void paired(benchmark::State& state, Pair& pair, Measured&& measured, Floor&& floor) {
    for (auto _ : state) {
        const auto one = [&] {
            pair.clock.start();
            measured();
            pair.measured += pair.clock.nsecsElapsed();
        };
        const auto other = [&] {
            pair.clock.start();
            floor();
            pair.floor += pair.clock.nsecsElapsed();
        };
        inTurns(pair.rounds++, one, other);
    }
}

// The live view's redraw after one change: a change of one matrix cell and its
// journal line with the view shown, against the same made in a copy of the
// store that tells nobody and a journal nobody listens to: the decision alone.
void BM_ModelRedrawAgainstDecision(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = fullStore(dir);
    Store store;
    SilentBoxes boxes;
    NoOpener opener;
    WindowSet windows(store, boxes, opener, path);
    if (!LoadStore(store, path).ok) state.SkipWithError("the store did not load");
    windows.FormModel->show();
    settle();
    Store quiet = store;
    QTemporaryDir quietDir;
    Journal quietJournal(quietDir.path().toStdString());
    const JournalEntry entry{AdministratorWho, Act::Rights, "\"object\"", Verdict::Done, "права: r, w"};
    long n = 0;
    Pair pair;
    const auto change = [&](Store& s, Journal& journal, bool shown) {
        const int obj = 1 + static_cast<int>(n % MaxObjects),
                  sub = 1 + static_cast<int>((n / 2) % MaxSubjects);
        const std::array<bool, RightCount> held{n % 3 == 0, true, false, n % 2 == 0, true};
        SetRights(s, obj, sub, held);
        journal.write(entry);
        if (shown) pair.returnedNow();
        settle();
    };
    paired(
        state, pair, [&] { change(store, windows.journal, true); },
        [&] {
            change(quiet, quietJournal, false);
            ++n;
        });
    pair.report(state, "a change with the live view shown", "the decision alone");
}
BENCHMARK(BM_ModelRedrawAgainstDecision)->Unit(benchmark::kMillisecond);

// The floor of an opening: a bare window of the view's size holding one table
// of as many rows, shown until its first paint.
void bareTableWindow(QSize size, int rows) {
    QWidget window(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(&window);
    auto* model = new QStandardItemModel(rows, 5, &window);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 5; ++c) model->setItem(r, c, new QStandardItem(QStringLiteral("cell %1").arg(r)));
    auto* table = new QTableView(&window);
    table->setModel(model);
    layout->addWidget(table);
    window.resize(size);
    FirstPaint paint(window);
    window.show();
    paint.wait();
}

// The live view opened on the full store, built anew each time as at its first
// opening, until its first paint.
void BM_ModelOpensAgainstBareWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = fullStore(dir);
    Store store;
    SilentBoxes boxes;
    NoOpener opener;
    WindowSet windows(store, boxes, opener, path);
    if (!LoadStore(store, path).ok) state.SkipWithError("the store did not load");
    QSize size;
    {
        LiveView view(windows);
        view.show();
        settle();
        size = view.size();
    }
    Pair pair;
    paired(
        state, pair,
        [&] {
            LiveView view(windows);
            FirstPaint paint(view);
            view.show();
            paint.wait();
            if (!paint.painted) state.SkipWithError("the view did not paint");
        },
        [&] { bareTableWindow(size, MaxObjects); });
    pair.report(state, "the live view opening", "a bare window with one table");
}
BENCHMARK(BM_ModelOpensAgainstBareWindow)->Unit(benchmark::kMillisecond);

// The journal's lines as the program writes them, `bytes` of them.
std::string journalText(std::size_t bytes) {
    std::string part;
    for (int n = 0; part.size() + 200 < bytes; ++n)
        part.append("2026-01-10 09:00:00 | \"subject-")
            .append(std::to_string(n % 10))
            .append("\" | запись | \"object-")
            .append(std::to_string(n % 20))
            .append(n % 3 == 0 ? "\" | отказано | уровень объекта 2 ниже текущего уровня субъекта 3, строка "
                               : "\" | разрешено | текущий уровень субъекта теперь 2, строка ")
            .append(std::to_string(n))
            .append(" | #0123456789abcdef\n");
    return part;
}

void put(const QTemporaryDir& dir, const char* name, const std::string& text) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), static_cast<qint64>(text.size())) < 0)
        std::abort();
}

// The journal window shown on both parts nearly full (2 MiB, some sixteen
// thousand lines) from the menu, until its first paint, against the same
// window showing a journal of ten lines.
void BM_JournalOpensAgainstSmallJournal(benchmark::State& state) {
    QTemporaryDir big, small;
    const std::string bigPath = fullStore(big), smallPath = fullStore(small);
    const std::string part = journalText(JournalLimit - 1024);
    put(big, OlderJournalFile, part);
    put(big, JournalFile, part);
    put(small, JournalFile, journalText(2000));
    Store store;
    SilentBoxes boxes;
    NoOpener opener;
    WindowSet bigSet(store, boxes, opener, bigPath), smallSet(store, boxes, opener, smallPath);
    const auto open = [&](WindowSet& set) {
        FirstPaint paint(*set.FormJournal);
        set.Tarvin->Journal1->trigger();
        paint.wait();
        if (!paint.painted) state.SkipWithError("the journal did not paint");
        set.FormJournal->close();
        settle();
    };
    open(bigSet);
    open(smallSet);
    Pair pair;
    paired(
        state, pair, [&] { open(bigSet); }, [&] { open(smallSet); });
    pair.report(state, "the journal window opening 2 MiB", "a journal of ten lines");
    std::printf("the journal window opening 2 MiB: %.3f ms over a journal of ten lines\n",
                pair.ms(pair.measured - pair.floor));
}
BENCHMARK(BM_JournalOpensAgainstSmallJournal)->Unit(benchmark::kMillisecond);

// A line written while the journal window shows 2 MiB, against the same line
// written to a journal nobody listens to.
void BM_JournalLineAgainstUnwatched(benchmark::State& state) {
    QTemporaryDir dir, quietDir;
    const std::string path = fullStore(dir);
    const std::string part = journalText(JournalLimit - 1024);
    put(dir, OlderJournalFile, part);
    put(dir, JournalFile, part);
    Store store;
    SilentBoxes boxes;
    NoOpener opener;
    WindowSet windows(store, boxes, opener, path);
    windows.Tarvin->Journal1->trigger();
    settle();
    Journal quiet(quietDir.path().toStdString());
    const JournalEntry entry{"\"subject-1\"", Act::Write, "\"object-1\"", Verdict::Refused,
                             "уровень объекта 2 ниже текущего уровня субъекта 3"};
    Pair pair;
    paired(
        state, pair,
        [&] {
            windows.journal.write(entry);
            pair.returnedNow();
            settle();
        },
        [&] {
            quiet.write(entry);
            settle();
        });
    pair.report(state, "a journal line with the journal window shown", "the line alone");
    std::printf("a journal line with the journal window shown: %.4f ms over the line alone\n",
                pair.ms(pair.measured - pair.floor));
    windows.FormJournal->close();
}
BENCHMARK(BM_JournalLineAgainstUnwatched)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The views keep their sizes and zoom in the settings: a run of the
    // benchmark keeps them out of the user's own.
    QApplication app(argc, argv);
    QTemporaryDir settings;
    // Files in a folder of their own, on every system: on Windows the native
    // format is the registry, which no test may write into.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
