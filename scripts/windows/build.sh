# SPDX-License-Identifier: GPL-3.0-or-later
# Phase build of scripts/test-windows: the cross build of everything (the programs, the
# tests, the tool that prints what the checks expect, the MSI) into $build, with the
# SQLite of phase sqlite and Qt for Windows unpacked (never built here) from the tarball
# beside the repository. CMake lists the tests of each program under Wine, in the prefix.
[ -f "$sqlite/lib/libsqlite3.a" ] || fail "no SQLite for MinGW in $sqlite: run scripts/test-windows sqlite first"
if [ ! -f "$qt/.from-tarball" ] || [ "$qt_tarball" -nt "$qt/.from-tarball" ]; then
  rm -rf "$qt"
  tar xJf "$qt_tarball" -C "$build"
  touch "$qt/.from-tarball"
fi
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
  -DCMAKE_PREFIX_PATH="$qt" \
  -DSQLite3_INCLUDE_DIR="$sqlite/include" -DSQLite3_LIBRARY="$sqlite/lib/libsqlite3.a" \
  -DHUSHLINE_GTEST_SOURCES=/usr/src/googletest >/dev/null
cmake --build "$build" -j2
cmake --build "$build" --target hushline-msi
