// The web page in headless Chromium, driven through the DevTools protocol
// (playwright-core), checked against the native program's scripted runs:
// the same script gives the same dumps and state byte for byte; real key and
// mouse events on the canvas give the frames that the native script host
// shows at the same moments; a picture saved to C: is still there after a
// reload and loads back the same.
//
// Every wait is for something on the canvas or in the page's state, polled,
// never a fixed sleep.
//
// Environment: PELMORA_PAGE (the built page's folder), PELMORA_KEY_ECHO (the
// same page with the key echo program), PELMORA_NATIVE (the native program),
// PELMORA_DATA (its data files), PELMORA_CHROMIUM (the browser),
// PELMORA_DRIVER (the folder with node_modules/playwright-core),
// PELMORA_WORK (a scratch folder).
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
};
const pageFolder = env("PELMORA_PAGE");
const keyEchoFolder = env("PELMORA_KEY_ECHO");
const native = env("PELMORA_NATIVE");
const dataFolder = env("PELMORA_DATA");
const work = env("PELMORA_WORK");
const require = createRequire(path.join(env("PELMORA_DRIVER"), "package.json"));
const { chromium } = require("playwright-core");

// ------------------------------------------------------------ the server

// The page's folder; the key echo's page under /key-echo/, the scripts of
// the test under /scripts/.
const scriptsFolder = path.join(work, "scripts");
fs.mkdirSync(scriptsFolder, { recursive: true });
const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".txt": "text/plain", ".svg": "image/svg+xml",
                ".webmanifest": "application/manifest+json" };
let server;
let origin;
let browser;

// The page's folder as a server: what `request` asks for, from the page's
// folder, the key echo's or the scripts'; `change` may give a file's bytes
// in place of its own (a new build's).
function servePage(request, response, change) {
  const url = new URL(request.url, "http://127.0.0.1");
  let file = url.pathname === "/" ? "/index.html" : url.pathname;
  let folder = pageFolder;
  if (file.startsWith("/scripts/")) {
    folder = work;
  } else if (file.startsWith("/key-echo/")) {
    folder = keyEchoFolder;
    file = file.slice("/key-echo".length);
  }
  file = path.join(folder, path.normalize(file));
  if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                            "Cache-Control": "no-store" });
  const changed = change && change(file);
  if (changed) response.end(changed);
  else fs.createReadStream(file).pipe(response);
}

before(async () => {
  server = http.createServer((request, response) => servePage(request, response));
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await chromium.launch({ executablePath: env("PELMORA_CHROMIUM"), args, timeout: 60000 });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// ------------------------------------------------------------ the native runs

// Run the native program on `script` in `folder` (drive C: and the working
// folder); outputs named with a "/" go where they say. Returns its exit
// status and output.
function runNative(script, folder) {
  fs.mkdirSync(folder, { recursive: true });
  const scriptFile = path.join(work, `native-${path.basename(folder)}.txt`);
  fs.writeFileSync(scriptFile, script);
  const run = spawnSync(native, ["--script", scriptFile], {
    cwd: folder,
    env: { ...process.env, PELMORA_DRIVE_C: folder, PELMORA_DATA: dataFolder },
    encoding: "utf8",
    timeout: 60000,
  });
  assert.equal(run.status, 0, `the native run failed: ${run.stderr}`);
  return run;
}

// ------------------------------------------------------------ the page

async function openPage(context, query = "", where = "") {
  const page = await context.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await page.goto(`${origin}${where}/index.html${query}`);
  await page.waitForFunction(() => window.Pelmora && Pelmora.ready, null, { timeout: 30000 });
  await page.focus("#screen");
  return page;
}

// Decode a PNG in the page and keep its RGBA bytes there as frame `key`;
// its width.
async function loadFrame(page, key, bytes) {
  return page.evaluate(async ([name, base64]) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    window.__frames = window.__frames || {};
    window.__frames[name] = context.getImageData(0, 0, image.width, image.height).data;
    return image.width;
  }, [key, Buffer.from(bytes).toString("base64")]);
}

// How many of the canvas's 64000 pixels differ from the nearest of the
// frames named `keys` (RGBA bytes kept in the page).
function canvasDifference(page, keys) {
  return page.evaluate((names) => {
    const have = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 200).data;
    let least = 64000;
    for (const name of names) {
      const want = window.__frames[name];
      let differ = 0;
      for (let i = 0; i < 64000 && differ < least; i++)
        if (have[4 * i] !== want[4 * i] || have[4 * i + 1] !== want[4 * i + 1] || have[4 * i + 2] !== want[4 * i + 2])
          differ++;
      least = Math.min(least, differ);
    }
    return least;
  }, keys);
}

// Wait until the canvas shows the native run's screenshot `file` (or one of
// the screenshots `file` lists), pixel for pixel.
async function waitForFrame(page, file, what) {
  const files = Array.isArray(file) ? file : [file];
  for (const name of files) assert.equal(await loadFrame(page, name, fs.readFileSync(name)), 320);
  await waitForKeptFrame(page, files, what);
}

// Wait until the canvas shows one of the frames kept in the page as `names`.
async function waitForKeptFrame(page, names, what) {
  const deadline = Date.now() + 15000;
  let differ = -1;
  while (Date.now() < deadline) {
    differ = await canvasDifference(page, names);
    if (differ === 0) { if (process.env.WEB_TEST_TIMES) console.log(`${Date.now() - deadline + 15000} ms: ${what}`); return; }
    await page.waitForTimeout(50);
  }
  const shot = path.join(work, `failed-${path.basename(names[0])}`);
  await page.locator("#screen").screenshot({ path: shot });
  assert.fail(`${what}: ${differ} of the 64000 pixels differ from the native run's frame (the page: ${shot})`);
}

// The cursor of a painting tool at rest takes the next colour of a cycle of
// 31 at every pass of the main loop: a frame of it is one of 31, depending
// on how many passes the page has made. The native run's 31 frames, and
// their files.
const CyclePasses = 31;
function cycleScript(shot, name) {
  let script = "";
  for (let i = 0; i < CyclePasses; i++) script += `wait 50\nscreenshot ${shot(`${name}-${i}`)}\n`;
  return script;
}
function cycleFrames(shot, name) {
  return Array.from({ length: CyclePasses }, (_, i) => shot(`${name}-${i}`));
}

// The centre of screen pixel (x, y) on the page.
async function screenPoint(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  return [box.x + (x + 0.5) * box.width / 320, box.y + (y + 0.5) * box.height / 200];
}

async function readPageFile(page, name) {
  return Buffer.from(await page.evaluate((file) => Pelmora.readFile(file), name));
}

async function waitForExit(page) {
  await page.waitForFunction(() => Pelmora.exitCode !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => Pelmora.exitCode);
}

// ------------------------------------------------------------ the cases

// The start boxes, a stroke at zoom, a menu, a save and load through the
// dialog, a palette rotation: every output of the run.
const parityOutputs = ["start-screen.bin", "start-dac.bin", "start-state.txt", "zoomed-state.txt",
  "stroke-picture.bin", "stroke-screen.bin", "stroke-buffer.bin", "stroke-state.txt", "menu-screen.bin",
  "menu-state.txt", "saved-state.txt", "loaded-picture.bin", "loaded-screen.bin", "loaded-state.txt",
  "rotated-dac.bin", "rotated-screen.bin", "brush-screen.bin", "tools-picture.bin", "tools-screen.bin",
  "tools-state.txt", "final-state.txt", "beeps.txt", "TEST.DPC", "UNDO.DAT"];
const keys = (...names) => names.map((k) => `key ${k}\nwait 50\n`).join("");
const parityScript = `# the start screen's three boxes
wait 1500
key Enter
wait 10
key Enter
wait 10
key Enter
wait 100
dump screen start-screen.bin
dump dac start-dac.bin
state start-state.txt
# a stroke at zoom: the zoom tool on the picture, then the marker across it
key 2
move 15 45
wait 50
down left
wait 50
up left
wait 50
down left
wait 50
up left
wait 50
state zoomed-state.txt
key 3
move 8 40
wait 50
down left
wait 50
move 40 62
wait 50
move 70 48
wait 50
up left
wait 50
dump picture stroke-picture.bin
dump screen stroke-screen.bin
dump buffer stroke-buffer.bin
state stroke-state.txt
# a menu: Tools from the bar, then its Marker
move 90 20
down left
wait 50
up left
wait 50
move 100 55
wait 50
dump screen menu-screen.bin
state menu-state.txt
down left
wait 50
up left
wait 50
# a save through the dialog, a change, and the load of what was saved
key F3
wait 50
${keys("Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "T", "E", "S", "T", ".", "D", "P", "C")}key Enter
wait 200
state saved-state.txt
key i
wait 50
key F2
wait 500
key Enter
wait 300
dump picture loaded-picture.bin
dump screen loaded-screen.bin
state loaded-state.txt
# the palette one step round
key \\
wait 50
dump dac rotated-dac.bin
dump screen rotated-screen.bin
# the planned program's tools: a line, a fill, a selection copied and
# stamped, the brush dropped and the selection cleared, two steps back and
# one forward
key 8
move 20 50
wait 50
down left
wait 50
move 50 80
wait 50
up left
wait 50
key 0
move 12 90
wait 50
down right
wait 50
up right
wait 50
key 9
move 10 45
wait 50
down left
wait 50
move 30 60
wait 50
up left
wait 50
key c
wait 50
key v
wait 50
move 40 70
wait 50
down left
wait 50
up left
wait 50
dump screen brush-screen.bin
key Esc
wait 50
move 15 48
wait 50
down left
wait 50
up left
wait 50
key z
wait 50
key z
wait 50
key Ctrl-Y
wait 50
dump picture tools-picture.bin
dump screen tools-screen.bin
state tools-state.txt
state final-state.txt
beeps beeps.txt
key Esc
wait 50
key y
wait 100
`;

test("a scripted run in the page gives the native run's dumps and state, byte for byte", async () => {
  const nativeFolder = path.join(work, "parity-native");
  const nativeRun = runNative(parityScript, nativeFolder);
  fs.writeFileSync(path.join(scriptsFolder, "parity.txt"), parityScript);
  const context = await browser.newContext();
  try {
    const page = await openPage(context, "?script=scripts/parity.txt");
    assert.equal(await waitForExit(page), 0);
    for (const name of parityOutputs) {
      const expected = fs.readFileSync(path.join(nativeFolder, name));
      const actual = await readPageFile(page, name);
      assert.ok(actual.equals(expected), `${name}: ${actual.length} bytes in the page differ from the native run's ${expected.length}`);
    }
    // The banner on the way out, as on standard output.
    const output = await page.evaluate(() => document.getElementById("output").textContent);
    assert.equal(output, nativeRun.stdout);
  } finally {
    await context.close();
  }
});

// The start boxes answered with Enter, a marker stroke, Esc and n, as real
// events on the canvas; at each step the canvas must show the native
// script host's frame of the same moment. The native frames are taken a few
// passes of the main loop after each input, where the screen has settled:
// the page gets there in its own time.
function startBoxesScript(shot) {
  return `wait 1500\nscreenshot ${shot("box1")}\nkey Enter\nwait 10\nscreenshot ${shot("box2")}\nkey Enter
wait 10\nscreenshot ${shot("box3")}\nkey Enter\nwait 300\n`;
}
// Each box answered with Enter once the canvas shows it.
async function passStartBoxes(page, shot) {
  for (const [box, what] of [["box1", "first"], ["box2", "second"], ["box3", "third"]]) {
    await waitForFrame(page, shot(box), `the ${what} start box`);
    await page.keyboard.press("Enter");
  }
}

test("real keys and mouse on the canvas show the native run's frames", async () => {
  const folder = path.join(work, "input-native");
  const shots = path.join(work, "input-shots");
  fs.mkdirSync(shots, { recursive: true });
  const shot = (name) => path.join(shots, `${name}.png`);
  runNative(`${startBoxesScript(shot)}screenshot ${shot("main")}
key 3
move 20 60
${cycleScript(shot, "pointer")}down left
wait 300
screenshot ${shot("dab")}
move 60 80
wait 300
screenshot ${shot("stroke")}
up left
wait 50
key 1
wait 300
screenshot ${shot("pointer-tool")}
key Esc
wait 300
screenshot ${shot("exit-box")}
key Esc
wait 300
screenshot ${shot("stayed")}
move 150 110
wait 300
screenshot ${shot("moved")}
`, folder);
  const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
  try {
    const page = await openPage(context);
    await passStartBoxes(page, shot);
    await waitForFrame(page, shot("main"), "the main screen after the start boxes");
    await page.keyboard.press("3");
    await page.mouse.move(...(await screenPoint(page, 20, 60)));
    await waitForFrame(page, cycleFrames(shot, "pointer"), "the marker's cursor at the pointer");
    await page.mouse.down();
    await waitForFrame(page, shot("dab"), "the first dab of the stroke");
    await page.mouse.move(...(await screenPoint(page, 60, 80)));
    await waitForFrame(page, shot("stroke"), "the stroke");
    await page.mouse.up();
    // Back to the pointer tool, whose cursor keeps its colours.
    await page.keyboard.press("1");
    await waitForFrame(page, shot("pointer-tool"), "the pointer tool again");
    // The stroke changed the picture: Esc asks "Save changes to" in place of
    // "Really Exit?", and Esc again stays.
    await page.keyboard.press("Escape");
    await waitForFrame(page, shot("exit-box"), "the \"Save changes to\" box");
    await page.keyboard.press("Escape");
    await waitForFrame(page, shot("stayed"), "the screen after Esc");
    // What the page shows, as a person sees it: the canvas scaled by whole
    // steps, each screen pixel a block; its centres are the native frame.
    const box = await page.locator("#screen").boundingBox();
    const scale = box.width / 320;
    assert.ok(Number.isInteger(scale) && scale >= 2 && box.height === 200 * scale,
              `the canvas stands at ${box.width} by ${box.height}, not a whole scale of 320 by 200`);
    const width = await loadFrame(page, "page", await page.locator("#screen").screenshot());
    assert.equal(width, 320 * scale);
    const differ = await page.evaluate(([wantName, step]) => {
      const seen = window.__frames.page, want = window.__frames[wantName];
      let count = 0;
      for (let y = 0; y < 200; y++)
        for (let x = 0; x < 320; x++) {
          const s = 4 * ((y * step + (step >> 1)) * 320 * step + x * step + (step >> 1));
          const w = 4 * (y * 320 + x);
          if (seen[s] !== want[w] || seen[s + 1] !== want[w + 1] || seen[s + 2] !== want[w + 2]) count++;
        }
      return count;
    }, [shot("stayed"), scale]);
    assert.equal(differ, 0, `${differ} pixels of the page's screenshot differ from the native screenshot`);
    // Only what changed goes to the canvas: the idle main loop with the
    // pointer tool changes nothing, and a move of the pointer only what its
    // cursor covers. The program's waits are counted as they begin: each
    // wait of a pass begins after the pass has shown what it changed, so ten
    // of them are ten presentations that must put nothing on the canvas.
    const presented = () => page.evaluate(() => Pelmora.presented);
    const idle = await page.evaluate(() => {
      if (!window.__waitsBegun) {
        const sleep = Pelmora.sleep;
        Pelmora.sleep = (ms) => {
          window.__waitsBegun.count++;
          return sleep(ms);
        };
      }
      window.__waitsBegun = { count: 0 };
      return Pelmora.presented;
    });
    await page.waitForFunction(() => window.__waitsBegun.count >= 10, null, { timeout: 15000 });
    assert.equal(await presented(), idle, "the idle program's passes put pixels on the canvas");
    // The move is shown once the canvas shows the native run's frame of it.
    await page.mouse.move(...(await screenPoint(page, 150, 110)));
    await waitForFrame(page, shot("moved"), "the pointer moved");
    const moved = (await presented()) - idle;
    assert.ok(moved <= 2 * 60 * 60, `a pointer move put ${moved} pixels on the canvas`);
    assert.equal(await page.evaluate(() => Pelmora.exitCode), undefined, "the program ended after n");
  } finally {
    await context.close();
  }
});

// The planned page moves the cursor to the pointer as soon as it moves,
// also while the program waits in a box and makes no pass; with ?classic
// the cursor stays where the last pass drew it. The box is the resize
// prompt (A); a digit typed there shows once the program has taken the move
// that came before it. The native runs show each frame as the program drew
// it: the cursor at (250, 40), or at (250, 130) where the pointer was
// before the prompt; the page's frame after the move is the first, with the
// 20 by 20 blocks at both places as the second has them. The prompt's caret
// blinks: each frame is taken with it on and off.
test("the page's cursor follows the pointer between passes; with ?classic at the next pass", async () => {
  const shots = path.join(work, "between-shots");
  fs.mkdirSync(shots, { recursive: true });
  const shot = (name) => path.join(shots, `${name}.png`);
  const promptScript = (at) => `move ${at}\nwait 300\nscreenshot ${shot(`main-${at.replace(" ", "-")}`)}
key a\nwait 20\nscreenshot ${shot(`empty-${at.replace(" ", "-")}-on`)}\nwait 101
screenshot ${shot(`empty-${at.replace(" ", "-")}-off`)}\nkey 1\nwait 20
screenshot ${shot(`typed-${at.replace(" ", "-")}-on`)}\nwait 101\nscreenshot ${shot(`typed-${at.replace(" ", "-")}-off`)}\n`;
  runNative(`${startBoxesScript(shot)}${promptScript("250 40")}`, path.join(work, "between-native-1"));
  runNative(`${startBoxesScript(shot)}${promptScript("250 130")}`, path.join(work, "between-native-2"));
  for (const classic of [false, true]) {
    const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
    try {
      const page = await openPage(context, classic ? "?classic" : "");
      await passStartBoxes(page, shot);
      await page.mouse.move(...(await screenPoint(page, 250, 40)));
      await waitForFrame(page, shot("main-250-40"), "the cursor at (250, 40)");
      await page.keyboard.press("a");
      await waitForFrame(page, [shot("empty-250-40-on"), shot("empty-250-40-off")], "the resize prompt");
      await page.mouse.move(...(await screenPoint(page, 250, 130)));
      await page.keyboard.press("1");
      if (classic) {
        await waitForFrame(page, [shot("typed-250-40-on"), shot("typed-250-40-off")],
                           "?classic: the digit typed, the cursor where the pass drew it");
      } else {
        const names = [];
        for (const caret of ["on", "off"]) {
          const drawn = shot(`typed-250-40-${caret}`), there = shot(`typed-250-130-${caret}`);
          for (const file of [drawn, there]) assert.equal(await loadFrame(page, file, fs.readFileSync(file)), 320);
          names.push(`moved-${caret}`);
          await page.evaluate(([name, a, b]) => {
            const frame = window.__frames[a].slice(), other = window.__frames[b];
            for (const top of [40, 130])
              for (let y = top; y < top + 20; y++)
                for (let x = 250; x < 270; x++)
                  for (let c = 0; c < 4; c++) frame[4 * (y * 320 + x) + c] = other[4 * (y * 320 + x) + c];
            window.__frames[name] = frame;
          }, [`moved-${caret}`, drawn, there]);
        }
        await waitForKeptFrame(page, names, "the digit typed, the cursor at the pointer's new place");
      }
    } finally {
      await context.close();
    }
  }
});

test("a picture saved to C: is there after a reload, loads back the same, and downloads", async () => {
  const folder = path.join(work, "files-native");
  const shots = path.join(work, "files-shots");
  fs.mkdirSync(shots, { recursive: true });
  const shot = (name) => path.join(shots, `${name}.png`);
  const typedName = keys("Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "C", "A", "T", ".", "D", "P", "C");
  // The first run paints and saves; the second, in the same folder, loads.
  runNative(`${startBoxesScript(shot)}screenshot ${shot("main")}
key 3
move 12 44
${cycleScript(shot, "marker")}down left
wait 300
screenshot ${shot("dab")}
move 25 50
wait 300
screenshot ${shot("stroke")}
up left
wait 50
key 1
wait 300
screenshot ${shot("pointer-tool")}
key F3
wait 300
screenshot ${shot("save-dialog")}
${typedName}screenshot ${shot("typed")}
key Enter
wait 300
screenshot ${shot("saved")}
key Esc
wait 50
key y
wait 100
`, folder);
  runNative(`${startBoxesScript((name) => shot(name + "-again"))}screenshot ${shot("main2")}
key F2
wait 500
screenshot ${shot("load-dialog")}
key Enter
wait 300
screenshot ${shot("loaded")}
`, folder);
  const context = await browser.newContext({ acceptDownloads: true });
  try {
    let page = await openPage(context);
    await passStartBoxes(page, shot);
    await waitForFrame(page, shot("main"), "the main screen");
    await page.keyboard.press("3");
    await page.mouse.move(...(await screenPoint(page, 12, 44)));
    await waitForFrame(page, cycleFrames(shot, "marker"), "the marker's cursor at the pointer");
    await page.mouse.down();
    await waitForFrame(page, shot("dab"), "the dab");
    await page.mouse.move(...(await screenPoint(page, 25, 50)));
    await waitForFrame(page, shot("stroke"), "the stroke");
    await page.mouse.up();
    await page.keyboard.press("1");
    await waitForFrame(page, shot("pointer-tool"), "the pointer tool again");
    await page.keyboard.press("F3");
    await waitForFrame(page, shot("save-dialog"), "the save dialog");
    for (const key of ["Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "C", "A", "T", ".", "D", "P", "C"])
      await page.keyboard.press(key);
    await waitForFrame(page, shot("typed"), "the typed name");
    await page.keyboard.press("Enter");
    await waitForFrame(page, shot("saved"), "the picture saved");
    await page.waitForFunction(() => Pelmora.filesStored && FS.analyzePath("/c/CAT.DPC").exists, null, { timeout: 15000 });
    const saved = await readPageFile(page, "CAT.DPC");
    assert.ok(saved.equals(fs.readFileSync(path.join(folder, "CAT.DPC"))), "CAT.DPC differs from the native run's");

    // The download button takes the file to the computer as it is.
    await page.selectOption("#files", "/c/CAT.DPC");
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    assert.equal(download.suggestedFilename(), "CAT.DPC");
    const downloaded = path.join(work, "downloaded.dpc");
    await download.saveAs(downloaded);
    assert.ok(fs.readFileSync(downloaded).equals(saved), "the downloaded file differs from C:\\CAT.DPC");

    // While C: is still being stored, leaving the page asks first; once it
    // is stored, it does not. The file is written and the leave is tried in
    // one turn of the page, before the store can begin.
    const asksWhileStoring = await page.evaluate(() => {
      FS.writeFile("/c/SCRATCH.TXT", "x");
      const leave = new Event("beforeunload", { cancelable: true });
      window.dispatchEvent(leave);
      return leave.defaultPrevented;
    });
    assert.equal(asksWhileStoring, true, "leaving while C: was being stored did not ask");
    await page.waitForFunction(() => Pelmora.filesStored, null, { timeout: 15000 });
    const asksWhenStored = await page.evaluate(() => {
      const leave = new Event("beforeunload", { cancelable: true });
      window.dispatchEvent(leave);
      return leave.defaultPrevented;
    });
    assert.equal(asksWhenStored, false, "leaving with C: stored asked all the same");

    // A reload: the program starts afresh, C: is still there.
    await page.reload();
    await page.waitForFunction(() => window.Pelmora && Pelmora.ready, null, { timeout: 30000 });
    await page.focus("#screen");
    assert.ok((await readPageFile(page, "CAT.DPC")).equals(saved), "CAT.DPC changed over the reload");
    await passStartBoxes(page, (name) => shot(name + "-again"));
    await waitForFrame(page, shot("main2"), "the main screen after the reload");
    await page.keyboard.press("F2");
    await waitForFrame(page, shot("load-dialog"), "the load dialog");
    await page.keyboard.press("Enter");
    await waitForFrame(page, shot("loaded"), "the picture loaded back");
  } finally {
    await context.close();
  }
});

test("a script put into C: with the page's button runs from C:", async () => {
  const script = `wait 1500\nkey Enter\nwait 10\nkey Enter\nwait 10\nkey Enter\nwait 100\nkey F6\nwait 50
dump screen put-screen.bin\nstate put-state.txt\nkey Ctrl-B\n`;
  const nativeFolder = path.join(work, "put-native");
  runNative(script, nativeFolder);
  // The file's host name is not an 8.3 name: C: shows it under an alias,
  // and the page's address names the host file.
  const upload = path.join(work, "upload", "my run.txt");
  fs.mkdirSync(path.dirname(upload), { recursive: true });
  fs.writeFileSync(upload, script);
  const context = await browser.newContext();
  try {
    let page = await openPage(context);
    await page.setInputFiles("#upload", upload);
    await page.waitForFunction(() => FS.analyzePath("/c/my run.txt").exists && Pelmora.filesStored, null,
                               { timeout: 15000 });
    assert.ok((await readPageFile(page, "my run.txt")).equals(Buffer.from(script)));
    // Nothing of that name is served: the script can only come from C:.
    await page.goto(`${origin}/index.html?script=${encodeURIComponent("my run.txt")}`);
    assert.equal(await waitForExit(page), 0);
    for (const name of ["put-screen.bin", "put-state.txt"]) {
      const expected = fs.readFileSync(path.join(nativeFolder, name));
      assert.ok((await readPageFile(page, name)).equals(expected), `${name} differs from the native run's`);
    }
  } finally {
    await context.close();
  }
});

// The keys as the page's events give them, through the shared key table,
// into the BIOS's character and scan codes: the key echo shows each key it
// reads as blocks (white for 1) of a count, the character code and the scan
// code that follows a 0 (0 for a typed key, whose scan code is not read).
const keyCases = [
  ["F1", "0 59"], ["F2", "0 60"], ["F5", "0 63"], ["F10", "0 68"],
  ["Shift+F1", "0 84"], ["Shift+F10", "0 93"], ["Control+F1", "0 94"], ["Control+F10", "0 103"],
  ["Alt+F1", "0 104"], ["Alt+F10", "0 113"],
  ["ArrowUp", "0 72"], ["ArrowDown", "0 80"], ["ArrowLeft", "0 75"], ["ArrowRight", "0 77"],
  ["Home", "0 71"], ["End", "0 79"], ["PageUp", "0 73"], ["PageDown", "0 81"], ["Insert", "0 82"], ["Delete", "0 83"],
  // The driver's keyboard has Num Lock off: the keypad moves.
  ["Numpad7", "0 71"], ["Numpad8", "0 72"], ["Numpad3", "0 81"], ["Numpad0", "0 82"], ["NumpadDecimal", "0 83"],
  ["NumpadAdd", "43 0"],
  ["NumpadSubtract", "45 0"], ["NumpadMultiply", "42 0"], ["NumpadDivide", "47 0"], ["NumpadEnter", "13 0"],
  ["Control+a", "1 0"], ["Control+b", "2 0"], ["Control+z", "26 0"], ["Control+Shift+A", "1 0"],
  ["Control+BracketLeft", "27 0"], ["Control+Backslash", "28 0"],
  ["Enter", "13 0"], ["Escape", "27 0"], ["Backspace", "8 0"], ["Tab", "9 0"], ["Shift+Tab", "0 15"], ["Space", "32 0"],
  ["a", "97 0"], ["Shift+A", "65 0"], ["0", "48 0"], ["+", "43 0"], ["-", "45 0"], ["[", "91 0"], ["]", "93 0"],
  ["Backslash", "92 0"], ["Shift+Backslash", "124 0"], ["Alt+x", "0 45"],
];
// The keypad with Num Lock on types: the key's code with what it types then.
const keypadTyping = [
  ["Numpad7", "7", 103, "55 0"], ["Numpad5", "5", 101, "53 0"], ["Numpad0", "0", 96, "48 0"],
  ["NumpadDecimal", ".", 110, "46 0"],
];

test("every key of the table reaches the program as the BIOS gives it", async () => {
  const context = await browser.newContext();
  try {
    const page = await openPage(context, "", "/key-echo");
    const session = await context.newCDPSession(page);
    // A byte of the echo: eight blocks from (20, top), 12 pixels apart.
    const echo = () => page.evaluate(() => {
      const d = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 200).data;
      const byte = (top) => {
        let value = 0;
        for (let bit = 0; bit < 8; bit++) if (d[4 * ((top + 5) * 320 + 25 + 12 * bit)] === 255) value |= 128 >> bit;
        return value;
      };
      return d[4 * (25 * 320 + 25)] === 0 ? null : [byte(20), `${byte(40)} ${byte(60)}`];
    });
    let count = 0;
    // Poll the echo until `shows` holds for what it shows, for 10 s at most;
    // what it last showed.
    const waitForEcho = async (shows) => {
      const deadline = Date.now() + 10000;
      let shown = await echo();
      while (Date.now() < deadline && !(shown && shows(shown))) {
        await page.waitForTimeout(20);
        shown = await echo();
      }
      return shown;
    };
    const waitForCount = async (what) => {
      const shown = await waitForEcho((s) => s[0] === count);
      if (!shown || shown[0] !== count) assert.fail(`key number ${count} (${what}) did not show within 10 s`);
      return shown[1];
    };
    await waitForCount("the start");
    // The echo sounds a tone at the first key: the key has let the page
    // sound.
    assert.equal(await page.evaluate(() => Pelmora.tones), 0);
    for (const [key, want] of keyCases) {
      count++;
      await page.keyboard.press(key);
      assert.equal(await waitForCount(key), want, key);
    }
    for (const [code, key, virtual, want] of keypadTyping) {
      count++;
      for (const type of ["keyDown", "keyUp"])
        await session.send("Input.dispatchKeyEvent", { type, code, key, windowsVirtualKeyCode: virtual, location: 3 });
      assert.equal(await waitForCount(`${code} with Num Lock`), want, code);
    }
    // A key held down repeats as the keyboard repeats it, 500 ms after the
    // press and every 100 ms after that: the press and two repeats. A repeat
    // may still come before the release is read; the next key shows after
    // the last of them.
    await page.keyboard.down("z");
    const held = count + 3;
    let shown = await waitForEcho((s) => s[0] >= held);
    await page.keyboard.up("z");
    assert.ok(shown && shown[0] >= held, `z held gave ${shown ? shown[0] - count : 0} keys; expected the press and repeats`);
    assert.equal(shown[1], "122 0", "the repeats of z");
    await page.keyboard.press("w");
    shown = await waitForEcho((s) => s[1] === "119 0");
    assert.equal(shown && shown[1], "119 0", "w after the held z");
    count = shown[0];
    // Alt+Enter is the page's full screen, never a key of the program's.
    await page.keyboard.press("Alt+Enter");
    await page.keyboard.press("Alt+Enter");
    count++;
    await page.keyboard.press("q");
    assert.equal(await waitForCount("q after Alt+Enter"), "113 0");
    assert.equal(await page.evaluate(() => Pelmora.tones), 1, "the tone of the first key was not sounded");
  } finally {
    await context.close();
  }
});

// ------------------------------------------------------------ touch screens

// A finger on the page through the DevTools protocol: `points` are the
// fingers down after the event, each [x, y] in page coordinates.
async function fingers(session, type, points) {
  await session.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}
// A tap of `holdMs` on screen pixel (x, y): the finger down, held, and up.
async function tapScreen(page, session, x, y, holdMs) {
  await fingers(session, "touchStart", [await screenPoint(page, x, y)]);
  if (holdMs) await page.waitForTimeout(holdMs);  // the finger's own time down, not a wait for the program
  await fingers(session, "touchEnd", []);
}
// A tap on the page's own button labelled `label` (in the answers or the
// strip).
async function tapButton(page, where, label) {
  await page.locator(`${where} button`, { hasText: new RegExp(`^${label.replace(/[+]/g, "\\+")}$`) }).tap();
}
async function waitForBox(page, waits, what) {
  await page.waitForFunction((w) => Pelmora.boxWaitsFor === w, waits, { timeout: 15000 })
    .catch(() => assert.fail(`${what}: the program's box did not come to wait for ${waits}`));
}
// The page's controls that show: the labels of the answer buttons.
function answersShown(page) {
  return page.evaluate(() => [...document.querySelectorAll("#answers button")].filter((b) => !b.hidden)
    .map((b) => b.textContent));
}
// The canvas's RGB at screen pixel (x, y).
function canvasColour(page, x, y) {
  return page.evaluate(([px, py]) => {
    const d = document.getElementById("screen").getContext("2d").getImageData(px, py, 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [x, y]);
}
// How many pixels of the rectangle differ from frame `name` kept in the
// page.
function regionDifference(page, name, [left, top, right, bottom]) {
  return page.evaluate(([frame, l, t, r, b]) => {
    const have = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 200).data;
    const want = window.__frames[frame];
    let differ = 0;
    for (let y = t; y <= b; y++)
      for (let x = l; x <= r; x++) {
        const i = 4 * (y * 320 + x);
        if (have[i] !== want[i] || have[i + 1] !== want[i + 1] || have[i + 2] !== want[i + 2]) differ++;
      }
    return differ;
  }, [name, left, top, right, bottom]);
}
// Wait until the rectangle shows what it shows in one of the native run's
// screenshots `files`.
async function waitForRegion(page, files, region, what) {
  for (const file of files) assert.equal(await loadFrame(page, file, fs.readFileSync(file)), 320);
  const deadline = Date.now() + 15000;
  let least = -1;
  while (Date.now() < deadline) {
    least = 64000;
    for (const file of files) least = Math.min(least, await regionDifference(page, file, region));
    if (least === 0) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: ${least} pixels of the region differ from the native run's frame`);
}
// The canvas at scale 1 into `name` in the scratch folder, for a look.
async function saveCanvas(page, name) {
  const url = await page.evaluate(() => document.getElementById("screen").toDataURL("image/png"));
  fs.writeFileSync(path.join(work, name), Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
}
// The canvas's pixels as kept frame `name`.
function keepCanvas(page, name) {
  return page.evaluate((frame) => {
    window.__frames = window.__frames || {};
    window.__frames[frame] = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 200).data;
  }, name);
}
// The pieces (8-connected) of the pixels in `region` that differ from kept
// frame `name`, leaving out the rectangles `skip`: the size of each and the
// rectangle it spans (left, top, right, bottom).
function changedPieces(page, name, region, skip) {
  return page.evaluate(([frame, [l, t, r, b], holes]) => {
    const have = document.getElementById("screen").getContext("2d").getImageData(0, 0, 320, 200).data;
    const want = window.__frames[frame];
    const changed = new Uint8Array(64000);
    for (let y = t; y <= b; y++)
      for (let x = l; x <= r; x++) {
        if (holes.some(([hl, ht, hr, hb]) => x >= hl && x <= hr && y >= ht && y <= hb)) continue;
        const i = 4 * (y * 320 + x);
        if (have[i] !== want[i] || have[i + 1] !== want[i + 1] || have[i + 2] !== want[i + 2]) changed[y * 320 + x] = 1;
      }
    const sizes = [];
    for (let start = 0; start < 64000; start++) {
      if (changed[start] !== 1) continue;
      let size = 0;
      const bounds = [320, 200, 0, 0];
      const stack = [start];
      changed[start] = 2;
      while (stack.length) {
        const p = stack.pop();
        size++;
        const px = p % 320, py = (p - px) / 320;
        bounds[0] = Math.min(bounds[0], px);
        bounds[1] = Math.min(bounds[1], py);
        bounds[2] = Math.max(bounds[2], px);
        bounds[3] = Math.max(bounds[3], py);
        for (let dy = -1; dy <= 1; dy++)
          for (let dx = -1; dx <= 1; dx++) {
            const x = px + dx, y = py + dy;
            if (x < 0 || y < 0 || x >= 320 || y >= 200 || changed[y * 320 + x] !== 1) continue;
            changed[y * 320 + x] = 2;
            stack.push(y * 320 + x);
          }
      }
      sizes.push({ size, bounds });
    }
    return sizes;
  }, [name, region, skip]);
}

// The three touch screens: a tablet on its side, a phone upright and on its
// side. `canvas` is the size (CSS pixels) the canvas takes there, the
// largest that fits beside or below the page's controls, whole scale or
// not; `below` whether the controls stand below it.
const touchScreens = [
  { name: "a tablet at 1024x768", width: 1024, height: 768, ratio: 1, canvas: [1024, 640], below: true },
  { name: "a phone upright at 390x844", width: 390, height: 844, ratio: 2, canvas: [390, 243.5], below: true },
  { name: "a phone on its side at 844x390", width: 844, height: 390, ratio: 2, canvas: [624, 390], below: false },
];

// The page's controls that show and are smaller than a finger: less than 44
// CSS pixels in their short side; and the names of those measured.
async function controlSizes(page) {
  return page.evaluate(() => {
    const measured = [], small = [];
    for (const e of document.querySelectorAll("button, select, input, label.button")) {
      const r = e.getBoundingClientRect();
      if (r.width === 0 || r.height === 0 || getComputedStyle(e).visibility === "hidden") continue;
      const name = e.id || e.title || e.textContent.trim();
      measured.push(name);
      if (Math.min(r.width, r.height) < 44) small.push(`${name} ${r.width} by ${r.height}`);
    }
    return { measured, small };
  });
}
async function expectFingerSized(page, what, names = []) {
  const { measured, small } = await controlSizes(page);
  assert.deepEqual(small, [], `${what}: controls smaller than a finger`);
  for (const name of names) assert.ok(measured.includes(name), `${what}: ${name} was not measured (${measured.join(", ")})`);
  return measured;
}
// A tap on the row of the page's list (menu entries, files) that reads
// `label` (its name, without the key at its end).
async function tapListRow(page, label) {
  const row = page.locator("#lists button", { has: page.locator("span", { hasText: new RegExp(`^${label.replace(/[.+]/g, "\\$&")}$`) }) });
  await row.waitFor({ timeout: 15000 });
  await row.tap();
}
// Until the program has taken the tool chosen: a finger at screen pixel
// (x, y) paints as it goes down.
async function waitForPainting(page, [x, y]) {
  await page.waitForFunction(([px, py]) => Module._PelmoraFingerAt(px, py) === 2, [x, y], { timeout: 15000 })
    .catch(() => assert.fail(`a finger at (${x}, ${y}) would not paint`));
}
async function listRows(page) {
  await page.waitForFunction(() => !document.getElementById("lists").hidden, null, { timeout: 15000 });
  return page.evaluate(() => [...document.querySelectorAll("#lists .rows button")].map((b) => b.textContent));
}

// The native run of what the touch tests do with the program, up to where
// their pictures part: the start boxes, the Tools menu opened and its
// Marker chosen, the text tool's prompt with "HI" typed and the text
// stamped, a right-button dab held, then the pointer tool.
let touchNative = null;
function touchNativeFrames() {
  if (touchNative) return touchNative;
  const shots = path.join(work, "touch-shots");
  fs.mkdirSync(shots, { recursive: true });
  const shot = (name) => path.join(shots, `${name}.png`);
  runNative(`${startBoxesScript(shot)}screenshot ${shot("main")}
move 90 20
wait 50
down left
wait 50
up left
wait 50
screenshot ${shot("menu")}
move 114 55
wait 50
down left
wait 50
up left
${cycleScript(shot, "marker")}key 6
${cycleScript(shot, "text-tool")}move ${TextAt.join(" ")}
wait 50
down left
wait 50
up left
wait 50
key H
key I
wait 20
screenshot ${shot("typed-on")}
wait 101
screenshot ${shot("typed-off")}
key Enter
wait 50
key 1
wait 300
screenshot ${shot("stamped")}
key 3
move ${DabAt.join(" ")}
wait 50
down right
${cycleScript(shot, "held")}up right
wait 50
key 1
wait 300
screenshot ${shot("dab")}
`, path.join(work, "touch-native"));
  touchNative = shot;
  return shot;
}

// Where the text is stamped and the dab held, where a finger rests beside
// the picture, and the stroke's corners.
const TextAt = [8, 42];
const DabAt = [10, 88];
const RestAt = [200, 120];
const StrokeCorners = [[28, 58], [45, 85], [58, 62]];
// The picture window's inside on the start screen; the pointer's arrow at
// the dab, and the cursor at the stroke's end, left out of the stroke.
const PictureInside = [2, 38, 65, 101];
const InputBoxRect = [89, 74, 231, 126];
const StrokeSkips = [[9, 87, 25, 101], [56, 60, 65, 80]];

for (const screen of touchScreens) {
  test(`on ${screen.name} a finger and the page's controls do what the mouse and keys do`, async () => {
    const shot = touchNativeFrames();
    const context = await browser.newContext({ viewport: { width: screen.width, height: screen.height },
                                               deviceScaleFactor: screen.ratio, hasTouch: true, isMobile: true });
    try {
      const page = await openPage(context);
      const session = await context.newCDPSession(page);
      assert.equal(await page.evaluate(() => Pelmora.touchScreen), true);
      // The canvas fills its space beside or below the controls, at the
      // largest scale that fits, whole or not, from the page's top (the
      // header folded into one button); pinch and double-tap zoom are off
      // over it.
      const box = await page.locator("#screen").boundingBox();
      assert.ok(Math.abs(box.width - screen.canvas[0]) <= 1 && Math.abs(box.height - screen.canvas[1]) <= 1,
                `the canvas stands at ${box.width} by ${box.height}, not ${screen.canvas.join(" by ")}`);
      assert.equal(box.y, 0, "the canvas does not start at the page's top");
      assert.equal(await page.evaluate(() => document.body.classList.contains("below")), screen.below);
      assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector("header")).display), "none");
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).touchAction), "none");
      assert.equal(await page.evaluate(() => document.getElementById("help").textContent.includes("second finger")), true);
      // Every control a finger's size; the header's, once its button has
      // opened it.
      await expectFingerSized(page, "the controls", ["page", "keys", "right", "Enter", "Esc", "Tool 1", "Tool 0"]);
      await page.locator("#page").tap();
      await expectFingerSized(page, "the header opened", ["put", "files", "download", "fullscreen", "unfold"]);
      await page.locator("#unfold").tap();
      assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector("header")).display), "none");

      // The start boxes: OK twice, then a tap on the canvas where the
      // native run's pointer stands.
      await waitForFrame(page, shot("box1"), "the first start box");
      await waitForBox(page, 3, "the first start box");
      assert.deepEqual(await answersShown(page), ["OK"]);
      await tapButton(page, "#answers", "OK");
      await waitForFrame(page, shot("box2"), "the second start box");
      await tapButton(page, "#answers", "OK");
      await waitForFrame(page, shot("box3"), "the third start box");
      await tapScreen(page, session, 160, 100, 0);
      await waitForFrame(page, shot("main"), "the main screen after the start boxes");
      await waitForBox(page, 0, "the main screen");
      assert.deepEqual(await answersShown(page), []);

      // A 30 ms tap opens the Tools menu, and the page lists its entries in
      // rows a finger can hit; a tap on Marker chooses it as a click on the
      // entry does.
      await tapScreen(page, session, 90, 20, 30);
      await waitForFrame(page, shot("menu"), "the Tools menu after a 30 ms tap");
      assert.deepEqual(await listRows(page), ["Pointer1", "Zoom2", "Marker3", "H Roller4", "V Roller5", "Text6",
                                              "Droper7", "Shape8", "Selecter9", "FX/Fill0", "Pal EditorP"]);
      await expectFingerSized(page, "the Tools menu's list", ["Marker"]);
      await tapListRow(page, "Marker");
      await waitForFrame(page, cycleFrames(shot, "marker"), "the marker chosen");
      assert.equal(await page.evaluate(() => document.getElementById("lists").hidden), true, "the list stays");

      // The text tool: its prompt brings up the page's key field, whose
      // input types into it; Enter on the strip stamps the text.
      await tapButton(page, "#strip", "6");
      await waitForFrame(page, cycleFrames(shot, "text-tool"), "the text tool chosen");
      await tapScreen(page, session, ...TextAt, 0);
      await waitForBox(page, 4, "the text tool's prompt");
      assert.equal(await page.evaluate(() => document.activeElement.id), "keys", "the key field is not focused");
      await page.keyboard.insertText("HI");
      // The box as the native run shows it: the pointer's place shown
      // beside it depends on when the program last made a pass.
      await waitForRegion(page, [shot("typed-on"), shot("typed-off")], InputBoxRect, "the prompt with HI typed");
      await tapButton(page, "#strip", "Enter");
      await waitForBox(page, 0, "the prompt closed");
      assert.equal(await page.evaluate(() => document.activeElement.id), "screen", "the canvas did not take the keys back");
      await tapButton(page, "#strip", "1");
      await waitForFrame(page, shot("stamped"), "the text stamped");

      // The right button on the picture: Right on the strip, then a finger
      // held; and with Right off a finger that paints while another rests
      // beside the picture.
      await tapButton(page, "#strip", "3");
      await tapButton(page, "#strip", "Right");
      assert.equal(await page.locator("#right").getAttribute("aria-pressed"), "true");
      await waitForPainting(page, DabAt);
      await fingers(session, "touchStart", [await screenPoint(page, ...DabAt)]);
      await waitForFrame(page, cycleFrames(shot, "held"), "the right colour's dab under the finger, Right on");
      await fingers(session, "touchEnd", []);
      await tapButton(page, "#strip", "Right");
      assert.equal(await page.locator("#right").getAttribute("aria-pressed"), "false");
      // The dab taken back first: the second finger paints it again.
      await tapButton(page, "#strip", "Z");
      await fingers(session, "touchStart", [await screenPoint(page, ...RestAt)]);
      await fingers(session, "touchStart", [await screenPoint(page, ...RestAt), await screenPoint(page, ...DabAt)]);
      await waitForFrame(page, cycleFrames(shot, "held"), "the right colour's dab under a second finger");
      await fingers(session, "touchEnd", []);
      await tapButton(page, "#strip", "1");
      await waitForFrame(page, shot("dab"), "the dab, and the pointer tool");

      // A stroke by a finger across the picture: one connected piece.
      await keepCanvas(page, "before-stroke");
      await tapButton(page, "#strip", "3");
      await waitForPainting(page, StrokeCorners[0]);
      await fingers(session, "touchStart", [await screenPoint(page, ...StrokeCorners[0])]);
      for (let i = 1; i < StrokeCorners.length; i++) {
        const [x0, y0] = StrokeCorners[i - 1], [x1, y1] = StrokeCorners[i];
        for (let step = 1; step <= 8; step++)
          await fingers(session, "touchMove", [await screenPoint(page, x0 + (x1 - x0) * step / 8, y0 + (y1 - y0) * step / 8)]);
      }
      await fingers(session, "touchEnd", []);
      await tapButton(page, "#strip", "1");
      // From the first corner to the last, less what the skips take.
      const spans = (piece) => piece.bounds[2] - piece.bounds[0] >= 25 && piece.bounds[3] - piece.bounds[1] >= 20;
      let pieces = [];
      const deadline = Date.now() + 15000;
      while (Date.now() < deadline) {
        pieces = await changedPieces(page, "before-stroke", PictureInside, StrokeSkips);
        if (pieces.length === 1 && spans(pieces[0])) break;
        await page.waitForTimeout(50);
      }
      if (pieces.length !== 1 || !spans(pieces[0])) await saveCanvas(page, `failed-stroke-${screen.width}x${screen.height}.png`);
      assert.equal(pieces.length, 1, `the stroke is ${pieces.length} pieces: ${JSON.stringify(pieces)}`);
      assert.ok(spans(pieces[0]), `the stroke spans only ${JSON.stringify(pieces[0].bounds)}`);

      // Save As from the File menu's list, under a name typed with the key
      // field.
      await tapScreen(page, session, 15, 20, 30);
      await tapListRow(page, "Save As");
      await waitForBox(page, 4, "the save dialog");
      assert.equal(await page.evaluate(() => document.activeElement.id), "keys");
      await page.keyboard.insertText("TOUCH.DPC");
      await tapButton(page, "#strip", "Enter");
      await page.waitForFunction(() => Pelmora.filesStored && FS.analyzePath("/c/TOUCH.DPC").exists, null, { timeout: 15000 });
      // The start screen's picture, 31 by 31: the header's two words (size
      // - 1) and a word a pixel.
      const saved = await readPageFile(page, "TOUCH.DPC");
      assert.equal(saved.length, 4 + 2 * 31 * 31, "TOUCH.DPC's size");
      assert.deepEqual([saved.readInt16LE(0), saved.readInt16LE(2)], [30, 30], "TOUCH.DPC's header");
      await waitForBox(page, 0, "the save dialog closed");

      // Esc from the strip asks; No stays, Yes leaves.
      await tapButton(page, "#strip", "Esc");
      await waitForBox(page, 1, "the exit box");
      assert.deepEqual(await answersShown(page), ["Yes", "No"]);
      await tapButton(page, "#answers", "No");
      await waitForBox(page, 0, "the exit box answered No");
      assert.equal(await page.evaluate(() => Pelmora.exitCode), undefined, "the program ended after No");
      await tapButton(page, "#strip", "Esc");
      await waitForBox(page, 1, "the exit box again");
      await tapButton(page, "#answers", "Yes");
      assert.equal(await waitForExit(page), 0);
    } finally {
      await context.close();
    }
  });
}

// Where a finger and a mouse press paint in the tap-to-paint race, on a
// picture of 40 by 40 at zoom 2: the marker's dab of one picture pixel,
// (8, 10) under (20, 60) and (18, 20) under (40, 80), and the screen pixel
// of each left of the cursor.
const FingerDab = { at: [20, 60], pixel: [19, 60] };
const MouseDab = { at: [40, 80], pixel: [39, 80] };
// Colours 40, 200 and 7 of the interface palette (48 7 8, 19 32 0, 44 44 44),
// widened to 8 bits.
const Colour40 = [195, 28, 32];
const Colour200 = [77, 130, 0];
const Colour7 = [178, 178, 178];
// The left and right colours' swatches in the control panel, and a pixel of
// the picture's first row once a picture of colour 7 is open.
const LeftSwatch = [30, 171];
const RightSwatch = [30, 180];
const LoadedPixel = [4, 41];

// In the page, from the next finger or button going down: the time until
// the canvas shows `rgb` at screen pixel `pixel`, and at which of the
// program's waits begun after the press it showed (each pass of the main
// loop presents its frame and then waits).
function armPaintClock(page, pixel, rgb) {
  return page.evaluate(([[x, y], want]) => {
    const context = document.getElementById("screen").getContext("2d");
    const clock = { down: null, waits: 0, ms: null, wait: null };
    window.__paint = clock;
    window.addEventListener("pointerdown", () => { clock.down = performance.now(); }, { capture: true, once: true });
    if (!window.__paintSleep) {
      window.__paintSleep = Pelmora.sleep;
      Pelmora.sleep = function (ms) {
        const c = window.__paint;
        if (c && c.down !== null && c.wait === null) {
          c.waits++;
          const d = context.getImageData(c.x, c.y, 1, 1).data;
          if (d[0] === c.want[0] && d[1] === c.want[1] && d[2] === c.want[2]) {
            c.ms = performance.now() - c.down;
            c.wait = c.waits;
          }
        }
        return window.__paintSleep(ms);
      };
    }
    clock.x = x;
    clock.y = y;
    clock.want = want;
  }, [pixel, rgb]);
}
async function paintClock(page, what) {
  await page.waitForFunction(() => window.__paint.wait !== null, null, { timeout: 15000 })
    .catch(() => assert.fail(`${what}: the dab did not show`));
  return page.evaluate(() => window.__paint);
}

// The canvas shows `rgb` at screen pixel (x, y), within 15 s.
async function waitForColour(page, [x, y], rgb, what) {
  const deadline = Date.now() + 15000;
  let have;
  while (Date.now() < deadline) {
    have = await canvasColour(page, x, y);
    if (have.join() === rgb.join()) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: (${x}, ${y}) shows ${have}, not ${rgb}`);
}

// The start boxes answered with the page's OK.
async function passBoxesByFinger(page) {
  await page.evaluate(() => {
    const told = Pelmora.boxWaits;
    window.__boxes = 0;
    Pelmora.boxWaits = (what) => { if (what === 3) window.__boxes++; told(what); };
  });
  for (let box = 1; box <= 3; box++) {
    await page.waitForFunction((n) => window.__boxes >= n && Pelmora.boxWaitsFor === 3, box, { timeout: 30000 });
    await tapButton(page, "#answers", "OK");
  }
  await waitForBox(page, 0, "the main screen");
}

for (const screen of touchScreens) {
  test(`on ${screen.name} a finger paints as it goes down, and takes a colour and a file from the page's lists`,
       async () => {
    const context = await browser.newContext({ viewport: { width: screen.width, height: screen.height },
                                               deviceScaleFactor: screen.ratio, hasTouch: true, isMobile: true });
    try {
      const page = await openPage(context);
      const session = await context.newCDPSession(page);
      // A picture of 40 by 40 pixels of colour 7 in C:.
      const silver = [39, 0, 39, 0];
      for (let i = 0; i < 1600; i++) silver.push(7, 0);
      await page.evaluate((bytes) => FS.writeFile("/c/SILVER.DPC", new Uint8Array(bytes)), silver);
      await passBoxesByFinger(page);

      // A tap on the palette strip: the 256 colours, each a finger's size,
      // for the left colour; a tap on colour 40 takes it, as a click on the
      // strip's colour 40 does.
      await tapScreen(page, session, 150, 175, 30);
      await page.waitForFunction(() => document.querySelectorAll("#lists .swatches button").length === 256, null,
                                 { timeout: 15000 });
      assert.equal(await page.locator("#lists .bar button", { hasText: "Left" }).getAttribute("aria-pressed"), "true");
      await expectFingerSized(page, "the colours", ["Colour 0", "Colour 255", "Close"]);
      assert.equal(await page.locator("#lists .swatches button[data-index='40']").evaluate((b) => getComputedStyle(b).backgroundColor),
                   `rgb(${Colour40.join(", ")})`);
      await page.locator("#lists .swatches button[data-index='40']").tap();
      await waitForColour(page, LeftSwatch, Colour40, "the left colour chosen from the list");
      // Held on the strip: the list for the right colour; colour 200.
      await fingers(session, "touchStart", [await screenPoint(page, 150, 175)]);
      await page.waitForFunction(() => document.querySelectorAll("#lists .swatches button").length === 256, null,
                                 { timeout: 15000 });
      await fingers(session, "touchEnd", []);
      assert.equal(await page.locator("#lists .bar button", { hasText: "Right" }).getAttribute("aria-pressed"), "true");
      await page.locator("#lists .swatches button[data-index='200']").tap();
      await waitForColour(page, RightSwatch, Colour200, "the right colour chosen from the list");
      await waitForColour(page, LeftSwatch, Colour40, "the left colour kept");

      // File's Load File from the menu's list; the dialog's entries as a
      // list, where a tap on SILVER.DPC opens it as a double click does.
      await tapScreen(page, session, 20, 20, 30);
      await tapListRow(page, "Load File");
      await waitForBox(page, 4, "the load dialog");
      assert.ok((await listRows(page)).includes("SILVER.DPC"), "the dialog's list has no SILVER.DPC");
      await expectFingerSized(page, "the dialog's list", ["SILVER.DPC", "File type", "Cancel"]);
      await tapListRow(page, "SILVER.DPC");
      await waitForBox(page, 0, "the dialog closed");
      await waitForColour(page, LoadedPixel, Colour7, "SILVER.DPC opened");
      assert.equal(await page.evaluate(() => document.getElementById("lists").hidden), true, "the list stays");

      // Tap to paint, from the finger going down, beside a mouse press: the
      // finger's dab shows at the first pass after it went down.
      await tapButton(page, "#strip", "3");
      await waitForPainting(page, FingerDab.at);
      await armPaintClock(page, FingerDab.pixel, Colour40);
      await fingers(session, "touchStart", [await screenPoint(page, ...FingerDab.at)]);
      const finger = await paintClock(page, "the finger's dab");
      await fingers(session, "touchEnd", []);
      await page.mouse.move(...(await screenPoint(page, ...MouseDab.at)));
      await armPaintClock(page, MouseDab.pixel, Colour40);
      await page.mouse.down();
      const mouse = await paintClock(page, "the mouse's dab");
      await page.mouse.up();
      console.log(`# tap to paint on ${screen.name}: a finger ${finger.ms.toFixed(1)} ms (at wait ${finger.wait} after ` +
                  `it went down), a mouse press ${mouse.ms.toFixed(1)} ms (at wait ${mouse.wait})`);
      assert.equal(finger.wait, 1, "the finger's dab did not show at the first pass after it went down");
    } finally {
      await context.close();
    }
  });
}

test("with ?classic a touch screen gets the page as it was", async () => {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1,
                                             hasTouch: true, isMobile: true });
  try {
    const page = await openPage(context, "?classic");
    assert.equal(await page.evaluate(() => Pelmora.touchScreen), false);
    assert.equal(await page.evaluate(() => document.querySelectorAll("#touch, #stage, #keys, #strip, #lists").length), 0);
    // The whole scale that fits, however little of the space it covers.
    const box = await page.locator("#screen").boundingBox();
    assert.deepEqual([box.width, box.height], [320, 200]);
    // The header's controls a finger's size all the same.
    await expectFingerSized(page, "the header", ["put", "files", "download", "fullscreen"]);
  } finally {
    await context.close();
  }
});

// ------------------------------------------------------------ the planned windows in the page

// A DPC picture of width by height pixels, colours counting up from first.
function dpcBytes(width, height, first) {
  const bytes = [(width - 1) & 255, (width - 1) >> 8, (height - 1) & 255, (height - 1) >> 8];
  for (let i = 0; i < width * height; i++) bytes.push((first + i) % 256, 0);
  return Buffer.from(bytes);
}

// A file dropped on the canvas, as the browser gives it: a DataTransfer
// holding one File of `bytes` named `name`, over the canvas and let go.
async function dropOnCanvas(page, name, bytes) {
  await page.evaluate(([fileName, base64]) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName, { type: "application/octet-stream" }));
    const canvas = document.getElementById("screen");
    const box = canvas.getBoundingClientRect();
    const at = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
    for (const type of ["dragenter", "dragover", "drop"])
      canvas.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true, ...at }));
  }, [name, bytes.toString("base64")]);
}

// A picture dropped on the canvas opens as the native script's `drop` opens
// the same file, and a palette dropped after it loads as "[" loads it; the
// page keeps a copy of each in C:'s current folder.
test("a picture and a palette dropped on the canvas open as the native drop opens them", async () => {
  const folder = path.join(work, "drop-native");
  const shots = path.join(work, "drop-shots");
  fs.mkdirSync(shots, { recursive: true });
  fs.mkdirSync(folder, { recursive: true });
  const shot = (name) => path.join(shots, `${name}.png`);
  const picture = dpcBytes(40, 30, 17);
  const palette = Buffer.from(Array.from({ length: 768 }, (_, i) => (i * 5 + (i >> 4)) % 64));
  // The palette under a name of its own: beside the picture as DROPPED.PAL
  // it would be the picture's, loaded with it.
  fs.writeFileSync(path.join(folder, "DROPPED.DPC"), picture);
  fs.writeFileSync(path.join(folder, "COLOURS.PAL"), palette);
  runNative(`${startBoxesScript(shot)}screenshot ${shot("main")}
drop DROPPED.DPC
wait 300
screenshot ${shot("picture")}
state ${path.join(shots, "picture-state.txt")}
drop COLOURS.PAL
wait 300
screenshot ${shot("palette")}
`, folder);
  assert.match(fs.readFileSync(path.join(shots, "picture-state.txt"), "utf8"), /^PicWidth=40$/m,
               "the native drop did not open the picture");
  const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
  try {
    const page = await openPage(context);
    await passStartBoxes(page, shot);
    await waitForFrame(page, shot("main"), "the main screen");
    await dropOnCanvas(page, "DROPPED.DPC", picture);
    await waitForFrame(page, shot("picture"), "the dropped picture opened");
    await dropOnCanvas(page, "COLOURS.PAL", palette);
    await waitForFrame(page, shot("palette"), "the dropped palette loaded");
    assert.ok((await readPageFile(page, "/c/DROPPED.DPC")).equals(picture), "C: holds no copy of the dropped picture");
    assert.ok((await readPageFile(page, "/c/COLOURS.PAL")).equals(palette), "C: holds no copy of the dropped palette");
  } finally {
    await context.close();
  }
});

// A setting changed in the Options is kept in the browser's storage: smooth
// strokes turned off in Controls (L, Space, Enter) are still off after a
// reload, as the Controls window shows it, and the stored file says so. The
// native run changes it and opens Controls again in the same run, where the
// change holds at once.
test("a setting changed in the Options is still there after a reload", async () => {
  const shots = path.join(work, "settings-shots");
  fs.mkdirSync(shots, { recursive: true });
  const shot = (name) => path.join(shots, `${name}.png`);
  runNative(`${startBoxesScript(shot)}screenshot ${shot("main")}
key L
wait 300
screenshot ${shot("controls")}
key Space
wait 300
screenshot ${shot("controls-changed")}
key Enter
wait 300
screenshot ${shot("kept")}
key L
wait 300
screenshot ${shot("controls-off")}
`, path.join(work, "settings-native"));
  const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
  try {
    const page = await openPage(context);
    await passStartBoxes(page, shot);
    await waitForFrame(page, shot("main"), "the main screen");
    await page.keyboard.press("Shift+L");
    await waitForFrame(page, shot("controls"), "the Controls window");
    await page.keyboard.press("Space");
    await waitForFrame(page, shot("controls-changed"), "smooth strokes turned off");
    await page.keyboard.press("Enter");
    await waitForFrame(page, shot("kept"), "the setting kept");
    await page.waitForFunction(() => FS.analyzePath("/config/pelmora/settings").exists && Pelmora.filesStored, null,
                               { timeout: 15000 });
    assert.match((await readPageFile(page, "/config/pelmora/settings")).toString(), /^smooth_strokes = off$/m);

    await page.reload();
    await page.waitForFunction(() => window.Pelmora && Pelmora.ready, null, { timeout: 30000 });
    await page.focus("#screen");
    assert.match((await readPageFile(page, "/config/pelmora/settings")).toString(), /^smooth_strokes = off$/m,
                 "the settings file did not outlast the reload");
    await passStartBoxes(page, shot);
    await waitForFrame(page, shot("main"), "the main screen after the reload");
    await page.keyboard.press("Shift+L");
    await waitForFrame(page, shot("controls-off"), "the Controls window after the reload, smooth strokes off");
  } finally {
    await context.close();
  }
});

// The palette editor (P) and the help window (? and Q) open in the page and
// close again, each frame the native run's: the chosen entry's red lowered
// by R and - twice and its green by G and -, all put back by Esc; a topic of the help opened by a click, back to the
// index by Backspace, closed by Esc; the about page closed by its cross.
// A press in the help acts as it goes down (a topic opens, the cross shows
// pressed): each button goes up once the canvas shows what its press did.
test("the palette editor and the help window open and close in the page", async () => {
  const shots = path.join(work, "windows-shots");
  fs.mkdirSync(shots, { recursive: true });
  const shot = (name) => path.join(shots, `${name}.png`);
  runNative(`${startBoxesScript(shot)}screenshot ${shot("main")}
key P
wait 300
screenshot ${shot("editor")}
key R
wait 50
key -
wait 50
key -
wait 50
key G
wait 50
key -
wait 300
screenshot ${shot("editor-changed")}
key Esc
wait 300
screenshot ${shot("editor-closed")}
key ?
wait 300
screenshot ${shot("help")}
move 60 80
wait 50
down left
wait 300
screenshot ${shot("topic")}
up left
wait 50
key Backspace
wait 300
screenshot ${shot("index-again")}
key Esc
wait 300
screenshot ${shot("help-closed")}
key Q
wait 300
screenshot ${shot("about")}
move 303 16
wait 50
down left
wait 300
screenshot ${shot("cross-pressed")}
up left
wait 300
screenshot ${shot("about-closed")}
`, path.join(work, "windows-native"));
  const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
  try {
    const page = await openPage(context);
    await passStartBoxes(page, shot);
    await waitForFrame(page, shot("main"), "the main screen");
    await page.keyboard.press("Shift+P");
    await waitForFrame(page, shot("editor"), "the palette editor");
    for (const key of ["Shift+R", "-", "-", "Shift+G", "-"]) await page.keyboard.press(key);
    await waitForFrame(page, shot("editor-changed"), "the entry's red two lower, its green one lower");
    await page.keyboard.press("Escape");
    await waitForFrame(page, shot("editor-closed"), "the palette editor closed, its palette put back");
    await page.keyboard.press("?");
    await waitForFrame(page, shot("help"), "the help's index");
    await page.mouse.move(...(await screenPoint(page, 60, 80)));
    await page.mouse.down();
    await waitForFrame(page, shot("topic"), "a topic of the help");
    await page.mouse.up();
    await page.keyboard.press("Backspace");
    await waitForFrame(page, shot("index-again"), "the index again");
    await page.keyboard.press("Escape");
    await waitForFrame(page, shot("help-closed"), "the help closed");
    await page.keyboard.press("Shift+Q");
    await waitForFrame(page, shot("about"), "the about page");
    await page.mouse.move(...(await screenPoint(page, 303, 16)));
    await page.mouse.down();
    await waitForFrame(page, shot("cross-pressed"), "the about page's cross pressed");
    await page.mouse.up();
    await waitForFrame(page, shot("about-closed"), "the about page closed by its cross");
    assert.equal(await page.evaluate(() => Pelmora.exitCode), undefined, "the program ended");
  } finally {
    await context.close();
  }
});

// ------------------------------------------------------------ the app

// The page installs as an app: its manifest (name, icon, standalone,
// landscape) and its service worker, which keeps every file of the page so
// that it starts with no network. A picture stored in C: opens after the
// server has stopped; then a new build's worker (another version) replaces
// the cache of the old one, and C: keeps the picture as it was.
test("the page installs as an app, starts with no network, and a new build replaces its files but not C:", async () => {
  // The build's worker: its version, a hash written by the build, and the
  // files it keeps, which are every other file of the page.
  const worker = fs.readFileSync(path.join(pageFolder, "sw.js"), "utf8");
  const version = (/const Version = "([0-9a-f]{16})";/.exec(worker) || [])[1];
  assert.ok(version, "sw.js holds no version");
  const kept = JSON.parse(/const Files = (\[[^\]]*\]);/.exec(worker)[1]);
  assert.deepEqual(kept.slice().sort(), fs.readdirSync(pageFolder).filter((f) => f !== "sw.js").sort());
  const manifest = JSON.parse(fs.readFileSync(path.join(pageFolder, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.name, "Pelmora Studio R2");
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.orientation, "landscape");
  assert.ok(manifest.icons.length && manifest.icons.every((icon) => kept.includes(icon.src)), "the manifest's icons");

  // A server of the page's own, stopped and started again on its port.
  let change = null;
  const own = http.createServer((request, response) => servePage(request, response, change));
  const listen = (port) => new Promise((resolve) => own.listen(port, "127.0.0.1", resolve));
  await listen(0);
  const port = own.address().port;
  const home = `http://127.0.0.1:${port}`;
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
    await page.goto(`${home}/index.html`);
    await page.waitForFunction(() => window.Pelmora && Pelmora.ready, null, { timeout: 30000 });
    // The files in the browser's cache once the worker of version `v`
    // controls the page and its cache is the only one.
    const cached = async (v) => {
      const deadline = Date.now() + 30000;
      let files = "";
      while (Date.now() < deadline && !files) {
        files = await page.evaluate(async (want) => {
          const names = await caches.keys();
          if (names.length !== 1 || !names[0].endsWith(` ${want}`) || !navigator.serviceWorker.controller) return "";
          const cache = await caches.open(names[0]);
          return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort().join();
        }, v);
        if (!files) await page.waitForTimeout(100);
      }
      return files;
    };
    assert.equal(await cached(version), kept.slice().sort().join(), "the files kept");
    // Nothing keeps the browser from installing it, but that the test's
    // browser profile is a private one.
    const session = await context.newCDPSession(page);
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), [],
                     "the browser would not install the page");

    // A picture of 4 by 3 pixels of colour 7 stored in C:.
    const picture = [3, 0, 2, 0];
    for (let i = 0; i < 12; i++) picture.push(7, 0);
    await page.evaluate((bytes) => FS.writeFile("/c/KEPT.DPC", new Uint8Array(bytes)), picture);
    await page.waitForFunction(() => Pelmora.filesStored && FS.analyzePath("/c/KEPT.DPC").exists, null, { timeout: 15000 });

    // No server: the page comes from the worker's cache and opens it.
    own.closeAllConnections();
    await new Promise((resolve) => own.close(resolve));
    await page.goto(`${home}/index.html?picture=KEPT.DPC`);
    await page.waitForFunction(() => window.Pelmora && Pelmora.ready, null, { timeout: 30000 });
    await waitForBox(page, 3, "the first start box with no network");
    await waitForColour(page, LoadedPixel, Colour7, "KEPT.DPC opened with no network");

    // A new build: the worker of another version, the files as they are.
    const next = version.split("").reverse().join("");
    change = (file) => (path.basename(file) === "sw.js" ? worker.replace(version, next) : null);
    await listen(port);
    await page.reload();
    await page.waitForFunction(() => window.Pelmora && Pelmora.ready, null, { timeout: 30000 });
    assert.equal(await cached(next), kept.slice().sort().join(), "the new build's files kept");
    assert.deepEqual([...(await readPageFile(page, "/c/KEPT.DPC"))], picture, "C:\\KEPT.DPC changed over the update");
  } finally {
    await context.close();
    own.closeAllConnections();
    own.close();
  }
});
