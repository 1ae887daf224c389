// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium and Firefox ESR, headless, driven by puppeteer-core: Chromium over a
// pipe (the DevTools protocol), Firefox over WebDriver BiDi. Each starts with a fresh
// profile in the case's folder, without first-run pages or background networking, and
// accepts the case's throw-away certificate. One navigation is one call, which reports
// what the browser made of it; whether the site served it is for the site's log to say.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

// What a browser says when a navigation did not reach the site: the connection was
// refused or reset, the address was refused or unreachable, the name was not found, or
// a policy blocked the address.
const kRefusals = [
  'ERR_CONNECTION_REFUSED', 'ERR_CONNECTION_RESET', 'ERR_CONNECTION_CLOSED', 'ERR_CONNECTION_FAILED',
  'ERR_ADDRESS_UNREACHABLE', 'ERR_ADDRESS_INVALID', 'ERR_NAME_NOT_RESOLVED', 'ERR_BLOCKED_BY_ADMINISTRATOR',
  'NS_ERROR_CONNECTION_REFUSED', 'NS_ERROR_NET_RESET', 'NS_ERROR_UNKNOWN_HOST', 'NS_ERROR_BLOCKED_BY_POLICY',
  'NS_ERROR_NET_INTERRUPT', 'NS_ERROR_NET_EMPTY_RESPONSE',
];

const kNavigationTimeoutMs = 15000;
// Firefox over WebDriver BiDi may never finish a navigation that starts within a few
// milliseconds of a failed one: a failed navigation is given this long to settle.
const kSettleAfterFailureMs = 100;

export const kBrowsers = Object.freeze({
  chromium: { label: 'Chromium', executables: ['chromium'], variable: 'HUSHLINE_CHROMIUM' },
  firefox: { label: 'Firefox', executables: ['firefox-esr', 'firefox'], variable: 'HUSHLINE_FIREFOX' },
});

// The browser's executable: the variable's path, else the first name found on PATH;
// null when there is none.
export function findBrowser(kind) {
  const { executables, variable } = kBrowsers[kind];
  if (process.env[variable]) return process.env[variable];
  for (const name of executables) {
    for (const folder of (process.env.PATH ?? '').split(':').filter(Boolean)) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  return null;
}

export function browserVersion(executable) {
  return execFileSync(executable, ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

// The name of the refusal in a navigation error's message, or null.
export function refusalIn(message) {
  return kRefusals.find(name => message.includes(name)) ?? null;
}

export class BrowserUnderTest {
  // `kind`: 'chromium' or 'firefox'; `folder`: the case's folder; `firefoxPrefs`: more
  // preferences for Firefox's profile.
  constructor(kind, folder, { firefoxPrefs = {} } = {}) {
    this.kind = kind;
    this.folder = folder;
    this.firefoxPrefs = firefoxPrefs;
    this.browser = null;
    this.page = null;
  }

  get label() {
    return kBrowsers[this.kind].label;
  }

  async start() {
    const { default: puppeteer } = await import('puppeteer-core');
    const executablePath = findBrowser(this.kind);
    if (!executablePath) throw new Error(`${this.label} is not installed`);
    const profile = path.join(this.folder, `${this.kind}-profile`);
    // The same profile again when the browser starts once more, as a user's.
    fs.mkdirSync(profile, { recursive: true });
    // No proxy of the machine's: the browser talks to the test network only.
    const env = Object.fromEntries(Object.entries(process.env).filter(([name]) => !/_proxy$/i.test(name)));
    env.HOME = this.folder;
    if (this.kind === 'chromium') {
      const args = [
        '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-gpu',
        '--disable-default-apps', '--disable-domain-reliability', '--disable-breakpad',
        // An http:// address stays on HTTP/1.1: no automatic try of https:// first.
        '--disable-features=HttpsUpgrades,HttpsFirstBalancedModeAutoEnable,HttpsFirstModeV2ForTypicallySecureUsers',
      ];
      // The sandbox needs user namespaces that a root process may not have; users are
      // never root, so they keep it.
      if (process.getuid?.() === 0) args.push('--no-sandbox');
      this.browser = await puppeteer.launch({
        browser: 'chrome', executablePath, pipe: true, headless: true, userDataDir: profile,
        acceptInsecureCerts: true, args, env, protocolTimeout: 60000,
      });
    } else {
      this.browser = await puppeteer.launch({
        browser: 'firefox', executablePath, headless: true, userDataDir: profile, acceptInsecureCerts: true,
        env, protocolTimeout: 60000,
        extraPrefsFirefox: {
          // An http:// address stays on HTTP/1.1.
          'dom.security.https_first': false,
          'dom.security.https_first_schemeless': false,
          'dom.security.https_only_mode': false,
          // Nothing of its own on the network: no portal or connectivity checks, no
          // prefetching.
          'network.captive-portal-service.enabled': false,
          'network.connectivity-service.enabled': false,
          'network.dns.disablePrefetch': true,
          'network.predictor.enabled': false,
          'network.prefetch-next': false,
          'network.http.speculative-parallel-limit': 0,
          'network.proxy.type': 0,
          // An idle connection's keep-alive probes, which Firefox begins after 10 s, were
          // answered with a reset between the test's namespaces (never while a capture
          // watched the link): without them the connection lives as on a real network.
          'network.http.tcp_keepalive.short_lived_connections': false,
          ...this.firefoxPrefs,
        },
      });
    }
    const pages = await this.browser.pages();
    this.page = pages[0] ?? await this.browser.newPage();
  }

  async stop() {
    await this.browser?.close().catch(() => {});
    this.browser = null;
  }

  // Navigates the tab to `url`. Resolves with { startedAt, endedAt, loaded, status,
  // refusal, error }: loaded when a page arrived (with its HTTP status), else the error
  // and the refusal it names, if any.
  async navigate(url) {
    const startedAt = Date.now();
    const navigation = this.page.goto(url, { waitUntil: 'load', timeout: kNavigationTimeoutMs })
                         .then(response => ({ response }), error => ({ error }));
    const outcome = this.kind === 'firefox' ? await Promise.race([navigation, this.#firefoxErrorPage(url, navigation)])
                                            : await navigation;
    const endedAt = Date.now();
    if (!outcome.error) {
      return { startedAt, endedAt, loaded: true, status: outcome.response?.status() ?? null, refusal: null, error: null };
    }
    const message = String(outcome.error?.message ?? outcome.error);
    await new Promise(resolve => setTimeout(resolve, kSettleAfterFailureMs));
    return { startedAt, endedAt, loaded: false, status: null, refusal: refusalIn(message), error: message.split('\n')[0] };
  }

  // Firefox over WebDriver BiDi sometimes reports neither the failure nor the end of a
  // navigation that ends on its error page (most often on a busy machine), and the
  // navigation would only time out. The error page itself says what happened: resolves
  // with { error } once the tab shows it for `url`, or never, if `navigation` settles first.
  async #firefoxErrorPage(url, navigation) {
    let settled = false;
    navigation.then(() => { settled = true; });
    while (!settled) {
      await new Promise(resolve => setTimeout(resolve, 25));
      const shown = await this.page.evaluate(() => document.documentURI).catch(() => '');
      if (!shown.startsWith('about:neterror?')) continue;
      const query = new URLSearchParams(shown.slice('about:neterror?'.length));
      if (query.get('u') !== url) continue;
      const name = kFirefoxErrorPages[query.get('e')] ?? `Firefox error page ${query.get('e')}`;
      return { error: new Error(`${name} (Firefox's error page)`) };
    }
    return new Promise(() => {});
  }
}

// The "e" of Firefox's error pages, and the errors they stand for.
const kFirefoxErrorPages = {
  connectionFailure: 'NS_ERROR_CONNECTION_REFUSED',
  netReset: 'NS_ERROR_NET_RESET',
  netInterrupt: 'NS_ERROR_NET_INTERRUPT',
  dnsNotFound: 'NS_ERROR_UNKNOWN_HOST',
  blockedByPolicy: 'NS_ERROR_BLOCKED_BY_POLICY',
};
