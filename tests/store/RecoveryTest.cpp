// SPDX-License-Identifier: GPL-3.0-or-later
// What the start finds of a save that was cut short: a marked save is
// finished, an unmarked or half-marked one is undone, the leftovers of killed
// saves go, and a person's own files beside the store stay.
#include "store/Commit.h"
#include "store/Digest.h"
#include "store/ErrorWords.h"
#include "store/JournalLine.h"
#include "store/Store.h"
#include "tests/store/StoreFiles.h"

namespace {

using namespace storetest;
using tarvin::FinishInterruptedSave;
using tarvin::RecoverResult;
using Found = tarvin::RecoverResult::Found;

// The digest a journal line names for the files, matrix, objects, subjects.
std::string digestOf(const Bytes (&files)[3]) { return tarvin::FilesDigest(files[2], files[1], files[0]); }

const char* const Names[] = {"matrix.txt", "objects.txt", "subjects.txt"};

struct Sets {
    Bytes old[3], next[3];
};

Sets twoStores(const TempDir& d) {
    Sets s;
    const Images a = Images::distinct();
    a.writeTo(d);
    Images b = a;
    b.matrix[0] ^= 1;
    putName(b.objects, b.objectAt(1) + ObjName, "next");
    putName(b.subjects, b.subjectAt(1) + SubName, "next");
    const Bytes* olds[] = {&a.matrix, &a.objects, &a.subjects};
    const Bytes* nexts[] = {&b.matrix, &b.objects, &b.subjects};
    for (int n = 0; n < 3; ++n) {
        s.old[n] = *olds[n];
        s.next[n] = *nexts[n];
    }
    return s;
}

void stageAll(const TempDir& d, const Sets& s) {
    tarvin::Cause why;
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(tarvin::stageFile(d.str(), Names[n], s.next[n], why)) << tarvin::CauseWords(why);
}

void mark(const TempDir& d, const Sets& s) {
    tarvin::Cause why;
    ASSERT_TRUE(tarvin::writeCommitMarker(
        d.str(), {{Names[0], &s.next[0]}, {Names[1], &s.next[1]}, {Names[2], &s.next[2]}}, why))
        << tarvin::CauseWords(why);
}

void expectFiles(const TempDir& d, const Bytes (&want)[3]) {
    for (int n = 0; n < 3; ++n) EXPECT_EQ(readFile(d / Names[n]), want[n]) << Names[n];
}

TEST(Recovery, AMarkedSaveIsFinishedWhereverItWasCut) {
    // Cut before any rename, after the first, after the second, after all three.
    for (int renamed = 0; renamed <= 3; ++renamed) {
        SCOPED_TRACE(std::to_string(renamed) + " renamed");
        TempDir d;
        const Sets s = twoStores(d);
        stageAll(d, s);
        mark(d, s);
        for (int n = 0; n < renamed; ++n) fs::rename(d / (std::string(Names[n]) + ".new"), d / Names[n]);
        const RecoverResult r = FinishInterruptedSave(d.str());
        EXPECT_TRUE(r.ok) << tarvin::RecoverFailureWords(r);
        // All three in place before the start is a save whose journal line
        // the crash may have cut off: told as finished all the same.
        EXPECT_EQ(r.found, Found::Finished);
        EXPECT_EQ(r.finished, renamed < 3);
        EXPECT_EQ(r.digest, digestOf(s.next));
        expectFiles(d, s.next);
        EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));
    }
}

// The start keeps the marker until the journal tells the save: a crash
// before that finds the same save again, finished, at the next start.
TEST(Recovery, AMarkerKeptUntilToldFindsTheSameSaveAgain) {
    TempDir d;
    const Sets s = twoStores(d);
    stageAll(d, s);
    mark(d, s);
    for (int start = 0; start < 2; ++start) {
        const RecoverResult r = FinishInterruptedSave(d.str(), tarvin::MarkerKept::UntilTold);
        EXPECT_TRUE(r.ok) << tarvin::RecoverFailureWords(r);
        EXPECT_EQ(r.found, Found::Finished);
        EXPECT_EQ(r.finished, start == 0);
        EXPECT_EQ(r.digest, digestOf(s.next));
        EXPECT_EQ(d.entries(),
                  (std::vector<std::string>{".tarvin.commit", "matrix.txt", "objects.txt", "subjects.txt"}));
    }
    tarvin::ForgetInterruptedSave(d.str());
    EXPECT_EQ(FinishInterruptedSave(d.str()).found, Found::Nothing);
    expectFiles(d, s.next);
    EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));
}

TEST(Recovery, AnUnmarkedOrHalfMarkedSaveIsUndoneAndLeftoversGo) {
    TempDir d;
    const Sets s = twoStores(d);
    stageAll(d, s);
    // A marker cut short is no marker.
    mark(d, s);
    const Bytes marker = readFile(d / ".tarvin.commit");
    writeFile(d / ".tarvin.commit", Bytes(marker.begin(), marker.end() - 5));
    writeFile(d / "subjects.txt.bak.new", Bytes(100, 1));  // a copy cut short
    writeFile(d / "objects.txt.Ab3xY9", Bytes(2240, 2));   // an earlier version's temporary
    writeFile(d / "objects.txt.backup", Bytes(2240, 3));   // a person's own copy
    writeFile(d / "matrix.txt.7Q", Bytes(10, 4));          // not a temporary's name
    const RecoverResult r = FinishInterruptedSave(d.str());
    EXPECT_TRUE(r.ok) << tarvin::RecoverFailureWords(r);
    EXPECT_EQ(r.found, Found::Undone);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.digest, digestOf(s.old));
    expectFiles(d, s.old);
    // Once undone, a start finds nothing more.
    const RecoverResult again = FinishInterruptedSave(d.str());
    EXPECT_EQ(again.found, Found::Nothing);
    EXPECT_EQ(again.digest, "");
    EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "matrix.txt.7Q", "objects.txt",
                                                     "objects.txt.backup", "subjects.txt"}));
}

// Before the first rename a staged file that does not match is a save whose
// marker reached the disk ahead of the file (the two are synced together): it
// never committed, and the old files stay. Past a rename it is no such thing,
// and the start stops rather than mix two saves.
TEST(Recovery, AStagedFileThatIsNotWhatTheMarkerNamesUndoesOrStopsIt) {
    for (const bool renamedOne : {false, true}) {
        SCOPED_TRACE(renamedOne ? "matrix renamed" : "nothing renamed");
        TempDir d;
        const Sets s = twoStores(d);
        stageAll(d, s);
        mark(d, s);
        writeFile(d / "objects.txt.new", s.old[1]);
        if (renamedOne) fs::rename(d / "matrix.txt.new", d / "matrix.txt");
        const RecoverResult r = FinishInterruptedSave(d.str());
        if (!renamedOne) {
            EXPECT_TRUE(r.ok) << tarvin::RecoverFailureWords(r);
            EXPECT_EQ(r.found, Found::Undone);
            expectFiles(d, s.old);
            EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(
            tarvin::RecoverFailureWords(r),
            "Прерванное сохранение не удалось завершить: файл \"objects.txt\" не совпадает с записанным в "
            "отметке \".tarvin.commit\". Файлы хранилища могут быть из разных сохранений.");
        EXPECT_EQ(readFile(d / "objects.txt"), s.old[1]);
        EXPECT_EQ(readFile(d / "subjects.txt"), s.old[2]);
    }
}

// A save of one file marks that file alone; the start renames it, whatever
// else stands staged beside it, and the others stay as they are.
TEST(Recovery, AMarkerOfOneFileFinishesThatFileAlone) {
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed" : "staged");
        TempDir d;
        const Sets s = twoStores(d);
        stageAll(d, s);
        tarvin::Cause why;
        ASSERT_TRUE(
            tarvin::writeCommitMarker(d.str(), {{Names[0], &s.next[0]}}, why, tarvin::MarkerSync::No));
        if (renamed) fs::rename(d / "matrix.txt.new", d / "matrix.txt");
        const RecoverResult r = FinishInterruptedSave(d.str());
        EXPECT_TRUE(r.ok) << tarvin::RecoverFailureWords(r);
        EXPECT_EQ(r.found, Found::Finished);
        EXPECT_EQ(r.finished, !renamed);
        const Bytes want[3] = {s.next[0], s.old[1], s.old[2]};
        expectFiles(d, want);
        EXPECT_EQ(r.digest, digestOf(want));
        EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));
    }
}

}  // namespace
