# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by bench/run: the figures that need the window (offscreen platform).
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
wb="$bin/hushline_bench_window"

# A folder with a small hosts file and a settings.db holding `custom` custom networks.
make_dir() {
  local dir custom="$1"
  dir=$(mktemp -d "$root/build-bench/window.XXXXXX")
  mkdir -p "$dir/tmp"
  printf '127.0.0.1\tlocalhost\n::1\tlocalhost\n' > "$dir/hosts"
  "$wb" start "$dir" >/dev/null 2>&1 || true   # creates settings.db
  if [ "$custom" -gt 0 ]; then
    python3 - "$dir/settings.db" "$custom" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for j in range(int(sys.argv[2])):
    db.execute("INSERT INTO CustomSites(Name, Status, SiteList) VALUES (?, 0, ?)",
               (f"Custom network {j}", f"www.site{j}.example,site{j}.example,cdn.site{j}.example"))
db.commit()
PY
  fi
  echo "$dir"
}
median_of() {  # median of the numbers printed by N runs of a command
  local n="$1"; shift
  for _ in $(seq "$n"); do "$@" 2>/dev/null; done | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

# Times commands side by side: one run of each in turn, round after round, so that all of
# them meet the same drift of a shared machine's speed (timed one command after another,
# ratios moved by a tenth between runs of this script). Prints the median of each, a line
# each, of: "paint" the time from exec to the monotonic clock the program prints last, in
# seconds; "printed" the number it prints last, as printed.
# Usage: side_by_side paint|printed RUNS COMMAND... [";;" COMMAND...]...
side_by_side() {
  python3 - "$@" <<'PY'
import statistics, subprocess, sys, time
what, runs = sys.argv[1], int(sys.argv[2])
commands = [[]]
for word in sys.argv[3:]:
    if word == ";;":
        commands.append([])
    else:
        commands[-1].append(word)
times = [[] for _ in commands]
for i in range(runs + 2):
    for command, kept in zip(commands, times):
        start = time.monotonic() * 1000
        out = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        last = float(out.split()[-1])
        if i >= 2:  # two warm-up rounds, as hyperfine's
            kept.append((last - start) / 1000 if what == "paint" else last)
for kept in times:
    print(statistics.median(kept) if what == "paint" else "%.3f" % statistics.median(kept))
PY
}

d30=$(make_dir 0)
d130=$(make_dir 100)

# 2. Start-up to the first paint, against an empty Qt dialog of the same size (a program
#    of its own that links Qt Widgets only), and what bounds it: a plain Qt window showing
#    as much (the same widgets, texts and picture sizes) against that empty dialog. The
#    goal is held against that plain window; the rows against the empty dialog stay for
#    history.
ref="$bin/hushline_bench_reference"
# A start-up is short and the machine is shared: three times the runs for these figures.
runs_saved=$runs
runs=$((runs * 3))
empty=$(hf "$ref")
plainwin=$(hf "$ref plain")
for d in "$d30" "$d130"; do
  label=$([ "$d" = "$d30" ] && echo 30 || echo 130)
  start=$(hf "$wb start $d")
  row "2. start-up to first paint, $label networks" "$(ms "$start")" "$(ms "$empty")" "$(ratio "$start" "$empty")" "-"
  [ "$label" = 30 ] && start30="$start"
done
row "2. bound: plain Qt window, same widgets, vs empty dialog" "$(ms "$plainwin")" "$(ms "$empty")" "$(ratio "$plainwin" "$empty")" "-"
# Exec to exit, for history: the goal is held from exec to the first paint (below). The
# exit of the main window closes its file watcher, and the kernel makes that wait for a
# grace period (5 to 15 ms here) that a window without one never meets.
row "2. start-up, 30 networks, vs that plain Qt window" "$(ms "$start30")" "$(ms "$plainwin")" "$(ratio "$start30" "$plainwin")" "-"

# The same start-ups timed from exec to the end of the first paint, without the exit: each
# program prints the monotonic clock when its first paint is done. The exit of the main
# window includes closing its file watcher, which the kernel makes wait for a grace period.
# These are timed side by side.
{ read -r empty_paint; read -r plain_paint; read -r pictures_paint; read -r start_paint; } < <(
  side_by_side paint "$runs" "$ref" ";;" "$ref" plain ";;" "$ref" pictures ";;" "$wb" start "$d30")
runs=$runs_saved
row "2. exec to first paint, 30 networks (no exit)" "$(ms "$start_paint")" "$(ms "$empty_paint")" "$(ratio "$start_paint" "$empty_paint")" "-"
row "2. bound, exec to first paint: plain window vs empty dialog" "$(ms "$plain_paint")" "$(ms "$empty_paint")" "$(ratio "$plain_paint" "$empty_paint")" "-"
row "2. exec to first paint, 30 networks, vs that plain window" "$(ms "$start_paint")" "$(ms "$plain_paint")" "$(ratio "$start_paint" "$plain_paint")" "<= 1.25"
# What the plain window leaves out: the grainy pictures of the background and the buttons,
# made at start (one draw of the generator a pixel, through a palette, drawn).
row "2. floor, exec to first paint: plain window with grainy pictures vs plain" "$(ms "$pictures_paint")" "$(ms "$plain_paint")" "$(ratio "$pictures_paint" "$plain_paint")" "-"
row "2. exec to first paint, 30 networks, vs that floor" "$(ms "$start_paint")" "$(ms "$pictures_paint")" "$(ratio "$start_paint" "$pictures_paint")" "-"

# 3. One full background paint at 1920x1080 against filling and drawing an image.
paint=$(median_of 3 "$wb" paint)
fill=$(median_of 3 "$wb" fill)
row "3. background paint 1920x1080" "$paint ms" "$fill ms" "$(ratio "$paint" "$fill")" "<= 3"

# 4. Block All in the painted window to the success message (the 400 ms pause cut to 0)
#    against the same change made by the engine alone (BlockChange::Apply on the same
#    files: lock, reload, rewrite with its flushes, statuses stored), and against the SQLite
#    updates alone as before. What bounds it: the two repaints of the list a user sees;
#    the goal is held against the core plus those two repaints.
# Side by side, as the start-ups.
{ read -r block; read -r core; read -r sql; read -r listpaint; read -r buttons; } < <(
  side_by_side printed "$runs" "$wb" blockall "$d30" ";;" "$wb" core "$d30" ";;" "$wb" sqlite "$d30" \
    ";;" "$wb" listpaint "$d30" ";;" "$wb" buttonpaint "$d30")
row "4. Block All, click to success message, vs the core alone" "$block ms" "$core ms" "$(ratio "$block" "$core")" "-"
row "4. Block All, click to success message, vs SQLite updates" "$block ms" "$sql ms" "$(ratio "$block" "$sql")" "-"
bound=$(awk -v c="$core" -v p="$listpaint" 'BEGIN { printf "%.3f", c + 2 * p }')
row "4. bound: core + two list repaints ($listpaint ms each) vs core" "$bound ms" "$core ms" "$(ratio "$bound" "$core")" "-"
row "4. Block All, click to success message, vs that bound" "$block ms" "$bound ms" "$(ratio "$block" "$bound")" "<= 1.25"
# The change also disables the command buttons and enables them again, and the user sees
# both (the success message shows while they are disabled): their two repaints.
floor=$(awk -v b="$bound" -v p="$buttons" 'BEGIN { printf "%.3f", b + p }')
row "4. floor: that bound + the buttons' two repaints ($buttons ms)" "$floor ms" "$bound ms" "$(ratio "$floor" "$bound")" "-"
row "4. Block All, click to success message, vs that floor" "$block ms" "$floor ms" "$(ratio "$block" "$floor")" "-"

# 5. Peak resident size at rest, 130 networks, against the bare dialog.
rss=$(median_of 3 "$wb" rss "$d130")
rss0=$(median_of 3 "$wb" rss empty)
row "5. peak resident size, 130 networks" "$((rss / 1024)) MiB" "$((rss0 / 1024)) MiB" \
    "+$(( (rss - rss0) / 1024 )) MiB" "<= +15 MiB"

# 6. Settings dialog opening, 100 custom networks against none.
if "$wb" settings "$d30" >/dev/null 2>&1; then
  s100=$(median_of "$runs" "$wb" settings "$d130")
  s0=$(median_of "$runs" "$wb" settings "$d30")
  row "6. Settings dialog opening, 100 vs 0 custom" "$s100 ms" "$s0 ms" "$(ratio "$s100" "$s0")" "<= 1.5"
fi
rm -rf "$d30" "$d130"
