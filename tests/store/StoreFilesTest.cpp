// SPDX-License-Identifier: GPL-3.0-or-later
// The three store files: layouts, loading and its failures, saving and its
// failures, and the copies kept of files a run did not load.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "store/Clock.h"
#include "store/ErrorWords.h"
#include "store/Store.h"
#include "tests/store/StoreFiles.h"
#include "tests/store/WithoutRights.h"

namespace {

using namespace storetest;
using tarvin::Clock;
using tarvin::FixedClock;
using tarvin::LoadResult;
using tarvin::LoadStore;
using tarvin::MemoryLevels;
using tarvin::SaveResult;
using tarvin::SaveStore;
using tarvin::Store;
using tarvin::SystemClock;

const char* const FileNames[] = {"matrix.txt", "objects.txt", "subjects.txt"};

// What each regular store file holds before the test's save.
std::map<std::string, Bytes> snapshot(const TempDir& d) {
    std::map<std::string, Bytes> out;
    for (const char* f : FileNames)
        if (fs::is_regular_file(d / f)) out[f] = readFile(d / f);
    return out;
}

TEST(StoreLayout, RecordsLoadIntoTheirFieldsAndSaveBackUnchanged) {
    TempDir d;
    Images im = Images::distinct();
    const std::size_t s3 = im.subjectAt(3);
    putName(im.subjects, s3 + SubName, "\xC8\xE2\xE0\xED\xEE\xE2",
            "\xF1\xEA\xE8\xE9");  // "Иванов", "ский" behind
    im.subjects[s3 + SubCat + 0] = 1;
    im.subjects[s3 + SubCat + 1] = 0;
    im.subjects[s3 + SubCat + 2] = 7;  // any non-zero flag is held
    im.subjects[s3 + SubGap] = 0x5A;
    im.subjects[s3 + SubGap + 1] = 0x6B;
    putInt(im.subjects, s3 + SubBaseLev, 3);
    putInt(im.subjects, s3 + SubReserved1, static_cast<std::int32_t>(0xEFBEADDE));
    putInt(im.subjects, s3 + SubTekLev, 2);
    putInt(im.subjects, s3 + SubReserved2, 0x01020304);
    putName(im.subjects, s3 + grantorAt(7, 4), "\xCF\xE5\xF2\xF0\xEE\xE2");  // "Петров"
    putName(im.subjects, s3 + grantorAt(20, 5), std::string(50, 'z'));
    const std::size_t o5 = im.objectAt(5);
    putName(im.objects, o5 + ObjName, std::string(50, 'N'));
    putInt(im.objects, o5 + ObjLev, 9);  // loaded as it is
    im.objects[o5 + ObjCat + 0] = 0;
    im.objects[o5 + ObjCat + 1] = 1;
    im.objects[o5 + ObjCat + 2] = 0;
    putName(im.objects, o5 + ObjDadName, "\xCA\xEE\xF0\xE5\xED\xFC", "tail");  // "Корень"
    im.matrix[cellAt(2, 3, 4)] = 7;
    im.matrix[cellAt(20, 10, 5)] = 1;
    im.matrix[cellAt(20, 10, 4)] = 0;
    im.writeTo(d);

    Store s;
    const LoadResult r = LoadStore(s, d.str());
    ASSERT_TRUE(r.ok) << tarvin::LoadFailureWords(r);

    const tarvin::TSubjectRec& u = s.Subject(3);
    EXPECT_EQ(u.Name.text(), "\xC8\xE2\xE0\xED\xEE\xE2");
    EXPECT_TRUE(u.hasCat(1));
    EXPECT_FALSE(u.hasCat(2));
    EXPECT_TRUE(u.hasCat(3));
    EXPECT_EQ(u.BaseLev, 3);
    EXPECT_EQ(u.TekLev, 2);
    EXPECT_EQ(u.Grantor(7, 4).text(), "\xCF\xE5\xF2\xF0\xEE\xE2");
    EXPECT_EQ(u.Grantor(20, 5).text(), std::string(50, 'z'));
    EXPECT_TRUE(u.Grantor(7, 3).empty());
    EXPECT_EQ(s.Subject(10).Name.text(), "sub10");
    const tarvin::TObjectRec& o = s.Object(5);
    EXPECT_EQ(o.Name.text(), std::string(50, 'N'));
    EXPECT_EQ(o.Lev, 9);
    EXPECT_FALSE(o.hasCat(1));
    EXPECT_TRUE(o.hasCat(2));
    EXPECT_FALSE(o.hasCat(3));
    EXPECT_EQ(o.DadName.text(), "\xCA\xEE\xF0\xE5\xED\xFC");
    EXPECT_EQ(s.Object(20).DadName.text(), "obj19");
    EXPECT_EQ(s.Matrix(2, 3, 4), 7);
    EXPECT_EQ(s.Matrix(20, 10, 5), 1);
    EXPECT_EQ(s.Matrix(20, 10, 4), 0);
    EXPECT_EQ(s.Matrix(1, 1, 1), 1);  // byte 0 of the pattern
    EXPECT_EQ(s.Matrix(1, 2, 3), 1);  // byte 7

    const SaveResult w = SaveStore(s, d.str());
    ASSERT_TRUE(w.ok) << tarvin::SaveFailureWords(w);
    EXPECT_TRUE(w.keptCopies.empty());
    EXPECT_EQ(readFile(d / "objects.txt"), im.objects);
    EXPECT_EQ(readFile(d / "subjects.txt"), withTekLevOne(im.subjects));
    EXPECT_EQ(readFile(d / "matrix.txt"), im.matrix);
}

// ---- Load failures -------------------------------------------------------------

void truncateTo(const TempDir& d, const char* file, std::size_t size) { fs::resize_file(d / file, size); }
void dirInPlace(const TempDir& d, const char* file) {
    fs::remove(d / file);
    fs::create_directory(d / file);
}

struct LoadRow {
    const char* name;
    void (*prepare)(Images& im, const TempDir& d);         // runs after the full store is written
    std::size_t objectsBytes, subjectsBytes, matrixBytes;  // bytes of each table that come from its file
    const char* file;                                      // "" when the load succeeds
    int record;
    const char* message;            // the error box
    std::vector<std::string> kept;  // copies the next save keeps, in save order
    const char* warning = "";       // the warning box of files longer than their records
};

std::ostream& operator<<(std::ostream& os, const LoadRow& r) { return os << r.name; }

constexpr std::size_t AllObjects = ObjectsFileSize, AllSubjects = SubjectsFileSize,
                      AllMatrix = MatrixFileSize;

// Rewrites a file from the (changed) image.
void rewrite(const Images& im, const TempDir& d) { im.writeTo(d); }

const LoadRow LoadRows[] = {
    {"NoFileAtAll",
     [](Images&, const TempDir& d) {
         for (const char* f : FileNames) fs::remove(d / f);
     },
     0,
     0,
     0,
     "objects.txt",
     0,
     "Файл \"objects.txt\" не найден.",
     {}},
    {"ObjectsMissing",
     [](Images&, const TempDir& d) { fs::remove(d / "objects.txt"); },
     0,
     0,
     0,
     "objects.txt",
     0,
     "Файл \"objects.txt\" не найден.",
     {"matrix.txt.bak", "subjects.txt.bak"}},
    {"SubjectsMissing",
     [](Images&, const TempDir& d) { fs::remove(d / "subjects.txt"); },
     AllObjects,
     0,
     0,
     "subjects.txt",
     0,
     "Файл \"subjects.txt\" не найден.",
     {"matrix.txt.bak"}},
    {"MatrixMissing",
     [](Images&, const TempDir& d) { fs::remove(d / "matrix.txt"); },
     AllObjects,
     AllSubjects,
     0,
     "matrix.txt",
     0,
     "Файл \"matrix.txt\" не найден.",
     {}},
    {"ObjectsEmpty",
     [](Images&, const TempDir& d) { truncateTo(d, "objects.txt", 0); },
     0,
     0,
     0,
     "objects.txt",
     1,
     "Файл \"objects.txt\" кончается внутри записи 1: в нём 0 из 2240 байт.",
     {"matrix.txt.bak", "objects.txt.bak", "subjects.txt.bak"}},
    {"ObjectsEndInsideRecord8",
     [](Images&, const TempDir& d) { truncateTo(d, "objects.txt", 7 * 112 + 30); },
     7 * 112 + 30,
     0,
     0,
     "objects.txt",
     8,
     "Файл \"objects.txt\" кончается внутри записи 8: в нём 814 из 2240 байт.",
     {"matrix.txt.bak", "objects.txt.bak", "subjects.txt.bak"}},
    {"ObjectsOneByteShort",
     [](Images&, const TempDir& d) { truncateTo(d, "objects.txt", AllObjects - 1); },
     AllObjects - 1,
     0,
     0,
     "objects.txt",
     20,
     "Файл \"objects.txt\" кончается внутри записи 20: в нём 2239 из 2240 байт.",
     {"matrix.txt.bak", "objects.txt.bak", "subjects.txt.bak"}},
    {"SubjectsThreeRecordsAnd100Bytes",
     [](Images&, const TempDir& d) { truncateTo(d, "subjects.txt", 3 * 5172 + 100); },
     AllObjects,
     3 * 5172 + 100,
     0,
     "subjects.txt",
     4,
     "Файл \"subjects.txt\" кончается внутри записи 4: в нём 15616 из 51720 байт.",
     {"matrix.txt.bak", "subjects.txt.bak"}},
    {"SubjectsOneByteShort",
     [](Images&, const TempDir& d) { truncateTo(d, "subjects.txt", AllSubjects - 1); },
     AllObjects,
     AllSubjects - 1,
     0,
     "subjects.txt",
     10,
     "Файл \"subjects.txt\" кончается внутри записи 10: в нём 51719 из 51720 байт.",
     {"matrix.txt.bak", "subjects.txt.bak"}},
    {"MatrixEndsBeforeCell1000",
     [](Images&, const TempDir& d) { truncateTo(d, "matrix.txt", 999); },
     AllObjects,
     AllSubjects,
     999,
     "matrix.txt",
     1000,
     "Файл \"matrix.txt\" кончается внутри записи 1000: в нём 999 из 1000 байт.",
     {"matrix.txt.bak"}},
    {"ObjectNameLengthOver50",
     [](Images& im, const TempDir& d) {
         im.objects[im.objectAt(6) + ObjName] = 51;
         rewrite(im, d);
     },
     5 * 112,
     0,
     0,
     "objects.txt",
     6,
     "Файл \"objects.txt\" повреждён: в записи 6 длина имени больше 50. Загрузка остановлена.",
     {"matrix.txt.bak", "objects.txt.bak", "subjects.txt.bak"}},
    {"DadNameLengthOver50",
     [](Images& im, const TempDir& d) {
         im.objects[im.objectAt(20) + ObjDadName] = 255;
         rewrite(im, d);
     },
     19 * 112,
     0,
     0,
     "objects.txt",
     20,
     "Файл \"objects.txt\" повреждён: в записи 20 длина имени больше 50. Загрузка остановлена.",
     {"matrix.txt.bak", "objects.txt.bak", "subjects.txt.bak"}},
    {"SubjectNameLengthOver50",
     [](Images& im, const TempDir& d) {
         im.subjects[im.subjectAt(2) + SubName] = 51;
         rewrite(im, d);
     },
     AllObjects,
     5172,
     0,
     "subjects.txt",
     2,
     "Файл \"subjects.txt\" повреждён: в записи 2 длина имени больше 50. Загрузка остановлена.",
     {"matrix.txt.bak", "subjects.txt.bak"}},
    {"LastGrantorLengthOver50",
     [](Images& im, const TempDir& d) {
         im.subjects[im.subjectAt(10) + grantorAt(20, 5)] = 51;
         rewrite(im, d);
     },
     AllObjects,
     9 * 5172,
     0,
     "subjects.txt",
     10,
     "Файл \"subjects.txt\" повреждён: в записи 10 длина имени больше 50. Загрузка остановлена.",
     {"matrix.txt.bak", "subjects.txt.bak"}},
    {"DamagedGrantorInsideShortRecord",
     [](Images& im, const TempDir& d) {
         im.subjects[im.subjectAt(4) + grantorAt(1, 1)] = 60;
         rewrite(im, d);
         truncateTo(d, "subjects.txt", 3 * 5172 + 100);
     },
     AllObjects,
     3 * 5172,
     0,
     "subjects.txt",
     4,
     "Файл \"subjects.txt\" повреждён: в записи 4 длина имени больше 50. Загрузка остановлена.",
     {"matrix.txt.bak", "subjects.txt.bak"}},
    {"NamesOf50AreSound",
     [](Images& im, const TempDir& d) {
         putName(im.objects, im.objectAt(20) + ObjName, std::string(50, 'x'));
         putName(im.objects, im.objectAt(20) + ObjDadName, std::string(50, 'y'));
         putName(im.subjects, im.subjectAt(10) + grantorAt(20, 5), std::string(50, 'g'));
         rewrite(im, d);
     },
     AllObjects,
     AllSubjects,
     AllMatrix,
     "",
     0,
     "",
     {}},
    {"LongerFilesLoadTheirFirstRecords",
     [](Images& im, const TempDir& d) {
         im.objects.resize(AllObjects + 112, 0x31);
         im.subjects.resize(AllSubjects + 10, 0x32);
         im.matrix.resize(1500, 0x33);
         rewrite(im, d);
     },
     AllObjects,
     AllSubjects,
     AllMatrix,
     // The records load; the bytes after them are kept in copies, and a
     // warning says so (the matrix counts bytes).
     "",
     0,
     "",
     {"matrix.txt.bak", "objects.txt.bak", "subjects.txt.bak"},
     "Файл \"objects.txt\" длиннее своих 20 записей: загружены только они, остальные байты не прочитаны. "
     "Прежний файл целиком сохранится в копии при выходе.\n"
     "Файл \"subjects.txt\" длиннее своих 10 записей: загружены только они, остальные байты не прочитаны. "
     "Прежний файл целиком сохранится в копии при выходе.\n"
     "Файл \"matrix.txt\" длиннее своих 1000 байт: загружены только они, остальные байты не прочитаны. "
     "Прежний файл целиком сохранится в копии при выходе."},
    {"DirectoryInPlaceOfObjects",
     [](Images&, const TempDir& d) { dirInPlace(d, "objects.txt"); },
     0,
     0,
     0,
     "objects.txt",
     0,
     "Не удалось открыть файл \"objects.txt\": на его месте стоит каталог.",
     {"matrix.txt.bak", "subjects.txt.bak"}},
    // A pipe would block the start of the program.
    {"PipeInPlaceOfSubjects",
     [](Images&, const TempDir& d) {
         fs::remove(d / "subjects.txt");
         ASSERT_EQ(::mkfifo((d / "subjects.txt").c_str(), 0644), 0);
     },
     AllObjects,
     0,
     0,
     "subjects.txt",
     0,
     "Не удалось открыть файл \"subjects.txt\": на его месте стоит не обычный файл.",
     {"matrix.txt.bak"}},
    {"DirectoryInPlaceOfMatrix",
     [](Images&, const TempDir& d) { dirInPlace(d, "matrix.txt"); },
     AllObjects,
     AllSubjects,
     0,
     "matrix.txt",
     0,
     "Не удалось открыть файл \"matrix.txt\": на его месте стоит каталог.",
     {}},
};

class LoadFailure : public ::testing::TestWithParam<LoadRow> {};

TEST_P(LoadFailure, LoadsWhatItCanAndTheSaveKeepsWhatWasNotLoaded) {
    const LoadRow& row = GetParam();
    TempDir d;
    Images im = Images::distinct();
    im.writeTo(d);
    row.prepare(im, d);
    const std::map<std::string, Bytes> before = snapshot(d);

    Store s;
    const LoadResult r = LoadStore(s, d.str());
    EXPECT_EQ(r.ok, std::string(row.file).empty());
    EXPECT_EQ(r.file, row.file);
    EXPECT_EQ(r.record, row.record);
    EXPECT_EQ(tarvin::LoadFailureWords(r), row.message);
    EXPECT_EQ(tarvin::LoadWarningWords(r), row.warning);

    // A directory or a pipe in a file's place is taken away before the save
    // (the save never replaces one: see StoreSaveRefuses): the save then
    // writes the file, and nothing stood there to keep.
    for (const char* f : FileNames)
        if (fs::exists(fs::symlink_status(d / f)) && !fs::is_regular_file(fs::symlink_status(d / f)))
            fs::remove(d / f);
    const SaveResult w = SaveStore(s, d.str());
    ASSERT_TRUE(w.ok) << tarvin::SaveFailureWords(w);
    EXPECT_EQ(w.keptCopies, row.kept);
    for (const std::string& copy : w.keptCopies) {
        const std::string original = copy.substr(0, copy.size() - 4);
        ASSERT_TRUE(before.count(original)) << copy;
        EXPECT_EQ(readFile(d / copy), before.at(original)) << copy;
    }
    // What was loaded goes back, what was not stays zero (TekLev 1 after any save).
    EXPECT_EQ(readFile(d / "objects.txt"), prefixThenZeros(im.objects, row.objectsBytes, ObjectsFileSize));
    EXPECT_EQ(readFile(d / "subjects.txt"),
              withTekLevOne(prefixThenZeros(im.subjects, row.subjectsBytes, SubjectsFileSize)));
    EXPECT_EQ(readFile(d / "matrix.txt"), prefixThenZeros(im.matrix, row.matrixBytes, MatrixFileSize));

    std::vector<std::string> expected(std::begin(FileNames), std::end(FileNames));
    expected.insert(expected.end(), row.kept.begin(), row.kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(d.entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, LoadFailure, ::testing::ValuesIn(LoadRows),
                         [](const ::testing::TestParamInfo<LoadRow>& row) {
                             return std::string(row.param.name);
                         });

TEST(StoreKeptCopies, NeverOverwriteAnEarlierCopyAndAreMadeOncePerRun) {
    TempDir d;
    Images im = Images::distinct();
    im.writeTo(d);
    fs::remove(d / "objects.txt");
    writeFile(d / "subjects.txt.bak", Bytes{'A'});
    writeFile(d / "subjects.txt.1.bak", Bytes{'B'});

    Store s;
    EXPECT_FALSE(LoadStore(s, d.str()).ok);
    const SaveResult first = SaveStore(s, d.str());
    ASSERT_TRUE(first.ok) << tarvin::SaveFailureWords(first);
    EXPECT_EQ(first.keptCopies, (std::vector<std::string>{"matrix.txt.bak", "subjects.txt.2.bak"}));
    EXPECT_EQ(readFile(d / "subjects.txt.bak"), Bytes{'A'});
    EXPECT_EQ(readFile(d / "subjects.txt.1.bak"), Bytes{'B'});
    EXPECT_EQ(readFile(d / "subjects.txt.2.bak"), im.subjects);
    EXPECT_EQ(readFile(d / "matrix.txt.bak"), im.matrix);

    // The files now hold this run's tables: a second save keeps nothing more.
    const SaveResult second = SaveStore(s, d.str());
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(second.keptCopies.empty());
    // Nor does the next run, whose load succeeds.
    Store next;
    ASSERT_TRUE(LoadStore(next, d.str()).ok);
    EXPECT_TRUE(SaveStore(next, d.str()).keptCopies.empty());
    EXPECT_EQ(d.entries(),
              (std::vector<std::string>{"matrix.txt", "matrix.txt.bak", "objects.txt", "subjects.txt",
                                        "subjects.txt.1.bak", "subjects.txt.2.bak", "subjects.txt.bak"}));
}

TEST(StoreSave, FirstStartWithoutFilesWritesAllThree) {
    TempDir d;
    Store s;
    const LoadResult r = LoadStore(s, d.str());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.file, "objects.txt");
    const SaveResult w = SaveStore(s, d.str());
    ASSERT_TRUE(w.ok) << tarvin::SaveFailureWords(w);
    EXPECT_TRUE(w.keptCopies.empty());
    EXPECT_EQ(fs::file_size(d / "subjects.txt"), 51720u);
    EXPECT_EQ(fs::file_size(d / "objects.txt"), 2240u);
    EXPECT_EQ(fs::file_size(d / "matrix.txt"), 1000u);
    EXPECT_EQ(readFile(d / "subjects.txt"), withTekLevOne(Bytes(SubjectsFileSize, 0)));
    EXPECT_EQ(readFile(d / "objects.txt"), Bytes(ObjectsFileSize, 0));
    EXPECT_EQ(readFile(d / "matrix.txt"), Bytes(MatrixFileSize, 0));
    EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));
}

TEST(StoreSave, SetsEveryTekLevToOneFreeSlotsIncluded) {
    TempDir d;
    Images im = Images::distinct();
    putInt(im.subjects, im.subjectAt(2) + SubTekLev, 3);
    putInt(im.subjects, im.subjectAt(7) + SubTekLev, 0);
    im.subjects[im.subjectAt(7) + SubName] = 0;  // a free slot
    im.writeTo(d);
    Store s;
    ASSERT_TRUE(LoadStore(s, d.str()).ok);
    EXPECT_EQ(s.Subject(2).TekLev, 3);
    s.Subject(5).TekLev = 4;
    ASSERT_TRUE(SaveStore(s, d.str()).ok);
    const Bytes saved = readFile(d / "subjects.txt");
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(s.Subject(i).TekLev, 1) << i;
        const std::size_t at = im.subjectAt(i) + SubTekLev;
        EXPECT_EQ(Bytes(saved.begin() + static_cast<std::ptrdiff_t>(at),
                        saved.begin() + static_cast<std::ptrdiff_t>(at + 4)),
                  (Bytes{1, 0, 0, 0}))
            << i;
    }
    Store next;
    ASSERT_TRUE(LoadStore(next, d.str()).ok);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(next.Subject(i).TekLev, 1) << i;
}

// Changes one byte of every file's table, so a written file tells itself apart.
// The last line of every failed save: it stops before the first file is replaced.
const std::string NothingReplaced = "\nНичего не заменено: все три файла хранилища остались прежними.";

struct Changed {
    Images im;  // the files as this store will write them
};
Changed changeEveryTable(Store& s, Images im) {
    s.Matrix(1, 1, 2) = 1;
    im.matrix[cellAt(1, 1, 2)] = 1;
    s.Object(1).Name.assign("changed");
    putName(im.objects, im.objectAt(1) + ObjName, "changed");
    s.Subject(1).Name.assign("changed");
    putName(im.subjects, im.subjectAt(1) + SubName, "changed");
    im.subjects = withTekLevOne(im.subjects);
    return {im};
}

TEST(StoreSave, FailingOnSubjectsReplacesNoFileAndTheNextSaveRunsAgain) {
    TempDir d;
    const Images old = Images::distinct();
    old.writeTo(d);
    Store s;
    ASSERT_TRUE(LoadStore(s, d.str()).ok);
    const Changed now = changeEveryTable(s, old);
    s.Subject(4).TekLev = 3;

    dirInPlace(d, "subjects.txt");
    writeFile(d / "subjects.txt" / "inside", Bytes{'x'});
    const SaveResult failed = SaveStore(s, d.str());
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.file, "subjects.txt");
    EXPECT_EQ(tarvin::SaveFailureWords(failed).rfind("Не удалось записать файл \"subjects.txt\": ", 0), 0u)
        << tarvin::SaveFailureWords(failed);
    EXPECT_TRUE(tarvin::SaveFailureWords(failed).ends_with(NothingReplaced))
        << tarvin::SaveFailureWords(failed);
    EXPECT_EQ(readFile(d / "matrix.txt"), old.matrix);
    EXPECT_EQ(readFile(d / "objects.txt"), old.objects);
    EXPECT_TRUE(fs::is_directory(d / "subjects.txt"));
    EXPECT_EQ(readFile(d / "subjects.txt" / "inside"), Bytes{'x'});
    EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));
    EXPECT_EQ(s.Subject(1).Name.text(), "changed");  // the tables stay as they were

    fs::remove_all(d / "subjects.txt");
    const SaveResult again = SaveStore(s, d.str());
    ASSERT_TRUE(again.ok) << tarvin::SaveFailureWords(again);
    EXPECT_TRUE(again.keptCopies.empty());
    EXPECT_EQ(readFile(d / "matrix.txt"), now.im.matrix);
    EXPECT_EQ(readFile(d / "objects.txt"), now.im.objects);
    EXPECT_EQ(readFile(d / "subjects.txt"), now.im.subjects);
    EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));
}

// A write that fails part-way (here: the file size limit) replaces no file:
// the files before it were only staged, and nothing staged is left behind.
struct LimitRow {
    const char* name;
    rlim_t limit;
    int failing;  // index into FileNames: 0 matrix, 1 objects, 2 subjects
};
std::ostream& operator<<(std::ostream& os, const LimitRow& r) { return os << r.name; }

class WriteFailsPartWay : public ::testing::TestWithParam<LimitRow> {};

TEST_P(WriteFailsPartWay, LeavesThePreviousFileWhole) {
    const LimitRow& row = GetParam();
    TempDir d;
    const Images old = Images::distinct();
    old.writeTo(d);
    Store s;
    ASSERT_TRUE(LoadStore(s, d.str()).ok);
    const Changed now = changeEveryTable(s, old);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{row.limit, row.limit};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(20);
        const SaveResult w = SaveStore(s, d.str());
        int code = 9;
        if (w.ok) code = 10;
        for (int n = 0; n < 3; ++n)
            if (w.file == FileNames[n]) code = n;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), row.failing);

    const Bytes oldBytes[] = {old.matrix, old.objects, old.subjects};
    for (int n = 0; n < 3; ++n) EXPECT_EQ(readFile(d / FileNames[n]), oldBytes[n]) << FileNames[n];
    EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Limits, WriteFailsPartWay,
                         ::testing::Values(LimitRow{"MatrixAt500Bytes", 500, 0},
                                           LimitRow{"ObjectsAt1500Bytes", 1500, 1},
                                           LimitRow{"SubjectsAt4096Bytes", 4096, 2}),
                         [](const ::testing::TestParamInfo<LimitRow>& row) {
                             return std::string(row.param.name);
                         });

// ---- What the save never replaces --------------------------------------------

// Something that is not a regular file, put in a store file's place after a
// full load. `outside` is a folder beside the store's, where links point.
struct RefusedRow {
    const char* name;
    int file;  // index into FileNames
    // Makes the thing at `at`; returns what the box says stands there, or ""
    // when this machine cannot make it.
    std::string (*make)(const fs::path& at, const TempDir& outside, const Bytes& old);
    // True when the thing and whatever it points to are as `make` left them.
    bool (*untouched)(const fs::path& at, const TempDir& outside, const Bytes& old);
};
std::ostream& operator<<(std::ostream& os, const RefusedRow& r) { return os << r.name; }

bool isCharDevice(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
}
bool makeNullDevice(const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }
std::string linkTo(const fs::path& at, const fs::path& target) {
    fs::create_symlink(target, at);
    return "символическая ссылка на \"" + target.string() + "\"";
}

const RefusedRow RefusedRows[] = {
    {"MatrixLinksToADevice", 0,
     [](const fs::path& at, const TempDir& out, const Bytes&) {
         return makeNullDevice(out / "null") ? linkTo(at, out / "null") : std::string();
     },
     [](const fs::path& at, const TempDir& out, const Bytes&) {
         return fs::is_symlink(at) && isCharDevice(out / "null");
     }},
    {"ObjectsLinkToAFileElsewhere", 1,
     [](const fs::path& at, const TempDir& out, const Bytes& old) {
         writeFile(out / "objects.txt", old);
         return linkTo(at, out / "objects.txt");
     },
     [](const fs::path& at, const TempDir& out, const Bytes& old) {
         return fs::is_symlink(at) && readFile(out / "objects.txt") == old;
     }},
    {"SubjectsLinkToNothing", 2,
     [](const fs::path& at, const TempDir& out, const Bytes&) { return linkTo(at, out / "nowhere"); },
     [](const fs::path& at, const TempDir& out, const Bytes&) {
         return fs::is_symlink(at) && !fs::exists(fs::symlink_status(out / "nowhere"));
     }},
    {"SubjectsIsADevice", 2,
     [](const fs::path& at, const TempDir&, const Bytes&) {
         return makeNullDevice(at) ? std::string("устройство") : std::string();
     },
     [](const fs::path& at, const TempDir&, const Bytes&) {
         return isCharDevice(at) && !fs::is_symlink(at);
     }},
    {"ObjectsIsADirectory", 1,
     [](const fs::path& at, const TempDir&, const Bytes&) {
         fs::create_directory(at);
         writeFile(at / "inside", Bytes{'x'});
         return std::string("каталог");
     },
     [](const fs::path& at, const TempDir&, const Bytes&) {
         return fs::is_directory(at) && readFile(at / "inside") == Bytes{'x'};
     }},
    {"MatrixIsAPipe", 0,
     [](const fs::path& at, const TempDir&, const Bytes&) {
         return ::mkfifo(at.c_str(), 0644) == 0 ? std::string("именованный канал") : std::string();
     },
     [](const fs::path& at, const TempDir&, const Bytes&) { return fs::is_fifo(fs::symlink_status(at)); }},
};

class StoreSaveRefuses : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(StoreSaveRefuses, WhatIsNotARegularFileAndReplacesNoneOfTheThree) {
    const RefusedRow& row = GetParam();
    TempDir d, outside;
    const Images old = Images::distinct();
    old.writeTo(d);
    Store s;
    ASSERT_TRUE(LoadStore(s, d.str()).ok);
    const Changed now = changeEveryTable(s, old);
    const Bytes oldBytes[] = {old.matrix, old.objects, old.subjects};
    const Bytes newBytes[] = {now.im.matrix, now.im.objects, now.im.subjects};

    const fs::path at = d / FileNames[row.file];
    fs::remove(at);
    const std::string what = row.make(at, outside, oldBytes[row.file]);
    if (what.empty()) GTEST_SKIP() << "this machine cannot make it";

    const SaveResult w = SaveStore(s, d.str());
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.file, FileNames[row.file]);
    EXPECT_EQ(tarvin::SaveFailureWords(w),
              "Не удалось записать файл \"" + std::string(FileNames[row.file]) + "\": на его месте стоит " +
                  what + ", а программа заменяет только обычные файлы в своей папке." + NothingReplaced);
    EXPECT_TRUE(w.keptCopies.empty());
    EXPECT_TRUE(w.changedCopies.empty());
    EXPECT_TRUE(row.untouched(at, outside, oldBytes[row.file]));
    for (int n = 0; n < 3; ++n) {
        if (n == row.file) continue;
        EXPECT_EQ(readFile(d / FileNames[n]), oldBytes[n]) << FileNames[n];
    }
    EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));

    // Once it is gone, the next save writes that file too and keeps nothing.
    fs::remove_all(at);
    const SaveResult again = SaveStore(s, d.str());
    ASSERT_TRUE(again.ok) << tarvin::SaveFailureWords(again);
    EXPECT_TRUE(again.keptCopies.empty());
    EXPECT_TRUE(again.changedCopies.empty());
    for (int n = 0; n < 3; ++n) EXPECT_EQ(readFile(d / FileNames[n]), newBytes[n]) << FileNames[n];
}

INSTANTIATE_TEST_SUITE_P(Things, StoreSaveRefuses, ::testing::ValuesIn(RefusedRows),
                         [](const ::testing::TestParamInfo<RefusedRow>& row) {
                             return std::string(row.param.name);
                         });

// Several things at once: each is named on a line of its own, in save order.
TEST(StoreSaveRefuses, EveryFileItCannotReplaceOnALineOfItsOwn) {
    TempDir d, outside;
    Images::distinct().writeTo(d);
    Store s;
    ASSERT_TRUE(LoadStore(s, d.str()).ok);
    fs::remove(d / "matrix.txt");
    fs::create_symlink(outside / "nowhere", d / "matrix.txt");
    fs::remove(d / "subjects.txt");
    fs::create_directory(d / "subjects.txt");
    const SaveResult w = SaveStore(s, d.str());
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.file, "matrix.txt");
    EXPECT_EQ(tarvin::SaveFailureWords(w),
              "Не удалось записать файл \"matrix.txt\": на его месте стоит символическая ссылка на \"" +
                  (outside / "nowhere").string() +
                  "\", а программа заменяет только обычные файлы в своей папке.\n"
                  "Не удалось записать файл \"subjects.txt\": на его месте стоит каталог, а программа "
                  "заменяет только обычные файлы в своей папке." +
                  NothingReplaced);
    // The words come from the codes alone: the kind, the file and what stands there.
    using tarvin::FileFault;
    using tarvin::Standing;
    FileFault link, directory;
    link.kind = directory.kind = FileFault::Kind::InTheWay;
    link.file = "matrix.txt";
    link.standing = {Standing::Kind::Link, (outside / "nowhere").string()};
    directory.file = "subjects.txt";
    directory.standing = {Standing::Kind::Directory, {}};
    EXPECT_EQ(w.faults, (std::vector<FileFault>{link, directory}));
    EXPECT_TRUE(w.nothingReplaced);
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "nowhere")));
}

// A directory at a staging name, where the new bytes of a file go first: the
// message names that entry, the one to move away, and nothing is replaced.
TEST(StoreSaveRefuses, ADirectoryAtAStagingNameIsNamedItself) {
    TempDir d;
    Images::distinct().writeTo(d);
    Store s;
    ASSERT_TRUE(LoadStore(s, d.str()).ok);
    fs::create_directory(d / "objects.txt.new");
    writeFile(d / "objects.txt.new" / "inside", Bytes{1});
    const SaveResult w = SaveStore(s, d.str());
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.file, "objects.txt");
    EXPECT_EQ(
        tarvin::SaveFailureWords(w),
        "Не удалось записать файл \"objects.txt.new\": на его месте стоит каталог, а программа заменяет "
        "только обычные файлы в своей папке." +
            NothingReplaced);
    EXPECT_EQ(d.entries(),
              (std::vector<std::string>{"matrix.txt", "objects.txt", "objects.txt.new", "subjects.txt"}));
    EXPECT_EQ(readFile(d / "objects.txt.new" / "inside"), Bytes{1});
}

// ---- Files changed on disk during the run ----------------------------------

// What happens to the folder between the load and the save.
struct ChangedRow {
    const char* name;
    bool startEmpty;  // the run starts in a folder without store files
    void (*meanwhile)(const TempDir& d, const Images& other);
    std::vector<std::string> copies;  // the copies the save keeps, in save order
};
std::ostream& operator<<(std::ostream& os, const ChangedRow& r) { return os << r.name; }

// Another store, as another program would write it.
Images otherStore() {
    Images im = Images::distinct();
    putName(im.objects, im.objectAt(2) + ObjName, "other");
    putName(im.subjects, im.subjectAt(3) + SubName, "other");
    im.matrix[cellAt(5, 5, 5)] ^= 1;
    return im;
}

const ChangedRow ChangedRows[] = {
    {"RewrittenByAnotherProgram",
     false,
     [](const TempDir& d, const Images& other) { other.writeTo(d); },
     {"matrix.txt.bak", "objects.txt.bak", "subjects.txt.bak"}},
    {"OneFileRewritten",
     false,
     [](const TempDir& d, const Images& other) { writeFile(d / "subjects.txt", other.subjects); },
     {"subjects.txt.bak"}},
    // Written again with the bytes it held: nothing would be lost.
    {"RewrittenWithTheSameBytes",
     false,
     [](const TempDir& d, const Images&) { Images::distinct().writeTo(d); },
     {}},
    // Only its times changed: nothing would be lost.
    {"Touched",
     false,
     [](const TempDir& d, const Images&) {
         fs::last_write_time(d / "objects.txt",
                             fs::last_write_time(d / "objects.txt") + std::chrono::hours(1));
     },
     {}},
    {"Removed", false, [](const TempDir& d, const Images&) { fs::remove(d / "objects.txt"); }, {}},
    {"CreatedWhereThereWasNone",
     true,
     [](const TempDir& d, const Images& other) { other.writeTo(d); },
     {"matrix.txt.bak", "objects.txt.bak", "subjects.txt.bak"}},
};

class StoreChangedOnDisk : public ::testing::TestWithParam<ChangedRow> {};

// Loads the folder that `row` starts from, changes every table, lets the
// row's change happen and saves: the copies are the row's, the files the
// changed tables, and the next save keeps no copy.
void saveAfter(const ChangedRow& row, const TempDir& d, const Clock& clock = SystemClock()) {
    const Images start = Images::distinct();
    Store s;
    EXPECT_EQ(LoadStore(s, d.str(), clock).ok, !row.startEmpty);
    const Changed now = changeEveryTable(s, row.startEmpty ? Images{} : start);
    const Images other = otherStore();
    row.meanwhile(d, other);
    const std::map<std::string, Bytes> before = snapshot(d);

    const SaveResult w = SaveStore(s, d.str());
    ASSERT_TRUE(w.ok) << tarvin::SaveFailureWords(w);
    EXPECT_TRUE(w.keptCopies.empty());
    EXPECT_EQ(w.changedCopies, row.copies);
    for (const std::string& copy : w.changedCopies)
        EXPECT_EQ(readFile(d / copy), before.at(copy.substr(0, copy.size() - 4))) << copy;
    EXPECT_EQ(readFile(d / "matrix.txt"), now.im.matrix);
    EXPECT_EQ(readFile(d / "objects.txt"), now.im.objects);
    EXPECT_EQ(readFile(d / "subjects.txt"), now.im.subjects);
    std::vector<std::string> entries(std::begin(FileNames), std::end(FileNames));
    entries.insert(entries.end(), row.copies.begin(), row.copies.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(d.entries(), entries);

    // What this save wrote is what the next one expects.
    const SaveResult again = SaveStore(s, d.str());
    ASSERT_TRUE(again.ok) << tarvin::SaveFailureWords(again);
    EXPECT_TRUE(again.changedCopies.empty());
}

TEST_P(StoreChangedOnDisk, IsKeptInACopyBeforeTheSaveReplacesIt) {
    const ChangedRow& row = GetParam();
    TempDir d;
    if (!row.startEmpty) Images::distinct().writeTo(d);
    saveAfter(row, d);
}

INSTANTIATE_TEST_SUITE_P(Rows, StoreChangedOnDisk, ::testing::ValuesIn(ChangedRows),
                         [](const ::testing::TestParamInfo<ChangedRow>& row) {
                             return std::string(row.param.name);
                         });

// The later of the modification and change times of the file at `path`, as
// the file system keeps them.
std::int64_t fileTimeNs(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    std::int64_t last = 0;
    for (const struct timespec& t : {st.st_mtim, st.st_ctim})
        last = std::max(last, static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec);
    return last;
}

// The latest of those times over the store files in `d`.
std::int64_t lastFileTimeNs(const TempDir& d) {
    std::int64_t last = 0;
    for (const char* name : FileNames) last = std::max(last, fileTimeNs(d / name));
    return last;
}

// Returns once the file system stamps a change later than `ns`: its times
// go in steps of the kernel's tick, and a change within the step of the
// files' writing would bear their very times.
void waitForFileTimesPast(std::int64_t ns) {
    TempDir probe;
    for (int tries = 0; tries < 100000; ++tries) {
        writeFile(probe / "probe", Bytes{static_cast<std::uint8_t>(tries)});
        struct stat st {};
        ASSERT_EQ(::stat((probe / "probe").c_str(), &st), 0);
        if (static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec > ns) return;
        std::this_thread::yield();
    }
    FAIL() << "the file system's times did not move";
}

// A file's stamp is kept only when its last change lies more than the
// coarsest step of a file system's times (two seconds) before the load. The
// rows are clock times after the newest file's last change; the other files
// may bear earlier times (the three are written one after another, and a
// file system may stamp them finer than its tick), so each file is judged by
// its own.
TEST(StoreChangedOnDisk, AStampIsKeptOnlyForFilesChangedMoreThanTwoSecondsBeforeTheLoad) {
    TempDir d;
    Images::distinct().writeTo(d);
    const std::int64_t last = lastFileTimeNs(d);
    const std::pair<std::int64_t, bool> rows[] = {{0, false},
                                                  {1'999'999'999, false},
                                                  {2'000'000'000, false},
                                                  {2'000'000'001, true},
                                                  {3600'000'000'000, true}};
    for (const auto& [after, newestKept] : rows) {
        SCOPED_TRACE(after);
        const std::int64_t now = last + after;
        Store s;
        ASSERT_TRUE(LoadStore(s, d.str(), FixedClock(now)).ok);
        const std::pair<const char*, bool> stamped[] = {{"matrix.txt", s.seen.matrix.stamped},
                                                        {"objects.txt", s.seen.objects.stamped},
                                                        {"subjects.txt", s.seen.subjects.stamped}};
        for (const auto& [name, kept] : stamped) {
            const std::int64_t changed = fileTimeNs(d / name);
            // The newest file stands at the row's own edge; an older one is
            // kept from the row that lies two seconds past its own time.
            EXPECT_EQ(kept, changed == last ? newestKept : changed < now - 2'000'000'000) << name;
        }
    }
}

// Files loaded well after their last change are told changed by their
// stamps alone, and every row ends as when the bytes are compared.
TEST(StoreChangedOnDisk, IsToldAlikeForFilesLoadedLongAfterTheirLastChange) {
    for (const ChangedRow& row : ChangedRows) {
        if (row.startEmpty) continue;
        SCOPED_TRACE(row.name);
        TempDir d;
        Images::distinct().writeTo(d);
        // The load comes, by its clock, well after the files' last change;
        // the row's change, by the file system's, after the load.
        const std::int64_t last = lastFileTimeNs(d);
        const FixedClock later(last + 2'100'000'000);
        Store probe;
        ASSERT_TRUE(LoadStore(probe, d.str(), later).ok);
        EXPECT_TRUE(probe.seen.matrix.stamped && probe.seen.objects.stamped && probe.seen.subjects.stamped);
        waitForFileTimesPast(last);
        saveAfter(row, d, later);
    }
}

TEST(StoreChangedOnDisk, IsToldFromWhatTheLastSaveWroteNotFromWhatWasLoaded) {
    TempDir d;
    const Images old = Images::distinct();
    old.writeTo(d);
    Store s;
    ASSERT_TRUE(LoadStore(s, d.str()).ok);
    const Changed now = changeEveryTable(s, old);
    // A save during the run writes all three.
    ASSERT_TRUE(SaveStore(s, d.str(), MemoryLevels::Kept).ok);
    // Something puts back the matrix the run loaded: no longer what it saved.
    writeFile(d / "matrix.txt", old.matrix);
    const SaveResult w = SaveStore(s, d.str());
    ASSERT_TRUE(w.ok) << tarvin::SaveFailureWords(w);
    EXPECT_EQ(w.changedCopies, (std::vector<std::string>{"matrix.txt.bak"}));
    EXPECT_EQ(readFile(d / "matrix.txt.bak"), old.matrix);
    EXPECT_EQ(readFile(d / "matrix.txt"), now.im.matrix);
    EXPECT_EQ(readFile(d / "subjects.txt"), now.im.subjects);
}

// A save replaces only the files whose bytes it changes, and a file that
// something else rewrote meanwhile, kept in a copy first; every other file
// stays the very file it was. A change of one file leaves no marker and no
// staged file behind, nor does a change of several.
TEST(StoreSave, ReplacesOnlyTheFilesItChanges) {
    struct Row {
        const char* name;
        void (*change)(Store& s);
        void (*meanwhile)(const TempDir& d);
        std::vector<std::string> replaced, copies;
    };
    const Row rows[] = {
        {"Nothing", [](Store&) {}, [](const TempDir&) {}, {}, {}},
        {"OneMatrixCell",
         [](Store& s) { s.Matrix(2, 3, 1) ^= 1; },
         [](const TempDir&) {},
         {"matrix.txt"},
         {}},
        {"AnObjectAndACell",
         [](Store& s) {
             s.Object(5).Name.assign("renamed");
             s.Matrix(5, 1, 2) ^= 1;
         },
         [](const TempDir&) {},
         {"matrix.txt", "objects.txt"},
         {}},
        {"ACellWhileTheSubjectsWereRewritten",
         [](Store& s) { s.Matrix(1, 1, 1) ^= 1; },
         [](const TempDir& d) { writeFile(d / "subjects.txt", otherStore().subjects); },
         {"matrix.txt", "subjects.txt"},
         {"subjects.txt.bak"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir d;
        Images::distinct().writeTo(d);
        Store s;
        ASSERT_TRUE(LoadStore(s, d.str()).ok);
        ASSERT_TRUE(SaveStore(s, d.str(), MemoryLevels::Kept).ok);
        std::map<std::string, ino_t> inodes;
        for (const char* f : FileNames) {
            struct stat st {};
            ASSERT_EQ(::stat((d / f).c_str(), &st), 0);
            inodes[f] = st.st_ino;
        }
        row.change(s);
        row.meanwhile(d);
        const SaveResult w = SaveStore(s, d.str(), MemoryLevels::Kept);
        ASSERT_TRUE(w.ok) << SaveFailureWords(w);
        EXPECT_EQ(w.changedCopies, row.copies);
        std::vector<std::string> replaced;
        for (const char* f : FileNames) {
            struct stat st {};
            ASSERT_EQ(::stat((d / f).c_str(), &st), 0);
            if (st.st_ino != inodes[f]) replaced.push_back(f);
        }
        EXPECT_EQ(replaced, row.replaced);
        EXPECT_EQ(readFile(d / "matrix.txt"), tarvin::EncodeFile(s, tarvin::StoreFile::Matrix));
        EXPECT_EQ(readFile(d / "objects.txt"), tarvin::EncodeFile(s, tarvin::StoreFile::Objects));
        EXPECT_EQ(readFile(d / "subjects.txt"), tarvin::EncodeFile(s, tarvin::StoreFile::Subjects, true));
        std::vector<std::string> entries(std::begin(FileNames), std::end(FileNames));
        entries.insert(entries.end(), row.copies.begin(), row.copies.end());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(d.entries(), entries);
    }
}

// A store that did not come from the folder (the teacher's tool builds one
// from a scenario) replaces what is there: it has nothing to compare with.
TEST(StoreChangedOnDisk, IsNotToldForAStoreThatNeverLoadedFromTheFolder) {
    TempDir d, elsewhere;
    Images::distinct().writeTo(d);
    otherStore().writeTo(elsewhere);
    Store s;
    ASSERT_TRUE(LoadStore(s, elsewhere.str()).ok);
    const SaveResult w = SaveStore(s, d.str());
    ASSERT_TRUE(w.ok) << tarvin::SaveFailureWords(w);
    EXPECT_TRUE(w.changedCopies.empty());
    Store fresh;
    EXPECT_TRUE(SaveStore(fresh, d.str()).changedCopies.empty());
    EXPECT_EQ(d.entries(), (std::vector<std::string>{"matrix.txt", "objects.txt", "subjects.txt"}));
}

// ---- Why a file could not be read or written ------------------------------------

// The common causes are told in Russian; anything else in the platform's words.
// Each row runs without the rights the test takes away (see withoutRights).
struct ReasonRow {
    const char* name;
    void (*prepare)(const TempDir& d);
    std::string (*run)(const TempDir& d);
    const char* message;
};
std::ostream& operator<<(std::ostream& os, const ReasonRow& r) { return os << r.name; }

std::string loadMessage(const std::string& dir) {
    Store s;
    return tarvin::LoadFailureWords(LoadStore(s, dir));
}
std::string loadThenSaveMessage(const TempDir& d) {
    Store s;
    LoadStore(s, d.str());
    return tarvin::SaveFailureWords(SaveStore(s, d.str()));
}

const ReasonRow ReasonRows[] = {
    {"NoRightToReadAFile",
     [](const TempDir& d) {
         Images::distinct().writeTo(d);
         fs::permissions(d / "objects.txt", fs::perms::none);
     },
     [](const TempDir& d) { return loadMessage(d.str()); },
     "Не удалось открыть файл \"objects.txt\": нет прав доступа."},
    {"NoRightToWriteInTheFolder",
     [](const TempDir& d) {
         fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
     },
     [](const TempDir& d) { return loadThenSaveMessage(d); },
     "Не удалось записать файл \"matrix.txt\": нет прав доступа.\nНичего не заменено: все три файла "
     "хранилища остались прежними."},
    // The matrix after the unreadable objects was not loaded: its copy cannot be made.
    {"NoRightToReadAFileToKeep",
     [](const TempDir& d) {
         Images::distinct().writeTo(d);
         fs::permissions(d / "objects.txt", fs::perms::none);
         fs::permissions(d / "matrix.txt", fs::perms::none);
     },
     [](const TempDir& d) { return loadThenSaveMessage(d); },
     "Не удалось сохранить копию незагруженного файла \"matrix.txt\": нет прав доступа. Файл не "
     "перезаписан.\nНичего не заменено: все три файла хранилища остались прежними."},
    {"TheFolderIsAFile", [](const TempDir& d) { writeFile(d / "folder", Bytes{'x'}); },
     [](const TempDir& d) { return loadMessage((d / "folder").string()); },
     "Не удалось открыть файл \"objects.txt\": Not a directory."},
};

class StoreReason : public ::testing::TestWithParam<ReasonRow> {};

TEST_P(StoreReason, IsRussianForTheCommonCauses) {
    const ReasonRow& row = GetParam();
    TempDir d;
    // Others may enter the folder, as in any user's folder.
    fs::permissions(d.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    row.prepare(d);
    EXPECT_EQ(withoutRights([&] { return row.run(d); }), row.message);
    fs::permissions(d.path(), fs::perms::owner_all, fs::perm_options::add);
}

INSTANTIATE_TEST_SUITE_P(Causes, StoreReason, ::testing::ValuesIn(ReasonRows),
                         [](const ::testing::TestParamInfo<ReasonRow>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
