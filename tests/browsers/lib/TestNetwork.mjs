// SPDX-License-Identifier: GPL-3.0-or-later
// The little world one case runs in, made inside its own private mount and network
// namespace (run-case.mjs enters them): loopback up, a copy of the machine's hosts file at
// /etc/hosts, a resolv.conf naming a dnsmasq of the case's own, an nsswitch.conf that asks
// the hosts file and then DNS, empty folders over every place the browsers read managed
// policies from, and a throw-away certificate for the TLS servers (which SiteHost runs in
// a namespace of their own). The machine's own files are never written: /etc is seen
// through an overlay whose changes live in a tmpfs of the case's, and everything vanishes
// with the namespace.

import { execFileSync, spawn } from 'node:child_process';
import dgram from 'node:dgram';
import fs from 'node:fs';
import path from 'node:path';
import { Type, buildQuery, answerAddresses } from './DnsMessage.mjs';

// The site as the network's DNS server answers it, and as the DNS-over-HTTPS server
// answers it: two addresses, so that a connection shows which resolver the browser used.
// Addresses of the documentation ranges, as a site's would be (what follows a block leaves
// loopback addresses alone, as the machine's own), on the far side of the link to the
// sites' namespace (SiteHost). Nothing leaves the two namespaces.
export const kSite = Object.freeze({ v4: '192.0.2.2', v6: '2001:db8::2' });
export const kSiteOverHttps = Object.freeze({ v4: '192.0.2.4', v6: '2001:db8::4' });
// A name under the site's domain that the network's table does not hold, on addresses of
// its own, as a site's other names often are: what a block does to the table's
// addresses does not reach it.
export const kSubdomain = Object.freeze({ name: 'sub.facebook.com', v4: '192.0.2.6', v6: '2001:db8::6' });
export const kDnsServer = '127.10.0.53';
export const kDohServer = Object.freeze({ address: '192.0.2.3', name: 'doh.test' });

// The network's names: every name under these domains is the site.
export const kSiteDomains = Object.freeze(['facebook.com']);
// A site that no case blocks, on addresses of its own: a browser that reaches it works on
// the test network, so a refusal of the blocked site means something. Nothing else exists.
export const kOtherSite = Object.freeze({ domain: 'example.net', v4: '192.0.2.8', v6: '2001:db8::8' });

// Every pair of addresses the sites' namespace serves at.
export const kSiteAddresses = Object.freeze([kSite, kSiteOverHttps, kSubdomain, kOtherSite]);

// The veth pair between the case's namespace (here) and the sites' (there).
export const kLink = Object.freeze({
  here: { device: 'hl-case', v4: '198.51.100.1', v6: '2001:db8:ff::1' },
  there: { device: 'hl-sites', v4: '198.51.100.2', v6: '2001:db8:ff::2' },
});

// Where Chromium, Chrome, Edge and Firefox read managed policies on Linux. Each is an
// empty folder of the case's own, so a case sees exactly what hushline-cli writes there.
export const kPolicyFolders = Object.freeze([
  '/etc/chromium/policies',
  '/etc/opt/chrome',
  '/etc/opt/edge',
  '/etc/firefox',
  '/etc/firefox-esr/policies',
  '/usr/share/firefox-esr/distribution',  // /usr/lib/firefox-esr/distribution links here
]);

// Whether `name` is `domain` or a name under it.
export function isUnder(name, domain) {
  return name === domain || name.endsWith(`.${domain}`);
}

export function isSiteName(name) {
  return kSiteDomains.some(domain => isUnder(name, domain));
}

export class TestNetwork {
  // `folder`: the case's own folder (empty, on the machine's file system).
  constructor(folder) {
    this.folder = folder;
    this.children = [];
    this.policyMounts = [];  // the policy folders that have an empty folder of the case's over them
  }

  // Sets everything up; throws with the command that failed.
  async enter() {
    this.#network();
    this.#files();
    this.tls = this.#certificate();
    await this.#dnsmasq();
  }

  async leave() {
    for (const child of this.children) {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        await new Promise(resolve => child.once('exit', resolve));
      }
    }
  }

  // Every file under the policy folders, as { path: content }.
  policies() {
    const found = {};
    const walk = folder => {
      for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        const full = path.join(folder, entry.name);
        if (entry.isDirectory()) walk(full);
        else found[full] = fs.readFileSync(full, 'utf8');
      }
    };
    for (const folder of this.policyMounts) walk(folder);
    return found;
  }

  #network() {
    // The sites' addresses come with the link to their namespace (SiteHost).
    run('ip', ['link', 'set', 'lo', 'up']);
  }

  #files() {
    const scratch = path.join(this.folder, 'mounts');
    fs.mkdirSync(scratch);
    run('mount', ['-t', 'tmpfs', '-o', 'mode=0700', 'hushline-test', scratch]);
    // /etc through an overlay: folders that do not exist on the machine can be made as
    // mount points, and nothing reaches the machine's /etc.
    for (const name of ['upper', 'work']) fs.mkdirSync(path.join(scratch, name));
    run('mount', ['-t', 'overlay', 'overlay', '-o',
                  `lowerdir=/etc,upperdir=${scratch}/upper,workdir=${scratch}/work`, '/etc']);

    // A copy of the machine's hosts file, as a plain file in /etc that the rewrite
    // replaces by a rename, as on a desktop. (Bind-mounted over /etc/hosts, as in a
    // container, the file would be written in place, and Chromium, which watches /etc
    // for it, would never see the change.)
    replaceInEtc('hosts', fs.readFileSync('/etc/hosts', 'utf8'));
    // The overlay takes plain files where the machine may have links (resolv.conf is
    // often one into a resolver's runtime folder).
    replaceInEtc('resolv.conf', `nameserver ${kDnsServer}\noptions timeout:1 attempts:1\n`);
    // The hosts file first, then DNS: what a Debian machine has, and no path to a
    // resolver outside the namespace.
    replaceInEtc('nsswitch.conf', fs.readFileSync('/etc/nsswitch.conf', 'utf8')
                                    .replace(/^hosts:.*$/m, 'hosts:          files dns'));
    // The machine's caching daemons and system bus answer through sockets in these
    // folders, from outside the namespace: none is reachable here.
    const hidden = ['/run/nscd', '/var/run/nscd', '/run/systemd/resolve', '/run/dbus']
                     .filter(folder => fs.existsSync(folder)).map(folder => fs.realpathSync(folder));
    for (const folder of new Set(hidden)) run('mount', ['-t', 'tmpfs', '-o', 'mode=0755', 'hushline-test', folder]);
    for (const folder of kPolicyFolders) {
      // Made in the overlay under /etc; elsewhere only where the browser's package made it.
      if (folder.startsWith('/etc/')) fs.mkdirSync(folder, { recursive: true });
      else if (!fs.existsSync(folder)) continue;
      run('mount', ['-t', 'tmpfs', '-o', 'mode=0755', 'hushline-test', folder]);
      this.policyMounts.push(folder);
    }
  }

  // Whether `file` lies in one of the case's own policy folders (after links).
  isInPolicyMount(file) {
    let folder = path.dirname(file);
    while (!fs.existsSync(folder)) folder = path.dirname(folder);
    const real = fs.realpathSync(folder);
    return this.policyMounts.some(mount => real === mount || real.startsWith(`${mount}/`));
  }

  #certificate() {
    const key = path.join(this.folder, 'site.key');
    const cert = path.join(this.folder, 'site.crt');
    const names = [...kSiteDomains, kOtherSite.domain].flatMap(domain => [domain, `*.${domain}`])
                    .concat(kDohServer.name).map(name => `DNS:${name}`);
    const addresses = kSiteAddresses.flatMap(({ v4, v6 }) => [v4, v6])
                        .concat(kDohServer.address).map(address => `IP:${address}`);
    run('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
                    '-days', '2', '-subj', '/CN=Hushline browser test', '-keyout', key, '-out', cert,
                    '-addext', `subjectAltName=${[...names, ...addresses].join(',')}`,
                    '-addext', 'extendedKeyUsage=serverAuth']);
    return { key: fs.readFileSync(key), cert: fs.readFileSync(cert) };
  }

  async #dnsmasq() {
    const log = fs.openSync(path.join(this.folder, 'dnsmasq.log'), 'a');
    const addresses = kSiteDomains.flatMap(domain => [`--address=/${domain}/${kSite.v4}`,
                                                      `--address=/${domain}/${kSite.v6}`]);
    // The more specific name wins in dnsmasq.
    addresses.push(`--address=/${kSubdomain.name}/${kSubdomain.v4}`, `--address=/${kSubdomain.name}/${kSubdomain.v6}`);
    const child = spawn('dnsmasq', [
      '--keep-in-foreground', '--conf-file=/dev/null', '--no-hosts', '--no-resolv', '--no-poll',
      `--listen-address=${kDnsServer}`, '--bind-interfaces', '--port=53', '--user=root',
      '--pid-file=', '--log-queries', '--log-facility=-', '--cache-size=0',
      `--address=/${kDohServer.name}/${kDohServer.address}`, ...addresses,
      `--address=/${kOtherSite.domain}/${kOtherSite.v4}`, `--address=/${kOtherSite.domain}/${kOtherSite.v6}`,
      // Every other name does not exist: no upstream, and no query waits for one.
      '--address=/#/',
    ], { stdio: ['ignore', log, log] });
    this.children.push(child);
    // Ready when it answers.
    const deadline = Date.now() + 10000;
    for (;;) {
      if (child.exitCode !== null) throw new Error(`dnsmasq stopped (exit ${child.exitCode}); see dnsmasq.log`);
      const found = await askUdp(`www.${kSiteDomains[0]}`, Type.A).catch(() => []);
      if (found.includes(kSite.v4)) return;
      if (Date.now() > deadline) throw new Error('dnsmasq did not answer within 10 s');
      await new Promise(resolve => setTimeout(resolve, 50));
    }
  }
}

// One question to the case's dnsmasq over UDP: the addresses it answered.
export function askUdp(name, type) {
  return new Promise((resolve, reject) => {
    const socket = dgram.createSocket('udp4');
    const timer = setTimeout(() => {
      socket.close();
      reject(new Error('no answer'));
    }, 500);
    socket.on('message', message => {
      clearTimeout(timer);
      socket.close();
      resolve(answerAddresses(message));
    });
    socket.send(buildQuery(name, type, 1), 53, kDnsServer);
  });
}

// Writes /etc/NAME as a plain file in the overlay, in place of what the machine has there.
function replaceInEtc(name, content) {
  const file = path.join('/etc', name);
  fs.rmSync(file, { force: true });
  fs.writeFileSync(file, content);
}

export function run(command, args) {
  try {
    execFileSync(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    throw new Error(`${command} ${args.join(' ')} failed: ${error.stderr?.toString().trim() || error.message}`);
  }
}
