# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows on Debian with mingw-w64: the "posix"
# flavour of the compilers, whose C++ runtime has std::thread and std::mutex
# (the "win32" flavour has neither).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARVIN_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TARVIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVIN_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${TARVIN_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TARVIN_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come only from the mingw-w64 sysroot and the prefixes
# given in CMAKE_PREFIX_PATH (the cross-built Qt); programs run during the
# build (moc, rcc, uic, lrelease) are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The prefixes given (the cross-built Qt, GoogleTest) are Windows ones too:
# search them as roots of their own, beside the sysroot.
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND CMAKE_FIND_ROOT_PATH "${prefix}")
endforeach()
