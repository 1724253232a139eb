// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file operation failed, in Russian for the common causes (no such file,
// no permission, disk full, read-only, a directory in the file's place, an
// input/output error, a file too large); the platform's own text for anything
// else. The store files and the journal tell their failures alike, and write
// their bytes through the one loop, WriteAll (store/Io.h).
#pragma once

#include <cstddef>
#include <string>

#include "store/Io.h"

namespace tarvin {

std::string reasonText(int err);

// What stands at a path, when it is not a regular file or nothing ("каталог",
// "символическая ссылка на \"…\""); empty otherwise. A store file or the
// journal is never written there: a link would have the write go where it
// points, outside the folder (a device, another file), and a directory or a
// special file holds no store.
std::string notAFile(const std::string& path);

}  // namespace tarvin
