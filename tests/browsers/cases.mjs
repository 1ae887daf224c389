// SPDX-License-Identifier: GPL-3.0-or-later
// What a block must do in the browsers people use, one row a case: the browser, what the
// site's port 443 speaks, whether the browsers option is on and Firefox asks a
// DNS-over-HTTPS server, how the case goes, and its deadline. CMake registers one CTest
// test per row (the "name:" lines), labelled browsers.
//
// Times run from the end of the hushline-cli command (for a browser started after it, from
// the browser's start) to the end of the navigation that shows the change. "next
// navigation" cases allow only the first navigation; the others navigate every
// `intervalMs` until the deadline.

import fs from 'node:fs';
import path from 'node:path';
import { Outcome, check, kSiteHost } from './lib/CaseRun.mjs';
import { Protocol } from './lib/SiteServers.mjs';
import { kSubdomain } from './lib/TestNetwork.mjs';

// How a case goes.
const Scenario = {
  // The browser starts after the block (the measured baseline): it reaches a site that
  // is not blocked, then its first navigation to the blocked one is refused.
  async startedAfterTheBlock(run, row) {
    await switchOnBrowsersOption(run, row);
    await run.change('block', 'facebook');
    await run.startBrowser();
    await run.checkOtherSiteLoads();
    await expectRefused(run, row, Date.now(), kSiteHost, 'the browser was ready');
  },

  // The browser is open on another site when the block comes (the measured baseline).
  async openOnAnotherPage(run, row) {
    await switchOnBrowsersOption(run, row);
    await run.startBrowser();
    await run.checkOtherSiteLoads();
    const change = await run.change('block', 'facebook');
    await expectRefused(run, row, change.endedAt, kSiteHost);
  },

  // The site is open, loaded over a connection that the server kept, when the block comes.
  async siteOpen(run, row) {
    await switchOnBrowsersOption(run, row);
    await run.startBrowser();
    const first = await run.visit();
    check(first.outcome === Outcome.Reached, 'the site did not load before the block');
    const second = await run.visit(kSiteHost, first.startedAt);
    check(second.outcome === Outcome.Reached, 'the site did not load a second time before the block');
    check(second.served[0].connection === first.served[0].connection,
          `the second load came over ${second.served[0].connection}, not the kept ${first.served[0].connection}`);
    run.say(`before the block: loaded twice over ${first.served[0].connection}, which the server kept`);
    if (row.overHttpsDns) {
      run.say(`the site's name was answered by ${run.resolverOf(second)}` +
              ` (${(await run.dohAsked(kSiteHost)).length} questions for it reached the DNS-over-HTTPS server)`);
    }
    const change = await run.change('block', 'facebook');
    await expectRefused(run, row, change.endedAt, kSiteHost);
  },

  // A name under the network's domain that its table does not hold, with the browser
  // started during the block.
  async subdomain(run, row) {
    await switchOnBrowsersOption(run, row);
    await run.change('block', 'facebook');
    await run.startBrowser();
    await run.checkOtherSiteLoads();
    await expectRefused(run, row, Date.now(), kSubdomain.name, 'the browser was ready');
  },

  // The browser started during the block and saw it; then the network is unblocked.
  async unblock(run, row) {
    await switchOnBrowsersOption(run, row);
    await run.change('block', 'facebook');
    await run.startBrowser();
    const blocked = await run.visit();
    check(blocked.outcome === Outcome.Refused, 'the site was not refused during the block');
    const change = await run.change('unblock', 'facebook');
    const { visit } = await run.navigateUntil(Outcome.Reached, {
      since: change.endedAt, deadlineMs: row.deadlineMs, intervalMs: row.intervalMs, firstOnly: row.nextNavigation,
    });
    const seconds = visit ? (visit.endedAt - change.endedAt) / 1000 : null;
    measured(run, row, visit ? `loaded again ${seconds.toFixed(2)} s after the unblock` : 'did not load again');
    check(visit, `the site did not load again ${deadlineText(row)}`);
    check(visit.endedAt - change.endedAt <= row.deadlineMs, `the site loaded again only after ${seconds} s`);
  },

  // Firefox asking its DNS-over-HTTPS server goes around the hosts file while it runs:
  // without this, the case with the browsers option would prove nothing.
  async overHttpsDnsWithoutTheOption(run, row) {
    await run.startBrowser();
    const change = await run.change('block', 'facebook');
    const visit = await run.visit(kSiteHost, change.endedAt);
    measured(run, row, visit.outcome === Outcome.Reached ? 'reached the site after the block' : 'not reached');
    check(visit.outcome === Outcome.Reached, 'Firefox did not reach the site over its DNS-over-HTTPS answer');
    check(run.resolverOf(visit) === 'the DNS-over-HTTPS server',
          `the site was reached at ${visit.served[0].local}, not at the DNS-over-HTTPS answer`);
    check((await run.dohAsked(kSiteHost)).length > 0, `the DNS-over-HTTPS server was never asked for ${kSiteHost}`);
  },

  // A policy file written by the test itself, where the harness expects the browser to
  // read it: the folders it covers must be the ones the browsers really read, or the
  // browsers option's cases would see nothing of what hushline-cli writes.
  async policyFolder(run, row) {
    check(run.network.isInPolicyMount(row.policyFile), `${row.policyFile} is not in a folder of the case's own`);
    fs.mkdirSync(path.dirname(row.policyFile), { recursive: true });
    fs.writeFileSync(row.policyFile, JSON.stringify(row.policy));
    await run.startBrowser();
    const visit = await run.visit();
    check(visit.outcome === Outcome.Refused && visit.refusal === row.refusal,
          `${run.browser.label} did not apply ${row.policyFile}`);
  },
};

async function switchOnBrowsersOption(run, row) {
  if (!row.browsersOption) return;
  await run.change('browsers', 'on');
  for (const [file, content] of Object.entries(run.network.policies())) run.say(`${file}: ${content.trim()}`);
}

// Navigates to `host` until refused (or only once, for a "next navigation" case); then
// checks the deadline, that later navigations are refused too, and that the site served
// nothing from the refusal on (from `since` on, for a "next navigation" case). `since`
// is the end of the change, or what `sinceWhat` names.
async function expectRefused(run, row, since, host, sinceWhat = 'the change') {
  const { visit, visits } = await run.navigateUntil(Outcome.Refused, {
    since, deadlineMs: row.deadlineMs, intervalMs: row.intervalMs, host, firstOnly: row.nextNavigation,
  });
  const reached = visits.filter(each => each.outcome === Outcome.Reached).length;
  const seconds = visit ? (visit.endedAt - since) / 1000 : null;
  measured(run, row, visit ? `refused ${seconds.toFixed(2)} s after ${sinceWhat}, ${reached} navigations reached the site before`
                           : `${reached} of ${visits.length} navigations reached the site, none was refused`);
  check(visit, `${host} was not refused ${deadlineText(row)}`);
  check(visit.endedAt - since <= row.deadlineMs, `${host} was refused only after ${seconds} s`);
  await run.checkStaysRefused(visit, row.nextNavigation ? since : visit.startedAt, host);
}

function deadlineText(row) {
  return row.nextNavigation ? `at the next navigation within ${row.deadlineMs / 1000} s`
                            : `within ${row.deadlineMs / 1000} s`;
}

function measured(run, row, text) {
  run.say(`MEASURED ${row.name}: ${text}`);
}

// Defaults of a row.
const kRow = {
  protocol: Protocol.Http2, browsersOption: false, overHttpsDns: false, nextNavigation: false,
  deadlineMs: 1000, intervalMs: 250,
};
const kFirefoxDefaultDeadline = { deadlineMs: 65000, intervalMs: 2000 };
const kFirefoxOptionDeadline = { deadlineMs: 2000, intervalMs: 250 };

const kBlockTheSite = { chromium: { URLBlocklist: ['facebook.com'] },
                       firefox: { policies: { WebsiteFilter: { Block: ['*://*.facebook.com/*'] } } } };

export const kCases = [
  // Where the browsers read the policies that the browsers option writes. Debian's
  // Firefox ESR reads /etc/firefox/policies/policies.json and, only when that is missing,
  // the one in its installation's distribution folder.
  { ...kRow,
    name: 'chromium-reads-managed-policies-from-etc-chromium',
    browser: 'chromium', scenario: Scenario.policyFolder, policy: kBlockTheSite.chromium,
    policyFile: '/etc/chromium/policies/managed/test.json', refusal: 'ERR_BLOCKED_BY_ADMINISTRATOR' },
  { ...kRow,
    name: 'firefox-reads-policies-from-etc-firefox',
    browser: 'firefox', scenario: Scenario.policyFolder, policy: kBlockTheSite.firefox,
    policyFile: '/etc/firefox/policies/policies.json', refusal: 'NS_ERROR_BLOCKED_BY_POLICY' },
  { ...kRow,
    name: 'firefox-reads-policies-from-its-distribution-folder',
    browser: 'firefox', scenario: Scenario.policyFolder, policy: kBlockTheSite.firefox,
    policyFile: '/usr/lib/firefox-esr/distribution/policies.json', refusal: 'NS_ERROR_BLOCKED_BY_POLICY' },

  // What holds today: a browser that has not been to the site since the block.
  { ...kRow,
    name: 'chromium-started-after-the-block-is-refused',
    browser: 'chromium', scenario: Scenario.startedAfterTheBlock, nextNavigation: true },
  { ...kRow,
    name: 'chromium-on-another-page-is-refused-at-the-next-navigation',
    browser: 'chromium', scenario: Scenario.openOnAnotherPage, nextNavigation: true },
  { ...kRow,
    name: 'firefox-started-after-the-block-is-refused',
    browser: 'firefox', scenario: Scenario.startedAfterTheBlock, nextNavigation: true },
  { ...kRow,
    name: 'firefox-on-another-page-is-refused-at-the-next-navigation',
    browser: 'firefox', scenario: Scenario.openOnAnotherPage, nextNavigation: true },
  { ...kRow,
    name: 'firefox-over-https-dns-goes-around-the-hosts-file-without-the-browsers-option',
    browser: 'firefox', scenario: Scenario.overHttpsDnsWithoutTheOption, overHttpsDns: true },

  // The site already open over a kept connection.
  { ...kRow,
    name: 'chromium-http1-open-site-is-refused-at-the-next-navigation-within-1s',
    browser: 'chromium', protocol: Protocol.Http1, scenario: Scenario.siteOpen, nextNavigation: true },
  { ...kRow,
    name: 'chromium-http2-open-site-is-refused-at-the-next-navigation-within-1s',
    browser: 'chromium', protocol: Protocol.Http2, scenario: Scenario.siteOpen, nextNavigation: true },
  { ...kRow, ...kFirefoxDefaultDeadline,
    name: 'firefox-http1-open-site-is-refused-within-65s',
    browser: 'firefox', protocol: Protocol.Http1, scenario: Scenario.siteOpen },
  { ...kRow, ...kFirefoxDefaultDeadline,
    name: 'firefox-http2-open-site-is-refused-within-65s',
    browser: 'firefox', protocol: Protocol.Http2, scenario: Scenario.siteOpen },
  { ...kRow, ...kFirefoxOptionDeadline,
    name: 'firefox-http1-open-site-is-refused-within-2s-with-the-browsers-option',
    browser: 'firefox', protocol: Protocol.Http1, scenario: Scenario.siteOpen, browsersOption: true },
  { ...kRow, ...kFirefoxOptionDeadline,
    name: 'firefox-http2-open-site-is-refused-within-2s-with-the-browsers-option',
    browser: 'firefox', protocol: Protocol.Http2, scenario: Scenario.siteOpen, browsersOption: true },
  { ...kRow, ...kFirefoxOptionDeadline,
    name: 'firefox-over-https-dns-open-site-is-refused-within-2s-with-the-browsers-option',
    browser: 'firefox', scenario: Scenario.siteOpen, browsersOption: true, overHttpsDns: true },

  // A name the network's table does not hold.
  { ...kRow,
    name: 'chromium-subdomain-is-refused-with-the-browsers-option',
    browser: 'chromium', scenario: Scenario.subdomain, browsersOption: true, nextNavigation: true },
  { ...kRow,
    name: 'firefox-subdomain-is-refused-with-the-browsers-option',
    browser: 'firefox', scenario: Scenario.subdomain, browsersOption: true, nextNavigation: true },

  // Unblocking.
  { ...kRow,
    name: 'chromium-unblock-loads-at-the-next-navigation-within-1s',
    browser: 'chromium', scenario: Scenario.unblock, nextNavigation: true },
  // Beyond the goals: a block list that Chromium read at its start must not
  // outlast the unblock.
  { ...kRow,
    name: 'chromium-unblock-loads-at-the-next-navigation-within-1s-with-the-browsers-option',
    browser: 'chromium', scenario: Scenario.unblock, nextNavigation: true, browsersOption: true },
  { ...kRow, ...kFirefoxDefaultDeadline,
    name: 'firefox-unblock-loads-within-65s',
    browser: 'firefox', scenario: Scenario.unblock },
  { ...kRow, ...kFirefoxOptionDeadline,
    name: 'firefox-unblock-loads-within-2s-with-the-browsers-option',
    browser: 'firefox', scenario: Scenario.unblock, browsersOption: true },
];
