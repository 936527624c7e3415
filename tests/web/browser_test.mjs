// Plays the web build in headless Chromium at a phone's size, by touch, with
// the world seeded as a scenario run with --seed 1 is:
// the page loads, Play starts the game, three taps dig the block under the
// robot, Escape saves, and after a reload the save is still there and the
// game resumes from it. Prints the load time and the frame rate.
// Then, each in a browser profile of its own, as a phone's user meets it: the
// page is installable, shows a hint while upright, runs no frames while
// hidden, keeps what was dug through a reload without a pause, plays from its
// service worker with the network and the HTTP cache off, and a second tab
// says so and writes nothing.
//   node tests/web/browser_test.mjs URL [FOLDER]
// FOLDER is the served copy of the page: given, a newer build is put in its
// place and the page must take it whole at its next start.
// (puppeteer-core is found through NODE_PATH; CHROMIUM names the browser.)
import { execFileSync } from 'node:child_process';
import { appendFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const url = process.argv[2];
const servedFolder = process.argv[3];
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

const LANDSCAPE = { ...PHONE, width: PHONE.height, height: PHONE.width };
const OTHER_TAB = 'The game is open in another tab.';

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A point of the view in page coordinates, as the game letterboxes it.
function onScreen(p, screen = PHONE) {
  const scale = Math.min(screen.width / VIEW.w, screen.height / VIEW.h);
  const w = VIEW.w * scale;
  const h = VIEW.h * scale;
  return { x: (screen.width - w) / 2 + p.x * scale, y: (screen.height - h) / 2 + p.y * scale };
}

async function tap(page, p) {
  const at = onScreen(p, page.viewport() || PHONE);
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

// A page of `context` at the phone's size; page.errors gathers what it reports.
async function phonePage(context) {
  const page = await context.newPage();
  await page.emulate({
    viewport: PHONE,
    userAgent:
      'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
  });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') page.errors.push(m.text());
  });
  return page;
}

// Seeded: with seed 1 the block under the robot is dirt of three hits.
const seeded = new URL(url);
seeded.searchParams.set('seed', '1');

// A new game from the main menu: Play, the robot lands, three taps dig the
// block under it.
async function playAndDig(page) {
  await tap(page, PLAY);
  await sleep(2500);
  for (let i = 0; i < 3; i++) await tap(page, UNDER_ROBOT);
  await sleep(500);
}

function holdsTheDig(save) {
  const dug = iniValue(save, 'Blocks', '975,225');
  return iniValue(save, 'Player1', 'player_cargo_dirt') === '1' && (dug === 'none' || dug === 'obj_player');
}

async function fakeVisibility(page, state) {
  await page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

// Where the turn-the-phone hint is, or null while it is not shown.
async function hintBox(page) {
  return page.evaluate(() => {
    const hint = document.getElementById('turn');
    if (getComputedStyle(hint).display === 'none') return null;
    const r = hint.getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, text: hint.textContent.trim() };
  });
}

let page;
try {
  page = await phonePage(browser.defaultBrowserContext());
  const errors = page.errors;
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

  // Chromium's own check of the manifest, icons and service worker.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.createCDPSession();
  const installability = await cdp.send('Page.getInstallabilityErrors');
  const why = installability.installabilityErrors.map((e) => e.errorId);
  check(why.length === 0, `the page can be installed${why.length ? ' (' + why.join(', ') + ')' : ''}`);
  const manifest = await cdp.send('Page.getAppManifest');
  const icons = JSON.parse(manifest.data || '{}').icons || [];
  check(
    ['192x192', '512x512'].every((size) =>
      ['any', 'maskable'].every((purpose) => icons.some((i) => i.sizes === size && i.purpose === purpose)),
    ),
    'the manifest has 192 and 512 px icons, plain and maskable',
  );

  // Upright, the view is a strip across the middle: the hint sits below it.
  const upright = await hintBox(page);
  const viewBottom = onScreen({ x: 0, y: VIEW.h }).y;
  check(
    upright !== null && upright.top >= viewBottom - 1 && upright.bottom <= PHONE.height + 1,
    `upright, the empty part below the view asks to turn the phone (${JSON.stringify(upright)})`,
  );
  await page.setViewport(LANDSCAPE);
  await sleep(300);
  check((await hintBox(page)) === null, 'on its side, the hint is gone');
  await page.setViewport(PHONE);
  await sleep(300);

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
  await fakeVisibility(page, 'hidden');
  check(await waitForStoredAfter(page, lastStored), 'hiding the page saves the game into IndexedDB');
  // While hidden, no frames and no sound: a phone's battery is spared.
  const hiddenFrames = await framesShown(page);
  await sleep(1000);
  check((await framesShown(page)) === hiddenFrames, 'a hidden page runs no frames');
  const asleep = await page.evaluate(() => Module.SDL2.audioContext.state);
  check(asleep === 'suspended', `a hidden page's sound sleeps (${asleep})`);
  await fakeVisibility(page, 'visible');
  await sleep(500);
  const awake = await page.evaluate(() => Module.SDL2.audioContext.state);
  check(
    (await framesShown(page)) > hiddenFrames + 10 && awake === 'running',
    `shown again, frames and sound go on (${awake})`,
  );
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
  await page.close();

  // A reload while playing, without a pause: the page keeps the save in
  // localStorage as it goes, and the next start takes it.
  {
    const context = await browser.createBrowserContext();
    const p = await phonePage(context);
    await p.goto(seeded.href, { waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'a new profile shows the main menu');
    await playAndDig(p);
    await p.reload({ waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'the page reloaded while playing shows the main menu');
    check(holdsTheDig(await readSave(p)), 'a reload without a pause keeps the dug cell and the cargo');
    await context.close();
  }

  // The page gone before IndexedDB stored anything of it: the next start
  // takes the localStorage copy, whole, and hands it on to IndexedDB. Then an
  // older localStorage copy gives way to IndexedDB's newer one.
  {
    const context = await browser.createBrowserContext();
    const p = await phonePage(context);
    await p.goto(seeded.href, { waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'one more new profile shows the main menu');
    await p.evaluate(() => {
      const syncfs = FS.syncfs;
      FS.syncfs = function (populate, done) {
        if (populate === true) return syncfs.apply(this, arguments);
        (typeof populate === 'function' ? populate : done)(null);  // IndexedDB never gets it
      };
    });
    await playAndDig(p);
    await p.reload({ waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'the page shows the main menu again');
    check(holdsTheDig(await readSave(p)), 'a save IndexedDB never stored comes back from localStorage');
    check(await waitForStored(p), 'and is handed on to IndexedDB');

    // An older localStorage copy loses to IndexedDB's newer one, and goes.
    // (Written from another page of the site: the game's own page keeps a
    // fresh copy as it goes.)
    const stored = await readSave(p);
    await p.goto(new URL('manifest.webmanifest', url).href, { waitUntil: 'load' });
    await p.evaluate((path) => {
      const old = btoa('[Player1]\nplayer_cargo_dirt=7\n');
      localStorage.setItem('rockbore-saves', JSON.stringify({ stamp: 1, files: { [path]: old } }));
    }, SAVE);
    await p.goto(seeded.href, { waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'the page shows the main menu once again');
    const after = await readSave(p);
    const left = await p.evaluate(() => localStorage.getItem('rockbore-saves'));
    check(
      after === stored && left === null,
      `an older localStorage copy gives way to IndexedDB and is dropped (${after === stored}, ${left && left.slice(0, 60)})`,
    );
    await context.close();
  }

  // Offline: after one visit the service worker has the whole build; with
  // the network and the HTTP cache off the page starts and plays from it.
  {
    const context = await browser.createBrowserContext();
    const p = await phonePage(context);
    await p.goto(seeded.href, { waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'the first visit shows the main menu');
    await p.evaluate(() => navigator.serviceWorker.ready);
    await p.setCacheEnabled(false);
    await p.setOfflineMode(true);
    const fromWorker = [];
    p.on('response', (r) => fromWorker.push(r.fromServiceWorker()));
    await p.reload({ waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'offline, the page starts from its service worker');
    check(fromWorker.length >= 4 && fromWorker.every(Boolean), `every file came from the service worker (${fromWorker.length})`);
    await playAndDig(p);
    await pressEscape(p);
    check(await waitForStored(p), 'offline, Escape saves');
    check(holdsTheDig(await readSave(p)), 'offline, three taps dig the block under the robot');
    check(p.errors.length === 0, `no errors offline${p.errors.length ? ': ' + p.errors.join(' | ') : ''}`);
    await context.close();
  }

  // One tab: while a game plays, a second tab says so, starts no game and
  // writes nothing, not even when it is closed.
  {
    const context = await browser.createBrowserContext();
    const first = await phonePage(context);
    await first.goto(seeded.href, { waitUntil: 'load' });
    check(await waitForFrames(first, 1, 30000), 'the first tab shows the main menu');
    await playAndDig(first);
    await pressEscape(first);
    check(await waitForStored(first), 'the first tab saves');
    const second = await phonePage(context);
    await second.goto(seeded.href, { waitUntil: 'load' });
    let notice = '';
    for (let i = 0; i < 100 && notice !== OTHER_TAB; i++) {
      await sleep(100);
      notice = await second.evaluate(() => document.getElementById('status').textContent);
    }
    check(notice === OTHER_TAB, `a second tab says "${OTHER_TAB}" (${notice})`);
    await sleep(1000);
    check((await framesShown(second)) === 0, 'the second tab starts no game');
    check(await second.evaluate(() => !Module.rockboreSaveMount), 'the second tab leaves the saves alone');
    // The first tab was hidden behind the second (and saved then); back in
    // front, the second one is hidden and then closed.
    await first.bringToFront();
    await sleep(1000);
    const stored = await storedAt(first);
    const kept = await first.evaluate(() => localStorage.getItem('rockbore-saves'));
    await second.close({ runBeforeUnload: true });
    await sleep(500);
    check(
      (await storedAt(first)) === stored &&
        (await first.evaluate(() => localStorage.getItem('rockbore-saves'))) === kept,
      'the second tab wrote nothing',
    );
    await context.close();
  }

  // A newer build on the server: the page plays the one it has while the
  // service worker fetches the new one whole, and takes it at the next start;
  // the old cache is gone then.
  if (servedFolder) {
    const context = await browser.createBrowserContext();
    const p = await phonePage(context);
    await p.goto(seeded.href, { waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'the first build shows the main menu');
    await p.evaluate(() => navigator.serviceWorker.ready);
    const caches1 = await p.evaluate(() => caches.keys());
    appendFileSync(`${servedFolder}/index.html`, '<!-- the newer build -->\n');
    const repo = fileURLToPath(new URL('../..', import.meta.url));
    execFileSync('cmake', [`-DSOURCE=${repo}/web/sw.js`, `-DPAGE=${servedFolder}`, '-P', `${repo}/web/stamp.cmake`]);
    const isNewer = () => p.evaluate(() => new XMLSerializer().serializeToString(document).includes('the newer build'));
    await p.reload({ waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'the next start shows the main menu');
    check(!(await isNewer()), 'the page started as the build it had');
    let waiting = false;
    for (let i = 0; i < 100 && !waiting; i++) {
      await sleep(100);
      waiting = await p.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting);
    }
    const caches2 = await p.evaluate(() => caches.keys());
    check(
      waiting && caches2.length === 2 && caches2.includes(caches1[0]),
      `the newer build waits in a cache of its own (${caches2.join(', ')})`,
    );
    await p.reload({ waitUntil: 'load' });
    let newer = false;
    for (let i = 0; i < 100 && !newer; i++) {
      await sleep(100);
      newer = await isNewer().catch(() => false);
    }
    check(newer && (await waitForFrames(p, 1, 30000)), 'the start after that is the newer build');
    let caches3 = [];
    for (let i = 0; i < 50; i++) {
      caches3 = await p.evaluate(() => caches.keys());
      if (caches3.length === 1) break;
      await sleep(100);
    }
    check(
      caches3.length === 1 && caches3[0] !== caches1[0] && caches2.includes(caches3[0]),
      `the older cache is deleted (${caches3.join(', ')})`,
    );
    check(p.errors.length === 0, `no errors across the update${p.errors.length ? ': ' + p.errors.join(' | ') : ''}`);

    // A build caught half uploaded: the worker names a script the server does
    // not have yet. Nothing of it is cached, and the page stays as it was.
    appendFileSync(`${servedFolder}/index.html`, '<!-- a third build -->\n');
    execFileSync('cmake', [`-DSOURCE=${repo}/web/sw.js`, `-DPAGE=${servedFolder}`, '-P', `${repo}/web/stamp.cmake`]);
    appendFileSync(`${servedFolder}/rockbore.js`, '\n// not the script the worker was stamped with\n');
    await p.reload({ waitUntil: 'load' });
    check(await waitForFrames(p, 1, 30000), 'with a half-uploaded build on the server, the page starts');
    // The worker's try: at least two seconds, and until it is no longer installing.
    let halfWaiting = false;
    for (let i = 0; i < 150; i++) {
      await sleep(100);
      const state = await p.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        return reg.installing ? 'installing' : reg.waiting ? 'waiting' : 'none';
      });
      halfWaiting = state === 'waiting';
      if (i >= 20 && state !== 'installing') break;
    }
    const caches4 = await p.evaluate(() => caches.keys());
    check(
      !halfWaiting && caches4.length === 1 && caches4[0] === caches3[0],
      `a half-uploaded build is not taken (${caches4.join(', ')})`,
    );
    await context.close();
  }
} finally {
  await browser.close();
}
if (failures > 0) {
  console.error(`${failures} browser check(s) failed`);
  process.exit(1);
}
console.log('the browser test passed');
