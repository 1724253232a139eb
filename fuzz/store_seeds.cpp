// Writes the seed corpus of the store fuzzer: stores a user can meet, whole,
// cut short, damaged and missing files, built from the record layouts.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzInput.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void putName(Bytes& b, std::size_t at, const std::string& name) {
    b[at] = static_cast<std::uint8_t>(name.size());
    for (std::size_t n = 0; n < name.size(); ++n) b[at + 1 + n] = static_cast<std::uint8_t>(name[n]);
}
void putInt(Bytes& b, std::size_t at, std::int32_t v) {
    for (int n = 0; n < 4; ++n)
        b[at + static_cast<std::size_t>(n)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * n));
}

constexpr std::size_t Obj = 112, Sub = 5172;

fuzzinput::StoreFiles emptyStore() {
    fuzzinput::StoreFiles f;
    for (bool& p : f.present) p = true;
    f.bytes[0] = Bytes(20 * Obj, 0);
    f.bytes[1] = Bytes(10 * Sub, 0);
    for (std::size_t i = 0; i < 10; ++i) putInt(f.bytes[1], i * Sub + 64, 1);
    f.bytes[2] = Bytes(1000, 0);
    return f;
}

fuzzinput::StoreFiles sampleStore() {
    fuzzinput::StoreFiles f = emptyStore();
    Bytes& o = f.bytes[0];
    const char* names[] = {"root", "docs", "mail", "plans", "loopA", "loopB"};
    const char* dads[] = {"", "root", "root", "docs", "loopB", "loopA"};
    for (std::size_t j = 0; j < 6; ++j) {
        putName(o, j * Obj, names[j]);
        putInt(o, j * Obj + 52, static_cast<std::int32_t>(j % 4 + 1));
        o[j * Obj + 56 + j % 3] = 1;
        putName(o, j * Obj + 60, dads[j]);
    }
    Bytes& s = f.bytes[1];
    const char* subs[] = {"anna", "boris", "vera"};
    for (std::size_t i = 0; i < 3; ++i) {
        putName(s, i * Sub, subs[i]);
        s[i * Sub + 51] = 1;
        s[i * Sub + 52] = static_cast<std::uint8_t>(i & 1);
        putInt(s, i * Sub + 56, static_cast<std::int32_t>(4 - i));
        putInt(s, i * Sub + 64, 1);
        if (i > 0) putName(s, i * Sub + 72, subs[i - 1]);  // right r on object 1 passed down the chain
    }
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 5; ++k)
                f.bytes[2][static_cast<std::size_t>(j * 50 + i * 5 + k)] = (i + j + k) % 2 == 0;
    return f;
}

bool write(const std::string& dir, const std::string& name, const fuzzinput::StoreFiles& f) {
    const Bytes b = fuzzinput::join(f);
    std::FILE* out = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), out) == b.size();
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = write(dir, "seed-empty", emptyStore()) && write(dir, "seed-sample", sampleStore());
    fuzzinput::StoreFiles f = sampleStore();
    f.bytes[1].resize(3 * Sub + 100);
    ok = ok && write(dir, "seed-short-subjects", f);
    f = sampleStore();
    f.present[0] = false;
    ok = ok && write(dir, "seed-no-objects", f);
    f = sampleStore();
    f.bytes[0][Obj + 60] = 51;
    ok = ok && write(dir, "seed-damaged-dadname", f);
    f = sampleStore();
    f.directory[2] = true;
    ok = ok && write(dir, "seed-matrix-directory", f);
    f = sampleStore();
    f.bytes[2].resize(1500, 1);
    ok = ok && write(dir, "seed-long-matrix", f);
    ok = ok && write(dir, "seed-nothing", fuzzinput::StoreFiles{});
    if (!ok) std::perror("store_seeds");
    return ok ? 0 : 1;
}
