# SPDX-License-Identifier: GPL-3.0-or-later
# Phase tests of scripts/test-windows: every test program under Wine, in the private
# network: platform, engine, store, command line and the window's (the last on Qt's
# offscreen platform).
# Now and then Wine fails to start one of two programs started at the same moment (the
# test ends within a hundredth of a second without a word of its own): a failed test runs
# once more, and one that fails for a reason of its own fails again.
# The tests of the system's network (label windows-private-network) run on their own after,
# one at a time: they share the namespace's name server address, and each of them must
# have found the private network, not skipped for want of it.
"$network/inside" ctest --test-dir "$build" --output-on-failure -j2 -L windows -LE private-network \
  --repeat until-pass:2
if ! "$network/inside" ctest --test-dir "$build" --output-on-failure -L private-network --repeat until-pass:2 |
     tee "$network/ctest.log"; then
  fail "the tests of the system's network failed under Wine"
fi
grep -q '100% tests passed' "$network/ctest.log" && ! grep -q '(Skipped)' "$network/ctest.log" ||
  fail "the tests of the system's network did not all run in the private network"
