// SPDX-License-Identifier: GPL-3.0-or-later
// One case as it runs inside its namespace: the test network, the sites' namespace with
// their servers (and a DNS-over-HTTPS server where the case asks for one), hushline-cli,
// one browser, and the steps the cases are made of. Every step says what it saw on standard output, with the
// time since the case began, so that a failed case's output is its measurement.

import http2 from 'node:http2';
import net from 'node:net';
import path from 'node:path';
import { BrowserUnderTest } from './Browsers.mjs';
import { Type, answerAddresses, buildQuery } from './DnsMessage.mjs';
import { Hushline } from './Hushline.mjs';
import { listenersBlockedNamesReach } from './Listeners.mjs';
import { SiteHost } from './SiteHost.mjs';
import { TestNetwork, isSiteName, kDohServer, kOtherSite, kSiteOverHttps } from './TestNetwork.mjs';

export const Outcome = Object.freeze({ Reached: 'reached', Refused: 'refused', Other: 'other' });

export const kSiteHost = 'www.facebook.com';
export const kOtherHost = `www.${kOtherSite.domain}`;

// What a case asserts, when it does not hold.
export class CaseFailure extends Error {}

export function check(condition, message) {
  if (!condition) throw new CaseFailure(message);
}

export class CaseRun {
  // `definition`: the case's row of the table; `folder`: its folder; `cli`: hushline-cli.
  constructor(definition, folder, cli) {
    this.definition = definition;
    this.folder = folder;
    this.network = new TestNetwork(folder);
    this.hushline = new Hushline(cli, path.join(folder, 'settings.db'));
    this.sites = new SiteHost();
    this.browser = null;
    this.began = Date.now();
    this.visits = 0;
  }

  async setUp() {
    await this.network.enter();
    await this.sites.start({ tls: this.network.tls, protocol: this.definition.protocol,
                             overHttpsDns: this.definition.overHttpsDns });
    if (this.definition.overHttpsDns) await this.#checkDohAnswers();
  }

  async tearDown() {
    await this.browser?.stop();
    await this.sites.stop();
    await this.network.leave();
  }

  // The requests the blocked site served from `since` (ms since the epoch) on.
  async siteServedSince(since) {
    await this.sites.sync();
    return this.sites.served.site.filter(entry => entry.at >= since);
  }

  // The DNS-over-HTTPS questions about `name` so far.
  async dohAsked(name) {
    await this.sites.sync();
    return this.sites.asked.filter(entry => entry.name === name);
  }

  say(line) {
    console.log(`[${((Date.now() - this.began) / 1000).toFixed(2).padStart(6)} s] ${line}`);
  }

  async startBrowser() {
    const prefs = this.definition.overHttpsDns ? dohPrefs() : {};
    this.browser = new BrowserUnderTest(this.definition.browser, this.folder, { firefoxPrefs: prefs });
    await this.browser.start();
    this.say(`${this.browser.label} started${this.definition.overHttpsDns ? ', DNS over HTTPS on (trr mode 2)' : ''}`);
    this.checkListeners();
  }

  // The browser ends and starts again on its profile, as when its user restarts it.
  async restartBrowser() {
    await this.browser.stop();
    await this.startBrowser();
  }

  // Whether a TCP connection to `address` port 443 is made within a second: false while a
  // fence refuses it.
  canConnect(address) {
    return new Promise(resolve => {
      const socket = net.connect({ host: address, port: 443, timeout: 1000 });
      const done = connected => {
        socket.destroy();
        resolve(connected);
      };
      socket.once('connect', () => done(true));
      socket.once('timeout', () => done(false));
      socket.once('error', () => done(false));
    });
  }

  // Nothing may listen where a blocked name's 0.0.0.0 or :: leads, or a "refused" would
  // only mean that nothing listened on that port. Firefox's WebDriver BiDi socket is the
  // one exception: Firefox binds it to 127.0.0.1 and offers no other address, on a port
  // the system picks, never the site's 80 or 443.
  checkListeners() {
    const allowed = [];
    const endpoint = this.definition.browser === 'firefox' ? this.browser?.browser?.wsEndpoint() : null;
    if (endpoint) {
      const url = new URL(endpoint);
      const port = Number(url.port);
      check(port !== 80 && port !== 443, `Firefox's BiDi socket took the site's port ${port}`);
      allowed.push({ address: url.hostname, port });
    }
    const found = listenersBlockedNamesReach(allowed);
    check(found.length === 0, `something listens where blocked names lead: ${JSON.stringify(found)}`);
  }

  // The site's address for this case: https on its port 443.
  url(host = kSiteHost) {
    this.visits += 1;
    return `https://${host}/${this.definition.name}/visit-${this.visits}`;
  }

  // One navigation of the tab: what the browser made of it, and whether the site (the
  // blocked one, or the other for its names) served it. Says what happened, at its time
  // after `since` (or after its own start).
  async visit(host = kSiteHost, since = null) {
    const url = this.url(host);
    const navigation = await this.browser.navigate(url);
    await this.sites.sync();
    const path = new URL(url).pathname;
    const served = this.sites.served[isSiteName(host) ? 'site' : 'other'].filter(entry => entry.path === path);
    let outcome = Outcome.Other;
    if (served.length > 0) outcome = Outcome.Reached;
    else if (navigation.refusal) outcome = Outcome.Refused;
    const visit = { ...navigation, url, served, outcome };
    this.say(this.describe(visit, since ?? visit.startedAt));
    return visit;
  }

  // The browser reaches the site that is not blocked.
  async checkOtherSiteLoads() {
    const visit = await this.visit(kOtherHost);
    check(visit.outcome === Outcome.Reached, `${this.browser.label} did not reach ${kOtherHost}, which is not blocked`);
  }

  // A hushline-cli command, as an administrator types it; resolves when it has ended.
  async change(...args) {
    const result = await this.hushline.run(args);
    this.say(`hushline-cli ${args.join(' ')}: done`);
    return result;
  }

  // Which DNS server gave the address that `visit` reached the site at.
  resolverOf(visit) {
    return Object.values(kSiteOverHttps).includes(visit.served[0].local) ? 'the DNS-over-HTTPS server'
                                                                         : "the network's DNS server";
  }

  // Describes `visit` relative to `since`.
  describe(visit, since) {
    const at = `+${((visit.startedAt - since) / 1000).toFixed(2)} s`;
    const took = `${visit.endedAt - visit.startedAt} ms`;
    if (visit.outcome === Outcome.Reached) {
      const { connection, local } = visit.served[0];
      return `${at} ${visit.served[0].host}: served over ${connection} at ${local} (${took})`;
    }
    if (visit.outcome === Outcome.Refused) return `${at} ${new URL(visit.url).host}: refused, ${visit.refusal} (${took})`;
    return `${at} ${new URL(visit.url).host}: neither reached nor refused: ${visit.error ?? `status ${visit.status}`} (${took})`;
  }

  // Navigates at `since`, `since` + `intervalMs`, + 2 × `intervalMs` and so on (right
  // after the last when it took longer) while that is before `since` + `deadlineMs`,
  // until a navigation's outcome is `wanted`. With `firstOnly`, only the first navigation
  // counts. Resolves with { visit (the one that had it, or null), visits }.
  async navigateUntil(wanted, { since, deadlineMs, intervalMs, host = kSiteHost, firstOnly = false }) {
    const visits = [];
    for (let step = 0; step * intervalMs < deadlineMs; ++step) {
      await sleep(since + step * intervalMs - Date.now());
      const visit = await this.visit(host, since);
      visits.push(visit);
      if (visit.outcome === wanted) return { visit, visits };
      if (visit.outcome === Outcome.Other || firstOnly) break;
    }
    return { visit: null, visits };
  }

  // After a refusal at `refusal`: two more navigations a second apart are refused too,
  // and the site served nothing from `since` on.
  async checkStaysRefused(refusal, since, host = kSiteHost) {
    for (let i = 0; i < 2; ++i) {
      await sleep(1000);
      const visit = await this.visit(host, refusal.startedAt);
      check(visit.outcome === Outcome.Refused, `a later navigation was not refused: ${this.describe(visit, since)}`);
    }
    const late = await this.siteServedSince(since);
    check(late.length === 0, `the site served requests after the refusal: ${JSON.stringify(late)}`);
  }

  // The DNS-over-HTTPS server answers as a browser will ask it (POST, RFC 8484): checked
  // before any browser relies on it.
  async #checkDohAnswers() {
    const session = http2.connect(`https://${kDohServer.address}`, { ca: this.network.tls.cert, servername: kDohServer.name });
    try {
      const answer = await new Promise((resolve, reject) => {
        const request = session.request({ ':method': 'POST', ':path': '/dns-query',
                                          'content-type': 'application/dns-message',
                                          accept: 'application/dns-message' });
        const chunks = [];
        request.on('data', chunk => chunks.push(chunk));
        request.on('end', () => resolve(Buffer.concat(chunks)));
        request.on('error', reject);
        request.end(buildQuery(kSiteHost, Type.A, 7));
      });
      const addresses = answerAddresses(answer);
      check(addresses.includes(kSiteOverHttps.v4), `the DNS-over-HTTPS server answered ${addresses} for ${kSiteHost}`);
      await this.sites.sync();
      this.sites.asked.length = 0;
    } finally {
      session.close();
    }
  }
}

// Firefox asking the case's DNS-over-HTTPS server first (trr mode 2: DoH, then the
// system's resolver when it fails), as a user who switched it on in the settings, with
// what a server on the test network needs: its address without a lookup, answers on
// local addresses allowed, no confirmation query to a public name.
function dohPrefs() {
  return {
    'network.trr.mode': 2,
    'network.trr.uri': `https://${kDohServer.name}/dns-query`,
    'network.trr.bootstrapAddr': kDohServer.address,
    'network.trr.allow-rfc1918': true,
    'network.trr.confirmationNS': 'skip',
  };
}

export function sleep(ms) {
  return new Promise(resolve => setTimeout(resolve, Math.max(0, ms)));
}
