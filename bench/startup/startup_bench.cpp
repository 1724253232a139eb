// Run: QT_QPA_PLATFORM=offscreen build/bench/startup/startup_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include "Boxes.h"
#include "Form.h"
#include "JournalView.h"
#include "Model.h"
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
