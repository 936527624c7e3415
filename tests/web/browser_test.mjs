// Plays the web build in headless Chromium at a phone's size, by touch, with
// the world seeded as a scenario run with --seed 1 is:
// the page loads, Play starts the game, three taps dig the block under the
// robot, Escape saves, and after a reload the save is still there and the
// game resumes from it. Prints the load time and the frame rate.
//   node tests/web/browser_test.mjs URL
// (puppeteer-core is found through NODE_PATH; CHROMIUM names the browser.)
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const url = process.argv[2];
if (!url) {
  console.error('usage: node browser_test.mjs URL');
  process.exit(2);
}

// What the game shows: a 440 x 330 view, letterboxed into the canvas.
const VIEW = { w: 440, h: 330 };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SAVE = '/data/rockbore/52917.ini';
// The main menu's Play button, and the cell under the robot where a new game
// starts (the view's top-left corner is then at world x 730, y 0).
const PLAY = { x: 116, y: 116 };
const EXIT = { x: 116, y: 270 };
const UNDER_ROBOT = { x: 975 - 730, y: 225 };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A point of the view in page coordinates, as the game letterboxes it.
function onScreen(p) {
  const scale = Math.min(PHONE.width / VIEW.w, PHONE.height / VIEW.h);
  const w = VIEW.w * scale;
  const h = VIEW.h * scale;
  return { x: (PHONE.width - w) / 2 + p.x * scale, y: (PHONE.height - h) / 2 + p.y * scale };
}

async function tap(page, p) {
  const at = onScreen(p);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
  await sleep(250);
}

async function framesShown(page) {
  return page.evaluate(() => Module.rockboreFrames || 0);
}

async function waitForFrames(page, n, ms) {
  const start = Date.now();
  while (Date.now() - start < ms) {
    if ((await framesShown(page)) >= n) return true;
    await sleep(50);
  }
  return false;
}

async function readSave(page) {
  return page.evaluate((path) => {
    try {
      return FS.readFile(path, { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  }, SAVE);
}

// The value of KEY in SECTION of an INI text.
function iniValue(text, section, key) {
  if (text == null) return undefined;
  let current = null;
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    if (line.startsWith('[')) current = line.slice(1, -1);
    else if (current === section && line.startsWith(key + '=')) return line.slice(key.length + 1);
  }
  return undefined;
}

async function pressEscape(page) {
  await page.keyboard.down('Escape');
  await sleep(200);
  await page.keyboard.up('Escape');
  await sleep(300);
}

// When IndexedDB last stored the save (ms), or 0 when it holds none.
async function storedAt(page) {
  return page.evaluate(
    (path) =>
      new Promise((resolve) => {
        const req = indexedDB.open('/data');
        req.onerror = () => resolve(0);
        req.onsuccess = () => {
          try {
            const get = req.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(path);
            get.onsuccess = () => resolve(get.result ? Number(get.result.timestamp) : 0);
            get.onerror = () => resolve(0);
          } catch (e) {
            resolve(0);
          }
        };
      }),
    SAVE,
  );
}

async function waitForStoredAfter(page, since) {
  for (let i = 0; i < 100; i++) {
    if ((await storedAt(page)) > since) return true;
    await sleep(100);
  }
  return false;
}

async function waitForStored(page) {
  // The notice says "saved" only once IndexedDB holds the file; wait for that.
  for (let i = 0; i < 100; i++) {
    const stored = await page.evaluate(
      (path) =>
        new Promise((resolve) => {
          const req = indexedDB.open('/data');
          req.onerror = () => resolve(false);
          req.onsuccess = () => {
            const db = req.result;
            try {
              const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(path);
              get.onsuccess = () => resolve(get.result != null);
              get.onerror = () => resolve(false);
            } catch (e) {
              resolve(false);
            }
          };
        }),
      SAVE,
    );
    if (stored) return true;
    await sleep(100);
  }
  return false;
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [
    '--no-sandbox',
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--autoplay-policy=user-gesture-required',
  ],
});
let page;
try {
  page = await browser.newPage();
  await page.emulate({
    viewport: PHONE,
    userAgent:
      'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });

  // Seeded: with seed 1 the block under the robot is dirt of three hits.
  const seeded = new URL(url);
  seeded.searchParams.set('seed', '1');
  await page.goto(seeded.href, { waitUntil: 'load' });
  check(await waitForFrames(page, 1, 30000), 'the page shows the main menu');
  const firstFrameMs = await page.evaluate(() => Module.rockboreFirstFrameMs);
  console.log(`page load to the first menu frame: ${Math.round(firstFrameMs)} ms`);
  check((await page.title()) === 'rockbore', 'the page has its title');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  check(
    canvas.w === PHONE.width * 3 && canvas.h === PHONE.height * 3,
    `the canvas fills the screen at its pixel density (${canvas.w} x ${canvas.h})`,
  );
  const scroll = await page.evaluate(() => [
    document.documentElement.scrollHeight <= window.innerHeight,
    document.documentElement.scrollWidth <= window.innerWidth,
  ]);
  check(scroll[0] && scroll[1], 'the page does not scroll');

  const before = await framesShown(page);
  await sleep(2000);
  const fps = ((await framesShown(page)) - before) / 2;
  console.log(`frames per second on the main menu: ${fps.toFixed(1)}`);
  check(fps >= 20, 'the page keeps drawing');

  await tap(page, PLAY);
  const sound = await page.evaluate(() => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    return ctx ? { state: ctx.state, rate: ctx.sampleRate } : null;
  });
  check(sound && sound.state === 'running', `sound runs after the first touch (${JSON.stringify(sound)})`);
  await sleep(2500);  // the robot lands on the surface
  // The music plays: the samples the game hands to the browser are not silent.
  let loudest = 0;
  for (let i = 0; i < 20; i++) {
    loudest = Math.max(
      loudest,
      await page.evaluate(() => {
        const out = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.currentOutputBuffer;
        if (!out) return 0;
        let peak = 0;
        for (let c = 0; c < out.numberOfChannels; c++) {
          for (const v of out.getChannelData(c)) peak = Math.max(peak, Math.abs(v));
        }
        return peak;
      }),
    );
    await sleep(50);
  }
  check(loudest > 0.01, `the game is heard (peak sample ${loudest.toFixed(3)})`);

  for (let i = 0; i < 3; i++) await tap(page, UNDER_ROBOT);
  await sleep(500);
  await pressEscape(page);
  check(await waitForStored(page), 'Escape saves the game into IndexedDB');
  const saved = await readSave(page);
  check(iniValue(saved, 'Player1', 'player_cargo_dirt') === '1', 'the dug dirt is in the hold');
  // The robot has dropped into the hole: the cell holds it now, not dirt.
  const dug = iniValue(saved, 'Blocks', '975,225');
  check(dug === 'none' || dug === 'obj_player', `the block under the robot is gone (${dug})`);
  await page.screenshot({ path: process.env.SCREENSHOT || '/tmp/rockbore-web-pause.png' });

  // A reload reads the save back from IndexedDB before the menu appears.
  await page.reload({ waitUntil: 'load' });
  check(await waitForFrames(page, 1, 30000), 'the reloaded page shows the main menu');
  check((await readSave(page)) === saved, 'the save survives the reload');
  await tap(page, PLAY);
  await sleep(2500);
  // A phone switching to another app hides the page: the game is saved and
  // handed to IndexedDB then, without a pause.
  const lastStored = await storedAt(page);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check(await waitForStoredAfter(page, lastStored), 'hiding the page saves the game into IndexedDB');
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await pressEscape(page);
  check(await waitForStored(page), 'the resumed game saves again');
  const resumed = await readSave(page);
  check(
    iniValue(resumed, 'Player1', 'player_cargo_dirt') === '1' &&
      iniValue(resumed, 'Blocks', '975,225') === dug,
    'the game resumed from the save (hold and dug cell kept)',
  );
  // Exit on the main menu ends the game; the page says so and stops drawing.
  await page.reload({ waitUntil: 'load' });
  check(await waitForFrames(page, 1, 30000), 'the page shows the main menu once more');
  await tap(page, EXIT);
  await sleep(300);
  const ended = await framesShown(page);
  await sleep(500);
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  check(
    (await framesShown(page)) === ended && /ended/.test(status),
    `Exit ends the game and the page tells the player (${status})`,
  );
  const fatal = errors.filter((e) => !/favicon/.test(e));
  check(fatal.length === 0, `no errors on the page${fatal.length ? ': ' + fatal.join(' | ') : ''}`);
} finally {
  await browser.close();
}
if (failures > 0) {
  console.error(`${failures} browser check(s) failed`);
  process.exit(1);
}
console.log('the browser test passed');
