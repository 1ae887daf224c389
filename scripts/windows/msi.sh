# SPDX-License-Identifier: GPL-3.0-or-later
# Phase msi of scripts/test-windows: the MSI installed and uninstalled silently; the
# installed command line blocks, and the uninstall takes the section out and leaves nothing
# of the program behind. Then the MSI's tables, for an upgrade, and Task Scheduler's tasks.
msi=$expected_msi
msi_win=$("$wine" winepath -w "$msi" 2>/dev/null)
installed="$drive_c/Program Files/$expected_maker_folder/$expected_program_folder"
installed_program="$installed/$expected_cli_file"
# The installed command line as Windows names it (the folder need not be there yet).
program=$("$wine" winepath -w "$installed_program" 2>/dev/null)
installed_cli() { "$wine" "$program" "$@"; }
# A copy of the command line outside the install.
elsewhere="$drive_c/hushline-elsewhere"
mkdir -p "$elsewhere"
cp "$expected_cli_program" "$elsewhere/$expected_cli_file"
copy_cli() { "$wine" "C:\\hushline-elsewhere\\$expected_cli_file" "$@"; }
before="$elsewhere/system-hosts.before"
expected_file="$elsewhere/expected"
# The Start menu of all users; Wine's msiexec puts a per-machine shortcut in the
# installing user's own (a real Windows does not).
shortcut() {
  find "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
       "$drive_c/users"/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs \
       -maxdepth 1 -name "$expected_shortcut.lnk" 2>/dev/null
}
# The MSI's tables, each row a line of tab-separated columns.
table() { msiinfo export "$msi" "$1" | tr -d '\r'; }
sequence=$(table InstallExecuteSequence)
custom_actions=$(table CustomAction)
position() { awk -F'\t' -v a="$1" '$1 == a { print $3 }' <<<"$sequence"; }
condition() { awk -F'\t' -v a="$1" '$1 == a { print $2 }' <<<"$sequence"; }
# The action that runs the installed command line with these arguments; the one that sets
# a property.
action_running() { awk -F'\t' -v c="$1" '$4 == c { print $1 }' <<<"$custom_actions"; }
action_setting() { awk -F'\t' -v p="$1" '$3 == p { print $1 }' <<<"$custom_actions"; }
only_when_not_upgrading='REMOVE="ALL" AND NOT UPGRADINGPRODUCTCODE'

cp "$system_hosts" "$before"
"$wine" msiexec /i "$msi_win" /qn || fail "msiexec /i failed"
[ -f "$installed/$expected_window_file" ] && [ -f "$installed_program" ] || fail "the programs are not in $installed"
[ -n "$(shortcut)" ] || fail "no Start-menu shortcut"
# Locked: the uninstall, which must always work, takes the section out all the same, and the
# browsers' policy values with it.
installed_cli browsers on
installed_cli block "$blocked_network" --for 1h --locked >/dev/null
[ -f "$installed/$expected_settings_file_name" ] ||
  fail "$expected_settings_file_name was not made beside the installed program"
[ "$(reg_value "$policies\Google\Chrome\URLBlocklist" 1)" = "$expected_chromium_block_filters" ] ||
  fail "the installed program wrote no policy"
with_network_section "$before" > "$expected_file"
same_bytes "$system_hosts" "$expected_file" "the installed program did not block"
"$wine" msiexec /x "$msi_win" /qn || fail "msiexec /x failed"
crlf "$before" > "$expected_file"
same_bytes "$system_hosts" "$expected_file" "the uninstall left the section in the hosts file"
[ ! -e "$installed" ] || { ls -la "$installed"; fail "the uninstall left $installed behind"; }
! reg_key "$policies\Google" && ! reg_key "$policies\Mozilla" || fail "the uninstall left the browsers' policy keys"
[ -z "$(shortcut)" ] || fail "the uninstall left the Start-menu shortcut"
remove_section=$(action_running "remove-section --even-if-locked")
[ -n "$remove_section" ] || fail "no action of the uninstall runs \"remove-section --even-if-locked\""
echo "MSI: installed, blocked with a lock, uninstalled with the section taken out"

# An upgrade removes the old version with UPGRADINGPRODUCTCODE set: then neither the
# section nor settings.db may go. Wine's msiexec does not set that property when it removes
# the old version (it runs a plain REMOVE=ALL), so the upgrade itself only shows on Windows;
# here the MSI's tables are held to it: the uninstall's action and the action that sets the
# folder of settings.db's removal rows both wait for an uninstall that is not an upgrade's.
removals=$(table RemoveFile | awk -F'\t' -v f="$expected_settings_file_name" '$3 == f || $3 ~ ("[|]" f "$") { print $4 }' |
           sort -u)
[ -n "$removals" ] && [ "$(wc -l <<<"$removals")" = 1 ] ||
  fail "$expected_settings_file_name's removal rows do not name one folder: $removals"
user_data_dir=$(action_setting "$removals")
[ -n "$user_data_dir" ] || fail "no action sets $removals, the folder of $expected_settings_file_name's removal rows"
for action in "$remove_section" "$user_data_dir"; do
  [ "$(condition "$action")" = "$only_when_not_upgrading" ] || fail "the MSI runs $action in an upgrade too"
done
# A deferred action runs only between InstallInitialize and InstallFinalize.
[ "$(position InstallInitialize)" -lt "$(position "$remove_section")" ] &&
  [ "$(position "$remove_section")" -lt "$(position RemoveFiles)" ] ||
  fail "the uninstall's action is not inside the install script before RemoveFiles"
echo "MSI: an upgrade's removal of the old version leaves the section and settings.db alone"

# Task Scheduler's tasks: the MSI makes the timetable's, guard on the guard's, each runs the
# installed program as its task file says, and the uninstall leaves none. Wine keeps a task
# as a file of its name, but not its triggers or action: the command is then taken from the
# last line of the task's description, which names it.
tasks="$drive_c/windows/system32/tasks"
xpath() { xmllint --xpath "string(//*[local-name()='$2'])" "$tasks/$1" 2>/dev/null || true; }
# The command line a task runs, as its file writes it.
task_command() {
  local command
  command=$(xpath "$1" Command)
  if [ -n "$command" ]; then printf '%s %s' "$command" "$(xpath "$1" Arguments)"; return; fi
  xpath "$1" Description | tail -n 1
}
# Runs a command line as written, through the command shell, and gives its exit status.
run_as_written() {
  printf '@%s\r\n' "$1" > "$drive_c/task-command.cmd"
  "$wine" cmd /c 'C:\task-command.cmd'
}

# The install's action once the program and the record of its folder are there, the
# uninstall's after the section is out; an upgrade's removal of the old version keeps both
# tasks for the new one.
register_tasks=$(action_running "tasks on")
remove_tasks=$(action_running "tasks off")
[ -n "$register_tasks" ] && [ -n "$remove_tasks" ] || fail "the MSI has no actions for \"tasks on\" and \"tasks off\""
[ "$(position WriteRegistryValues)" -lt "$(position "$register_tasks")" ] &&
  [ "$(position "$register_tasks")" -lt "$(position InstallFinalize)" ] &&
  [ "$(position "$remove_section")" -lt "$(position "$remove_tasks")" ] &&
  [ "$(position "$remove_tasks")" -lt "$(position RemoveFiles)" ] || fail "the tasks' actions are out of place"
[ "$(condition "$remove_tasks")" = "$only_when_not_upgrading" ] || fail "the MSI takes the tasks away in an upgrade too"

cp "$system_hosts" "$before"
"$wine" msiexec /i "$msi_win" /qn || fail "msiexec /i failed"
[ -f "$tasks/$expected_timetable_task" ] || fail "the install made no task \"$expected_timetable_task\""
[ ! -e "$tasks/$expected_guard_task" ] || fail "the install made the guard's task while the guard is off"
timetable=$(task_command "$expected_timetable_task")
[ "$timetable" = "\"$program\" schedule run" ] || fail "the timetable's task runs $timetable"

# A timed block whose end has passed: the task's command, as written, ends it.
installed_cli block "$blocked_network" --for 1h
sqlite3 "$installed/$expected_settings_file_name" "UPDATE Schedule SET Created = CAST(strftime('%s', 'now') AS INTEGER) - 7200,
  Checked = CAST(strftime('%s', 'now') AS INTEGER) - 3600, Until = CAST(strftime('%s', 'now') AS INTEGER) - 60"
run_as_written "$timetable" || fail "the timetable's task command failed: $timetable"
installed_cli status | has_line "$expected_network_name"$'\t'"$expected_status_not_blocked" ||
  fail "the timetable's run did not end the block"
[ "$(sqlite3 "$installed/$expected_settings_file_name" "SELECT count(*) FROM Schedule")" = 0 ] ||
  fail "the ended block was kept"
with_empty_section "$before" > "$expected_file"
same_bytes "$system_hosts" "$expected_file" "the timetable's run did not take $expected_network_name's lines out"

# The guard's task, made by guard on: its command puts back a section something took out.
installed_cli guard on
[ -f "$tasks/$expected_guard_task" ] || fail "guard on made no task \"$expected_guard_task\""
guard=$(task_command "$expected_guard_task")
[ "$guard" = "\"$program\" guard run" ] || fail "the guard's task runs $guard"
installed_cli block "$blocked_network"
crlf "$before" > "$system_hosts"
run_as_written "$guard" || fail "the guard's task command failed: $guard"
with_network_section "$before" > "$expected_file"
same_bytes "$system_hosts" "$expected_file" "the guard's run did not put the section back"
# Only the installed program makes tasks: a copy elsewhere is refused and changes nothing.
if copy_cli tasks on 2>/dev/null; then fail "a copy outside the install made tasks"; fi
[ "$(task_command "$expected_guard_task")" = "$guard" ] || fail "a copy outside the install changed the guard's task"
installed_cli guard off
[ ! -e "$tasks/$expected_guard_task" ] || fail "guard off left the guard's task"
installed_cli guard on

"$wine" msiexec /x "$msi_win" /qn || fail "msiexec /x failed"
for task in "${expected_task_names[@]}"; do
  [ ! -e "$tasks/$task" ] || fail "the uninstall left the task \"$task\""
done
[ ! -e "$installed" ] || fail "the uninstall left $installed behind"
echo "MSI: the timetable's task from the install, the guard's from guard on, each command works, none after the uninstall"
