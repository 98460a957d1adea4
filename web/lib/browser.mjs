// Debian's Chromium through playwright-core, on a phone-sized touch screen, for the browser test and the
// web benchmark. Finds chromium on PATH (or $CHROMIUM); null when it is not installed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

export function findChromium() {
  const candidates = [process.env.CHROMIUM, 'chromium', 'chromium-browser'].filter(Boolean);
  for (const c of candidates) {
    if (c.includes('/')) {
      if (fs.existsSync(c)) return c;
      continue;
    }
    try {
      return execFileSync('sh', ['-c', `command -v ${c}`], { encoding: 'utf8' }).trim() || null;
    } catch {
      // not on PATH
    }
  }
  return null;
}

/// A phone: 360 x 640 CSS pixels at a pixel ratio of 2 (a 720 x 1280 canvas), touch, portrait.
export const PHONE = { width: 360, height: 640, scale: 2 };

export async function launchPhone(executablePath) {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({
    executablePath,
    headless: true,
    // No connections out (this machine has none to give), and WebGL2 on the software rasteriser.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required'],
  });
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  return { browser, context, page, cdp };
}

/// The game's state as its automation dump.
export async function dump(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._sf_dump_json())));
}

/// Game pixels (origin bottom-left, as in input scripts) to CSS pixels of the phone's viewport.
export function toCss([x, y]) {
  return { x: x / PHONE.scale, y: (PHONE.height * PHONE.scale - y) / PHONE.scale };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// A finger through the DevTools protocol: down at `from`, along the line in `steps`, up at `to`;
/// `holdMs` still at the start and at the end, `ms` for the way between.
export async function touchDrag(cdp, from, to, ms = 120, steps = 6, holdMs = 0) {
  const a = toCss(from);
  const b = toCss(to);
  const point = (t) => [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  await sleep(holdMs);
  for (let i = 1; i <= steps; ++i) {
    await sleep(ms / steps);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
  }
  await sleep(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

/// Frames a second the page draws now (the software renderer of a headless browser may be slow).
export async function framesPerSecond(page, ms = 1000) {
  const count = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._sf_dump_json())).frames);
  const a = await count();
  await sleep(ms);
  return ((await count()) - a) * 1000 / ms;
}

/// A short tap, held for about two frames.
export async function tap(cdp, at, holdMs = 60) {
  const p = toCss(at);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await sleep(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function waitFor(page, fn, arg, timeoutMs = 30000) {
  await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 50 });
}

/// Taps `at` until `done` holds in the page: a tap the page took while it was still settling (a reload,
/// a fly-in) is tried again. Fails with what the game's dump says about its screen, and a screenshot.
export async function tapUntil(page, cdp, at, done, { tries = 3, waitMs = 8000, what = 'the tap', shot = null } = {}) {
  for (let i = 0; i < tries; ++i) {
    await tap(cdp, at);
    try {
      await waitFor(page, done, null, waitMs);
      return i + 1;
    } catch (e) {
      if (e.name !== 'TimeoutError') throw e;
    }
  }
  if (shot) await page.screenshot({ path: shot });
  const d = await dump(page);
  const videos = await page.evaluate(() => JSON.stringify(Object.values(Module.sfVideos || {})
    .filter((r) => typeof r === 'object').map((r) => ({ ready: r.ready, failed: r.failed, drawn: r.drawn, poster: !!r.poster }))));
  throw new Error(`${what}: nothing after ${tries} taps at ${at}; scenes ${JSON.stringify(d.loadedScenes)}, ` +
    `videos ${videos}, last log ${JSON.stringify((d.log || []).slice(-8))}`);
}

export { sleep };
