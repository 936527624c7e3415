// The pages that tests/web/profile.mjs and webgl_calls.mjs look into, as a
// player meets them in headless Chromium at a phone's size: the main menu,
// the game at the surface and the game 100 rows down.
// (puppeteer-core is found through NODE_PATH; CHROMIUM names the browser.)
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

export const SCENES = ['menu', 'surface', 'deep'];
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const VIEW = { w: 440, h: 330 };
const PLAY = { x: 116, y: 116 };
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
}

// A new page of `browser` showing `scene` of the game served at `url` (its
// folder's neighbour bench/ served too), a second after it settled.
// `beforeStart` runs in the page before its own scripts.
export async function openScene(browser, url, scene, beforeStart) {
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
  if (beforeStart) await page.evaluateOnNewDocument(beforeStart);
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
  return page;
}
