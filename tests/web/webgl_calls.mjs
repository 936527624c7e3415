// What the page asks of WebGL in a frame: wraps every method of the WebGL
// context before the page starts, counts the calls over a few seconds of the
// main menu, the game at the surface or the game 100 rows down, and prints
// the calls per frame by method; with --frame also one whole frame's calls in
// their order, with their arguments (draws show their vertex counts, binds
// their objects' numbers and a texture its size). It reports; it asserts nothing.
//   node tests/web/webgl_calls.mjs URL [menu|surface|deep] [--frame]
// URL serves build-web/web/ (the page; the folder beside it, bench/, must be
// served too for deep); puppeteer-core is found through NODE_PATH; CHROMIUM
// names the browser.
import { SCENES, launch, openScene, sleep } from './scenes.mjs';

const args = process.argv.slice(2);
const showFrame = args.includes('--frame');
const [url, scene = 'menu'] = args.filter((a) => a !== '--frame');
if (!url || !SCENES.includes(scene)) {
  console.error('usage: node webgl_calls.mjs URL [menu|surface|deep] [--frame]');
  process.exit(2);
}

// Runs in the page before its scripts. Objects (buffers, textures, programs)
// are named by the order they were first seen in, so two frames compare.
function wrapWebGL() {
  const names = new WeakMap();
  const sizes = new WeakMap();  // texture -> its size, from texImage2D
  let bound = null;
  let next = 1;
  const show = (v) => {
    if (v === null || v === undefined) return String(v);
    if (typeof v === 'object') {
      if (ArrayBuffer.isView(v)) return `[${v.constructor.name} ${v.length}]`;
      if (!names.has(v)) names.set(v, `#${next++}`);
      return sizes.has(v) ? `${names.get(v)} ${sizes.get(v)}` : names.get(v);
    }
    return typeof v === 'number' && !Number.isInteger(v) ? v.toFixed(4) : String(v);
  };
  const counts = new Map();
  let record = null;
  window.rockboreWebGL = {
    counts,
    frames: () => (window.Module && Module.rockboreFrames) || 0,
    start() { counts.clear(); },
    recordFrame() { record = { at: this.frames() + 1, calls: [] }; },
    recorded() { return record; },
  };
  for (const name of ['WebGLRenderingContext', 'WebGL2RenderingContext']) {
    const proto = window[name] && window[name].prototype;
    if (!proto) continue;
    for (const key of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, key);
      if (typeof d.value !== 'function' || key === 'constructor') continue;
      const real = d.value;
      proto[key] = function (...a) {
        counts.set(key, (counts.get(key) || 0) + 1);
        if (key === 'bindTexture') bound = a[1];
        if (key === 'texImage2D' && a.length === 9 && bound) sizes.set(bound, `${a[3]}x${a[4]}`);
        if (record && window.rockboreWebGL.frames() + 1 === record.at) {
          record.calls.push(`${key}(${a.map(show).join(', ')})`);
        }
        return real.apply(this, a);
      };
    }
  }
}

const browser = await launch();
try {
  const page = await openScene(browser, url, scene, wrapWebGL);
  const counted = await page.evaluate(async () => {
    const w = window.rockboreWebGL;
    const first = w.frames();
    w.start();
    await new Promise((r) => setTimeout(r, 3000));
    const frames = w.frames() - first;
    return { frames, counts: [...w.counts.entries()] };
  });
  const { frames } = counted;
  const total = counted.counts.reduce((s, [, n]) => s + n, 0);
  console.log(`${scene}: ${(total / frames).toFixed(1)} WebGL calls a frame over ${frames} frames`);
  for (const [name, n] of counted.counts.sort((a, b) => b[1] - a[1])) {
    console.log(`${(n / frames).toFixed(1).padStart(8)}  ${name}`);
  }
  if (showFrame) {
    await page.evaluate(() => window.rockboreWebGL.recordFrame());
    await sleep(500);
    const r = await page.evaluate(() => window.rockboreWebGL.recorded());
    console.log(`-- frame ${r.at}: ${r.calls.length} calls`);
    for (const c of r.calls) console.log(c);
  }
} finally {
  await browser.close();
}
