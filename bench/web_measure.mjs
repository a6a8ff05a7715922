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
await browser.close();
