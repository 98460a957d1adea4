// The page on a phone: Debian's Chromium with a 360 x 640 touch screen (pixel ratio 2), the page from a
// loopback server. From the lobby to a Go-board duel against the computer with real touches through
// the DevTools protocol: stones placed, one flicked with a drag; the game's state (its automation
// dump) shows that the stone moved and the turn passed. A setting chosen in the lobby survives a
// reload (IndexedDB), also after a flush that failed. Screenshots go to build/web/shots (or $WEB_SHOTS).
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../serve.mjs';
import { dump, findChromium, framesPerSecond, launchPhone, sleep, tap, tapUntil, touchDrag, waitFor } from '../lib/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(here, '../../build/web/site');
const shots = process.env.WEB_SHOTS || path.resolve(here, '../../build/web/shots');
const chromium = findChromium();

const LOBBY = 'AlPvP_Robby';
const scenes = (d) => d.loadedScenes || [];
const stonesOf = (d) => Object.fromEntries(d.objects.filter((o) => o.name.startsWith('1PAl_')).map((o) => [o.name, o.position]));

async function lobby(page) {
  await waitFor(page, (name) => window.Module && Module.sfSceneShown && name in Module.sfSceneShown, LOBBY, 60000);
}

async function settled(page) {
  // Every change written to IndexedDB: no flush in flight or waiting.
  await waitFor(page, () => {
    const d = JSON.parse(Module.UTF8ToString(Module._sf_dump_json()));
    return !d.web.storage.busy && !d.web.storage.pending;
  });
}

test('a Go-board duel on a phone touch screen, and the settings after a reload', {
  skip: chromium ? false : 'Chromium is not installed (Debian package chromium): the browser test cannot run',
  timeout: 240000,
}, async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: run web/build first`);
  fs.mkdirSync(shots, { recursive: true });
  const srv = await startServer(site);
  const { browser, page, cdp } = await launchPhone(chromium);
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(e.message));
  try {
    await page.goto(srv.url);
    await lobby(page);
    const lobbyMs = await page.evaluate((n) => Module.sfSceneShown[n], LOBBY);
    t.diagnostic(`first lobby frame ${lobbyMs.toFixed(0)} ms after the page began loading`);

    // The page leaves every touch to the game, and the canvas is as sharp as the screen.
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction), 'none');
    let d = await dump(page);
    assert.deepEqual(d.web.canvas.pixels, [720, 1280]);
    assert.deepEqual(d.web.canvas.css, [360, 640]);
    await sleep(800);
    await page.screenshot({ path: path.join(shots, 'lobby.png') });

    // The computer's level: the fourth star while the flush fails, then the fifth.
    await page.evaluate(() => { Module.sfFailNextFlush = true; });
    await tap(cdp, [544, 277]);
    await waitFor(page, () => JSON.parse(Module.UTF8ToString(Module._sf_dump_json())).web.storage.failures >= 1);
    await tap(cdp, [606, 277]);
    await waitFor(page, () => JSON.parse(Module.UTF8ToString(Module._sf_dump_json())).settings.ComLevel === 5);
    await settled(page);
    d = await dump(page);
    assert.ok(d.log.some((l) => String(l.text ?? l).includes('storage.flush_failed')), 'the failed flush is logged');
    assert.ok(d.web.storage.flushes >= 1, 'a later change flushes again');
    const audio = await page.evaluate(() => (Module.sfAudioState ? Module.sfAudioState() : 'none'));
    t.diagnostic(`audio after the first taps: ${audio}`);
    assert.equal(audio, 'running', 'the first touch unlocks the sound');

    // Play: the placement screen.
    await tap(cdp, [360, 144]);
    await waitFor(page, () => JSON.parse(Module.UTF8ToString(Module._sf_dump_json())).loadedScenes.includes('AlPvP_Baduk_Setting'));
    await sleep(1200);
    for (let i = 0; i < 9; ++i) { await tap(cdp, [170, 620]); await sleep(180); }
    for (let i = 0; i < 2; ++i) { await tap(cdp, [550, 620]); await sleep(180); }
    await tap(cdp, [360, 426]);
    await sleep(600);
    // Three stones placed by touch.
    for (const at of [[231, 485.2], [360, 536.8], [489, 485.2]]) { await tap(cdp, at); await sleep(450); }
    await page.screenshot({ path: path.join(shots, 'placement.png') });
    await sleep(1500);
    await tap(cdp, [485, 112]);
    await waitFor(page, () => {
      const s = JSON.parse(Module.UTF8ToString(Module._sf_dump_json()));
      return s.duel && s.duel.phase === 'Match' && s.duel.turns === 1;
    }, null, 60000);
    await sleep(1000);
    d = await dump(page);
    assert.deepEqual(scenes(d), ['Container', 'AlPvp_Baduk_Game']);
    assert.equal(d.duel.mode, 'ePvsCom');
    const before = stonesOf(d);
    assert.equal(Object.keys(before).length, 3, 'three stones of our own on the board');
    await page.screenshot({ path: path.join(shots, 'duel.png') });

    // A flick: the middle stone, where it was placed, dragged up the screen towards the computer's. Each
    // protocol touch waits for the page to take it, a frame or more of the software renderer (a slow
    // drag is a weaker shot), so the drag goes as fast as the page allows.
    t.diagnostic(`the page draws ${(await framesPerSecond(page)).toFixed(1)} frames a second`);
    await touchDrag(cdp, [360, 537], [360, 745], 0, 3, 0);
    await page.screenshot({ path: path.join(shots, 'flick.png') });
    await waitFor(page, () => JSON.parse(Module.UTF8ToString(Module._sf_dump_json())).duel.turns >= 2, null, 30000);
    d = await dump(page);
    const now = stonesOf(d);
    // Moved on the board, or off it (a stone that fell is gone from the dump).
    const moved = Object.keys(before).filter((n) => !now[n] || Math.hypot(now[n][0] - before[n][0], now[n][2] - before[n][2]) > 0.3);
    t.diagnostic(`moved: ${moved.join(', ')}; frames: ${JSON.stringify(d.web.recentFrames)}`);
    assert.ok(moved.length >= 1, 'the flicked stone moved');
    assert.ok(d.duel.turns >= 2, 'the turn passed to the computer');
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'after_flick.png') });

    // A reload: the level chosen before comes back from IndexedDB. This time the browser stands for one
    // that cannot play the how-to-play film: its panel shows the poster, and no error line appears.
    await page.addInitScript(() => { window.sfFailVideo = true; });
    await page.reload();
    await lobby(page);
    d = await dump(page);
    assert.equal(d.settings.ComLevel, 5);
    await sleep(500);
    await page.screenshot({ path: path.join(shots, 'lobby_after_reload.png') });
    const taps = await tapUntil(page, cdp, [80, 1200], () => Object.values(Module.sfVideos || {}).some((r) => r.failed && r.drawn === -2),
      { what: 'the how-to-play button', shot: path.join(shots, 'how_to_play_failed.png') });
    if (taps > 1) t.diagnostic(`the how-to-play panel opened on tap ${taps}`);
    await sleep(800);
    await page.screenshot({ path: path.join(shots, 'how_to_play_poster.png') });
    d = await dump(page);

    const errors = d.log.filter((l) => String(l.level ?? '').toLowerCase() === 'error');
    assert.deepEqual(errors, [], 'no error lines in the game log');
    assert.deepEqual(pageErrors, [], 'no script errors on the page');
  } finally {
    await browser.close();
    await srv.close();
  }
});
