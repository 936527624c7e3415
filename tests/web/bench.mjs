// The web build's main-thread cost per frame, in headless Chromium at a
// phone's size: an SDL loop that only clears and presents (the floor), the
// main menu, the game at the surface and the game 100 rows down, side by side.
// Each figure is the median over several rounds of the script time Chromium
// counts (Performance.getMetrics, ScriptDuration) divided by the frames shown
// in that round. Every page runs the same time from its first frame before it
// is measured: the browser keeps compiling a page's hottest code better for
// several seconds, and a floor measured sooner than the game would read high.
// It reports; it asserts nothing.
//   node tests/web/bench.mjs BASE_URL [ROUNDS]
// BASE_URL serves build-web/ (the page in web/, the floor in bench/);
// puppeteer-core is found through NODE_PATH; CHROMIUM names the browser.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const base = process.argv[2];
const rounds = Number(process.argv[3] || 5);
if (!base) {
  console.error('usage: node bench.mjs BASE_URL [ROUNDS]');
  process.exit(2);
}
const ROUND_MS = 2000;
const WARM_MS = 8000;  // from the first frame to the first round
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const VIEW = { w: 440, h: 330 };
const PLAY = { x: 116, y: 116 };
const SAVE = '/data/rockbore/52917.ini';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function onScreen(p) {
  const scale = Math.min(PHONE.width / VIEW.w, PHONE.height / VIEW.h);
  return {
    x: (PHONE.width - VIEW.w * scale) / 2 + p.x * scale,
    y: (PHONE.height - VIEW.h * scale) / 2 + p.y * scale,
  };
}

async function tap(page, p) {
  const at = onScreen(p);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
}

async function waitForFrames(page) {
  for (let i = 0; i < 600; i++) {
    if ((await page.evaluate(() => (window.Module && Module.rockboreFrames) || 0)) > 0) return;
    await sleep(50);
  }
  throw new Error('no frames shown');
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

// Script milliseconds per frame and frames per second over each round.
async function measure(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const sample = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const script = metrics.find((m) => m.name === 'ScriptDuration').value;
    const frames = await page.evaluate(() => Module.rockboreFrames || 0);
    return { script, frames, at: Date.now() };
  };
  const perFrame = [];
  const fps = [];
  for (let r = 0; r < rounds; r++) {
    const a = await sample();
    await sleep(ROUND_MS);
    const b = await sample();
    const frames = b.frames - a.frames;
    perFrame.push(frames > 0 ? ((b.script - a.script) * 1000) / frames : NaN);
    fps.push((frames * 1000) / (b.at - a.at));
  }
  return { ms: median(perFrame), max: Math.max(...perFrame), fps: median(fps) };
}

// A save with the robot standing 100 rows below the surface (its cell is
// cleared when the game is entered), handed over as the page's own
// localStorage copy is, so that the next start takes it.
function deepSave() {
  const ini = '[Player1]\nplayer_lastPositionX=950\nplayer_lastPositionY=5150\n';
  return JSON.stringify({ stamp: Date.now() + 1e9, files: { [SAVE]: Buffer.from(ini).toString('base64') } });
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
const results = [];
try {
  const scenes = [
    { name: 'empty loop', url: new URL('bench/empty_loop.html', base).href },
    { name: 'menu', url: new URL('web/?seed=1', base).href },
    { name: 'surface', url: new URL('web/?seed=1', base).href, play: true },
    { name: '100 rows down', url: new URL('web/?seed=1', base).href, play: true, save: deepSave() },
  ];
  for (const scene of scenes) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    if (scene.save) {
      // Left from a page of the same site that is not the game's, whose
      // leaving would keep its own copy.
      await page.goto(new URL('bench/empty_loop.html', base).href, { waitUntil: 'load' });
      await page.evaluate((save) => localStorage.setItem('rockbore-saves', save), scene.save);
    }
    await page.goto(scene.url, { waitUntil: 'load' });
    await waitForFrames(page);
    const shown = Date.now();
    // A key wakes the sound, as a player's first touch does, so that the
    // music's decoding is counted where it runs.
    await page.keyboard.press('Shift');
    if (scene.play) await tap(page, PLAY);
    await sleep(Math.max(0, shown + WARM_MS - Date.now()));
    const r = await measure(page);
    if (scene.save) {
      // Where the robot was: Escape saves its place.
      await page.keyboard.press('Escape');
      await sleep(1000);
      const text = await page.evaluate((path) => FS.readFile(path, { encoding: 'utf8' }), SAVE);
      const y = /player_lastPositionY=([-\d.]+)/.exec(text);
      r.note = `the robot at y ${y ? Number(y[1]) : '?'}`;
    }
    results.push({ scene: scene.name, ...r });
    await context.close();
  }
} finally {
  await browser.close();
}

const floor = results[0].ms;
console.log(`main-thread script time per frame, median of ${rounds} rounds of ${ROUND_MS / 1000} s`);
console.log('scene            ms/frame   worst round   x empty loop   frames/s');
for (const r of results) {
  console.log(
    `${r.scene.padEnd(16)} ${r.ms.toFixed(3).padStart(8)}   ${r.max.toFixed(3).padStart(11)}   ${(r.ms / floor)
      .toFixed(1)
      .padStart(12)}   ${r.fps.toFixed(1).padStart(8)}${r.note ? '   ' + r.note : ''}`,
  );
}
