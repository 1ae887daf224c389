# SPDX-License-Identifier: GPL-3.0-or-later
# Phase window of scripts/test-windows: the window on the X server with Wine's own windows:
# hushline.exe shows its main window, and the native system menu holds the About item that
# opens the About box.
menu_test=$(WINEQT_QPA_PLATFORM=windows "$wine" "$expected_window_tests_program" \
  --gtest_filter='AboutFromMainWindow.OnWindows*' 2>&1 | tr -d '\r') || { echo "$menu_test"; fail "the system menu test failed"; }
grep -q '^\[  PASSED  \] 1 test' <<<"$menu_test" && ! grep -q SKIPPED <<<"$menu_test" ||
  { echo "$menu_test"; fail "the system menu test did not run on the windows platform"; }
echo "$expected_window_file: the system menu ends with the About item, which opens the About box"
mkdir -p "$drive_c/hushline-window"
cp "$expected_window_program" "$drive_c/hushline-window/$expected_window_file"
"$wine" "C:\\hushline-window\\$expected_window_file" &
window_pid=$!
shown=
for _ in $(seq 150); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "\"$expected_window_title\""; then shown=1; break; fi
  sleep 0.2
done
kill "$window_pid" 2>/dev/null || true
[ -n "$shown" ] || fail "$expected_window_file showed no window titled \"$expected_window_title\""
[ -f "$drive_c/hushline-window/$expected_settings_file_name" ] ||
  fail "$expected_window_file made no $expected_settings_file_name beside itself"
echo "$expected_window_file: shows its main window on an X server"
