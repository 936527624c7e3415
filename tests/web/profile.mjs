// Where the page's main thread spends a frame: samples it with Chromium's
// profiler for a few seconds on the main menu, in the game at the surface or
// in the game 100 rows down, and prints the functions by time per frame, their own and with what they
// call. Build with function names first (scripts/web --profile) and serve
// build-web-profile/web/.
//   node tests/web/profile.mjs URL [menu|surface|deep]
// (puppeteer-core is found through NODE_PATH; CHROMIUM names the browser.)
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const [url, scene = 'menu'] = process.argv.slice(2);
if (!url || !['menu', 'surface', 'deep'].includes(scene)) {
  console.error('usage: node profile.mjs URL [menu|surface|deep]');
  process.exit(2);
}
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const VIEW = { w: 440, h: 330 };
const PLAY = { x: 116, y: 116 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  const seeded = new URL(url);
  seeded.searchParams.set('seed', '1');
  if (scene === 'deep') {
    // The robot 100 rows below the surface, handed over as the page's own
    // localStorage copy of the save is (see bench.mjs), from a page of the
    // same site that is not the game.
    await page.goto(new URL('../bench/empty_loop.html', seeded).href, { waitUntil: 'load' });
    const ini = '[Player1]\nplayer_lastPositionX=950\nplayer_lastPositionY=5150\n';
    const save = JSON.stringify({
      stamp: Date.now() + 1e9,
      files: { '/data/rockbore/52917.ini': Buffer.from(ini).toString('base64') },
    });
    await page.evaluate((s) => localStorage.setItem('rockbore-saves', s), save);
  }
  await page.goto(seeded.href, { waitUntil: 'load' });
  await sleep(2000);
  await page.keyboard.press('Shift');  // wakes the sound
  if (scene !== 'menu') {
    const s = Math.min(PHONE.width / VIEW.w, PHONE.height / VIEW.h);
    await page.touchscreen.touchStart((PHONE.width - VIEW.w * s) / 2 + PLAY.x * s, (PHONE.height - VIEW.h * s) / 2 + PLAY.y * s);
    await sleep(120);
    await page.touchscreen.touchEnd();
    await sleep(3000);
  }
  await sleep(1000);
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  const before = await page.evaluate(() => Module.rockboreFrames);
  await sleep(4000);
  const frames = (await page.evaluate(() => Module.rockboreFrames)) - before;
  const { profile } = await cdp.send('Profiler.stop');

  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const own = new Map();
  const total = new Map();
  profile.samples.forEach((id, i) => {
    const ms = (profile.timeDeltas[i] || 0) / 1000;
    const leaf = nodes.get(id).callFrame.functionName || '(anonymous)';
    own.set(leaf, (own.get(leaf) || 0) + ms);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const name = nodes.get(at).callFrame.functionName;
      if (name && !seen.has(name)) {
        seen.add(name);
        total.set(name, (total.get(name) || 0) + ms);
      }
    }
  });
  const show = (title, map, n) => {
    console.log(`-- ${title}, ms per frame`);
    [...map.entries()]
      .sort((a, b) => b[1] - a[1])
      .slice(0, n)
      .forEach(([name, ms]) => console.log(`${(ms / frames).toFixed(3).padStart(8)}  ${name.slice(0, 140)}`));
  };
  console.log(`${scene}: ${frames} frames in 4 s`);
  show('own time', own, 20);
  show('with what it calls', total, 40);
} finally {
  await browser.close();
}
