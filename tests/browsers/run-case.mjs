#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one browser case of cases.mjs (or one row of observations.mjs) in private mount,
// network and process namespaces:
//   node tests/browsers/run-case.mjs --cli PATH/hushline-cli CASE
// Exit status: 0 passed, 1 failed, 77 skipped (locally only: the browsers or
// puppeteer-core are not installed; under CI=true that fails too). Needs root, for the
// namespaces and the mounts.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { kCases } from './cases.mjs';
import { kObservations } from './observations.mjs';
import { browserVersion, findBrowser, kBrowsers } from './lib/Browsers.mjs';
import { CaseFailure, CaseRun } from './lib/CaseRun.mjs';

const kSkipped = 77;
// A case that hangs is stopped this long after its last deadline, before CTest's own
// timeout.
const kCaseAllowanceMs = 120 * 1000;

const here = path.dirname(fileURLToPath(import.meta.url));

function usage(message) {
  console.error(`run-case: ${message}\nusage: node run-case.mjs --cli PATH CASE`);
  process.exit(2);
}

function parse(argv) {
  const options = { cli: null, inside: null, name: null };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--cli') options.cli = argv[++i];
    else if (argv[i] === '--inside') options.inside = argv[++i];
    else if (!options.name) options.name = argv[i];
    else usage(`unexpected argument ${argv[i]}`);
  }
  if (!options.cli || !options.name) usage('a case and --cli are needed');
  const row = [...kCases, ...kObservations].find(each => each.name === options.name);
  if (!row) usage(`no case ${options.name}`);
  return { ...options, row };
}

// What the case lacks to run, or null. Browsers and puppeteer-core may be missing on a
// developer's machine, where the case is skipped; under CI it fails.
async function missing(row, cli) {
  if (!fs.existsSync(cli)) return { fatal: true, what: `no hushline-cli at ${cli}` };
  const browser = findBrowser(row.browser);
  if (!browser) return { fatal: false, what: `${kBrowsers[row.browser].label} is not installed (bash scripts/install-browser-deps)` };
  try {
    await import('puppeteer-core');
  } catch {
    return { fatal: false, what: `puppeteer-core is not installed (npm ci in ${here})` };
  }
  return null;
}

async function outside({ cli, name, row }) {
  const lack = await missing(row, cli);
  if (lack) {
    if (lack.fatal || process.env.CI) {
      console.error(`run-case: cannot run ${name}: ${lack.what}`);
      process.exit(1);
    }
    console.log(`run-case: skipped ${name}: ${lack.what}`);
    process.exit(kSkipped);
  }
  console.log(`${name}: ${browserVersion(findBrowser(row.browser))}`);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'hushline-browsers-'));
  try {
    // A PID namespace too: when the case's process ends, the kernel ends every browser
    // and server it left.
    const child = spawn('unshare', ['--mount', '--net', '--pid', '--fork', '--kill-child', '--mount-proc',
                                    '--propagation', 'private', '--',
                                    process.execPath, fileURLToPath(import.meta.url),
                                    '--inside', folder, '--cli', path.resolve(cli), name],
                        { stdio: 'inherit' });
    const code = await new Promise(resolve => {
      child.once('error', error => {
        console.error(`run-case: unshare: ${error.message}`);
        resolve(1);
      });
      child.once('exit', (exitCode, signal) => resolve(exitCode ?? (signal ? 1 : 0)));
    });
    if (code !== 0) {
      for (const log of ['dnsmasq.log']) {
        const file = path.join(folder, log);
        if (fs.existsSync(file)) console.log(`--- ${log}\n${fs.readFileSync(file, 'utf8')}`);
      }
      if (code !== 1) console.error(`run-case: the namespace ended with ${code} (unshare needs root)`);
    }
    process.exitCode = code === 0 ? 0 : 1;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function inside({ inside: folder, cli, row }) {
  const run = new CaseRun(row, folder, cli);
  const limitMs = Math.max(row.deadlineMs ?? 0, ...(row.offsets ?? [])) + kCaseAllowanceMs;
  const limit = setTimeout(() => {
    console.error(`run-case: ${row.name} ran past ${limitMs / 1000} s`);
    process.exit(1);
  }, limitMs);
  let passed = false;
  try {
    await run.setUp();
    await row.scenario(run, row);
    passed = true;
  } catch (error) {
    if (error instanceof CaseFailure) run.say(`FAILED: ${error.message}`);
    else run.say(`FAILED: ${error.stack ?? error}`);
  } finally {
    if (passed) {
      try {
        run.checkListeners();
      } catch (error) {
        run.say(`FAILED: ${error.message}`);
        passed = false;
      }
    }
    await run.tearDown().catch(error => run.say(`tear-down: ${error.message}`));
    clearTimeout(limit);
  }
  if (passed) run.say('passed');
  // Browsers may leave children behind: the namespace ends with this process.
  process.exit(passed ? 0 : 1);
}

const options = parse(process.argv.slice(2));
if (options.inside) await inside(options);
else await outside(options);
