// SPDX-License-Identifier: GPL-3.0-or-later
// What a teacher should know about a store: damage, out-of-range values and
// links that lead nowhere. Each finding names its file and record.
#pragma once

#include <string>
#include <vector>

#include "store/Cp1251.h"
#include "store/Words.h"
#include "tools/StoreImage.h"

namespace tarvin {

struct Finding {
    StoreFile file = StoreFile::Subjects;
    int record = 0;  // 1-based slot (a matrix record is one cell); 0 for the whole file
    // For a grantor finding: the object slot and right of the grantor field.
    int grantObject = 0;
    int grantRight = 0;
    std::string text;  // UTF-8, names quoted
    // For a parent or grantor that names no record: the name, as store bytes.
    std::string link;
    // The program refuses to load the file over it (a name over 50, a short file).
    bool stopsLoad = false;
    // For a finding about another entry of the folder than the file (a
    // staging name, the commit marker): its name, which the finding is told by.
    std::string entry;
};

std::vector<Finding> CheckImage(const StoreImage& image);

// "objects.txt, record 3: ...", "matrix.txt: ..." or "matrix.txt.new: ...".
std::string FormatFinding(const Finding& f);

}  // namespace tarvin
