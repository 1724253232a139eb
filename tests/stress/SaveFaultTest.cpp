// SPDX-License-Identifier: GPL-3.0-or-later
// Faults while the store is saved: a file that cannot be created and a write
// that fails part-way, for each of the three files. After the failed save every
// file holds its previous bytes, the three together (no file is replaced when
// one cannot be), nothing is left behind, and the next save succeeds once the
// cause is gone.
//
// Each case runs in a child process, which may enter a mount namespace of its
// own for a small tmpfs; the child leaves what the directory held after each
// save in copies outside it, and the test reads them there.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "store/ErrorWords.h"
#include "tests/stress/Stress.h"

namespace {

using namespace stresstest;
using tarvin::LoadStore;
using tarvin::SaveResult;
using tarvin::SaveStore;
using tarvin::Store;

enum class Fault {
    Directory,  // a directory stands in the file's place: it is never replaced, nor are the others
    FullDisk,   // a small tmpfs runs out of space while the file is written
    NoInodes,   // a small tmpfs has no inode left for the file's new copy
    SizeLimit,  // RLIMIT_FSIZE stops the write part-way
    ReadOnly,   // the tmpfs is mounted read-only
};

struct FaultRow {
    const char* name;
    Fault fault;
    int failing;             // 0 matrix, 1 objects, 2 subjects
    int spare = 0;           // pages or inodes left free on the tmpfs
    bool pinMatrix = false;  // a second link keeps the old matrix's pages after its replacement
    bool noMatrix = false;   // the store starts without matrix.txt
    bool noObjects = false;  // the store starts without objects.txt: the rest is not loaded
    rlim_t limit = 0;
    const char* message;  // the failure's text
};
std::ostream& operator<<(std::ostream& os, const FaultRow& r) { return os << r.name; }

constexpr int ChildSkipped = 77;

// A mount namespace where a tmpfs can be mounted: as root directly, otherwise
// inside a user namespace of one's own.
bool enterMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Nothing mounted here may reach the namespace the tests run in.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool remount(const fs::path& at, const std::string& options) {
    return ::mount("none", at.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
}
const std::string RoomyTmpfs = "size=4m,nr_inodes=1000";

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string describe(const SaveResult& r, const std::vector<std::string>& names) {
    std::string out = (r.ok ? "ok\n" : "failed\n") + r.file + "\n" + tarvin::SaveFailureWords(r) + "\n";
    for (const std::string& k : r.keptCopies) out += "kept " + k + "\n";
    for (const std::string& n : names) out += "entry " + n + "\n";
    return out;
}

void copyRegularFiles(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.is_regular_file()) fs::copy_file(e.path(), to / e.path().filename());
}

// The store the row starts from, as its files hold it.
Images startImages() { return Images::distinct(); }
// The tables as the load gives them for the row.
Images loadedImages(const FaultRow& row) {
    Images im = startImages();
    if (row.noObjects) return Images{};
    if (row.noMatrix) im.matrix.assign(MatrixFileSize, 0);
    return im;
}

int runChild(const FaultRow& row, const fs::path& root) {
    const fs::path dir = root / "store";
    fs::create_directory(dir);
    const bool tmpfs =
        row.fault == Fault::FullDisk || row.fault == Fault::NoInodes || row.fault == Fault::ReadOnly;
    if (tmpfs &&
        (!enterMountNamespace() || ::mount("none", dir.c_str(), "tmpfs", 0, RoomyTmpfs.c_str()) != 0))
        return ChildSkipped;

    const Images start = startImages();
    const Three old = Three::of(start);
    for (int n = 0; n < 3; ++n) {
        if ((n == 0 && row.noMatrix) || (n == 1 && row.noObjects)) continue;
        std::ofstream(dir / StoreFileNames[n], std::ios::binary)
            .write(reinterpret_cast<const char*>(old.files[n].data()),
                   static_cast<std::streamsize>(old.files[n].size()));
    }
    if (row.pinMatrix) fs::create_hard_link(dir / "matrix.txt", dir / "pinned-matrix");

    Store s;
    LoadStore(s, dir.string());
    changeEveryTable(s, loadedImages(row));

    const fs::path failing = dir / StoreFileNames[row.failing];
    struct statvfs vfs {};
    switch (row.fault) {
        case Fault::Directory:
            fs::remove(failing);
            fs::create_directory(failing);
            writeText(failing / "inside", "x");
            break;
        case Fault::FullDisk:
            if (::statvfs(dir.c_str(), &vfs) != 0 ||
                !remount(dir, "size=" + std::to_string(
                                            (vfs.f_blocks - vfs.f_bfree + static_cast<unsigned>(row.spare)) *
                                            vfs.f_bsize)))
                return ChildSkipped;
            break;
        case Fault::NoInodes:
            if (::statvfs(dir.c_str(), &vfs) != 0 ||
                !remount(dir, "nr_inodes=" + std::to_string(vfs.f_files - vfs.f_ffree +
                                                            static_cast<unsigned>(row.spare))))
                return ChildSkipped;
            break;
        case Fault::SizeLimit: {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{row.limit, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) return ChildSkipped;
            break;
        }
        case Fault::ReadOnly:
            if (::mount("none", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return ChildSkipped;
            break;
    }

    const SaveResult first = SaveStore(s, dir.string());
    const std::vector<std::string> firstNames = listing(dir);
    // The cause goes away.
    switch (row.fault) {
        case Fault::Directory:
            fs::remove_all(failing);
            break;
        case Fault::FullDisk:
        case Fault::NoInodes:
        case Fault::ReadOnly:
            if (!remount(dir, RoomyTmpfs)) return 3;
            break;
        case Fault::SizeLimit: {
            const rlimit rl{RLIM_INFINITY, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) return 3;
            break;
        }
    }
    writeText(root / "first", describe(first, firstNames));
    copyRegularFiles(dir, root / "after-first");

    const SaveResult second = SaveStore(s, dir.string());
    writeText(root / "second", describe(second, listing(dir)));
    copyRegularFiles(dir, root / "after-second");
    return 0;
}

const FaultRow FaultRows[] = {
    {.name = "MatrixCannotBeCreatedOverADirectory",
     .fault = Fault::Directory,
     .failing = 0,
     .message = "Не удалось записать файл \"matrix.txt\": на его месте стоит каталог, а программа заменяет "
                "только обычные файлы в своей папке."},
    {.name = "ObjectsCannotBeCreatedOverADirectory",
     .fault = Fault::Directory,
     .failing = 1,
     .message = "Не удалось записать файл \"objects.txt\": на его месте стоит каталог, а программа заменяет "
                "только обычные файлы в своей папке."},
    {.name = "MatrixFindsTheDiskFull",
     .fault = Fault::FullDisk,
     .failing = 0,
     .message = "Не удалось записать файл \"matrix.txt\": на диске нет места."},
    {.name = "ObjectsFindTheDiskFull",
     .fault = Fault::FullDisk,
     .failing = 1,
     .spare = 1,
     .pinMatrix = true,
     .message = "Не удалось записать файл \"objects.txt\": на диске нет места."},
    // The new matrix and objects are staged in a page each beside the old
    // files; of the subjects one page of 4096 bytes is written, the rest of
    // the 51720 finds no room.
    {.name = "SubjectsFillTheDiskPartWay",
     .fault = Fault::FullDisk,
     .failing = 2,
     .spare = 3,
     .message = "Не удалось записать файл \"subjects.txt\": на диске нет места."},
    {.name = "MatrixFindsNoInode",
     .fault = Fault::NoInodes,
     .failing = 0,
     .message = "Не удалось записать файл \"matrix.txt\": на диске нет места."},
    // The new matrix takes the one free inode: it has no old file to free one.
    {.name = "ObjectsFindNoInode",
     .fault = Fault::NoInodes,
     .failing = 1,
     .spare = 1,
     .noMatrix = true,
     .message = "Не удалось записать файл \"objects.txt\": на диске нет места."},
    {.name = "MatrixStopsAtTheSizeLimit",
     .fault = Fault::SizeLimit,
     .failing = 0,
     .limit = 500,
     .message = "Не удалось записать файл \"matrix.txt\": файл больше допустимого размера."},
    {.name = "ObjectsStopAtTheSizeLimit",
     .fault = Fault::SizeLimit,
     .failing = 1,
     .limit = 1500,
     .message = "Не удалось записать файл \"objects.txt\": файл больше допустимого размера."},
    {.name = "SubjectsStopAtTheSizeLimit",
     .fault = Fault::SizeLimit,
     .failing = 2,
     .limit = 4096,
     .message = "Не удалось записать файл \"subjects.txt\": файл больше допустимого размера."},
    // The copy of a file that was not loaded finds the disk full: the file is
    // not replaced, and no half copy stays.
    {.name = "KeptCopyOfTheUnloadedMatrixFindsTheDiskFull",
     .fault = Fault::FullDisk,
     .failing = 0,
     .noObjects = true,
     .message = "Не удалось сохранить копию незагруженного файла \"matrix.txt\": на диске нет места. Файл "
                "не перезаписан."},
    {.name = "MatrixFindsTheFileSystemReadOnly",
     .fault = Fault::ReadOnly,
     .failing = 0,
     .message = "Не удалось записать файл \"matrix.txt\": файловая система доступна только для чтения."},
};

class SaveFault : public ::testing::TestWithParam<FaultRow> {};

TEST_P(SaveFault, LeavesEveryFileWholeAndTheNextSaveSucceeds) {
    const FaultRow& row = GetParam();
    TempDir root;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(runChild(row, root.path()));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == ChildSkipped) GTEST_SKIP() << "no tmpfs of one's own can be mounted here";
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const Three old = Three::of(startImages());
    Store scratch;
    const Three now = Three::of(changeEveryTable(scratch, loadedImages(row)));
    const bool present[3] = {!row.noMatrix, !row.noObjects, true};
    const std::string failingName = StoreFileNames[row.failing];
    const bool copies = row.noObjects;

    // After the failed save every file is as it was.
    std::vector<std::string> entries;
    for (int n = 0; n < 3; ++n) {
        const fs::path copy = root / "after-first" / StoreFileNames[n];
        SCOPED_TRACE(StoreFileNames[n]);
        if (n == row.failing && row.fault == Fault::Directory) {
            EXPECT_FALSE(fs::exists(copy));
        } else if (present[n]) {
            EXPECT_EQ(readFile(copy), old.files[n]);
        } else {
            EXPECT_FALSE(fs::exists(copy));
        }
        if (present[n] || (n == row.failing && row.fault == Fault::Directory))
            entries.push_back(StoreFileNames[n] +
                              std::string(n == row.failing && row.fault == Fault::Directory ? "/" : ""));
    }
    if (row.pinMatrix) entries.push_back("pinned-matrix");
    std::sort(entries.begin(), entries.end());
    // The first save's report: failed, the file, the message, then the entries.
    const std::vector<std::string> first = lines(readText(root / "first"));
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "failed");
    EXPECT_EQ(first[1], failingName);
    EXPECT_EQ(first[2], row.message);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[3], "Ничего не заменено: все три файла хранилища остались прежними.");
    std::vector<std::string> listed;
    for (const std::string& e : entries) listed.push_back("entry " + e);
    EXPECT_EQ(std::vector<std::string>(first.begin() + 4, first.end()), listed);

    // The second save writes all three; a file that was not loaded is kept first.
    std::vector<std::string> kept;
    if (copies) kept = {"matrix.txt.bak", "subjects.txt.bak"};
    std::string second = "ok\n\n\n";
    for (const std::string& k : kept) second += "kept " + k + "\n";
    std::vector<std::string> after(std::begin(StoreFileNames), std::end(StoreFileNames));
    after.insert(after.end(), kept.begin(), kept.end());
    if (row.pinMatrix) after.push_back("pinned-matrix");
    std::sort(after.begin(), after.end());
    for (const std::string& e : after) second += "entry " + e + "\n";
    EXPECT_EQ(readText(root / "second"), second);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(readFile(root / "after-second" / StoreFileNames[n]), now.files[n]) << StoreFileNames[n];
    if (copies) {
        EXPECT_EQ(readFile(root / "after-second" / "matrix.txt.bak"), old.files[0]);
        EXPECT_EQ(readFile(root / "after-second" / "subjects.txt.bak"), old.files[2]);
    }
    if (row.pinMatrix) {
        EXPECT_EQ(readFile(root / "after-second" / "pinned-matrix"), old.files[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFault, ::testing::ValuesIn(FaultRows),
                         [](const ::testing::TestParamInfo<FaultRow>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
