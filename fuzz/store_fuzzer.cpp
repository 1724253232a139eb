// Feeds arbitrary bytes as the three store files to the loader, then runs the
// store's operations on whatever was loaded and saves it back. Any crash,
// sanitizer report or broken round trip is a finding.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzInput.h"
#include "Store.h"

namespace {

using namespace tarvin;

std::string& workDir() {
    static std::string dir;
    return dir;
}

void removeWorkDir() {
    const std::string& dir = workDir();
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            const std::string path = dir + "/" + e->d_name;
            if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
        }
        ::closedir(d);
    }
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "store_fuzzer: %s\n", what);
        __builtin_trap();
    }
}

void writeFiles(const fuzzinput::StoreFiles& f) {
    for (int n = 0; n < 3; ++n) {
        if (!f.present[n]) continue;
        const std::string path = workDir() + "/" + fuzzinput::Files[n];
        if (f.directory[n]) {
            ::mkdir(path.c_str(), 0755);
            continue;
        }
        std::FILE* out = std::fopen(path.c_str(), "wb");
        check(out != nullptr, "cannot write an input file");
        if (!f.bytes[n].empty()) std::fwrite(f.bytes[n].data(), 1, f.bytes[n].size(), out);
        std::fclose(out);
    }
}

std::vector<std::uint8_t> images(const Store& s) {
    std::vector<std::uint8_t> out(MaxObjects * TObjectRec::Size + MaxSubjects * TSubjectRec::Size);
    std::uint8_t* p = out.data();
    for (int j = 1; j <= MaxObjects; ++j, p += TObjectRec::Size) s.Object(j).encode(p);
    for (int i = 1; i <= MaxSubjects; ++i, p += TSubjectRec::Size) s.Subject(i).encode(p);
    out.insert(out.end(), s.matrix.begin(), s.matrix.end());
    return out;
}

void exercise(Store& s) {
    (void)FillObjectChoices(s);
    (void)SubjectNames(s);
    (void)SubjectNamesBeforeFree(s);
    DescendantList list;
    for (int j = 1; j <= MaxObjects; ++j) {
        const TObjectRec& o = s.Object(j);
        (void)ParentLevel(s, o.DadName.text());
        if (o.Name.empty()) continue;
        CollectDescendants(s, j, false, list);
        check(list[0] == o.Name.text(), "the list does not start with its object");
    }
    for (int i = 1; i <= MaxSubjects; ++i)
        for (int level = 0; level <= 5; ++level) (void)CheckLevelChange(s, i, level);
    for (RequestKind kind :
         {RequestKind::Read, RequestKind::Write, RequestKind::Modify, RequestKind::Execute})
        for (int i = 1; i <= MaxSubjects; ++i)
            for (int j = 1; j <= MaxObjects; ++j) (void)AccessRequest(s, kind, i, j);
    for (const std::string& line : ListAccesses(s))
        check(FindAccessLine(s, line) != 0, "a listed line is not found");
    for (int i = 1; i <= MaxSubjects; ++i) {
        for (int level = 0; level <= 5; ++level) (void)CheckLevelChange(s, i, level);
        for (int j = 1; j <= MaxObjects; ++j)
            (void)HoldsWriteAccess(s, s.Subject(i).Name.text(), s.Object(j).Name.text());
    }
    // Rights passing along the slots, then a withdrawal from every subject.
    for (int j = 1; j <= MaxObjects; ++j)
        for (int i = 1; i < MaxSubjects; ++i)
            if (s.Matrix(j, i, RightControl) != 0)
                PassRight(s, j, i + 1, RightRead, s.Subject(i).Name.text());
    Store pruned = s;
    for (int j = 1; j <= MaxObjects; ++j) WithdrawRight(pruned, j, 1 + j % MaxSubjects, RightRead);
    // Deleting each object with its subtree, on copies.
    for (int j = 1; j <= MaxObjects; ++j) {
        if (s.Object(j).Name.empty()) continue;
        Store copy = s;
        CollectDescendants(copy, j, true, list);
        RemoveCollected(copy, list, true);
        // Exactly the collected slots are freed: a namesake elsewhere stays.
        check(copy.Object(j).Name.empty(), "the start object was not removed");
        for (int m = 1; m <= MaxObjects; ++m) {
            const bool collected =
                std::find(list.objSlots.begin(), list.objSlots.end(), m) != list.objSlots.end();
            check(copy.Object(m).Name.empty() == (collected || s.Object(m).Name.empty()),
                  "a slot outside the collection was freed, or a collected one kept");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = ::access("/dev/shm", W_OK) == 0
                           ? "/dev/shm"
                           : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string templ = std::string(base) + "/tarvin-fuzz-XXXXXX";
    check(::mkdtemp(templ.data()) != nullptr, "mkdtemp");
    workDir() = templ;
    std::atexit([] {
        removeWorkDir();
        ::rmdir(workDir().c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    removeWorkDir();
    writeFiles(fuzzinput::split(data, size));

    Store s;
    const LoadResult loaded = LoadStore(s, workDir());
    if (loaded.ok) {
        check(loaded.file.empty(), "a successful load reports a failure");
        // A successful load warns only of files longer than their records.
        check(loaded.message.empty(), "a successful load reports a failure");
        check(loaded.warning.empty() || loaded.warning.find("длиннее") != std::string::npos,
              "a successful load warns of something else");
        check(loaded.warning.empty() == !(s.unloaded.objects || s.unloaded.subjects || s.unloaded.matrix),
              "a longer file is told but not kept, or kept but not told");
    } else {
        check(!loaded.message.empty(), "a failed load gives no message");
        check(loaded.message.find("\"" + loaded.file + "\"") != std::string::npos,
              "the message names no file");
        if (loaded.record > 0)
            check(loaded.message.find(std::to_string(loaded.record)) != std::string::npos,
                  "the message names no record");
    }
    exercise(s);

    const SaveResult saved = SaveStore(s, workDir());
    if (saved.ok) {
        for (int i = 1; i <= MaxSubjects; ++i)
            check(s.Subject(i).TekLev == 1, "a TekLev is not 1 after a save");
        Store back;
        check(LoadStore(back, workDir()).ok, "a saved store does not load");
        check(images(back) == images(s), "a saved store loads differently");
    }
    return 0;
}
