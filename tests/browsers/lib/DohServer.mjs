// SPDX-License-Identifier: GPL-3.0-or-later
// A DNS-over-HTTPS server (RFC 8484) over HTTP/2 with TLS: POST of application/dns-message
// and GET with ?dns= (base64url), answering from a table of names. It tells of every
// question it answers, so a test can show that a browser really asked it.

import http2 from 'node:http2';
import { Rcode, buildAnswer, parseQuery } from './DnsMessage.mjs';

const kMessageType = 'application/dns-message';
const kLargestMessage = 65535;

export class DohServer {
  // `address`: where to listen (port 443); `answers(name)`: the addresses for a name
  // (IPv4 and IPv6 text), or null for a name that does not exist; `tls`: { key, cert };
  // `onAsked({ at, name, type })`: told of every question.
  constructor(address, answers, tls, onAsked) {
    this.address = address;
    this.answers = answers;
    this.tls = tls;
    this.onAsked = onAsked;
    this.server = null;
  }

  async start() {
    this.server = http2.createSecureServer({ ...this.tls, allowHTTP1: false });
    this.sessions = new Set();
    this.server.on('session', session => {
      this.sessions.add(session);
      session.on('close', () => this.sessions.delete(session));
    });
    this.server.on('stream', (stream, headers) => this.#serve(stream, headers));
    await new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen({ port: 443, host: this.address, exclusive: true }, resolve);
    });
  }

  async stop() {
    for (const session of this.sessions) session.destroy();
    await new Promise(resolve => this.server.close(() => resolve()));
  }

  #serve(stream, headers) {
    const url = new URL(headers[':path'] ?? '/', 'https://doh.invalid');
    const fail = status => {
      stream.respond({ ':status': status });
      stream.end();
    };
    if (url.pathname !== '/dns-query') return fail(404);
    if (headers[':method'] === 'GET') {
      const encoded = url.searchParams.get('dns');
      if (!encoded || !/^[A-Za-z0-9_-]+$/.test(encoded)) return fail(400);
      return this.#reply(stream, Buffer.from(encoded, 'base64url'));
    }
    if (headers[':method'] !== 'POST') return fail(405);
    if (headers['content-type'] !== kMessageType) return fail(415);
    const chunks = [];
    let length = 0;
    stream.on('data', chunk => {
      length += chunk.length;
      if (length > kLargestMessage) {
        stream.removeAllListeners('data');
        fail(413);
        return;
      }
      chunks.push(chunk);
    });
    stream.on('end', () => {
      if (length <= kLargestMessage) this.#reply(stream, Buffer.concat(chunks));
    });
  }

  #reply(stream, message) {
    let query;
    try {
      query = parseQuery(message);
    } catch {
      stream.respond({ ':status': 400 });
      stream.end();
      return;
    }
    const addresses = this.answers(query.name);
    const rcode = addresses === null ? Rcode.NameError : Rcode.NoError;
    this.onAsked({ at: Date.now(), name: query.name, type: query.type });
    const answer = buildAnswer(message, query, addresses ?? [], { rcode });
    stream.respond({ ':status': 200, 'content-type': kMessageType, 'content-length': answer.length,
                     'cache-control': 'max-age=60' });
    stream.end(answer);
  }
}
