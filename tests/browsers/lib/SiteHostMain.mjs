// SPDX-License-Identifier: GPL-3.0-or-later
// The far end of the test network, in a network namespace of its own (SiteHost starts it
// there): the blocked site's servers, the other site's, and the DNS-over-HTTPS server when
// the case has one. It starts them when told over the IPC channel, and tells of every
// request and question over the same channel, in the order they came.

import { DohServer } from './DohServer.mjs';
import { SiteServers } from './SiteServers.mjs';

let site = null;
let otherSite = null;
let doh = null;

// Answers of the DNS-over-HTTPS server: the table's entries for the names under each
// domain (and the domain itself), every other name does not exist.
function answersFrom(table) {
  return name => {
    const entry = table.find(({ domain }) => name === domain || name.endsWith(`.${domain}`));
    return entry ? entry.addresses : null;
  };
}

async function start({ tls, protocol, siteAddresses, otherAddresses, dohServer }) {
  site = new SiteServers(siteAddresses, tls, protocol, entry => process.send({ served: 'site', entry }));
  otherSite = new SiteServers(otherAddresses, tls, protocol, entry => process.send({ served: 'other', entry }));
  await site.start();
  await otherSite.start();
  if (dohServer) {
    doh = new DohServer(dohServer.address, answersFrom(dohServer.table), tls, entry => process.send({ asked: entry }));
    await doh.start();
  }
}

process.on('message', async message => {
  try {
    if (message.start) {
      await start(message.start);
      process.send({ started: true });
    } else if (message.sync !== undefined) {
      process.send({ synced: message.sync });
    } else if (message.drop) {
      site.dropConnections();
      process.send({ dropped: true });
    }
  } catch (error) {
    process.send({ failed: String(error?.stack ?? error) });
  }
});
// The case's end takes the channel with it.
process.on('disconnect', () => process.exit(0));
// Running here means the namespace is this process's: the case may link to it now.
process.send({ ready: true });
