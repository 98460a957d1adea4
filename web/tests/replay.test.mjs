// A shared replay opened from the page address: the wasm game under node plays a computer duel and prints
// its share code; the page opened with that code as its fragment (#SF1-...) plays the replay in the
// duel scene, shot after shot as recorded, and a damaged code is refused in the lobby with a popup.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../serve.mjs';
import { dump, findChromium, launchPhone, sleep, waitFor } from '../lib/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(here, '../../build/web/site');
const game = path.resolve(here, '../../build/web/stoneflick.js');
const shots = process.env.WEB_SHOTS || path.resolve(here, '../../build/web/shots');
const chromium = findChromium();

// A short duel (level 5 against level 1) recorded by the wasm build itself: a replay is exact only on
// the kind of build that recorded it.
function recordedCode() {
  const out = execFileSync(process.execPath,
    ['--no-experimental-fetch', game, '--headless', '--seed', '3', '--scene', 'AlPvp_Baduk_Game', '--auto-match', '5:1'],
    { cwd: path.dirname(game), encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 120000, maxBuffer: 64 << 20 });
  const line = out.split('\n').find((l) => l.startsWith('replay: SF1-'));
  assert.ok(line, `the auto-match printed no share code:\n${out.slice(-2000)}`);
  return line.slice('replay: '.length).trim();
}

test('a share code in the page address plays its replay; a damaged one is refused in the lobby', {
  skip: chromium ? false : 'Chromium is not installed (Debian package chromium): the browser test cannot run',
  timeout: 240000,
}, async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: run web/build first`);
  fs.mkdirSync(shots, { recursive: true });
  const code = recordedCode();
  t.diagnostic(`share code of ${code.length} characters`);
  const srv = await startServer(site);
  const { browser, page } = await launchPhone(chromium);
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(e.message));
  try {
    await page.goto(`${srv.url}#${code}`);
    await waitFor(page, () => {
      try {
        const d = JSON.parse(Module.UTF8ToString(Module._sf_dump_json()));
        return d.replay && d.replay.playback && d.replay.playback.shotsGiven >= 2;
      } catch {
        return false;  // the game is not running yet
      }
    }, null, 120000);
    let d = await dump(page);
    assert.ok(d.loadedScenes.includes('AlPvp_Baduk_Game'), `scenes: ${d.loadedScenes}`);
    assert.equal(d.replay.playback.mode, 'AlPvp_Baduk_Game');
    assert.ok(!(d.replay.end && d.replay.end.refused), 'the replay is not refused');
    await page.screenshot({ path: path.join(shots, 'replay_from_address.png') });

    // One character of the code changed: the checksum no longer holds.
    const at = code.length - 10;
    const damaged = code.slice(0, at) + (code[at] === 'A' ? 'B' : 'A') + code.slice(at + 1);
    await page.goto(`${srv.url}#${damaged}`);
    await page.reload();
    await waitFor(page, () => {
      try {
        const d = JSON.parse(Module.UTF8ToString(Module._sf_dump_json()));
        return d.replay && d.replay.end && d.replay.end.refused && d.popup && d.popup.content;
      } catch {
        return false;  // the reloaded page's game is not running yet
      }
    }, null, 60000);
    await sleep(1200);
    d = await dump(page);
    assert.ok(d.loadedScenes.includes('AlPvP_Robby'), `scenes: ${d.loadedScenes}`);
    assert.match(d.replay.end.refused, /damaged/);
    assert.match(String(d.popup.content), /damaged/, 'the popup says why');
    assert.ok(!d.replay.playback, 'nothing is played');
    await page.screenshot({ path: path.join(shots, 'replay_refused.png') });
    assert.deepEqual(pageErrors, [], 'no script errors on the page');
  } finally {
    await browser.close();
    await srv.close();
  }
});
