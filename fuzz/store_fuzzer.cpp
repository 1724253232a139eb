// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as the three store files to the loader, from memory
// through the same decoding a directory's files take, and runs the input's
// steps, the store's operations as the windows call them, on whatever was
// loaded. Any crash, sanitizer report or broken check is a finding. Saving and
// loading back, through real files, is store_disk_fuzzer's.
#include <cstdint>

#include "fuzz/FuzzStore.h"

using namespace fuzzstore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept from input to input: their buffers are reused.
    static fuzzinput::StoreFiles input;
    fuzzinput::split(data, size, input);
    MemoryFiles source(input);
    // A fresh store costs more than copying a zero one over it.
    static const Store zero;
    static Store s;
    s = zero;
    const LoadResult loaded = LoadStore(s, source);
    checkLoaded(loaded, s);

    // The files are read in order up to the one that stopped the load, and a
    // file that is there and was not loaded in full is kept.
    const int stop = loaded.ok ? 3 : fileIndex(loaded.file.c_str());
    const bool unloaded[3] = {s.unloaded.objects, s.unloaded.subjects, s.unloaded.matrix};
    for (int n = 0; n < 3; ++n) {
        check(source.asked(n) == (n <= stop),
              "a file is read after the one that stopped the load, or not read");
        const bool inFull = n < stop && input.bytes[n].size() <= FileSizes[n];
        check(unloaded[n] == (input.kind[n] != Kind::Nothing && !inFull),
              "a file not loaded in full is not kept, or a loaded one is");
    }

    runSteps(s, input.steps);
    return 0;
}
