# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by bench/run: Block All on the disk as the command line makes it, and the syncs
# (flushes to the disk) each kind of change asks for.
cli=build-bench/cli/hushline-cli
floorBin="$bin/hushline_bench_floor"

# A small hosts file and a settings.db with the 30 built-in networks, nothing blocked, on
# the disk (the build folder), made once; every timed run starts from copies of them.
bw=$(mktemp -d "$root/build-bench/blockall.XXXXXX")
printf '127.0.0.1\tlocalhost\n::1\tlocalhost\n' > "$bw/hosts.start"
"$cli" --hosts "$bw/hosts.start" --settings "$bw/settings.start" status >/dev/null
cat > "$bw/reset" <<RESET
cp "$bw/hosts.start" "$bw/hosts" && cp "$bw/settings.start" "$bw/settings.db" && rm -f "$bw/settings.db-journal" &&
  sync "$bw/hosts" "$bw/settings.db" "$bw"
RESET
bash "$bw/reset"
# What Block All writes, for the floor: the hosts file it leaves, and its status updates
# (one per network, as settings.db is addressed) as SQL.
"$cli" --hosts "$bw/hosts" --settings "$bw/settings.db" block --all >/dev/null
cp "$bw/hosts" "$bw/hosts.blocked"
python3 - "$bw/settings.start" > "$bw/statements.sql" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
quote = lambda text: "'" + text.replace("'", "''") + "'"
for (name,) in db.execute("SELECT Name FROM Settings WHERE ValueType = 1"):
    print(f"UPDATE Settings SET ValueInt=1 WHERE Name LIKE {quote(name)};")
for (name,) in db.execute("SELECT Name FROM CustomSites"):
    print(f"UPDATE CustomSites SET Status=1 WHERE Name={quote(name)};")
PY

# 4. Block All on the disk, from exec to exit: hushline-cli (lock, read settings.db, the
#    crash-safe rewrite, the statuses stored in one transaction) against its floor, one
#    process that only replaces the hosts file crash-safely with the same bytes and runs the
#    same updates in one SQLite transaction (bench/CrashSafeFloor.cpp, --block-all).
blockDisk=$(hf --prepare "bash $bw/reset" "$cli --hosts $bw/hosts --settings $bw/settings.db block --all")
blockFloor=$(hf --prepare "bash $bw/reset" \
  "$floorBin --block-all $bw/hosts.blocked $bw/hosts $bw/settings.db $bw/statements.sql")
row "4. Block All on the disk (hushline-cli) vs its floor" "$(ms "$blockDisk")" "$(ms "$blockFloor")" \
    "$(ratio "$blockDisk" "$blockFloor")" "<= 1.25"

# 7. Syncs per change, counted with strace (a count: the same on any machine), against the
#    floor of the same change: 2 for a crash-safe replacement of the hosts file (the file,
#    its folder) and 4 for one SQLite transaction in its default journal (the journal
#    twice, its folder, the database); Block All's floor program is counted too.
syncs() {
  local out n; out=$(mktemp)
  strace -f -qq -c -o "$out" -e trace=fsync,fdatasync,sync_file_range,syncfs,sync,msync "$@" >/dev/null 2>&1 || true
  n=$(awk '$NF == "total" { print $4 }' "$out")
  rm -f "$out"
  echo "${n:-0}"
}
syncRow() {  # label, floor, goal, command...
  local label="$1" floor="$2" goal="$3" n; shift 3
  n=$(syncs "$@")
  row "7. syncs: $label" "$n" "$floor" "$(ratio "$n" "$floor")" "$goal"
}
if command -v strace >/dev/null; then
  c=("$cli" --hosts "$bw/hosts" --settings "$bw/settings.db")
  bash "$bw/reset"
  rm -f "$bw/settings.db"
  syncRow "first start (settings.db made)" 4 "-" "${c[@]}" status
  bash "$bw/reset"
  syncRow "block one" 6 "-" "${c[@]}" block facebook
  bash "$bw/reset"
  syncRow "block all" 6 "<= 6" "${c[@]}" block --all
  bash "$bw/reset"
  syncRow "block all's floor (CrashSafeFloor.cpp)" 6 "-" \
    "$floorBin" --block-all "$bw/hosts.blocked" "$bw/hosts" "$bw/settings.db" "$bw/statements.sql"
  syncRow "add a custom network" 4 "-" "${c[@]}" add Forum forum.example
  syncRow "remove it (not blocked: no rewrite)" 4 "-" "${c[@]}" remove Forum
  "${c[@]}" add Forum forum.example >/dev/null
  "${c[@]}" block Forum >/dev/null
  syncRow "remove a blocked one (the rewrite follows)" 6 "-" "${c[@]}" remove Forum
  syncRow "the password" 4 "-" "${c[@]}" password <<<'a new password'
fi
rm -rf "$bw"
