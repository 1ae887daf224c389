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
import { Outcome, check, kSiteHost, sleep } from './lib/CaseRun.mjs';
import { Protocol } from './lib/SiteServers.mjs';
import { kSite, kSubdomain } from './lib/TestNetwork.mjs';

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
    await expectLoadsAgain(run, row, change.endedAt, kSiteHost);
  },

  // The issue's own: the browser was started with the option on, before the block, and
  // has the site open when the block comes and when it ends.
  async blockThenUnblock(run, row) {
    await switchOnBrowsersOption(run, row);
    await run.startBrowser();
    const first = await run.visit();
    check(first.outcome === Outcome.Reached, 'the site did not load before the block');
    const block = await run.change('block', 'facebook');
    await expectRefused(run, row, block.endedAt, kSiteHost);
    const change = await run.change('unblock', 'facebook');
    await expectLoadsAgain(run, row, change.endedAt, kSiteHost);
  },

  // A name the hosts file does not hold, in a browser started during the block: what it
  // read of the policies then is what it refuses by, until it reads them again. Chromium
  // does within seconds (once it is past its own start, as a browser someone has been
  // using is); Firefox only when it starts again. The hosts file's names load again at once
  // all the same.
  async subdomainAfterTheUnblock(run, row) {
    await switchOnBrowsersOption(run, row);
    await run.change('block', 'facebook');
    await run.startBrowser();
    const startedAt = Date.now();
    const blocked = await run.visit(kSubdomain.name);
    check(blocked.outcome === Outcome.Refused, `${kSubdomain.name} was not refused during the block`);
    await sleep(startedAt + (row.settleMs ?? 0) - Date.now());
    const change = await run.change('unblock', 'facebook');
    await expectLoadsAgain(run, row, change.endedAt, kSiteHost, row.browser === 'chromium' ? kRow : kFirefoxOptionDeadline);
    if (row.untilRestart) {
      // Still refused by the block list Firefox read at its start, a while after the unblock.
      const { visits } = await run.navigateUntil(Outcome.Reached, {
        since: change.endedAt, deadlineMs: row.deadlineMs, intervalMs: row.intervalMs, host: kSubdomain.name,
      });
      check(visits.every(each => each.outcome === Outcome.Refused && each.refusal === 'NS_ERROR_BLOCKED_BY_POLICY'),
            `Firefox did not keep refusing ${kSubdomain.name} by its block list until it started again`);
      measured(run, row, `${kSubdomain.name} refused at all ${visits.length} navigations of the ${row.deadlineMs / 1000} s after the unblock`);
      await run.restartBrowser();
      const after = await run.visit(kSubdomain.name);
      check(after.outcome === Outcome.Reached, `${kSubdomain.name} did not load after Firefox started again`);
      return;
    }
    await expectLoadsAgain(run, row, change.endedAt, kSubdomain.name);
  },

  // The site open in Firefox with its own DNS cache when the block comes: once the fence
  // has ended, the first navigation since the block is still refused, as Firefox asks
  // the hosts file by then. The fence is over: the site's address can be reached again.
  async afterTheFence(run, row) {
    const { out } = await run.change('connections', 'status');
    const said = Number(/for (\d+) seconds/.exec(out)?.[1]) * 1000;
    check(said === row.fenceMs, `hushline-cli fences for ${said / 1000} s, the case waits for ${row.fenceMs / 1000} s`);
    await run.startBrowser();
    const first = await run.visit();
    check(first.outcome === Outcome.Reached, 'the site did not load before the block');
    const change = await run.change('block', 'facebook');
    check(!(await run.canConnect(kSite.v4)), `${kSite.v4} could be reached right after the block`);
    await sleep(change.endedAt + row.fenceMs + kPastTheFenceMs - Date.now());
    check(await run.canConnect(kSite.v4), `${kSite.v4} could still not be reached ${row.fenceMs / 1000} s after the block`);
    const visit = await run.visit(kSiteHost, change.endedAt);
    measured(run, row, `first navigation ${((visit.startedAt - change.endedAt) / 1000).toFixed(2)} s after the block: ${visit.outcome}`);
    check(visit.outcome === Outcome.Refused, 'the site was reached after the fence ended');
    await run.checkStaysRefused(visit, change.endedAt);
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

// Navigates to `host` until it loads (only once, for a "next navigation" case) and checks
// the deadline, from `since`; `deadline` stands in for the row's own.
async function expectLoadsAgain(run, row, since, host, deadline = row) {
  const { deadlineMs, intervalMs } = deadline;
  const { visit } = await run.navigateUntil(Outcome.Reached, {
    since, deadlineMs, intervalMs, host, firstOnly: row.nextNavigation,
  });
  const seconds = visit ? (visit.endedAt - since) / 1000 : null;
  measured(run, row, visit ? `${host} loaded again ${seconds.toFixed(2)} s after the unblock` : `${host} did not load again`);
  check(visit, `${host} did not load again ${deadlineText({ ...row, deadlineMs })}`);
  check(visit.endedAt - since <= deadlineMs, `${host} loaded again only after ${seconds} s`);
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

// How long the fence lasts (ConnectionCloser::kFenceTime, which the case checks against
// what hushline-cli says), and how long after its end the afterTheFence case looks.
const kFenceMs = 90 * 1000;
const kPastTheFenceMs = 2000;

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

  // Unblocking, in a browser started during the block.
  { ...kRow,
    name: 'chromium-unblock-loads-at-the-next-navigation-within-1s',
    browser: 'chromium', scenario: Scenario.unblock, nextNavigation: true },
  // The block list a browser read during the block leaves the hosts file's names to it.
  { ...kRow,
    name: 'chromium-unblock-loads-at-the-next-navigation-within-1s-with-the-browsers-option',
    browser: 'chromium', scenario: Scenario.unblock, nextNavigation: true, browsersOption: true },
  { ...kRow, ...kFirefoxDefaultDeadline,
    name: 'firefox-unblock-loads-within-65s',
    browser: 'firefox', scenario: Scenario.unblock },
  { ...kRow, ...kFirefoxOptionDeadline,
    name: 'firefox-unblock-loads-within-2s-with-the-browsers-option',
    browser: 'firefox', scenario: Scenario.unblock, browsersOption: true },
  // The scenario: Firefox started with the option, before the block.
  { ...kRow, ...kFirefoxOptionDeadline,
    name: 'firefox-open-site-is-refused-and-loads-again-within-2s-with-the-browsers-option',
    browser: 'firefox', protocol: Protocol.Http1, scenario: Scenario.blockThenUnblock, browsersOption: true },
  // What the block lists alone hold: a name under the network's domains that the hosts
  // file does not. Chromium takes up the changed policy 5 s after it was written, once it
  // is past its own start (the case waits until 10 s after it).
  { ...kRow, deadlineMs: 15000, intervalMs: 1000,
    name: 'chromium-subdomain-loads-again-within-15s-after-the-unblock-with-the-browsers-option',
    browser: 'chromium', scenario: Scenario.subdomainAfterTheUnblock, browsersOption: true, settleMs: 10000 },
  { ...kRow, deadlineMs: 5000, intervalMs: 1000,
    name: 'firefox-started-during-the-block-refuses-a-subdomain-until-it-starts-again-with-the-browsers-option',
    browser: 'firefox', scenario: Scenario.subdomainAfterTheUnblock, browsersOption: true, untilRestart: true },

  // The end of the fence: nothing comes back when it ends.
  { ...kRow, deadlineMs: kFenceMs + kPastTheFenceMs, fenceMs: kFenceMs,
    name: 'firefox-open-site-stays-refused-after-the-fence-ends',
    browser: 'firefox', scenario: Scenario.afterTheFence },
];
