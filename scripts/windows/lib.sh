# SPDX-License-Identifier: GPL-3.0-or-later
# What the phases of scripts/test-windows share: the build's folders, Wine and its throw-away
# prefix, the private network the checks run Wine in, the values the checks expect of the
# programs, and the checks' helpers. Sourced by scripts/test-windows in the repository's
# folder; every phase is sourced after it, in the same shell.

repo=$(pwd)
build="build-windows"
qt_tarball="$repo/../shared/windows/qt6.4.2-mingw64-static.tar.xz"
sqlite="$repo/$build/sqlite3"
qt="$repo/$build/qt6-mingw"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# The checks' own choices: the catalogue network they block, as a user types it, and the
# password whose blob the cipher's tests know.
blocked_network=mix
known_password=secret

fail() {
  echo "scripts/test-windows: $*" >&2
  exit 1
}

xvfb_pid=
network_pid=
network=
cleanup() {
  [ -z "${WINEPREFIX:-}" ] || "$wineserver" -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$network_pid" ] || kill "$network_pid" 2>/dev/null || true
  [ -z "$network" ] || rm -rf "$network"
  [ -z "${WINEPREFIX:-}" ] || rm -rf "$WINEPREFIX"
}

# A throw-away Wine prefix on an X server of its own, with Task Scheduler's service running.
start_wine() {
  export WINEPREFIX
  WINEPREFIX="$(mktemp -d)"
  export WINEDEBUG=-all
  # No .NET or browser engine: nothing here needs them, and their installers would only ask.
  # No debugger either: a program that crashes ends at once instead of waiting in winedbg.
  export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe=d"
  # The X server is there before the prefix is made: the tests of the system menu make
  # real windows, and the window is tried with Wine's own windows.
  local display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.2; done

  # One Wine server runs for the whole prefix, so that each program starts quickly; the
  # prefix is made once, before the build lists the tests of each program under Wine.
  "$wineserver" -p
  "$wine" wineboot --init 2>/dev/null
  # In a prefix just made, Task Scheduler's service never gets past "start pending"; from
  # the prefix's next start on it runs as on Windows. So the prefix starts once more, and
  # its service is started before the tests and the MSI use it.
  "$wineserver" -k
  "$wineserver" -w
  "$wineserver" -p
  "$wine" net start Schedule >/dev/null 2>&1 || fail "Task Scheduler did not start"
  drive_c="$WINEPREFIX/drive_c"
  system_hosts="$drive_c/windows/system32/drivers/etc/hosts"
}

# From here on Wine runs in a private network and mount namespace: a block of Wine's own
# hosts file asks DNS for the blocked names and closes the connections to their addresses,
# and none of it may reach the machine's network. Loopback holds the documentation
# addresses the network tests connect to and from, and copies lie over /etc/resolv.conf
# (127.0.0.1 of the namespace, where those tests run a name server of their own),
# /etc/hosts and /etc/nsswitch.conf; the machine's own files stay as they are. A process
# that only sleeps holds the namespaces; "$network/inside" runs a command in them, and
# $wine is then Wine run there.
enter_private_network() {
  network=$(mktemp -d)
  printf 'nameserver 127.0.0.1\n' > "$network/resolv.conf"
  cp /etc/hosts "$network/hosts"
  printf 'hosts: files dns\n' > "$network/nsswitch.conf"
  unshare --net --mount --propagation private sh -c '
    ip link set lo up &&
    for address in 192.0.2.1/32 192.0.2.10/32 192.0.2.20/32; do ip addr add "$address" dev lo || exit 1; done &&
    for address in 2001:db8::1/128 2001:db8::10/128 2001:db8::20/128; do ip addr add "$address" dev lo nodad || exit 1; done &&
    for file in resolv.conf hosts nsswitch.conf; do mount --bind "$1/$file" "/etc/$file" || exit 1; done &&
    touch "$1/ready" && exec sleep infinity' sh "$network" &
  network_pid=$!
  for _ in $(seq 100); do [ -f "$network/ready" ] && break; kill -0 "$network_pid" 2>/dev/null || break; sleep 0.1; done
  [ -f "$network/ready" ] || fail "no private network namespace could be made (this needs root)"
  printf '#!/bin/sh\nexec nsenter --target %s --net --mount --wd="$PWD" -- "$@"\n' "$network_pid" > "$network/inside"
  printf '#!/bin/sh\nexec "%s" %s "$@"\n' "$network/inside" "$wine" > "$network/wine"
  chmod +x "$network/inside" "$network/wine"
  # The build's Wine server ran outside; the one the checks use is made inside, with the
  # prefix's services (started here, not by a test whose output CTest would wait for).
  "$wineserver" -k
  "$network/inside" "$wineserver" -p
  wine=$network/wine
  "$wine" wineboot 2>/dev/null
}

# Reads lines "name<TAB>value" into the arrays expected_NAME: a name that repeats gives a
# list in order, and $expected_NAME is the first value.
read_values() {
  local name value
  while IFS=$'\t' read -r name value; do
    [[ $name =~ ^[a-z][a-z0-9_]*$ ]] || fail "not the name of a value: $name"
    declare -ga "expected_$name+=($(printf %q "$value"))"
  done
}

# What the checks expect, from the build: the programs' own values (markers, the blocked
# network's name, lines and browser policies, texts, task names, the window's title, the
# known blob of the password; tests/expectations/WineExpectations.cpp prints them under
# Wine) and the MSI's names (packaging/windows/CMakeLists.txt writes them).
load_expectations() {
  local tool="$build/tests/hushline-wine-expectations.exe" msi_values="$build/packaging/windows/msi-values.txt"
  [ -f "$tool" ] && [ -f "$msi_values" ] || fail "no Windows build in $build: run scripts/test-windows build first"
  local printed
  printed=$("$wine" "$tool" "$blocked_network" "$known_password" | tr -d '\r') ||
    fail "$tool printed no expectations"
  read_values <<<"$printed"
  read_values < "$msi_values"
}

# A file's text with every line break made CR LF, as Windows writes text.
crlf() { sed 's/\r$//; s/$/\r/' "$1"; }
# What the hosts file holds after a rewrite: the lines before as text, then the section
# with CR LF and no IPv6 lines, and no line break after the end marker. With the network
# blocked it holds its lines; with nothing blocked it stays, empty.
with_section() {
  crlf "$1"
  printf '\r\n%s\r\n%s\r\n\r\n%s' "$expected_start_marker" "$2" "$expected_end_marker"
}
with_network_section() {
  local host lines=
  for host in "${expected_network_hosts[@]}"; do lines+=$'\r\n'"$expected_ipv4_address $host"; done
  with_section "$1" "$lines"
}
with_empty_section() { with_section "$1" ""; }
same_bytes() {
  cmp -s "$1" "$2" || { od -c "$1" | tail -5; od -c "$2" | tail -5; fail "$3"; }
}
# A line that a command's output must hold, exactly.
has_line() { tr -d '\r' | grep -qxF -- "$1"; }

# The browsers' policy keys in Wine's registry. One value as reg shows it ("NAME  TYPE
# DATA"), its data alone; empty when it is not there.
policies='HKLM\SOFTWARE\Policies'
reg_value() { "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { print $3 }'; }
reg_key() { "$wine" reg query "$1" >/dev/null 2>&1; }
