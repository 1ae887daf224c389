// SPDX-License-Identifier: GPL-3.0-or-later
// What the browsers do after a change, at set times, without a verdict: the rows of the
// measured table that the cases' deadlines do not show (how long an open site stays
// reachable, the DNS-over-HTTPS resolver over minutes, a name outside the network's
// table). measure.mjs runs them all and prints what each saw; they are no CTest tests.

import { Outcome, check, kSiteHost, sleep } from './lib/CaseRun.mjs';
import { Protocol } from './lib/SiteServers.mjs';
import { kSubdomain } from './lib/TestNetwork.mjs';

// Names of the network's table, a new one for each navigation of a fresh-names
// observation: each needs a lookup and a connection of its own.
const kTableNames = ['m.facebook.com', 'mbasic.facebook.com', 'touch.facebook.com', 'web.facebook.com',
                     'l.facebook.com', 'lm.facebook.com', 'mobile.facebook.com', 'beta.facebook.com'];

const Scenario = {
  // Navigations at `offsets` (ms) after the block, with the site open over a kept
  // connection before it (which the site closes before each navigation, with
  // `dropConnections`), or (`freshNames`) each to a name not visited yet.
  async afterTheBlock(run, row) {
    await run.startBrowser();
    let kept = null;
    if (!row.freshNames) {
      const first = await run.visit();
      const second = await run.visit();
      check(first.outcome === Outcome.Reached && second.outcome === Outcome.Reached, 'the site did not load before the block');
      kept = second.served[0].connection;
      run.say(`before the block: loaded over ${kept}`);
    }
    const change = await run.change('block', 'facebook');
    const seen = [];
    for (const [index, offset] of row.offsets.entries()) {
      await sleep(change.endedAt + offset - Date.now());
      if (row.dropConnections) await run.sites.dropConnections();
      const visit = await run.visit(row.freshNames ? kTableNames[index] : kSiteHost, change.endedAt);
      let how = '';
      if (visit.outcome === Outcome.Reached && visit.served[0].connection === kept) how = ' over the kept connection';
      if (visit.outcome === Outcome.Reached && row.overHttpsDns) how = ` at the address ${run.resolverOf(visit)} gave`;
      seen.push(`+${offset / 1000} s ${visit.outcome}${how}`);
    }
    run.say(`MEASURED ${row.name}: ${seen.join(', ')}`);
  },

  // How long an open Firefox goes on using the address it looked up before the block, its
  // connections gone and nothing fenced (connections off): one navigation, `at` ms after
  // the block, to a new connection. Each row asks once, as an earlier navigation would
  // have Firefox look the name up again.
  async oldAddressAfterTheBlock(run, row) {
    if (row.browsersOption) await run.change('browsers', 'on');
    await run.change('connections', 'off');
    await run.startBrowser();
    const first = await run.visit();
    check(first.outcome === Outcome.Reached, 'the site did not load before the block');
    const change = await run.change('block', 'facebook');
    await sleep(change.endedAt + row.at - Date.now());
    await run.sites.dropConnections();
    const visit = await run.visit(kSiteHost, change.endedAt);
    const since = ((visit.startedAt - first.startedAt) / 1000).toFixed(1);
    const what = visit.outcome === Outcome.Reached ? `reached at the old address ${visit.served[0].local}`
                                                   : visit.refusal ?? visit.error;
    run.say(`MEASURED ${row.name}: ${what}, ${since} s after Firefox looked the name up`);
  },

  // A browser started after the block, at a name under the network's domain that its
  // table does not hold.
  async subdomainAfterTheBlock(run, row) {
    await run.change('block', 'facebook');
    await run.startBrowser();
    const visit = await run.visit(row.host);
    run.say(`MEASURED ${row.name}: ${row.host} ${visit.outcome}`);
  },
};

const kMinutes = [0, 5000, 30000, 65000, 130000];
const kRow = { protocol: Protocol.Http2, browsersOption: false, overHttpsDns: false };

export const kObservations = [
  { ...kRow, name: 'chromium-http1-open-site-after-the-block', browser: 'chromium', protocol: Protocol.Http1,
    scenario: Scenario.afterTheBlock, offsets: kMinutes },
  { ...kRow, name: 'chromium-http2-open-site-after-the-block', browser: 'chromium',
    scenario: Scenario.afterTheBlock, offsets: [...kMinutes, 310000] },
  { ...kRow, name: 'firefox-http1-open-site-after-the-block', browser: 'firefox', protocol: Protocol.Http1,
    scenario: Scenario.afterTheBlock, offsets: kMinutes },
  { ...kRow, name: 'firefox-http2-open-site-after-the-block', browser: 'firefox',
    scenario: Scenario.afterTheBlock, offsets: kMinutes },
  // Where no connection is kept, the browser connects again: to the address it had?
  { ...kRow, name: 'chromium-http1-connection-closed-after-the-block', browser: 'chromium', protocol: Protocol.Http1,
    scenario: Scenario.afterTheBlock, dropConnections: true, offsets: [1000, 5000, 30000] },
  { ...kRow, name: 'firefox-http1-connection-closed-after-the-block', browser: 'firefox', protocol: Protocol.Http1,
    scenario: Scenario.afterTheBlock, dropConnections: true, offsets: [1000, 5000, 30000, 59000, 62000, 65000, 70000, 130000] },
  // HTTP/1.1, so that no name shares another's connection.
  { ...kRow, name: 'firefox-over-https-dns-new-names-after-the-block', browser: 'firefox', protocol: Protocol.Http1,
    overHttpsDns: true, freshNames: true, scenario: Scenario.afterTheBlock, offsets: kMinutes },
  { ...kRow, name: 'chromium-subdomain-after-the-block', browser: 'chromium', host: kSubdomain.name,
    scenario: Scenario.subdomainAfterTheBlock },
  { ...kRow, name: 'firefox-subdomain-after-the-block', browser: 'firefox', host: kSubdomain.name,
    scenario: Scenario.subdomainAfterTheBlock },
  // What the fence's time rests on: Firefox's own DNS cache, and the browsers option's.
  ...[30, 60, 70, 75, 78, 80, 85, 90, 120].map(seconds => ({
    ...kRow, name: `firefox-old-address-${seconds}s-after-the-block`, browser: 'firefox', protocol: Protocol.Http1,
    scenario: Scenario.oldAddressAfterTheBlock, at: seconds * 1000, offsets: [seconds * 1000],
  })),
  ...[500, 1000, 1500, 2000].map(ms => ({
    ...kRow, name: `firefox-old-address-${ms}ms-after-the-block-with-the-browsers-option`, browser: 'firefox',
    protocol: Protocol.Http1, browsersOption: true, scenario: Scenario.oldAddressAfterTheBlock, at: ms, offsets: [ms],
  })),
];
