// SPDX-License-Identifier: GPL-3.0-or-later
// A site's web servers on each address they are given: HTTP/1.1 with keep-alive on port
// 80, and on port 443 over TLS either HTTP/1.1 with keep-alive or HTTP/2. The blocked
// site's names are on the browsers' preloaded HTTPS-only lists, so browsers only ever use
// port 443: a case chooses what is spoken there. Every request served is told with the
// connection (HTTP/1.1) or session (HTTP/2) that carried it, so that a test can tell a
// kept connection from a new one and see whether anything reached the site after a change.

import http from 'node:http';
import http2 from 'node:http2';
import https from 'node:https';

export const Protocol = Object.freeze({ Http1: 'http/1.1', Http2: 'h2' });

// Long enough that neither server ends a kept connection during a case: what closes it
// must be the browser or the system.
const kKeepAliveMs = 10 * 60 * 1000;

export class SiteServers {
  // `addresses`: the local addresses to listen on; `tls`: { key, cert } in PEM;
  // `secureProtocol`: what port 443 speaks, a Protocol; `onServed(entry)`: told of every
  // request served, before its answer goes out.
  constructor(addresses, tls, secureProtocol, onServed) {
    this.addresses = addresses;
    this.tls = tls;
    this.secureProtocol = secureProtocol;
    this.onServed = onServed;
    this.servers = [];
    this.nextConnection = 1;
  }

  async start() {
    for (const address of this.addresses) {
      this.servers.push(await listen(this.#http1(http.createServer(), 'http'), 80, address));
      const secure = this.secureProtocol === Protocol.Http2
                       ? this.#http2()
                       : this.#http1(https.createServer({ ...this.tls, ALPNProtocols: ['http/1.1'] }), 'https');
      this.servers.push(await listen(secure, 443, address));
    }
  }

  async stop() {
    await Promise.all(this.servers.map(server => new Promise(resolve => {
      server.close(() => resolve());
      this.#drop(server);
    })));
  }

  // Ends every open connection, as a server that restarts does; the servers go on
  // listening.
  dropConnections() {
    for (const server of this.servers) this.#drop(server);
  }

  #drop(server) {
    server.closeAllConnections?.();
    for (const session of server.sessions ?? []) session.destroy();
  }

  #http1(server, scheme) {
    server.keepAliveTimeout = kKeepAliveMs;
    server.headersTimeout = kKeepAliveMs + 1000;
    server.requestTimeout = 0;
    server.on(scheme === 'https' ? 'secureConnection' : 'connection', socket => {
      socket.hushlineConnection = `${scheme}-${this.nextConnection++}`;
    });
    server.on('request', (request, response) => {
      const connection = request.socket.hushlineConnection;
      this.#answer(Protocol.Http1, connection, request.socket.localAddress, request.headers.host, request.url, response);
    });
    return server;
  }

  #http2() {
    const server = http2.createSecureServer({ ...this.tls, allowHTTP1: false, settings: { maxConcurrentStreams: 100 } });
    server.sessions = new Set();
    server.setTimeout(0);
    server.on('session', session => {
      session.hushlineConnection = `h2-${this.nextConnection++}`;
      session.setTimeout(0);
      server.sessions.add(session);
      session.on('close', () => server.sessions.delete(session));
    });
    server.on('stream', (stream, headers) => {
      const session = stream.session;
      const response = {
        writeHead: (status, fields) => stream.respond({ ':status': status, ...fields }),
        end: body => stream.end(body),
      };
      this.#answer(Protocol.Http2, session.hushlineConnection, session.socket.localAddress, headers[':authority'],
                   headers[':path'], response);
    });
    return server;
  }

  #answer(protocol, connection, local, host, path, response) {
    // The entry: { at (ms since the epoch), protocol, connection, local, host, path }.
    this.onServed({ at: Date.now(), protocol, connection, local, host: host ?? '', path: path ?? '' });
    // The favicon link keeps browsers from asking for one on a connection of their own.
    const body = `<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">` +
                 `<title>site</title></head><body><p id="served">${protocol} ${connection} ${local}</p></body></html>`;
    response.writeHead(200, {
      'content-type': 'text/html; charset=utf-8',
      'cache-control': 'no-store',
      'x-served-over': `${protocol} ${connection}`,
    });
    response.end(body);
  }
}

function listen(server, port, address) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen({ port, host: address, exclusive: true }, () => {
      server.off('error', reject);
      resolve(server);
    });
  });
}
