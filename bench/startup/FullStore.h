// SPDX-License-Identifier: GPL-3.0-or-later
// The store every start-up benchmark loads: every slot taken, a long name in
// each, an object tree as deep as the table, rights everywhere.
#pragma once

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "store/Store.h"

// Saves the full store into `dir` and returns its path.
inline std::string fullStore(const QTemporaryDir& dir) {
    using namespace tarvin;
    Store s;
    for (int i = 1; i <= MaxSubjects; ++i) {
        s.Subject(i).Name.assign(std::string("subject-").append(std::to_string(i)).append(40, 'x'));
        s.Subject(i).BaseLev = 1 + i % 4;
    }
    for (int j = 1; j <= MaxObjects; ++j) {
        s.Object(j).Name.assign(std::string("object-").append(std::to_string(j)).append(40, 'y'));
        s.Object(j).Lev = 1 + j % 4;
        if (j > 1) s.Object(j).DadName.assign(s.Object(j - 1).Name.text());
    }
    s.matrix.fill(1);
    const std::string path = dir.path().toStdString();
    if (!SaveStore(s, path).ok) std::abort();
    return path;
}
