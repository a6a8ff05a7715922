// The page's figures in headless Chromium: the time from the start of the
// page's load to its first frame on the canvas (the median of several loads,
// each in a fresh profile), and with a file name a screenshot of the page
// with a picture painted in it and the idle program's share of the page's
// main thread.
//
//   node bench/web_measure.mjs ORIGIN CHROMIUM DRIVER_FOLDER [SCREENSHOT]
import { createRequire } from "node:module";
import path from "node:path";

const [origin, executablePath, driver, screenshot] = process.argv.slice(2);
const { chromium } = createRequire(path.join(driver, "package.json"))("playwright-core");
const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync"];
if (process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath, args });

const times = [];
for (let i = 0; i < 11; i++) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.Pelmora && Pelmora.firstFrameMs !== undefined, null, { timeout: 30000 });
  times.push(await page.evaluate(() => Pelmora.firstFrameMs));
  await context.close();
}
times.sort((a, b) => a - b);
console.log(`first frame: ${times[5]} ms (median of 11 loads; ${times[0]} to ${times[10]} ms)`);

if (screenshot) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
  const page = await context.newPage();
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.Pelmora && Pelmora.ready, null, { timeout: 30000 });
  await page.focus("#screen");
  // A start box is up when its face colour stands at its corners; the next
  // one is told by its text.
  const boxText = () => page.evaluate(() => {
    const d = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 200).data;
    const face = (x, y) => d[4 * (y * 320 + x)] === 186 && d[4 * (y * 320 + x) + 2] === 186;
    if (!face(90, 85) || !face(230, 115)) return null;
    let text = "";
    for (let x = 92; x < 228; x++) text += d[4 * (100 * 320 + x)] + ",";
    return text;
  });
  let last = null;
  for (let box = 0; box < 3; box++) {
    let text = null;
    for (let i = 0; i < 200 && (!(text = await boxText()) || text === last); i++) await page.waitForTimeout(25);
    last = text;
    await page.keyboard.press("Enter");
  }
  for (let i = 0; i < 200 && (await boxText()); i++) await page.waitForTimeout(25);
  const box = await page.locator("#screen").boundingBox();
  const at = (x, y) => [box.x + (x + 0.5) * box.width / 320, box.y + (y + 0.5) * box.height / 200];
  const settle = () => page.waitForTimeout(120);
  // Zoom in on the picture, then strokes of the marker in colours.
  await page.keyboard.press("2");
  for (let i = 0; i < 1; i++) {
    await page.mouse.move(...at(16, 46));
    await settle();
    await page.mouse.down();
    await settle();
    await page.mouse.up();
    await settle();
  }
  await page.keyboard.press("3");
  await page.keyboard.press("+");
  const strokes = [[[10, 50], [40, 80], [75, 55]], [[12, 95], [50, 70], [90, 100]], [[20, 60], [85, 75]]];
  for (const stroke of strokes) {
    for (let i = 0; i < 9; i++) await page.keyboard.press("F6");
    await page.mouse.move(...at(...stroke[0]));
    await settle();
    await page.mouse.down();
    for (const point of stroke.slice(1)) {
      await page.mouse.move(...at(...point), { steps: 12 });
      await settle();
    }
    await page.mouse.up();
    await settle();
  }
  await page.mouse.move(...at(200, 60));
  await page.waitForTimeout(300);
  await page.screenshot({ path: screenshot });
  console.log(`screenshot: ${screenshot}`);
  // The idle program with the marker chosen and the pointer on the canvas:
  // the time the page's main thread is busy, over 10 s.
  const session = await context.newCDPSession(page);
  await session.send("Performance.enable");
  const busy = async () => (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const start = await busy();
  const began = Date.now();
  await page.waitForTimeout(10000);
  const share = (await busy()) - start;
  console.log(`idle: the page's main thread busy ${(100 * share / ((Date.now() - began) / 1000)).toFixed(2)}% of the time`);
  await context.close();
}

// The touch screen beside the mouse, in the same page (844 by 390, a phone
// on its side): the time from a 30 ms tap's release (a mouse click's) on
// Tools in the menu bar to the menu on the canvas, the median of 15; the
// time from a finger's (a mouse button's) going down on the picture to its
// dab on the canvas, the median of 15; and a stroke drawn by each across
// the picture, counted in connected pieces.
{
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.Pelmora && Pelmora.ready, null, { timeout: 30000 });
  // The start boxes, each answered by the page's OK once it has come up.
  await page.evaluate(() => {
    const told = Pelmora.boxWaits;
    window.__boxes = 0;
    Pelmora.boxWaits = (what) => { if (what === 3) window.__boxes++; told(what); };
  });
  for (let box = 1; box <= 3; box++) {
    await page.waitForFunction((n) => window.__boxes >= n && Pelmora.boxWaitsFor === 3, box, { timeout: 30000 });
    await page.locator("#answers button", { hasText: "OK" }).tap();
  }
  await page.waitForFunction(() => Pelmora.boxWaitsFor === 0, null, { timeout: 30000 });
  // The main screen settles after the last box.
  await page.waitForTimeout(1000);
  const canvasBox = await page.locator("#screen").boundingBox();
  const at = (x, y) => [canvasBox.x + (x + 0.5) * canvasBox.width / 320, canvasBox.y + (y + 0.5) * canvasBox.height / 200];
  const finger = (type, points) => session.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  // In the page: the time from the next pointerup on the canvas to the
  // presentation after which most of the Tools menu's panel has changed.
  const armMenuClock = () => page.evaluate(() => {
    const context = document.getElementById("screen").getContext("2d");
    const before = context.getImageData(74, 26, 80, 116).data;
    window.__menuMs = undefined;
    let released;
    const canvas = document.getElementById("screen");
    canvas.addEventListener("pointerup", function up() { released = performance.now(); canvas.removeEventListener("pointerup", up); });
    const present = Pelmora.present;
    Pelmora.present = function () {
      present.apply(this, arguments);
      if (released === undefined) return;
      const now = context.getImageData(74, 26, 80, 116).data;
      let differ = 0;
      for (let i = 0; i < now.length; i += 4) if (now[i] !== before[i] || now[i + 1] !== before[i + 1] || now[i + 2] !== before[i + 2]) differ++;
      if (differ > 4000) {
        window.__menuMs = performance.now() - released;
        Pelmora.present = present;
      }
    };
  });
  const median = (list) => list.slice().sort((a, b) => a - b)[list.length >> 1];
  const times = { touch: [], mouse: [] };
  for (let i = 0; i < 15; i++) {
    for (const by of ["touch", "mouse"]) {
      await armMenuClock();
      if (by === "touch") {
        await finger("touchStart", [at(90, 20)]);
        await page.waitForTimeout(30);
        await finger("touchEnd", []);
      } else {
        await page.mouse.move(...at(90, 20));
        await page.mouse.down();
        await page.waitForTimeout(30);
        await page.mouse.up();
      }
      await page.waitForFunction(() => window.__menuMs !== undefined, null, { timeout: 10000 })
        .catch(async (e) => { console.log(`no menu: ${by} ${i}`); throw e; });
      times[by].push(await page.evaluate(() => window.__menuMs));
      // A click on the desktop beside the menu closes it.
      await page.mouse.click(...at(250, 150), { delay: 60 });
      await page.waitForTimeout(300);
    }
  }
  console.log(`tap to menu open: touch ${median(times.touch).toFixed(1)} ms, mouse ${median(times.mouse).toFixed(1)} ms ` +
              `(median of 15 30-ms presses each)`);
  // Tap to paint with the marker: from a finger's (a mouse button's) going
  // down to the presentation that shows its dab, the median of 15 each; the
  // dab of one picture pixel at zoom 2 under the even point (x, y) covers
  // screen pixel (x - 1, y), left of the cursor.
  await page.focus("#screen");
  await page.keyboard.press("3");
  const paintTimes = { touch: [], mouse: [] };
  for (let i = 0; i < 15; i++) {
    for (const by of ["touch", "mouse"]) {
      const [x, y] = [8 + 2 * i, by === "touch" ? 98 : 100];
      await page.waitForFunction(([px, py]) => Module._PelmoraFingerAt(px, py) === 2, [x, y], { timeout: 10000 });
      if (by === "mouse") await page.mouse.move(...at(x, y));
      await page.evaluate(([px, py]) => {
        const context = document.getElementById("screen").getContext("2d");
        window.__paintMs = undefined;
        let down;
        window.addEventListener("pointerdown", () => { down = performance.now(); }, { capture: true, once: true });
        const present = Pelmora.present;
        Pelmora.present = function () {
          present.apply(this, arguments);
          if (down === undefined) return;
          const d = context.getImageData(px, py, 1, 1).data;
          if (d[0] === 255 && d[1] === 255 && d[2] === 255) {
            window.__paintMs = performance.now() - down;
            Pelmora.present = present;
          }
        };
      }, [x - 1, y]);
      if (by === "touch") await finger("touchStart", [at(x, y)]);
      else await page.mouse.down();
      await page.waitForFunction(() => window.__paintMs !== undefined, null, { timeout: 10000 });
      paintTimes[by].push(await page.evaluate(() => window.__paintMs));
      if (by === "touch") await finger("touchEnd", []);
      else await page.mouse.up();
    }
  }
  console.log(`tap to paint: touch ${median(paintTimes.touch).toFixed(1)} ms, mouse ${median(paintTimes.mouse).toFixed(1)} ms ` +
              `(median of 15 presses each, from the press)`);
  await page.keyboard.press("1");
  // Strokes with the marker: pieces of what changed in the picture.
  const pieces = () => page.evaluate(() => {
    const have = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 200).data, want = window.__before;
    const changed = new Uint8Array(64000);
    for (let y = 38; y <= 101; y++) for (let x = 2; x <= 50; x++) {
      const i = 4 * (y * 320 + x);
      if (have[i] !== want[i] || have[i + 1] !== want[i + 1] || have[i + 2] !== want[i + 2]) changed[y * 320 + x] = 1;
    }
    let count = 0;
    for (let s = 0; s < 64000; s++) {
      if (changed[s] !== 1) continue;
      count++;
      const stack = [s];
      changed[s] = 2;
      while (stack.length) {
        const p = stack.pop(), px = p % 320, py = (p - px) / 320;
        for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) {
          const q = (py + dy) * 320 + px + dx;
          if (py + dy >= 0 && py + dy < 200 && px + dx >= 0 && px + dx < 320 && changed[q] === 1) { changed[q] = 2; stack.push(q); }
        }
      }
    }
    return count;
  });
  await page.keyboard.press("3");
  for (const by of ["touch", "mouse"]) {
    // Each stroke stays inside the picture's view (rows 40 to 101).
    const top = by === "touch" ? 50 : 80;
    await page.mouse.move(...at(200, 120));
    await page.waitForTimeout(200);
    await page.evaluate(() => { window.__before = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 200).data; });
    const points = [];
    for (let step = 0; step <= 24; step++) points.push(at(5 + 40 * step / 24, top + (step % 2 ? 4 : 0) + 10 * Math.sin(step / 4)));
    if (by === "touch") {
      await finger("touchStart", [points[0]]);
      for (const p of points.slice(1)) await finger("touchMove", [p]);
      await finger("touchEnd", []);
    } else {
      await page.mouse.move(...points[0]);
      await page.mouse.down();
      for (const p of points.slice(1)) await page.mouse.move(...p);
      await page.mouse.up();
    }
    await page.keyboard.press("1");
    await page.mouse.move(...at(200, 120));
    await page.waitForTimeout(300);
    console.log(`a stroke by ${by}: ${await pieces()} connected piece(s)`);
    await page.keyboard.press("3");
  }
  await context.close();
}
await browser.close();
