// SPDX-License-Identifier: GPL-3.0-or-later
// The store files through a real directory: writes what an input stands for,
// loads it, and checks that the directory's files load exactly as the same
// bytes do from memory; then runs the input's steps, saves, and checks that the
// saved files load back the same with every TekLev 1. Slow (real files, fsync
// on save), so run-fuzz gives it a short time after store_fuzzer's run.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "fuzz/FuzzStore.h"

namespace {

using namespace fuzzstore;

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

// Makes what stands at each name; false when the input asks for what a
// directory cannot show (a permission or a read error, as root).
bool writeFiles(const fuzzinput::StoreFiles& f) {
    for (int n = 0; n < 3; ++n)
        if (f.kind[n] == Kind::Unopenable || f.kind[n] == Kind::ReadFails) return false;
    for (int n = 0; n < 3; ++n) {
        const std::string name = fuzzinput::Files[n];
        const std::string path = workDir() + "/" + name;
        switch (f.kind[n]) {
            case Kind::Nothing:
                break;
            case Kind::File: {
                std::FILE* out = std::fopen(path.c_str(), "wb");
                check(out != nullptr, "cannot write an input file");
                if (!f.bytes[n].empty()) std::fwrite(f.bytes[n].data(), 1, f.bytes[n].size(), out);
                check(std::fclose(out) == 0, "cannot write an input file");
                break;
            }
            case Kind::Directory:
                check(::mkdir(path.c_str(), 0755) == 0, "cannot make a directory");
                break;
            case Kind::Pipe:
                check(::mkfifo(path.c_str(), 0644) == 0, "cannot make a pipe");
                break;
            case Kind::LinkLoop:
                check(::symlink(name.c_str(), path.c_str()) == 0, "cannot make a link");
                break;
            case Kind::DanglingLink:
                // Inside the directory: the save writes through the link.
                check(::symlink(("gone-" + name).c_str(), path.c_str()) == 0, "cannot make a link");
                break;
            case Kind::Unopenable:
            case Kind::ReadFails:
                break;
        }
    }
    return true;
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
    fuzzinput::StoreFiles files;
    fuzzinput::split(data, size, files);
    if (!writeFiles(files)) return 0;

    Store s;
    const LoadResult loaded = LoadStore(s, workDir());
    checkLoaded(loaded, s);
    MemoryFiles source(files);
    Store fromMemory;
    const LoadResult same = LoadStore(fromMemory, source);
    check(loaded.ok == same.ok && loaded.file == same.file && loaded.record == same.record &&
              loaded.fault == same.fault && loaded.longer == same.longer,
          "the directory's files load with another result than their bytes from memory");
    check(tables(s) == tables(fromMemory) && s.unloaded.objects == fromMemory.unloaded.objects &&
              s.unloaded.subjects == fromMemory.unloaded.subjects &&
              s.unloaded.matrix == fromMemory.unloaded.matrix,
          "the directory's files load other tables than their bytes from memory");

    runSteps(s, files.steps);
    const SaveResult saved = SaveStore(s, workDir());
    if (saved.ok) {
        for (int i = 1; i <= MaxSubjects; ++i)
            check(s.Subject(i).TekLev == 1, "a TekLev is not 1 after a save");
        Store back;
        const LoadResult reloaded = LoadStore(back, workDir());
        check(reloaded.ok, "a saved store does not load");
        check(tables(back) == tables(s), "a saved store loads differently");
    }
    return 0;
}
