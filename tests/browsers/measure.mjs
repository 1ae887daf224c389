#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every row of observations.mjs at once, each in namespaces of its own, and prints
// what each saw (about five minutes: the longest looks 310 s after its block); with NAMEs,
// the rows whose names begin with one of them:
//   node tests/browsers/measure.mjs --cli PATH/hushline-cli [NAME...]
// Needs what the cases need (root, the browsers, puppeteer-core).

import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { kObservations } from './observations.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const cliAt = args.indexOf('--cli');
if (cliAt < 0 || !args[cliAt + 1]) {
  console.error('usage: node measure.mjs --cli PATH [NAME...]');
  process.exit(2);
}
const cli = args[cliAt + 1];
const names = args.filter((_, index) => index !== cliAt && index !== cliAt + 1);
const rows = kObservations.filter(row => names.length === 0 || names.some(name => row.name.startsWith(name)));

const results = await Promise.all(rows.map(row => new Promise(resolve => {
  const child = spawn(process.execPath, [path.join(here, 'run-case.mjs'), '--cli', cli, row.name],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  child.stdout.on('data', chunk => { out += chunk; });
  child.once('exit', code => resolve({ row, code, out }));
})));

let failed = false;
for (const { row, code, out } of results) {
  const line = out.split('\n').find(each => each.includes(`MEASURED ${row.name}:`));
  if (code !== 0 || !line) {
    failed = true;
    console.log(`${row.name}: did not run to its end (exit ${code})\n${out}`);
  } else {
    console.log(line.slice(line.indexOf('MEASURED ') + 'MEASURED '.length));
  }
}
process.exitCode = failed ? 1 : 0;
