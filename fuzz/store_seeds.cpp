// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of the store fuzzers: stores a user can meet, whole,
// cut short, damaged and missing files and what may stand in a file's place,
// built from the record layouts, with steps to run on the sample store.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"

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
    for (fuzzinput::Kind& k : f.kind) k = fuzzinput::Kind::File;
    f.bytes[0] = Bytes(20 * Obj, 0);
    f.bytes[1] = Bytes(10 * Sub, 0);
    for (std::size_t i = 0; i < 10; ++i) putInt(f.bytes[1], i * Sub + 64, 1);
    f.bytes[2] = Bytes(1000, 0);
    return f;
}

// Steps a session on the sample store could take: requests of every kind,
// level changes, the listing, rights passed and withdrawn, a subtree deleted.
// Slots and kinds are 0-based here, as the steps count them.
Bytes sampleSteps() {
    using namespace fuzzinput;
    Bytes b;
    auto add = [&](Op op, int a, int c) {
        b.push_back(op);
        b.push_back(static_cast<std::uint8_t>(a));
        b.push_back(static_cast<std::uint8_t>(c));
    };
    for (int kind = 0; kind < 4; ++kind)
        for (int sub = 0; sub < 3; ++sub) add(Request, sub + 10 * kind, (sub + kind) % 6);
    add(Level, 0, 3 + 1);  // to level 3
    add(Level, 1, 0 + 1);  // to level 0
    add(Listing, 0, 0);
    add(WriteHeld, 1, 1);
    for (int obj = 0; obj < 6; ++obj) add(Tree, 0, obj);
    add(Pass, 1 + 10 * 2, 0);  // subject 2 passes to subject 3, right 1 of object 1
    add(Withdraw, 2, 0);       // from subject 3, right 1 of object 1
    add(Delete, 0, 1);         // object 2 and its subtree
    add(Release, 0, 0);
    add(Listing, 0, 0);
    return b;
}

fuzzinput::StoreFiles sampleStore() {
    fuzzinput::StoreFiles f = emptyStore();
    Bytes& o = f.bytes[0];
    // A child of a child, a cycle, and a name longer than most.
    const char* names[] = {
        "root", "docs", "mail", "plans", "loopA", "loopB", "the-yearly-report-of-the-department"};
    const char* dads[] = {"", "root", "root", "docs", "loopB", "loopA", "docs"};
    for (std::size_t j = 0; j < 7; ++j) {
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
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 5; ++k)
                f.bytes[2][static_cast<std::size_t>(j * 50 + i * 5 + k)] = (i + j + k) % 2 == 0;
    f.steps = sampleSteps();
    return f;
}

bool write(const std::string& dir, const std::string& name, const fuzzinput::StoreFiles& f) {
    const Bytes b = fuzzinput::join(f);
    // The fuzzers must read back the very files the seed was made of.
    fuzzinput::StoreFiles back;
    fuzzinput::split(b.data(), b.size(), back);
    bool same = back.steps == f.steps;
    for (int n = 0; n < 3; ++n) same = same && back.kind[n] == f.kind[n] && back.bytes[n] == f.bytes[n];
    if (!same) {
        std::fprintf(stderr, "store_seeds: %s does not read back as written\n", name.c_str());
        return false;
    }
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
    f.kind[0] = fuzzinput::Kind::Nothing;
    ok = ok && write(dir, "seed-no-objects", f);
    f = sampleStore();
    f.bytes[0][Obj + 60] = 51;
    ok = ok && write(dir, "seed-damaged-dadname", f);
    f = sampleStore();
    f.kind[2] = fuzzinput::Kind::Directory;
    ok = ok && write(dir, "seed-matrix-directory", f);
    f = sampleStore();
    f.kind[1] = fuzzinput::Kind::ReadFails;
    f.bytes[1].resize(3 * Sub + 100);
    ok = ok && write(dir, "seed-subjects-read-fails", f);
    f = sampleStore();
    f.kind[0] = fuzzinput::Kind::Unopenable;
    ok = ok && write(dir, "seed-objects-unopenable", f);
    f = sampleStore();
    f.kind[1] = fuzzinput::Kind::Pipe;
    ok = ok && write(dir, "seed-subjects-pipe", f);
    f = sampleStore();
    f.kind[0] = fuzzinput::Kind::LinkLoop;
    ok = ok && write(dir, "seed-objects-link-loop", f);
    f = sampleStore();
    f.kind[2] = fuzzinput::Kind::DanglingLink;
    ok = ok && write(dir, "seed-matrix-dangling-link", f);
    f = sampleStore();
    f.bytes[2].resize(1500, 1);
    ok = ok && write(dir, "seed-long-matrix", f);
    // More grants than the current-access list holds: anna executes root again and again.
    f = sampleStore();
    f.bytes[2][1] = 1;
    f.steps.clear();
    for (int n = 0; n < 5; ++n) f.steps.insert(f.steps.end(), {fuzzinput::Request, 0 + 10 * 3, 0 + 20 * 10});
    f.steps.insert(f.steps.end(), {fuzzinput::Listing, 0, 0});
    ok = ok && write(dir, "seed-full-access-list", f);
    ok = ok && write(dir, "seed-nothing", fuzzinput::StoreFiles{});
    if (!ok) std::perror("store_seeds");
    return ok ? 0 : 1;
}
