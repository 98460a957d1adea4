// The browser build's determinism guard: the pinned computer-against-computer duels (the "wasm" lines of
// tests/app/duel/pinned_auto_matches.txt; the desktop build checks the "native" ones) end exactly as
// written in the WebAssembly game under node, run after run.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const game = path.resolve(here, '../../build/web/stoneflick.js');
const pinnedFile = path.resolve(here, '../../tests/app/duel/pinned_auto_matches.txt');

function duel(scene, seed, levels) {
  const out = execFileSync(process.execPath,
    ['--no-experimental-fetch', game, '--headless', '--seed', seed, '--scene', scene, '--auto-match', levels],
    // The packaged resources (stoneflick.data) are read from the working folder.
    { cwd: path.dirname(game), encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 120000, maxBuffer: 64 << 20 });
  return out.split('\n').find((l) => l.startsWith('auto-match:'));
}

const pinned = fs.readFileSync(pinnedFile, 'utf8').split('\n')
  .filter((l) => l && !l.startsWith('#') && l.includes(' | '))
  .map((l) => {
    const [head, expected] = l.split(' | ');
    const [kind, scene, seed, levels] = head.trim().split(/\s+/);
    return { kind, scene, seed, levels, expected };
  })
  .filter((p) => p.kind === 'wasm');

test('the pinned duels end as written in the wasm build, every run', () => {
  assert.ok(fs.existsSync(game), `no ${game}: run web/build first`);
  assert.ok(pinned.length >= 2, `no pinned duels in ${pinnedFile}`);
  for (const p of pinned) assert.equal(duel(p.scene, p.seed, p.levels), p.expected, `${p.scene} seed ${p.seed}`);
  // The same duel again: nothing carried over, nothing left to chance.
  const p = pinned[0];
  assert.equal(duel(p.scene, p.seed, p.levels), p.expected);
});
