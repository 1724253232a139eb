// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged store files at start, through the real login window: each gives a
// clear error box (or, where the store takes the values as they are, none),
// the administrator can log in, the program works on what was loaded without
// touching anything outside a table, and the exit keeps every file that was
// not loaded in a copy with its original bytes, named in a box.
#include <QTemporaryDir>

#include "tests/stress/WindowDriver.h"

namespace tarvin::test {
namespace {

using namespace storetest;

// Shown by an exit that succeeded, and expected as its last box, after the one that names the kept
// copies.
const Box Finished = Info(QStringLiteral("Работа с программой завершена"));

// The names are quoted and joined in the order given, and the test compares the whole text, so a
// row must list its copies in the order the program tells them. Two copies give "matrix.txt.bak",
// "subjects.txt.bak" in the sentence.
Box keptBox(const std::vector<std::string>& copies) {
    QStringList names;
    for (const std::string& c : copies) names << QStringLiteral("\"%1\"").arg(QString::fromStdString(c));
    return Info(
        QStringLiteral("Файлы, которые при запуске были загружены не полностью или не загружены вовсе, "
                       "не потеряны: их прежнее содержимое сохранено в %1.")
            .arg(names.join(QStringLiteral(", "))));
}

// Only the length byte changes: the name's bytes and the file's size stay, so the load has to stop
// at the length and not at a short file.
void setLength(Bytes& b, std::size_t at, std::uint8_t length) { b[at] = length; }
// Cuts the file on the disk and leaves the image in memory whole, so a rewrite() after it would
// undo the damage.
void truncateTo(const fs::path& p, std::size_t size) { fs::resize_file(p, size); }
// The file goes first, because a directory cannot be made at a name that a regular file holds.
void directoryInPlace(const fs::path& p) {
    fs::remove(p);
    fs::create_directory(p);
}

// One kind of damage and what the program must make of it. The rows are filled by position, so a
// row that sets a later field spells out those before it, as "" and true before a warning.
struct StartRow {
    const char* name;
    void (*prepare)(Images& im, const fs::path& dir);  // after the sound files are written
    const char* startBox;                              // "" when the load takes the files as they are
    std::vector<std::string> kept;                     // copies the exit keeps, in save order
    const char* directory = "";  // a directory in this file's place makes the first exit fail
    bool soundMatrix = true;
    const char* warningBox = "";  // before the start box: files longer than their records
};
// GoogleTest prints a failing row through this; without it the row would come out as raw bytes.
std::ostream& operator<<(std::ostream& os, const StartRow& r) { return os << r.name; }

// Writes all three files from the images, so a row that edits an image must call it for the damage
// to reach the disk.
void rewrite(const Images& im, const fs::path& dir) {
    writeFile(dir / "objects.txt", im.objects);
    writeFile(dir / "subjects.txt", im.subjects);
    writeFile(dir / "matrix.txt", im.matrix);
}

// The rows show the load going through objects, subjects and matrix and stopping at the first
// failure: bad objects leave all three files not loaded. The list itself stands in save order,
// matrix first.
const std::vector<std::string> AllThree = {"matrix.txt.bak", "objects.txt.bak", "subjects.txt.bak"};
// For a failure in the subjects: the objects were loaded by then and need no copy.
const std::vector<std::string> MatrixAndSubjects = {"matrix.txt.bak", "subjects.txt.bak"};
// For a failure in the matrix, the last file read.
const std::vector<std::string> MatrixOnly = {"matrix.txt.bak"};

// The rows copy the lists above, which must stay above them in this file to be built first. The
// sizes in the messages follow from the records: 20 objects of 112 bytes are 2240, 10 subjects of
// 5172 are 51720. A cut at 7 * 112 + 30 = 814 leaves seven whole objects and 30 bytes of the
// eighth.
const StartRow StartRows[] = {
    {"ObjectsOfSizeZero", [](Images&, const fs::path& d) { truncateTo(d / "objects.txt", 0); },
     "Файл \"objects.txt\" кончается внутри записи 1: в нём 0 из 2240 байт.", AllThree},
    {"SubjectsOfSizeZero", [](Images&, const fs::path& d) { truncateTo(d / "subjects.txt", 0); },
     "Файл \"subjects.txt\" кончается внутри записи 1: в нём 0 из 51720 байт.", MatrixAndSubjects},
    {"MatrixOfSizeZero", [](Images&, const fs::path& d) { truncateTo(d / "matrix.txt", 0); },
     "Файл \"matrix.txt\" кончается внутри записи 1: в нём 0 из 1000 байт.", MatrixOnly},
    {"ObjectsEndInsideRecord8",
     [](Images&, const fs::path& d) { truncateTo(d / "objects.txt", 7 * 112 + 30); },
     "Файл \"objects.txt\" кончается внутри записи 8: в нём 814 из 2240 байт.", AllThree},
    {"SubjectsEndInsideRecord4",
     [](Images&, const fs::path& d) { truncateTo(d / "subjects.txt", 3 * 5172 + 100); },
     "Файл \"subjects.txt\" кончается внутри записи 4: в нём 15616 из 51720 байт.", MatrixAndSubjects},
    {"MatrixEndsInsideCell501", [](Images&, const fs::path& d) { truncateTo(d / "matrix.txt", 500); },
     "Файл \"matrix.txt\" кончается внутри записи 501: в нём 500 из 1000 байт.", MatrixOnly},
    {"ObjectNameOf51",
     [](Images& im, const fs::path& d) {
         // 51 is the first length past the limit of 50.
         setLength(im.objects, im.objectAt(5) + ObjName, 51);
         rewrite(im, d);
     },
     "Файл \"objects.txt\" повреждён: в записи 5 длина имени больше 50. Загрузка остановлена.", AllThree},
    {"ParentNameOf200",
     [](Images& im, const fs::path& d) {
         // A parent's name has the same limit as the object's own, and its failure gives the same
         // words, with only the record's number to tell where.
         setLength(im.objects, im.objectAt(9) + ObjDadName, 200);
         rewrite(im, d);
     },
     "Файл \"objects.txt\" повреждён: в записи 9 длина имени больше 50. Загрузка остановлена.", AllThree},
    {"SubjectNameOf255",
     [](Images& im, const fs::path& d) {
         // 255 is the most a length byte can hold.
         setLength(im.subjects, im.subjectAt(2) + SubName, 255);
         rewrite(im, d);
     },
     "Файл \"subjects.txt\" повреждён: в записи 2 длина имени больше 50. Загрузка остановлена.",
     MatrixAndSubjects},
    {"GrantorNameOf51",
     [](Images& im, const fs::path& d) {
         // A grantor's name lies inside the subject's record, so the lengths there must be checked
         // as well as that of the subject's own name. Object 20 is the last one.
         setLength(im.subjects, im.subjectAt(6) + grantorAt(20, 5), 51);
         rewrite(im, d);
     },
     "Файл \"subjects.txt\" повреждён: в записи 6 длина имени больше 50. Загрузка остановлена.",
     MatrixAndSubjects},
    // The records of a longer file load; the bytes after them are kept in the copy.
    {"ObjectsLongerThanTheirRecords",
     [](Images& im, const fs::path& d) {
         // The extra bytes make exactly one more record, a 21st, which must still not be loaded.
         im.objects.resize(ObjectsFileSize + 112, 0x31);
         rewrite(im, d);
     },
     "",
     {"objects.txt.bak"},
     "",
     true,
     "Файл \"objects.txt\" длиннее своих 20 записей: загружены только они, остальные байты не прочитаны. "
     "Прежний файл целиком сохранится в копии при выходе."},
    {"SubjectsLongerThanTheirRecords",
     [](Images& im, const fs::path& d) {
         // Here the surplus is only a part of a record.
         im.subjects.resize(SubjectsFileSize + 10, 0x32);
         rewrite(im, d);
     },
     "",
     {"subjects.txt.bak"},
     "",
     true,
     "Файл \"subjects.txt\" длиннее своих 10 записей: загружены только они, остальные байты не прочитаны. "
     "Прежний файл целиком сохранится в копии при выходе."},
    {"MatrixLongerThanItsCells",
     [](Images& im, const fs::path& d) {
         // 500 cells too many, each holding 1, a value a sound cell may have.
         im.matrix.resize(1500, 1);
         rewrite(im, d);
     },
     "",
     {"matrix.txt.bak"},
     "",
     true,
     "Файл \"matrix.txt\" длиннее своих 1000 байт: загружены только они, остальные байты не прочитаны. "
     "Прежний файл целиком сохранится в копии при выходе."},
    // A longer file before a failing one: both are told, and both are kept.
    {"ObjectsLongerAndSubjectsShort",
     [](Images& im, const fs::path& d) {
         // A single byte past the last record is enough for the warning.
         im.objects.resize(ObjectsFileSize + 1, 0x31);
         // The same cut as in SubjectsEndInsideRecord4, 15616 bytes, but made in the image, since
         // rewrite() has to write the longer objects too.
         im.subjects.resize(3 * 5172 + 100);
         rewrite(im, d);
     },
     "Файл \"subjects.txt\" кончается внутри записи 4: в нём 15616 из 51720 байт.", AllThree, "", true,
     "Файл \"objects.txt\" длиннее своих 20 записей: загружены только они, остальные байты не прочитаны. "
     "Прежний файл целиком сохранится в копии при выходе."},
    {"DirectoryInPlaceOfObjects", [](Images&, const fs::path& d) { directoryInPlace(d / "objects.txt"); },
     "Не удалось открыть файл \"objects.txt\": на его месте стоит каталог.", MatrixAndSubjects,
     "objects.txt"},
    {"DirectoryInPlaceOfSubjects", [](Images&, const fs::path& d) { directoryInPlace(d / "subjects.txt"); },
     "Не удалось открыть файл \"subjects.txt\": на его месте стоит каталог.", MatrixOnly, "subjects.txt"},
    {"DirectoryInPlaceOfMatrix",
     [](Images&, const fs::path& d) { directoryInPlace(d / "matrix.txt"); },
     "Не удалось открыть файл \"matrix.txt\": на его месте стоит каталог.",
     {},
     "matrix.txt"},
    // Values out of range load as they are.
    {"LevelsZero",
     [](Images& im, const fs::path& d) {
         // No length is touched in the rows from here on, so the load has nothing to stop at: no
         // box and no copy are expected.
         for (int i = 1; i <= 10; ++i) putInt(im.subjects, im.subjectAt(i) + SubBaseLev, 0);
         for (int i = 1; i <= 10; ++i) putInt(im.subjects, im.subjectAt(i) + SubTekLev, 0);
         for (int j = 1; j <= 20; ++j) putInt(im.objects, im.objectAt(j) + ObjLev, 0);
         rewrite(im, d);
     },
     "",
     {}},
    {"LevelsNine",
     [](Images& im, const fs::path& d) {
         // Only the odd records get a base level of 9, while every current level becomes 9, so
         // changed and unchanged base levels meet in one store.
         for (int i = 1; i <= 10; i += 2) putInt(im.subjects, im.subjectAt(i) + SubBaseLev, 9);
         for (int i = 1; i <= 10; ++i) putInt(im.subjects, im.subjectAt(i) + SubTekLev, 9);
         for (int j = 1; j <= 20; j += 2) putInt(im.objects, im.objectAt(j) + ObjLev, 9);
         rewrite(im, d);
     },
     "",
     {}},
    {"LevelsMinusOne",
     [](Images& im, const fs::path& d) {
         // The even records this time, 2 to 10, and again every current level.
         for (int i = 2; i <= 10; i += 2) putInt(im.subjects, im.subjectAt(i) + SubBaseLev, -1);
         for (int i = 1; i <= 10; ++i) putInt(im.subjects, im.subjectAt(i) + SubTekLev, -1);
         for (int j = 2; j <= 20; j += 2) putInt(im.objects, im.objectAt(j) + ObjLev, -1);
         rewrite(im, d);
     },
     "",
     {}},
    {"Flags255",
     [](Images& im, const fs::path& d) {
         for (int i = 1; i <= 10; ++i)
             for (std::size_t k = 0; k < 3; ++k) im.subjects[im.subjectAt(i) + SubCat + k] = 255;
         // Objects 1, 4, 7 and so on to 19; those between keep their flags.
         for (int j = 1; j <= 20; j += 3)
             for (std::size_t k = 0; k < 3; ++k) im.objects[im.objectAt(j) + ObjCat + k] = 255;
         rewrite(im, d);
     },
     "",
     {}},
    {"MatrixBytes2And255",
     [](Images& im, const fs::path& d) {
         // Every third cell changes, by turns: n = 0 gives 255, n = 3 gives 2, n = 6 gives 255
         // again. The row sets soundMatrix to false, which the driver's check is given after each
         // step.
         for (std::size_t n = 0; n < MatrixFileSize; n += 3) im.matrix[n] = n % 2 ? 2 : 255;
         rewrite(im, d);
     },
     "",
     {},
     "",
     false},
};

// Joins the window set, whose windows, boxes and store the test drives, with one row of the table.
class DamagedStart : public WindowTest, public ::testing::WithParamInterface<StartRow> {
protected:
    DamagedStart() = default;
    fs::path path() const { return fs::path(dir.path().toStdString()); }
    QTemporaryDir& dir = folder;  // the window set's own folder
};

// The order matters: sound files, then the damage, then a record of the bytes, and only then the
// window. After the login come random steps, the exit, and a comparison of the folder with that
// record.
TEST_P(DamagedStart, TellsRunsAndKeepsWhatWasNotLoaded) {
    const StartRow& row = GetParam();
    Images im = Images::distinct();
    // Names the login list can show and a subject can log in with.
    putName(im.subjects, im.subjectAt(1) + SubName, "\xC0\xED\xED\xE0");        // Анна
    putName(im.objects, im.objectAt(1) + ObjName, "\xCA\xEE\xF0\xE5\xED\xFC");  // Корень
    // Sound files must be there before prepare runs, because some rows cut or remove them on the
    // disk.
    rewrite(im, path());
    row.prepare(im, path());
    // Taken after the damage, so a copy is compared with the damaged bytes the program found. A
    // directory in a file's place is passed over, having no bytes to read.
    std::map<std::string, Bytes> before;
    for (const char* f : {"matrix.txt", "objects.txt", "subjects.txt"})
        if (fs::is_regular_file(path() / f)) before[f] = readFile(path() / f);

    w->Tarvin->show();
    std::vector<Box> startBoxes;
    if (*row.warningBox) startBoxes.push_back(Warning(QString::fromUtf8(row.warningBox)));
    if (*row.startBox) startBoxes.push_back(Error(QString::fromUtf8(row.startBox)));
    // The whole list is compared, so a box too many fails as well as one missing, and a warning
    // must come before the error.
    EXPECT_EQ(boxes.take(), startBoxes);
    // In some rows no subject was loaded at all, and this login must work there too.
    retype(w->Tarvin->cbName, QStringLiteral("Администратор"));
    w->Tarvin->Next->click();
    EXPECT_EQ(opener.take(), (std::vector<std::string>{"FormAdmin"}));
    EXPECT_EQ(boxes.take(), std::vector<Box>{});

    // The program works on whatever was loaded.
    {
        const unsigned seed = static_cast<unsigned>(envNumber("TARVIN_STRESS_SEED", 7));
        const unsigned long steps = envNumber("TARVIN_STRESS_STEPS", 120);
        SCOPED_TRACE("seed " + std::to_string(seed) +
                     " (replay with TARVIN_STRESS_SEED=" + std::to_string(seed) + ")");
        WindowDriver driver(store, boxes, opener, *w, seed);
        driver.adoptList();
        // Stops at the first failure, so the trail printed ends with the actions that led to it.
        for (unsigned long n = 1; n <= steps && !HasFailure(); ++n) {
            driver.step();
            driver.check(row.soundMatrix);
            if (HasFailure()) ADD_FAILURE() << "at step " << n << "; the last actions:\n" << driver.trail();
        }
        opener.actions.clear();
    }
    // Drops the boxes the random steps raised, so that the next take holds those of the exit
    // alone.
    boxes.take();

    // Each change saved at once, and its first save kept the copies then.
    std::vector<std::string> kept = row.kept;
    // If a save during the steps has made the copies, the exit has none left to name. The first
    // copy stands for all of them, and the test for empty comes first because front() needs an
    // element. Only the local list is cleared: row.kept is still used to check the copies on the
    // disk.
    if (!kept.empty() && fs::exists(path() / kept.front())) kept.clear();
    // A directory in a file's place: the exit never replaces it and the window
    // stays, and no other file is replaced either (nor copied, since none is
    // to be replaced); once it is gone, the exit writes all three.
    if (*row.directory) {
        w->Tarvin->Close1->click();
        EXPECT_EQ(
            boxes.take(),
            std::vector<Box>{Error(QStringLiteral("Не удалось записать файл \"%1\": на его месте стоит "
                                                  "каталог, а программа заменяет только обычные файлы в "
                                                  "своей папке.\nНичего не заменено: все три файла "
                                                  "хранилища остались прежними.")
                                       .arg(QString::fromLatin1(row.directory)))});
        EXPECT_TRUE(w->Tarvin->isVisible());
        // This covers the saves tried during the random steps too: with the directory there, none
        // of them may have replaced a file.
        for (const auto& [file, bytes] : before) EXPECT_EQ(readFile(path() / file), bytes) << file;
        // The name is free now, so the second exit can write the file.
        fs::remove_all(path() / row.directory);
    }
    w->Tarvin->Close1->click();
    std::vector<Box> expected;
    if (!kept.empty()) expected.push_back(keptBox(kept));
    expected.push_back(Finished);
    EXPECT_EQ(boxes.take(), expected);
    EXPECT_FALSE(w->Tarvin->isVisible());

    for (const std::string& copy : row.kept) {
        // Takes off the four characters of ".bak": "matrix.txt.bak" gives "matrix.txt".
        const std::string original = copy.substr(0, copy.size() - 4);
        // Ends the test here if a row names a copy of a file that was not recorded, where at()
        // below would throw.
        ASSERT_TRUE(before.count(original)) << copy;
        EXPECT_EQ(readFile(path() / copy), before.at(original)) << copy;
    }
    // Whatever the damage was, short or long, the exit leaves files of exactly their records'
    // size.
    EXPECT_EQ(fs::file_size(path() / "subjects.txt"), SubjectsFileSize);
    EXPECT_EQ(fs::file_size(path() / "objects.txt"), ObjectsFileSize);
    EXPECT_EQ(fs::file_size(path() / "matrix.txt"), MatrixFileSize);
    // The folder must hold these names and the row's copies and nothing else, so a leftover of a
    // save fails the test. The journal is the program's own, not written by the test.
    std::vector<std::string> entries = {"journal.txt", "matrix.txt", "objects.txt", "subjects.txt"};
    entries.insert(entries.end(), row.kept.begin(), row.kept.end());
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> listed;
    for (const auto& e : fs::directory_iterator(path())) listed.push_back(e.path().filename().string());
    // A directory is listed in no set order, so both lists are sorted before they are compared.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, entries);
}

// Each row becomes a test named after it, so the names must differ and hold only letters and
// digits, as GoogleTest asks.
INSTANTIATE_TEST_SUITE_P(Files, DamagedStart, ::testing::ValuesIn(StartRows),
                         [](const ::testing::TestParamInfo<StartRow>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace tarvin::test
