// Where the page's main thread spends a frame: samples it with Chromium's
// profiler for a few seconds on the main menu, in the game at the surface or
// in the game 100 rows down, and prints the functions by time per frame, their own and with what they
// call. Build with function names first (scripts/web --profile) and serve
// build-web-profile/web/.
//   node tests/web/profile.mjs URL [menu|surface|deep]
// (puppeteer-core is found through NODE_PATH; CHROMIUM names the browser.)
import { SCENES, launch, openScene, sleep } from './scenes.mjs';

const [url, scene = 'menu'] = process.argv.slice(2);
if (!url || !SCENES.includes(scene)) {
  console.error('usage: node profile.mjs URL [menu|surface|deep]');
  process.exit(2);
}

const browser = await launch();
try {
  const page = await openScene(browser, url, scene);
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
