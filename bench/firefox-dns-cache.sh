#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long an open Firefox keeps reaching a site after its name is blocked in the hosts file
# (and how long it stays refused after the unblock), with the DNS cache the browsers option
# gives it through Firefox's system policies, or with Firefox's own defaults. Debian's
# firefox-esr, headless, driven by puppeteer-core (npm, into a folder of this run; no
# browser is downloaded), in private mount and network namespaces: a copy of /etc with its
# own hosts file and policies, and a web server on 127.10.0.2 that closes every connection,
# so that only the DNS cache holds Firefox back. Needs root.
#   bench/firefox-dns-cache.sh               the browsers option's values
#   bench/firefox-dns-cache.sh 60 60         other values (expiration, grace period; s)
#   bench/firefox-dns-cache.sh defaults      no policy at all
set -euo pipefail
expiration=${1:-1}
grace=${2:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --silent --no-audit --no-fund puppeteer-core@24.43.1 >/dev/null)

cat >"$work/measure.mjs" <<'JS'
import puppeteer from 'puppeteer-core';
import fs from 'fs';
const [work, direction] = process.argv.slice(2);
const blocked = '127.0.0.1 localhost\n0.0.0.0 site.example\n';
const open = '127.0.0.1 localhost\n127.10.0.2 site.example\n';
fs.writeFileSync('/etc/hosts', direction === 'block' ? open : blocked);
const browser = await puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
                                        userDataDir: fs.mkdtempSync(work + '/profile-'), protocol: 'webDriverBiDi'});
const page = await browser.newPage();
const loads = async () => {
  // A refused name ends in an error page, which puppeteer throws; a load answers (a
  // revisit of the same page may come back without a response of its own). The wait is
  // short, since a navigation to an error page may not settle before its time-out.
  try { await page.goto('http://site.example/', {timeout: 500}); return true; } catch { return false; }
};
if ((await loads()) !== (direction === 'block')) throw new Error('the site did not start as it should');
fs.writeFileSync('/etc/hosts', direction === 'block' ? blocked : open);
const start = Date.now();
while (Date.now() - start < 90000 && (await loads()) === (direction === 'block'))
  await new Promise(resolve => setTimeout(resolve, 100));
console.log(`${direction}: ${((Date.now() - start) / 1000).toFixed(2)} s`);
await browser.close();
JS

inside() {
  ip link set lo up
  cp -a /etc "$work/etc"
  printf 'hosts: files\n' >"$work/etc/nsswitch.conf"
  mkdir -p "$work/etc/firefox/policies"
  if [ "$expiration" != defaults ]; then
    printf '{"policies": {"Preferences": {"network.dnsCacheExpiration": {"Value": %s, "Status": "locked"},
      "network.dnsCacheExpirationGracePeriod": {"Value": %s, "Status": "locked"}}}}\n' "$expiration" "$grace" \
      >"$work/etc/firefox/policies/policies.json"
  fi
  mount --bind "$work/etc" /etc
  mkdir -p "$work/www" && echo hello >"$work/www/index.html"
  # HTTP/1.0: every answer closes its connection.
  (cd "$work/www" && exec python3 -m http.server 80 --bind 127.10.0.2 >/dev/null 2>&1) &
  sleep 0.5
  for direction in block unblock; do HOME=$work node "$work/measure.mjs" "$work" "$direction"; done
  kill %1
}
export -f inside
export work expiration grace
unshare --mount --net --propagation private bash -c inside
