# SPDX-License-Identifier: GPL-3.0-or-later
# Phase sqlite of scripts/test-windows: SQLite from Debian's sqlite3 source package, its
# amalgamation compiled with the MinGW compiler into a static library that the store links.
# Kept between runs in $sqlite: made only when it is not there.
if [ ! -f "$sqlite/lib/libsqlite3.a" ]; then
  work=$(mktemp -d)
  # The deb-src entry lives in an apt list of our own: the machine's apt set-up stays as it is.
  mkdir -p "$work/apt/lists/partial" "$work/apt/sources"
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$work/apt/sources/src.sources"
  aptopts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources"
           -o Dir::State::Lists="$work/apt/lists" -o APT::Sandbox::User=root)
  (cd "$work" && apt-get "${aptopts[@]}" update >/dev/null &&
   apt-get "${aptopts[@]}" source --download-only sqlite3 >/dev/null &&
   dpkg-source -x sqlite3_*.dsc src >/dev/null 2>&1)
  mkdir -p "$work/amalgamation"
  (cd "$work/amalgamation" && ../src/configure --disable-tcl --disable-readline >/dev/null &&
   make sqlite3.c >/dev/null)
  rm -rf "$sqlite" && mkdir -p "$sqlite/include" "$sqlite/lib"
  cp "$work/amalgamation/sqlite3.h" "$sqlite/include/"
  # The serialized threading mode, as the store expects; no run-time extension loading.
  x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
    -c "$work/amalgamation/sqlite3.c" -o "$work/sqlite3.o"
  x86_64-w64-mingw32-gcc-ar-posix rcs "$sqlite/lib/libsqlite3.a" "$work/sqlite3.o"
  rm -rf "$work"
fi
