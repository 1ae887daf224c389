// SPDX-License-Identifier: GPL-3.0-or-later
// The DNS wire format (RFC 1035) as far as a test resolver needs it: the question of a
// query, and an answer of A and AAAA records to it.

import net from 'node:net';

export const Type = Object.freeze({ A: 1, NS: 2, CNAME: 5, SOA: 6, AAAA: 28, HTTPS: 65 });
export const Rcode = Object.freeze({ NoError: 0, FormatError: 1, ServerFailure: 2, NameError: 3 });

const kHeaderBytes = 12;
const kClassInternet = 1;

// The first question of a query: { id, flags, name (lower case, no final dot), type,
// class, questionEnd (the offset just past it) }. Throws on a message too short or a
// name that is not spelled out in labels (a query never compresses its only name).
export function parseQuery(message) {
  if (message.length < kHeaderBytes) throw new Error('DNS message shorter than its header');
  const id = message.readUInt16BE(0);
  const flags = message.readUInt16BE(2);
  const questions = message.readUInt16BE(4);
  if (questions < 1) throw new Error('DNS query without a question');
  let offset = kHeaderBytes;
  const labels = [];
  for (;;) {
    if (offset >= message.length) throw new Error('DNS name runs past the message');
    const length = message[offset];
    offset += 1;
    if (length === 0) break;
    if (length > 63) throw new Error('DNS name with a compressed or reserved label');
    if (offset + length > message.length) throw new Error('DNS label runs past the message');
    labels.push(message.subarray(offset, offset + length).toString('latin1').toLowerCase());
    offset += length;
  }
  if (offset + 4 > message.length) throw new Error('DNS question without its type and class');
  return {
    id,
    flags,
    name: labels.join('.'),
    type: message.readUInt16BE(offset),
    class: message.readUInt16BE(offset + 2),
    questionEnd: offset + 4,
  };
}

// The answer to `query` (a parsed query from the bytes `message`): its question echoed,
// with `addresses` (IPv4 and IPv6 text) as records of the question's type, each living
// `ttl` seconds. An empty list answers "no records of that type" (NOERROR), unless
// `rcode` says otherwise.
export function buildAnswer(message, query, addresses, { ttl = 60, rcode = Rcode.NoError } = {}) {
  const records = [];
  for (const address of addresses) {
    const family = net.isIP(address);
    if (query.type === Type.A && family === 4) {
      records.push(Buffer.from(address.split('.').map(Number)));
    } else if (query.type === Type.AAAA && family === 6) {
      records.push(ipv6Bytes(address));
    }
  }
  const header = Buffer.alloc(kHeaderBytes);
  header.writeUInt16BE(query.id, 0);
  // A response (QR), authoritative (AA), the query's "recursion desired", recursion available.
  const recursionDesired = query.flags & 0x0100;
  header.writeUInt16BE(0x8000 | 0x0400 | recursionDesired | 0x0080 | (rcode & 0xf), 2);
  header.writeUInt16BE(1, 4);
  header.writeUInt16BE(records.length, 6);
  const question = message.subarray(kHeaderBytes, query.questionEnd);
  const answers = records.map(data => {
    const fixed = Buffer.alloc(12);
    fixed.writeUInt16BE(0xc000 | kHeaderBytes, 0);  // the name: a pointer to the question's
    fixed.writeUInt16BE(query.type, 2);
    fixed.writeUInt16BE(kClassInternet, 4);
    fixed.writeUInt32BE(ttl, 6);
    fixed.writeUInt16BE(data.length, 10);
    return Buffer.concat([fixed, data]);
  });
  return Buffer.concat([header, question, ...answers]);
}

// A query for `name` and `type`, as a stub resolver sends it.
export function buildQuery(name, type, id = 0) {
  const header = Buffer.alloc(kHeaderBytes);
  header.writeUInt16BE(id, 0);
  header.writeUInt16BE(0x0100, 2);
  header.writeUInt16BE(1, 4);
  const labels = name.split('.').filter(Boolean).map(label => {
    const bytes = Buffer.from(label, 'latin1');
    return Buffer.concat([Buffer.from([bytes.length]), bytes]);
  });
  const tail = Buffer.alloc(5);
  tail.writeUInt16BE(type, 1);
  tail.writeUInt16BE(kClassInternet, 3);
  return Buffer.concat([header, ...labels, tail]);
}

// The addresses of the A and AAAA records in the answer section of `message`, as text.
export function answerAddresses(message) {
  const answers = message.readUInt16BE(6);
  let offset = skipName(message, kHeaderBytes) + 4;
  const found = [];
  for (let i = 0; i < answers; ++i) {
    offset = skipName(message, offset);
    const type = message.readUInt16BE(offset);
    const length = message.readUInt16BE(offset + 8);
    const data = message.subarray(offset + 10, offset + 10 + length);
    if (type === Type.A) found.push([...data].join('.'));
    if (type === Type.AAAA) found.push(ipv6Text(data));
    offset += 10 + length;
  }
  return found;
}

function skipName(message, offset) {
  for (;;) {
    const length = message[offset];
    if (length === 0) return offset + 1;
    if ((length & 0xc0) === 0xc0) return offset + 2;
    offset += 1 + length;
  }
}

function ipv6Bytes(address) {
  const [head, tail = ''] = address.split('::');
  const groups = value => (value ? value.split(':') : []);
  const front = groups(head);
  const back = address.includes('::') ? groups(tail) : [];
  const all = [...front, ...new Array(8 - front.length - back.length).fill('0'), ...back];
  const bytes = Buffer.alloc(16);
  all.forEach((group, index) => bytes.writeUInt16BE(parseInt(group, 16), index * 2));
  return bytes;
}

// In full, without shortening: eight groups.
function ipv6Text(bytes) {
  const groups = [];
  for (let i = 0; i < 16; i += 2) groups.push(bytes.readUInt16BE(i).toString(16));
  return groups.join(':');
}
