// Run: QT_QPA_PLATFORM=offscreen build/bench/startup/startup_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include "Boxes.h"
#include "Form.h"
#include "Unit1.h"
#include "WindowSet.h"

namespace {

using namespace tarvin;

class SilentBoxes final : public MessageBoxes {
public:
    void error(const QString&) override { ++shown; }
    void warning(const QString&) override { ++shown; }
    void information(const QString&) override { ++shown; }
    Answer askYesNo(const QString&) override { return Answer::No; }
    int shown = 0;
};

class NoOpener final : public ModalOpener {
public:
    void open(Form&) override {}
};

// Every slot taken, a long name in each, rights everywhere.
std::string fullStore(const QTemporaryDir& dir) {
    Store s;
    for (int i = 1; i <= MaxSubjects; ++i) {
        s.Subject(i).Name.assign("subject-" + std::to_string(i) + std::string(40, 'x'));
        s.Subject(i).BaseLev = 1 + i % 4;
    }
    for (int j = 1; j <= MaxObjects; ++j) {
        s.Object(j).Name.assign("object-" + std::to_string(j) + std::string(40, 'y'));
        s.Object(j).Lev = 1 + j % 4;
        if (j > 1) s.Object(j).DadName.assign(s.Object(j - 1).Name.text());
    }
    s.matrix.fill(1);
    const std::string path = dir.path().toStdString();
    if (!SaveStore(s, path).ok) std::abort();
    return path;
}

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

void BM_BareQtDialog(benchmark::State& state) {
    for (auto _ : state) {
        QDialog dialog;
        dialog.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BareQtDialog)->Unit(benchmark::kMillisecond);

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
