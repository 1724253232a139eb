// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file operation failed, in Russian for the common causes (no such file,
// no permission, disk full, read-only, a directory in the file's place, an
// input/output error, a file too large); the platform's own text for anything
// else. The store files and the journal tell their failures alike, and write
// their bytes through the one loop, WriteAll.
#pragma once

#include <cstddef>
#include <string>

namespace tarvin {

std::string reasonText(int err);

// Writes all `size` bytes to `fd`, again after an interruption: 0 when they
// all went, the errno of a failed write, or WroteNothing for a write that
// took no byte (a full device can do that without an error).
inline constexpr int WroteNothing = -1;
int WriteAll(int fd, const void* data, std::size_t size);

// What stands at a path, when it is not a regular file or nothing ("каталог",
// "символическая ссылка на \"…\""); empty otherwise. A store file or the
// journal is never written there: a link would have the write go where it
// points, outside the folder (a device, another file), and a directory or a
// special file holds no store.
std::string notAFile(const std::string& path);

}  // namespace tarvin
