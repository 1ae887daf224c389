# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by bench/run: `hushline-cli block facebook` on the system's hosts file with
# closing connections on, from its start until the last live connection to the site is
# closed, against the same block with closing off (the rewrite alone). In a private
# network and mount namespace: dnsmasq answers Facebook's names with an address on the
# namespace's loopback, where a server holds live connections; copies stand in for
# /etc/hosts and /etc/resolv.conf.
cw=$(mktemp -d "$root/build-bench/connections.XXXXXX")
cat >"$cw/measure.py" <<'PY'
import os, select, socket, statistics, subprocess, sys, time
cli, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
site, client = "192.0.2.10", "192.0.2.1"
settings = os.path.join(work, "settings.db")
def run(*args):
    subprocess.run([cli, "--settings", settings, *args], check=True, stdout=subprocess.DEVNULL)
server = socket.socket(); server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind((site, 443)); server.listen(64)
def connections(count=8):
    held = []
    for _ in range(count):
        c = socket.socket(); c.bind((client, 0)); c.connect((site, 443)); held.append((c, server.accept()[0]))
    return held
def once(closing):
    run("connections", "on" if closing else "off")
    held = connections()
    start = time.perf_counter()
    block = subprocess.Popen([cli, "--settings", settings, "block", "facebook"])
    if not closing:
        block.wait()
    else:
        # The last live connection is closed when every client end has its error.
        open_ends = [c for c, _ in held]
        while open_ends:
            ready, _, _ = select.select(open_ends, [], [], 2)
            if not ready: raise SystemExit("connections stayed open")
            for c in ready:
                try: c.recv(1)
                except OSError: pass
                open_ends.remove(c)
    took = time.perf_counter() - start
    if block.wait() != 0: raise SystemExit("the block failed")
    for c, s in held: c.close(); s.close()
    run("unblock", "facebook")
    return took
once(True); once(False)
on = statistics.median(once(True) for _ in range(runs))
off = statistics.median(once(False) for _ in range(runs))
print(on, off)
PY
cat >"$cw/inside.sh" <<'SH'
set -e
cw=$1; cli=$2; runs=$3
ip link set lo up
ip addr add 192.0.2.1/32 dev lo; ip addr add 192.0.2.10/32 dev lo
cp /etc/hosts "$cw/hosts"; echo "nameserver 127.0.0.1" >"$cw/resolv.conf"
mount --bind "$cw/hosts" /etc/hosts; mount --bind "$cw/resolv.conf" /etc/resolv.conf
[ -d /run/dbus ] && mount -t tmpfs tmpfs /run/dbus
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$cw/no-bus
dnsmasq --no-hosts --no-resolv --listen-address=127.0.0.1 --bind-interfaces --user=root --group=root \
  --pid-file="$cw/dnsmasq.pid" --address=/facebook.com/192.0.2.10 --address=/fbcdn.net/192.0.2.10 \
  --address=/facebook.net/192.0.2.10 --address=/fbsbx.com/192.0.2.10 --address=/messenger.com/192.0.2.10
trap 'kill "$(cat "$cw/dnsmasq.pid" 2>/dev/null)" 2>/dev/null || true' EXIT
python3 "$cw/measure.py" "$cli" "$cw" "$runs"
SH
if read -r closeOn closeOff < <(unshare -n -m --propagation private bash "$cw/inside.sh" "$cw" \
    "$root/build-bench/cli/hushline-cli" "$((runs * 2 + 1))"); then
  row "5. block facebook until its connections are closed vs the rewrite alone" "$(ms "$closeOn")" "$(ms "$closeOff")" \
      "$(ratio "$closeOn" "$closeOff")" "<= 1.5"
else
  echo "connections figure skipped: no private network namespace or dnsmasq here" >&2
fi
rm -rf "$cw"
