// SPDX-License-Identifier: GPL-3.0-or-later
// A file's path in a folder, with standard C++ alone: the store tool's front
// names the journal files as the rest of the tool does.
#include "store/Format.h"

namespace tarvin {

std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

}  // namespace tarvin
