// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the fault tests: a store whose every table differs from
// Images::distinct() in a way its bytes show, and the directory's contents as
// names and bytes.
#pragma once

#include <map>
#include <string>

#include "store/Store.h"
#include "tests/store/StoreFiles.h"

namespace stresstest {

using namespace storetest;

inline const char* const StoreFileNames[] = {"matrix.txt", "objects.txt", "subjects.txt"};

// The three images of a store, in save order: matrix, objects, subjects.
struct Three {
    Bytes files[3];
    static Three of(const Images& im) { return {{im.matrix, im.objects, im.subjects}}; }
};

// Changes one byte of every table of `s`, loaded from `im`, and returns the
// images the next save writes (every TekLev 1).
inline Images changeEveryTable(tarvin::Store& s, Images im, const std::string& mark = "changed") {
    s.Matrix(1, 1, 2) = 1;
    im.matrix[cellAt(1, 1, 2)] = 1;
    s.Object(1).Name.assign(mark);
    putName(im.objects, im.objectAt(1) + ObjName, mark);
    s.Subject(1).Name.assign(mark);
    putName(im.subjects, im.subjectAt(1) + SubName, mark);
    im.subjects = withTekLevOne(im.subjects);
    return im;
}

// Names in `dir`, a directory's with a trailing '/'.
inline std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace stresstest
