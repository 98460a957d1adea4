// The browser build's determinism guard: computer-against-computer duels of the WebAssembly game under
// node end exactly as pinned here, run after run. (A wasm duel may differ from the desktop's, whose libm
// rounds differently, so these are the wasm build's own results.) A change to the game's rules, its AI
// or its physics changes them too: then run the two commands below from build/web and pin what they
// print, after checking that the game still plays as meant.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const game = path.resolve(here, '../../build/web/stoneflick.js');

function duel(scene, seed, levels) {
  const out = execFileSync(process.execPath,
    ['--no-experimental-fetch', game, '--headless', '--seed', String(seed), '--scene', scene, '--auto-match', levels],
    // The packaged resources (stoneflick.data) are read from the working folder.
    { cwd: path.dirname(game), encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 120000, maxBuffer: 64 << 20 });
  return out.split('\n').find((l) => l.startsWith('auto-match:'));
}

const PINNED = [
  ['AlPvp_Baduk_Game', 3, '3:5',
   'auto-match: AlPvp_Baduk_Game winner side 2 (level 5) after 18 turns, 98.2 s of game time, stones left 0:4 (levels 3:5)'],
  ['AlPvp_Janggi_Game', 3, '3:5',
   'auto-match: AlPvp_Janggi_Game winner side 2 (level 5) after 48 turns, 251.1 s of game time, stones left 0:9 (levels 3:5)'],
];

test('wasm duels under node end as pinned, every run', () => {
  assert.ok(fs.existsSync(game), `no ${game}: run web/build first`);
  for (const [scene, seed, levels, expected] of PINNED) assert.equal(duel(scene, seed, levels), expected);
  // The same process kind again: nothing carried over from the first run.
  const [scene, seed, levels, expected] = PINNED[0];
  assert.equal(duel(scene, seed, levels), expected);
});
