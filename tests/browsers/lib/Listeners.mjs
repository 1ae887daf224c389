// SPDX-License-Identifier: GPL-3.0-or-later
// The TCP sockets listening in this network namespace, read from /proc/net (which shows
// the reading process's own namespace).

import fs from 'node:fs';

const kListenState = '0A';

// Every listening TCP socket: [{ address, port }], IPv6 addresses in full lower-case form.
export function tcpListeners() {
  const found = [];
  for (const [file, decode] of [['/proc/net/tcp', ipv4], ['/proc/net/tcp6', ipv6]]) {
    if (!fs.existsSync(file)) continue;
    for (const line of fs.readFileSync(file, 'utf8').split('\n').slice(1)) {
      const fields = line.trim().split(/\s+/);
      if (fields.length < 4 || fields[3] !== kListenState) continue;
      const [address, port] = fields[1].split(':');
      found.push({ address: decode(address), port: parseInt(port, 16) });
    }
  }
  return found;
}

// The addresses a connection to a blocked name's 0.0.0.0 or :: ends up at, and the
// wildcards that take it too: nothing of the case may listen there.
const kReachedThroughBlockedNames = new Set([
  '0.0.0.0', '127.0.0.1', '0:0:0:0:0:0:0:0', '0:0:0:0:0:0:0:1', '0:0:0:0:0:ffff:7f00:1', '0:0:0:0:0:ffff:0:0',
]);

// The listeners a blocked name would reach, less those in `allowed` ([{ address, port }]).
export function listenersBlockedNamesReach(allowed = []) {
  return tcpListeners().filter(listener => kReachedThroughBlockedNames.has(listener.address) &&
                                           !allowed.some(other => other.address === listener.address &&
                                                                   other.port === listener.port));
}

// /proc/net/tcp writes an address as 32-bit words in the machine's byte order (x86 and
// arm64 Linux: little-endian): each word's bytes, reversed, are in network order.
function networkBytes(hex) {
  const chunks = [];
  for (let i = 0; i < hex.length; i += 8) chunks.push(Buffer.from(hex.slice(i, i + 8), 'hex').reverse());
  return Buffer.concat(chunks);
}

function ipv4(hex) {
  return [...networkBytes(hex)].join('.');
}

function ipv6(hex) {
  const bytes = networkBytes(hex);
  const groups = [];
  for (let i = 0; i < 16; i += 2) groups.push(bytes.readUInt16BE(i).toString(16));
  return groups.join(':');
}
