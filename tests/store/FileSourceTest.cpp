// SPDX-License-Identifier: GPL-3.0-or-later
// Loading from a file source: the failures a directory cannot be made to show
// in a test (a read that fails part way, a file that does not open, a name
// that cannot be looked up) go through the same decoding as a directory's files.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <span>
#include <string>

#include "store/ErrorWords.h"
#include "store/Store.h"
#include "tests/store/StoreFiles.h"

namespace {

using namespace storetest;
using tarvin::FileBytes;
using tarvin::LoadResult;
using tarvin::LoadStore;
using tarvin::Store;

// Each file as the test sets it; a file it does not set is not there.
class TestSource final : public tarvin::FileSource {
public:
    std::map<std::string, FileBytes> files;

    FileBytes read(const char* file, std::size_t limit) override {
        const auto it = files.find(file);
        if (it == files.end()) return {FileBytes::State::LookupFailed, ENOENT, {}};
        FileBytes found = it->second;
        found.bytes = found.bytes.first(std::min(limit, found.bytes.size()));
        return found;
    }
    bool exists(const char* file) override { return files.count(file) != 0; }
};

FileBytes whole(const Bytes& b) { return {FileBytes::State::Read, 0, b}; }
FileBytes readFails(const Bytes& b, std::size_t after) {
    return {FileBytes::State::Read, EIO, std::span<const std::uint8_t>(b).first(after)};
}

struct SourceRow {
    const char* name;
    void (*prepare)(TestSource& src, const Images& im);
    const char* file;  // "" when the load succeeds
    int record;
    int error;              // errno whose text the message carries; 0 for none
    int objects, subjects;  // records loaded in full (the matrix loads only with all of them)
    bool unloaded[3];       // objects, subjects, matrix
};

std::ostream& operator<<(std::ostream& os, const SourceRow& r) { return os << r.name; }

void all(TestSource& src, const Images& im) {
    src.files["objects.txt"] = whole(im.objects);
    src.files["subjects.txt"] = whole(im.subjects);
    src.files["matrix.txt"] = whole(im.matrix);
}

const SourceRow SourceRows[] = {
    // Subject 4 receives the 100 bytes that were read, as from a file that ends there.
    {"ReadFailsInsideSubject4",
     [](TestSource& src, const Images& im) {
         all(src, im);
         src.files["subjects.txt"] = readFails(im.subjects, 3 * SubjectSize + 100);
     },
     "subjects.txt",
     4,
     EIO,
     20,
     3,
     {false, true, true}},
    {"ReadFailsAtTheStartOfObjects",
     [](TestSource& src, const Images& im) {
         all(src, im);
         src.files["objects.txt"] = readFails(im.objects, 0);
     },
     "objects.txt",
     1,
     EIO,
     0,
     0,
     {true, true, true}},
    // Every record was read: a failure after them changes nothing.
    {"ReadFailsAfterTheLastObject",
     [](TestSource& src, const Images& im) {
         all(src, im);
         src.files["objects.txt"] = readFails(im.objects, ObjectsFileSize);
     },
     "",
     0,
     0,
     20,
     10,
     {false, false, false}},
    {"ObjectsDoNotOpen",
     [](TestSource& src, const Images& im) {
         all(src, im);
         src.files["objects.txt"] = {FileBytes::State::OpenFailed, EACCES, {}};
     },
     "objects.txt",
     0,
     EACCES,
     0,
     0,
     {true, true, true}},
    {"MatrixNameDoesNotLookUp",
     [](TestSource& src, const Images& im) {
         all(src, im);
         src.files["matrix.txt"] = {FileBytes::State::LookupFailed, ELOOP, {}};
     },
     "matrix.txt",
     0,
     ELOOP,
     20,
     10,
     {false, false, true}},
};

class SourceLoad : public ::testing::TestWithParam<SourceRow> {};

TEST_P(SourceLoad, StopsWhereTheReadStoppedAndNamesTheFailure) {
    const SourceRow& row = GetParam();
    const Images im = Images::distinct();
    TestSource src;
    row.prepare(src, im);

    Store s;
    const LoadResult r = LoadStore(s, src);
    EXPECT_EQ(r.ok, std::string(row.file).empty());
    EXPECT_EQ(r.file, row.file);
    EXPECT_EQ(r.record, row.record);
    if (row.error != 0) {
        EXPECT_NE(tarvin::LoadFailureWords(r).find(std::string("\"") + row.file + "\""), std::string::npos)
            << tarvin::LoadFailureWords(r);
        // The common causes in Russian, a rarer one in the system's words.
        const std::string reason = row.error == EIO      ? "ошибка ввода-вывода"
                                   : row.error == EACCES ? "нет прав доступа"
                                                         : std::strerror(row.error);
        EXPECT_NE(tarvin::LoadFailureWords(r).find(": " + reason + "."), std::string::npos)
            << tarvin::LoadFailureWords(r);
    } else {
        EXPECT_EQ(tarvin::LoadFailureWords(r), "");
    }
    for (int j = 1; j <= 20; ++j)
        EXPECT_EQ(s.Object(j).Name.text(), j <= row.objects ? "obj" + std::to_string(j) : "") << j;
    for (int i = 1; i <= 10; ++i) {
        // The record a read failed inside keeps the bytes read before the failure.
        const bool partly = row.record == i && row.file == std::string("subjects.txt");
        EXPECT_EQ(s.Subject(i).Name.text(), i <= row.subjects || partly ? "sub" + std::to_string(i) : "")
            << i;
    }
    const bool matrixLoaded =
        row.objects == 20 && row.subjects == 10 && row.file != std::string("matrix.txt");
    EXPECT_EQ(s.Matrix(1, 1, 1), matrixLoaded ? 1 : 0);
    EXPECT_EQ(s.unloaded.objects, row.unloaded[0]);
    EXPECT_EQ(s.unloaded.subjects, row.unloaded[1]);
    EXPECT_EQ(s.unloaded.matrix, row.unloaded[2]);
}

INSTANTIATE_TEST_SUITE_P(Rows, SourceLoad, ::testing::ValuesIn(SourceRows),
                         [](const ::testing::TestParamInfo<SourceRow>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
