# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers. The posix thread
# model gives std::thread and std::mutex; the C and C++ run-time libraries are linked in
# statically, so a program runs without MinGW's DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HUSHLINE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HUSHLINE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HUSHLINE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HUSHLINE_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW tree only; programs run on the build machine.
# Packages are also found outside it: the Windows Qt is wherever CMAKE_PREFIX_PATH says,
# and its build tools (moc, rcc, uic) are the build machine's own Qt of the same version.
set(CMAKE_FIND_ROOT_PATH /usr/${HUSHLINE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs (and GoogleTest's listing of their tests) run under Wine where it is
# installed; set WINEPREFIX to keep its state out of the home directory.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS /usr/lib/wine/wine64)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
