// The browser build's figures for the benchmark table (FIGURE lines, see tools/bench-table):
//  - the download (web/budget: .wasm + .js + .data, gzip);
//  - the first lobby frame in headless Chromium on a phone-sized screen, from the page's start;
//  - the game thread's CPU for a rendered frame in wasm (RunFrame), in a Go duel of the computer
//    against itself (the native figure comes from bench_game_frame: the same duel);
//  - a headless Janggi duel, wasm under node and native, in frames a second.
//   node web/bench.mjs [NATIVE_STONEFLICK]
import { execFileSync, spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from './serve.mjs';
import { dump, findChromium, launchPhone, sleep, waitFor } from './lib/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const tree = path.resolve(here, '..', 'build', 'web');
const site = path.join(tree, 'site');
const native = process.argv[2] && path.resolve(process.argv[2]);
const figure = (name, value, unit, goal = '') => console.log(`FIGURE|${name}|${value}|${unit}|${goal}`);

process.stdout.write(execFileSync(path.join(here, 'budget'), [site], { encoding: 'utf8' })
  .split('\n').filter((l) => l.startsWith('FIGURE|')).join('\n') + '\n');

const chromium = findChromium();
if (chromium) {
  const srv = await startServer(site);
  const { browser, page } = await launchPhone(chromium);
  try {
    await page.goto(srv.url);
    await waitFor(page, () => window.Module && Module.sfSceneShown && 'AlPvP_Robby' in Module.sfSceneShown, null, 60000);
    figure('web first lobby frame, headless Chromium 720x1280', (await page.evaluate(() => Module.sfSceneShown.AlPvP_Robby)).toFixed(0), 'ms', '< 3000 ms');
    await page.goto(srv.url + '?scene=AlPvp_Baduk_Game&auto-match=3:5&seed=3');
    await waitFor(page, () => window.Module && Module.sfSceneShown && 'AlPvp_Baduk_Game' in Module.sfSceneShown, null, 60000);
    await sleep(3000);  // the load and the camera's flight
    const a = (await dump(page)).web.frames;
    await sleep(6000);
    const b = (await dump(page)).web.frames;
    const mean = (b.meanCpuMs * b.frames - a.meanCpuMs * a.frames) / Math.max(1, b.frames - a.frames);
    figure('rendered frame CPU (game thread), Go duel, wasm in Chromium', mean.toFixed(2), 'ms', 'beside the native figure');
  } finally {
    await browser.close();
    await srv.close();
  }
} else {
  console.error('web/bench: Chromium is not installed; no browser figures');
}

// Headless duels: the same computer-against-computer Janggi duel, wasm under node and native.
function fps(cmd, args, cwd) {
  const r = spawnSync(cmd, args, { cwd, encoding: 'utf8', maxBuffer: 64 << 20 });
  const m = /ran (\d+) frames, [\d.]+ s of game time in ([\d.]+) s/.exec(r.stderr || '');
  return m ? Number(m[1]) / Number(m[2]) : NaN;
}
const duel = ['--headless', '--seed', '3', '--scene', 'AlPvp_Janggi_Game', '--auto-match', '3:5'];
const wasm = fps(process.execPath, ['--no-experimental-fetch', path.join(tree, 'stoneflick.js'), ...duel], tree);
figure('headless Janggi duel, wasm under node', wasm.toFixed(0), 'frames/s');
if (native) {
  const n = fps(native, duel, here);
  figure('headless Janggi duel, native', n.toFixed(0), 'frames/s');
  figure('headless duel speed, wasm / native', (wasm / n).toFixed(2), 'x');
}

// Master's thinking in the wasm build: the time of each turn's search (the log's "Master thought N ms"),
// Master against level 5 on the Go board.
{
  const args = ['--no-experimental-fetch', path.join(tree, 'stoneflick.js'), '--headless', '--seed', '5',
    '--scene', 'AlPvp_Baduk_Game', '--auto-match', '5:M'];
  const r = spawnSync(process.execPath, args, { cwd: tree, encoding: 'utf8', maxBuffer: 64 << 20 });
  const ms = [...`${r.stdout}${r.stderr}`.matchAll(/Master thought (\d+) ms/g)].map((m) => Number(m[1])).sort((a, b) => a - b);
  if (ms.length) {
    figure('Master think time a turn, wasm under node (median)', ms[Math.floor(ms.length / 2)], 'ms', '<= 600 ms');
    figure('Master think time a turn, wasm under node (max)', ms[ms.length - 1], 'ms', '<= 600 ms');
  } else {
    console.error('web/bench: the wasm Master duel printed no think times');
  }
}
