// SPDX-License-Identifier: GPL-3.0-or-later
// The sites as the case sees them: a process in a network namespace of its own
// (SiteHostMain.mjs), reached from the case's namespace over a veth pair and a route, as
// a site across a network is. The browser's connections then come from an address of the
// case's own, so a refusal the system sends back to it reaches it; were the sites on the
// case's loopback, the browser would connect from the site's own address, and a reject of
// that address would meet its own answer. Keeps what the sites tell of every request and
// every DNS-over-HTTPS question.

import { fork } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { kDohServer, kLink, kOtherSite, kSite, kSiteAddresses, kSiteDomains, kSiteOverHttps, kSubdomain, run } from './TestNetwork.mjs';

const kMain = path.join(path.dirname(fileURLToPath(import.meta.url)), 'SiteHostMain.mjs');

export class SiteHost {
  constructor() {
    this.child = null;
    this.served = { site: [], other: [] };  // what each site served, in order
    this.asked = [];                         // the DNS-over-HTTPS questions, in order
    this.waiting = new Map();                // what the process is expected to say next
    this.syncs = 0;
  }

  // Starts the process in a network namespace of its own, links it to this one and starts
  // its servers: the sites for `protocol`, and the DNS-over-HTTPS server with `overHttpsDns`.
  async start({ tls, protocol, overHttpsDns }) {
    this.child = fork(kMain, [], { execPath: 'unshare', execArgv: ['--net', '--', process.execPath],
                                   stdio: ['ignore', 'inherit', 'inherit', 'ipc'] });
    const ready = new Promise((resolve, reject) => {
      this.waiting.set('ready', { resolve, reject });
      this.child.once('error', reject);
    });
    this.child.on('message', message => this.#heard(message));
    this.child.on('exit', code => this.#failAll(`the site host ended with ${code}`));
    await ready;
    await this.#link();
    const dohServer = overHttpsDns ? {
      address: kDohServer.address,
      table: [...kSiteDomains.map(domain => ({ domain, addresses: [kSiteOverHttps.v4, kSiteOverHttps.v6] })),
              { domain: kOtherSite.domain, addresses: [kOtherSite.v4, kOtherSite.v6] },
              { domain: kDohServer.name, addresses: [kDohServer.address] }],
    } : null;
    await this.#ask({ start: {
      tls: { key: tls.key.toString(), cert: tls.cert.toString() }, protocol, dohServer,
      siteAddresses: [kSite, kSiteOverHttps, kSubdomain].flatMap(({ v4, v6 }) => [v4, v6]),
      otherAddresses: [kOtherSite.v4, kOtherSite.v6],
    } }, 'started');
  }

  async stop() {
    if (!this.child || this.child.exitCode !== null) return;
    const exited = new Promise(resolve => this.child.once('exit', resolve));
    this.child.disconnect();
    await exited;
  }

  // Resolves once every request and question that came before the call has been heard of.
  async sync() {
    const id = ++this.syncs;
    await this.#ask({ sync: id }, `synced ${id}`);
  }

  // Ends every open connection of the blocked site's servers.
  async dropConnections() {
    await this.#ask({ drop: true }, 'dropped');
  }

  async #link() {
    const pid = String(this.child.pid);
    const here = args => run('ip', args);
    const there = args => run('nsenter', ['--target', pid, '--net', '--', 'ip', ...args]);
    here(['link', 'add', kLink.here.device, 'type', 'veth', 'peer', 'name', kLink.there.device, 'netns', pid]);
    for (const [side, ip] of [[kLink.here, here], [kLink.there, there]]) {
      // No link-local address: one that turned up a second later, when its duplicate
      // detection ended, would be a change of the network to the browsers, and Chromium
      // closes its connections at every such change.
      ip(['link', 'set', 'dev', side.device, 'addrgenmode', 'none']);
      ip(['addr', 'add', `${side.v4}/24`, 'dev', side.device]);
      ip(['-6', 'addr', 'add', `${side.v6}/64`, 'dev', side.device, 'nodad']);
      ip(['link', 'set', side.device, 'up']);
    }
    there(['link', 'set', 'lo', 'up']);
    for (const address of [...kSiteAddresses.map(site => site.v4), kDohServer.address]) {
      there(['addr', 'add', `${address}/32`, 'dev', 'lo']);
      here(['route', 'add', `${address}/32`, 'via', kLink.there.v4]);
    }
    for (const address of kSiteAddresses.map(site => site.v6)) {
      there(['-6', 'addr', 'add', `${address}/128`, 'dev', 'lo', 'nodad']);
      here(['-6', 'route', 'add', `${address}/128`, 'via', kLink.there.v6]);
    }
    there(['route', 'add', 'default', 'via', kLink.here.v4]);
    there(['-6', 'route', 'add', 'default', 'via', kLink.here.v6]);
  }

  #heard(message) {
    if (message.served) this.served[message.served].push(message.entry);
    else if (message.asked) this.asked.push(message.asked);
    const key = message.ready ? 'ready' : message.started ? 'started' : message.dropped ? 'dropped'
              : message.synced !== undefined ? `synced ${message.synced}` : null;
    if (message.failed) {
      this.#failAll(`the site host failed: ${message.failed}`);
    } else if (key && this.waiting.has(key)) {
      this.waiting.get(key).resolve();
      this.waiting.delete(key);
    }
  }

  #failAll(why) {
    for (const { reject } of this.waiting.values()) reject(new Error(why));
    this.waiting.clear();
  }

  #ask(message, answer) {
    return new Promise((resolve, reject) => {
      this.waiting.set(answer, { resolve, reject });
      this.child.send(message);
    });
  }
}
