// SPDX-License-Identifier: GPL-3.0-or-later
// hushline-cli as an administrator runs it: on the system's hosts file (no --hosts), with
// the case's own settings file.

import { spawn } from 'node:child_process';

export class Hushline {
  constructor(executable, settingsFile) {
    this.executable = executable;
    this.settingsFile = settingsFile;
  }

  // Runs `hushline-cli --settings FILE ARGS...`; resolves with { exitCode, out, err,
  // endedAt } once the program has exited (endedAt: ms since the epoch). Throws when it
  // fails, unless `allowFailure`.
  async run(args, { allowFailure = false } = {}) {
    const child = spawn(this.executable, ['--settings', this.settingsFile, ...args],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stdout.on('data', chunk => { out += chunk; });
    child.stderr.on('data', chunk => { err += chunk; });
    const exitCode = await new Promise((resolve, reject) => {
      child.once('error', reject);
      child.once('exit', (code, signal) => resolve(code ?? `signal ${signal}`));
    });
    const endedAt = Date.now();
    if (exitCode !== 0 && !allowFailure) {
      throw new Error(`hushline-cli ${args.join(' ')} exited with ${exitCode}: ${err.trim() || out.trim()}`);
    }
    return { exitCode, out, err, endedAt };
  }
}
