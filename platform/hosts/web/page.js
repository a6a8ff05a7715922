// The page's side of the web host (web_host.cpp): the canvas, the input
// events queued for the program's next wait, the tones, and drive C: in the
// browser's storage. Loaded before the program's script, which reads
// `Module` as it starts.
//
// The page's address chooses what the program runs with:
//   ?script=NAME    a scripted run: NAME in C: (put there by "Put files into
//                   C:"), else fetched from beside the page
//   ?picture=NAME   the picture to open
//   ?aspect         4:3 pixels
//   ?classic        the program exactly as it was (--classic)
//   ?planned        the planned program even when the settings say classic
//                   (--planned)
//   ?scale=N        at most scale N
//   ?record=NAME    write every input of the run into C:NAME as a script
//
// In the planned program (no ?classic) a touch screen gets the page's own
// controls beside the canvas, and lists a finger can hit: see "touch
// screens" below.
"use strict";

var Pelmora = (function () {
  const canvas = document.getElementById("screen");
  const area = document.getElementById("area");
  const context = canvas.getContext("2d", { alpha: false });
  const statusLine = document.getElementById("status");
  const output = document.getElementById("output");
  const fileList = document.getElementById("files");
  const address = new URLSearchParams(location.search);
  const planned = !address.has("classic");

  const self = {
    exitCode: undefined,     // set when the program has ended
    firstFrameMs: undefined, // the first frame on the canvas, since the page began
    filesStored: true,       // C: is in the browser's storage as the program left it
    ready: false,            // the program is running
    tones: 0,                // tones sounded
    presented: 0,            // screen pixels put on the canvas
    boxWaitsFor: 0,          // what the program's box waits for (0 nothing, 1 a yes or no, 2 any key,
                             // 3 a click or a key, 4 typed text)
  };

  function say(text) {
    statusLine.textContent = text;
  }
  function print(text) {
    output.textContent += text + "\n";
    output.scrollTop = output.scrollHeight;
  }

  // ------------------------------------------------------------ the screen

  let image = null;
  self.present = function (heap, pixels, x, y, w, h) {
    // The canvas's pixels are read from the program's memory where they are.
    if (!image || image.data.buffer !== heap.buffer || image.pointer !== pixels) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, 320 * 200 * 4), 320, 200);
      image.pointer = pixels;
    }
    context.putImageData(image, 0, 0, x, y, w, h);
    self.presented += w * h;
    if (self.firstFrameMs === undefined) {
      self.firstFrameMs = Math.round(performance.now());
      say("First frame after " + self.firstFrameMs + " ms");
    }
  };
  self.clear = function () {
    context.fillStyle = "#000";
    context.fillRect(0, 0, 320, 200);
  };
  self.place = function (width, height) {
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
  };

  // ------------------------------------------------------------ input

  // Events wait here for the program's next wait or blocking key read.
  const queue = [];
  let wake = null;
  function push(event) {
    const last = queue[queue.length - 1];
    // Moves between two reads: only the last place counts (a finger's press
    // keeps its own place).
    if (last && event.kind === 3 && last.kind === 3 && last.fields[2] === event.fields[2] && !last.press) {
      queue[queue.length - 1] = event;
    } else if (queue.length < 512) {
      queue.push(event);
    }
    if (wake) wake();
  }
  self.takeEvent = function () {
    return queue.shift();
  };
  self.sleep = function (ms) {
    return new Promise(function (resolve) {
      if (queue.length) return resolve();
      const timer = setTimeout(done, ms);
      function done() {
        clearTimeout(timer);
        wake = null;
        resolve();
      }
      wake = done;
    });
  };

  // The space the canvas may fill: the area, or on a touch screen the part
  // of it beside the page's controls. The planned program may fill it at a
  // fractional scale, and on a touch screen always takes the largest scale
  // that fits, whole or not.
  let canvasSpace = area;
  function pushArea() {
    const ratio = window.devicePixelRatio || 1;
    push({ kind: 5, fields: [Math.floor(canvasSpace.clientWidth * ratio), Math.floor(canvasSpace.clientHeight * ratio),
                             !planned ? 0 : canvasSpace === area ? 1 : 2, 0, 0] });
  }
  function areaChanged() {
    if (canvasSpace !== area) {
      arrange();
      placeList();
    }
    pushArea();
  }
  const areaWatch = new ResizeObserver(areaChanged);
  areaWatch.observe(area);
  window.addEventListener("resize", areaChanged);
  pushArea();

  function pointer(event) {
    const ratio = window.devicePixelRatio || 1;
    push({ kind: 3, fields: [Math.floor(event.offsetX * ratio), Math.floor(event.offsetY * ratio), event.buttons & 3, 0, 0] });
  }
  canvas.addEventListener("pointerdown", function (event) {
    if (byTouch(event)) return;
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    startAudio();
    pointer(event);
    event.preventDefault();
  });
  canvas.addEventListener("pointermove", function (event) {
    if (!byTouch(event)) pointer(event);
  });
  canvas.addEventListener("pointerup", function (event) {
    if (!byTouch(event)) pointer(event);
  });
  canvas.addEventListener("contextmenu", function (event) {
    event.preventDefault();
  });

  // Every key goes to the program while the canvas has the keyboard: the
  // browser's own shortcuts (F1 help, F3 find, F5 reload, Ctrl+S, ...) are
  // kept away from it. Alt+Enter toggles full screen and never reaches it.
  function keyDown(event) {
    event.preventDefault();
    startAudio();
    if (event.key === "Enter" && event.altKey) {
      if (!event.repeat) toggleFullScreen();
      return;
    }
    const altGr = event.getModifierState && event.getModifierState("AltGraph");
    const typed = event.key.length === 1 ? event.key.charCodeAt(0) : 0;
    push({
      kind: 1,
      fields: [typed, event.shiftKey ? 1 : 0, event.ctrlKey && !altGr ? 1 : 0, event.altKey && !altGr ? 1 : 0,
               event.repeat ? 1 : 0],
      code: event.code,
    });
  }
  function keyUp(event) {
    event.preventDefault();
    push({ kind: 2, fields: [0, 0, 0, 0, 0], code: event.code });
  }
  function keyboardLeft(event) {
    // The page's own key field (touch screens) takes the keys on the
    // canvas's behalf.
    if (event.relatedTarget && (event.relatedTarget === canvas || event.relatedTarget.id === "keys")) return;
    push({ kind: 4, fields: [0, 0, 0, 0, 0] });
  }
  canvas.addEventListener("keydown", keyDown);
  canvas.addEventListener("keyup", keyUp);
  canvas.addEventListener("blur", keyboardLeft);

  // ------------------------------------------------------------ touch screens

  // In the planned program a finger works the canvas as the mouse does, and
  // the page puts its own controls beside the canvas or below it: the
  // header folded into one button, Yes, No and OK for the program's boxes, a
  // field that brings up the device's keyboard when the program waits for
  // typed text, and a strip of the keys the program needs most. Every
  // control feeds the same key events as the keyboard. Where the screen's
  // own targets are too small for a finger, the page shows lists of its
  // own: the open menu's entries, the file dialog's entries, the palette's
  // 256 colours. With ?classic none of this is there; the header's controls
  // are finger-sized on a touch screen in both programs.
  const fingers = navigator.maxTouchPoints > 0 || (window.matchMedia && matchMedia("(pointer: coarse)").matches);
  const touchScreen = planned && fingers;
  if (fingers) document.body.classList.add("fingers");
  const Touch = {
    HoldMs: 500,      // a finger held this long without moving: the right button
    SlopPixels: 10,   // how far (CSS pixels) a finger may move and still tap or hold
    ClickBoxHoldMs: 100,  // a tap's button held down at least this long in a box that watches it
    MenuWaitMs: 1000, // how long a tap on a menu title waits for the program to open its menu
  };
  // BoxWaits of the program (platform.h).
  const Waits = { Nothing: 0, Answer: 1, AnyKey: 2, Click: 3, Text: 4, AnswerOrCancel: 5 };
  // What a finger lands on (shell/touch.h).
  const Lands = { Other: 0, Strip: 1, Paints: 2, MenuTitle: 10 };
  let boxWaitsNow = Waits.Nothing;
  const touchControls = {};

  // Pointer events of a finger are the touch screen's; a pen and a mouse
  // keep the mouse's handling.
  function byTouch(event) {
    return touchScreen && event.pointerType === "touch";
  }

  // A key pressed and let go, as the keyboard gives it: `code` the key's
  // place, `typed` the character it types (0 for none).
  function sendKey(code, typed, shift) {
    startAudio();
    push({ kind: 1, fields: [typed || 0, shift ? 1 : 0, 0, 0, 0], code: code });
    push({ kind: 2, fields: [0, 0, 0, 0, 0], code: code });
  }

  // A character from the device's keyboard as the key of a US keyboard that
  // types it; characters no key types are dropped.
  const shiftedKeys = { "~": "Backquote", "!": "Digit1", "@": "Digit2", "#": "Digit3", "$": "Digit4", "%": "Digit5",
    "^": "Digit6", "&": "Digit7", "*": "Digit8", "(": "Digit9", ")": "Digit0", "_": "Minus", "+": "Equal",
    "{": "BracketLeft", "}": "BracketRight", "|": "Backslash", ":": "Semicolon", "\"": "Quote", "<": "Comma",
    ">": "Period", "?": "Slash" };
  const plainKeys = { "`": "Backquote", "-": "Minus", "=": "Equal", "[": "BracketLeft", "]": "BracketRight",
    "\\": "Backslash", ";": "Semicolon", "'": "Quote", ",": "Comma", ".": "Period", "/": "Slash", " ": "Space" };
  function sendCharacter(c) {
    if (c === "\n" || c === "\r") return sendKey("Enter", 0, false);
    if (c >= "a" && c <= "z") return sendKey("Key" + c.toUpperCase(), c.charCodeAt(0), false);
    if (c >= "A" && c <= "Z") return sendKey("Key" + c, c.charCodeAt(0), true);
    if (c >= "0" && c <= "9") return sendKey("Digit" + c, c.charCodeAt(0), false);
    if (plainKeys[c]) return sendKey(plainKeys[c], c.charCodeAt(0), false);
    if (shiftedKeys[c]) return sendKey(shiftedKeys[c], c.charCodeAt(0), true);
  }

  // The canvas point of a finger, in device pixels from the canvas's corner.
  function fingerPoint(x, y) {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    return [Math.floor((x - box.left) * ratio), Math.floor((y - box.top) * ratio)];
  }
  function fingerAt(x, y, buttons, press) {
    const [cx, cy] = fingerPoint(x, y);
    push({ kind: 3, fields: [cx, cy, buttons, 0, 0], press: !!press });
  }
  // The page's point at the middle of screen pixel (x, y), and a click there
  // with `buttons` (1 left, 2 right): the driver keeps the press for the
  // program's next pass.
  function pagePoint(x, y) {
    const box = canvas.getBoundingClientRect();
    return [box.left + (x + 0.5) * box.width / 320, box.top + (y + 0.5) * box.height / 200];
  }
  function clickScreen(x, y, buttons) {
    const [px, py] = pagePoint(x, y);
    fingerAt(px, py, buttons, true);
    fingerAt(px, py, 0);
  }

  // What the program answers the page (shell/touch.h), asked while it
  // waits; nothing before it runs, after it has ended, or where it has no
  // such answer (the key echo).
  function running() {
    return self.firstFrameMs !== undefined && self.exitCode === undefined && typeof Module === "object";
  }
  // The export is called straight: the runtime's ccall would take the
  // program's own wait, under way, for one of this call's and answer with a
  // promise. A text (`text`) comes back as the address of its bytes, ended
  // by a 0.
  function ask(name, values, text) {
    const call = Module["_" + name];
    if (!running() || typeof call !== "function") return text ? "" : 0;
    const answer = call.apply(null, values || []);
    if (!text) return answer;
    const heap = Module.HEAPU8;
    let end = answer;
    while (heap[end]) end++;
    return new TextDecoder().decode(heap.subarray(answer, end));
  }
  // The screen pixel under a page point, and what a finger there lands on.
  function screenPixel(x, y) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((x - box.left) * 320 / box.width), Math.floor((y - box.top) * 200 / box.height)];
  }
  function landsOn(x, y) {
    const [sx, sy] = screenPixel(x, y);
    return ask("PelmoraFingerAt", [sx, sy]);
  }

  // The finger that works the pointer: waiting (not yet a tap, a drag or a
  // hold), or holding the left or the right button down. Over the picture
  // with a tool that paints it holds its button from the moment it goes
  // down: the left one, or the right one while Right is on or while
  // another finger rests on the screen. Elsewhere a tap is a click when the
  // finger lifts, and a hold the right button.
  const finger = { id: null, state: "none", startX: 0, startY: 0, timer: 0, lands: 0, others: new Set() };
  let rightOn = false;  // the strip's Right: fingers paint with the right button
  function paintFrom(event, buttons) {
    canvas.setPointerCapture(event.pointerId);
    finger.id = event.pointerId;
    finger.state = buttons === 2 ? "right" : "left";
    finger.startX = finger.lastX = event.clientX;
    finger.startY = finger.lastY = event.clientY;
    fingerAt(event.clientX, event.clientY, buttons, true);
  }
  function fingerDown(event) {
    event.preventDefault();
    startAudio();
    if (boxWaitsNow !== Waits.Text) canvas.focus();
    const lands = landsOn(event.clientX, event.clientY);
    if (finger.id !== null) {
      if (lands === Lands.Paints) {
        // A finger on the picture while another rests: it paints with the
        // right button, and the resting one does nothing more.
        clearTimeout(finger.timer);
        if (finger.state === "left" || finger.state === "right") fingerAt(finger.lastX, finger.lastY, 0);
        finger.others.add(finger.id);
        paintFrom(event, 2);
        return;
      }
      // A second finger while the first waits: the right button at the
      // first one's place, held until the first is lifted.
      finger.others.add(event.pointerId);
      if (finger.state === "waiting") {
        clearTimeout(finger.timer);
        if (finger.lands === Lands.Strip) {
          finger.state = "none";
          finger.id = null;
          showColours(2);
          return;
        }
        finger.state = "right";
        fingerAt(finger.startX, finger.startY, 2, true);
      }
      return;
    }
    finger.lastX = event.clientX;
    finger.lastY = event.clientY;
    if (lands === Lands.Paints) {
      paintFrom(event, rightOn ? 2 : 1);
      return;
    }
    canvas.setPointerCapture(event.pointerId);
    finger.id = event.pointerId;
    finger.state = "waiting";
    finger.lands = lands;
    finger.startX = event.clientX;
    finger.startY = event.clientY;
    fingerAt(event.clientX, event.clientY, 0);
    finger.timer = setTimeout(function () {
      if (finger.state !== "waiting") return;
      if (finger.lands === Lands.Strip) {
        // Held on the palette strip: the colours to choose the right one.
        finger.state = "held";
        showColours(2);
        return;
      }
      finger.state = "right";
      fingerAt(finger.startX, finger.startY, 2, true);
    }, Touch.HoldMs);
  }
  function fingerMoved(event) {
    if (event.pointerId !== finger.id) return;
    event.preventDefault();
    finger.lastX = event.clientX;
    finger.lastY = event.clientY;
    if (finger.state === "held") return;
    if (finger.state === "waiting") {
      if (Math.hypot(event.clientX - finger.startX, event.clientY - finger.startY) <= Touch.SlopPixels) return;
      // A drag: the left button down where the finger went down, then along.
      clearTimeout(finger.timer);
      finger.state = "left";
      fingerAt(finger.startX, finger.startY, 1, true);
    }
    fingerAt(event.clientX, event.clientY, finger.state === "right" ? 2 : 1);
  }
  function fingerUp(event) {
    if (event.pointerId !== finger.id) {
      finger.others.delete(event.pointerId);
      return;
    }
    event.preventDefault();
    clearTimeout(finger.timer);
    const state = finger.state;
    finger.id = null;
    finger.state = "none";
    if (state === "waiting" && event.type === "pointerup") {
      if (finger.lands === Lands.Strip) {
        showColours(rightOn ? 2 : 1);
        return;
      }
      // A tap of any length: the left button down and up at the place. The
      // driver keeps the press for the program's next pass; a box that
      // watches the buttons itself must see the button down a while.
      fingerAt(finger.startX, finger.startY, 1, true);
      if (boxWaitsNow === Waits.Click) {
        const x = finger.startX, y = finger.startY;
        setTimeout(function () { fingerAt(x, y, 0); }, Touch.ClickBoxHoldMs);
      } else {
        fingerAt(finger.startX, finger.startY, 0);
      }
      // A menu title: its entries as a list once the program has opened it.
      if (finger.lands > Lands.MenuTitle) {
        menuWanted = performance.now();
        watch();
      }
    } else if (state === "left" || state === "right") {
      fingerAt(event.clientX, event.clientY, 0);
    }
  }

  // A button of the page's own that gives a key; it keeps the keyboard
  // where it was (the key field while the program waits for text).
  function pageButton(label, title, act) {
    const button = document.createElement("button");
    button.type = "button";
    button.tabIndex = -1;
    button.textContent = label;
    button.title = title;
    button.addEventListener("pointerdown", function (event) { event.preventDefault(); });
    button.addEventListener("click", function () {
      act();
      if (boxWaitsNow === Waits.Text && touchControls.keys) touchControls.keys.focus({ preventScroll: true });
    });
    return button;
  }
  function keyButton(label, title, code, typed, shift) {
    const button = pageButton(label, title, function () { sendKey(code, typed, shift); });
    button.dataset.code = code;
    return button;
  }

  // ------------------------------------------------------------ lists a finger can hit

  // One list at a time over the canvas: "menu" the open menu's entries,
  // "files" the file dialog's, "colours" the palette's.
  const lists = document.createElement("div");
  lists.id = "lists";
  lists.hidden = true;
  let listKind = null;
  let listFor = 0;       // the menu, or the dialog's listing, that the list shows
  let menuWanted = 0;    // when a tap on a menu title asked for its list
  let listingTaken = 0;  // the dialog's listing an entry was chosen from
  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function listButton(label, key, act) {
    const button = pageButton("", label, act);
    button.append(element("span", "", label));
    if (key) button.append(element("kbd", "", key));
    return button;
  }
  // The list over the canvas from screen row `fromRow` down to the foot of
  // the canvas's stage.
  function placeList() {
    if (listKind === null) return;
    const box = canvas.getBoundingClientRect();
    const stage = canvas.parentElement.getBoundingClientRect();
    const fromRow = listKind === "menu" ? 26 : listKind === "files" ? 57 : 0;
    const top = listKind === "colours" ? stage.top : box.top + box.height * fromRow / 200;
    const left = listKind === "colours" ? stage.left : box.left;
    lists.style.left = left + "px";
    lists.style.top = top + "px";
    lists.style.width = (listKind === "colours" ? stage.width : box.width) + "px";
    lists.style.height = Math.max(stage.bottom - top, 96) + "px";
  }
  function showList(kind, forWhat, parts) {
    lists.textContent = "";
    lists.className = kind;
    lists.append(...parts);
    listKind = kind;
    listFor = forWhat;
    lists.hidden = false;
    lists.scrollTop = 0;
    placeList();
    watch();
  }
  function closeList() {
    lists.hidden = true;
    lists.textContent = "";
    listKind = null;
    listFor = 0;
  }
  // A tap on the list's ground, beside its entries.
  lists.addEventListener("click", function (event) {
    if (event.target !== lists && !event.target.classList.contains("rows")) return;
    if (listKind === "menu") {
      // A click beside the menu's entries closes it.
      clickScreen(lists.closeX, lists.closeY, 1);
      menuWanted = 0;
    }
    if (listKind !== "files") closeList();
  });
  lists.addEventListener("contextmenu", function (event) { event.preventDefault(); });

  // The entry's text as the menu shows it: its name, and the key at its end.
  function entryParts(text) {
    const split = /^(.*\S)\s+(\S+)$/.exec(text);
    return split ? [split[1], split[2]] : [text, ""];
  }
  function showMenuList(text) {
    const lines = text.split("\n").filter(function (line) { return line; });
    const head = lines[0].split("\t");
    lists.closeX = Number(head[1]);
    lists.closeY = Number(head[2]);
    const rows = element("div", "rows");
    rows.setAttribute("role", "menu");
    rows.append(element("div", "title", head[3]));
    for (const line of lines.slice(1)) {
      const [x, y, entry] = line.split("\t");
      const [label, key] = entryParts(entry);
      const button = listButton(label, key, function () {
        // What a click on the entry sends the program.
        clickScreen(Number(x), Number(y), 1);
        menuWanted = 0;
        closeList();
      });
      button.setAttribute("role", "menuitem");
      rows.append(button);
    }
    showList("menu", Number(head[0]), [rows]);
  }

  function showFileList(text) {
    const lines = text.split("\n").filter(function (line) { return line; });
    const head = lines[0].split("\t");
    const listing = Number(head[0]);
    const bar = element("div", "bar");
    bar.append(element("div", "title", head[5]),
      listButton("File type", "", function () { clickScreen(Number(head[1]), Number(head[2]), 1); }),
      listButton("Cancel", "Esc", function () { clickScreen(Number(head[3]), Number(head[4]), 1); }));
    const rows = element("div", "rows");
    for (const line of lines.slice(1)) {
      const tab = line.indexOf("\t");
      const index = Number(line.slice(0, tab));
      rows.append(listButton(line.slice(tab + 1), "", function () {
        // As a double click on the entry: it opens, or the folder is entered.
        ask("PelmoraChooseFile", [index]);
        listingTaken = listing;
        closeList();
      }));
    }
    showList("files", listing, [bar, rows]);
  }

  // The 256 colours as the DAC holds them; a tap on one clicks the palette
  // strip's pixel of that colour with the left or the right button.
  function showColours(button) {
    const dacAt = ask("PelmoraDac");
    if (!dacAt) return;
    const dac = Module.HEAPU8.slice(dacAt, dacAt + 768);
    const colours = ask("PelmoraColours");
    const widen = function (v) { return (v << 2) | (v >> 4); };
    const css = function (i) {
      return "rgb(" + widen(dac[3 * i]) + "," + widen(dac[3 * i + 1]) + "," + widen(dac[3 * i + 2]) + ")";
    };
    let which = button;
    const bar = element("div", "bar");
    const sides = [1, 2].map(function (b) {
      const side = listButton(b === 1 ? "Left" : "Right", "", function () {
        which = b;
        sides.forEach(function (s, i) { s.setAttribute("aria-pressed", String(i + 1 === which)); });
      });
      const mark = element("i");
      mark.style.background = css(b === 1 ? colours & 255 : (colours >> 8) & 255);
      side.append(mark);
      side.setAttribute("aria-pressed", String(b === which));
      return side;
    });
    bar.append(...sides, listButton("Close", "", closeList));
    const swatches = element("div", "swatches");
    const box = canvas.parentElement.getBoundingClientRect();
    swatches.style.setProperty("--columns", box.width >= 16 * 46 + 8 ? 16 : 8);
    for (let i = 0; i < 256; i++) {
      const swatch = pageButton(i === (colours & 255) ? "L" : i === ((colours >> 8) & 255) ? "R" : "", "Colour " + i,
        function () {
          const at = ask("PelmoraStripPoint", [i]);
          clickScreen(at % 320, Math.floor(at / 320), which);
          closeList();
        });
      swatch.style.background = css(i);
      swatch.dataset.index = i;
      swatches.append(swatch);
    }
    showList("colours", 0, [bar, swatches]);
  }

  // While a list may be wanted, the page looks at each frame at what the
  // program shows: the menu open, the dialog's listing.
  let watching = false;
  function watch() {
    if (watching || !touchScreen) return;
    watching = true;
    requestAnimationFrame(look);
  }
  function look() {
    watching = false;
    let again = false;
    const menu = ask("PelmoraMenuOpen");
    if (menu && (menuWanted || listKind === "menu")) {
      menuWanted = 0;
      if (listKind !== "menu" || listFor !== menu) showMenuList(ask("PelmoraMenuList", [], true));
      again = true;
    } else if (!menu) {
      if (listKind === "menu") closeList();
      if (menuWanted && performance.now() - menuWanted < Touch.MenuWaitMs) again = true;
      else menuWanted = 0;
    }
    if (boxWaitsNow === Waits.Text) {
      const listing = ask("PelmoraFileListing");
      if (listing && listing !== listingTaken && (listKind !== "files" || listFor !== listing)) {
        if (listKind !== "menu") showFileList(ask("PelmoraFileList", [], true));
      } else if (!listing && listKind === "files") {
        closeList();
      }
      again = true;
    } else if (listKind === "files") {
      closeList();
    }
    if (listKind === "colours" && boxWaitsNow !== Waits.Nothing) closeList();
    if (again || listKind !== null) watch();
  }

  // ------------------------------------------------------------ the controls and their place

  // The controls' cells: at least 44 CSS pixels a side, 4 px apart, in
  // four columns beside the canvas or as many as fit below it, whichever
  // gives the canvas the larger scale; below it, the height the canvas
  // cannot use makes the keys taller.
  const Cell = 44, Gap = 4, Pad = 4, TallestRow = 60;
  function arrange() {
    const panel = touchControls.panel;
    const cells = [...panel.querySelectorAll("button, input")].reduce(function (n, e) {
      return n + (e.closest("#answers") ? 0 : e.id === "keys" ? 2 : 1);
    }, 2);
    const width = area.clientWidth, height = area.clientHeight;
    const rows = address.has("aspect") ? 240 : 200;
    const sideWidth = 4 * Cell + 3 * Gap + 2 * Pad;
    const sideScale = Math.min((width - sideWidth - Gap) / 320, height / rows);
    const columns = Math.max(4, Math.floor((width - 2 * Pad + Gap) / (Cell + Gap)));
    const lines = Math.ceil(cells / columns);
    const belowHeight = lines * Cell + (lines - 1) * Gap + 2 * Pad;
    const belowScale = Math.min(width / 320, (height - belowHeight - Gap) / rows);
    const below = belowScale > sideScale;
    let row = Cell;
    if (below) row = Math.min(TallestRow, Cell + Math.floor(Math.max(0, height - Gap - rows * belowScale - belowHeight) / lines));
    document.body.classList.toggle("below", below);
    panel.style.width = below ? "" : sideWidth + "px";
    panel.style.setProperty("--columns", below ? columns : 4);
    panel.style.setProperty("--row", row + "px");
  }

  function buildTouchControls() {
    document.body.classList.add("touch");
    const stage = document.createElement("div");
    stage.id = "stage";
    area.insertBefore(stage, canvas);
    stage.appendChild(canvas);
    const panel = document.createElement("div");
    panel.id = "touch";
    touchControls.panel = panel;
    area.appendChild(panel);
    document.body.appendChild(lists);

    // The header folded into one button; open, it lies over the page.
    const header = document.querySelector("header");
    const fold = function () {
      document.body.classList.toggle("header-open");
      if (!document.body.classList.contains("header-open")) canvas.focus({ preventScroll: true });
    };
    touchControls.page = pageButton("\u2630", "The page: files, full screen, help", fold);
    touchControls.page.id = "page";
    const close = pageButton("\u2715", "Close", fold);
    close.id = "unfold";
    const help = document.createElement("p");
    help.id = "help";
    help.textContent = "Tap: a click. On the picture, with a tool that paints, a finger paints at once: " +
      "Right on the strip, or a second finger while one rests, paints with the right button. Elsewhere hold half " +
      "a second, or touch with a second finger: the right button. A tap on the palette, a menu or the file list " +
      "opens a list to choose from.";
    header.append(close, help);
    panel.appendChild(touchControls.page);

    // Yes / No / Cancel / OK: shown while a box of the program waits for them.
    const answers = document.createElement("div");
    answers.id = "answers";
    touchControls.yes = keyButton("Yes", "Answer yes (Y)", "KeyY", 121, false);
    touchControls.no = keyButton("No", "Answer no (N)", "KeyN", 110, false);
    touchControls.cancel = keyButton("Cancel", "Neither: stay (Esc)", "Escape", 0, false);
    touchControls.ok = keyButton("OK", "Go on (Enter)", "Enter", 0, false);
    answers.append(touchControls.yes, touchControls.no, touchControls.cancel, touchControls.ok);
    panel.appendChild(answers);

    // The device's keyboard: a field of the page's own whose input becomes
    // keys; its keys from a keyboard of the device go the keyboard's way.
    const keys = document.createElement("input");
    keys.id = "keys";
    keys.type = "text";
    keys.placeholder = "Type here";
    keys.title = "Bring up the keyboard (for the program's text and names)";
    keys.autocomplete = "off";
    keys.spellcheck = false;
    keys.setAttribute("autocapitalize", "off");
    keys.setAttribute("autocorrect", "off");
    keys.setAttribute("enterkeyhint", "enter");
    keys.addEventListener("keydown", function (event) {
      // A key the device's keyboard only composes: its text comes as input.
      if (event.isComposing || event.keyCode === 229 || event.key === "Unidentified" || event.key === "Process") return;
      keyDown(event);
    });
    keys.addEventListener("keyup", function (event) {
      if (event.isComposing || event.keyCode === 229 || event.key === "Unidentified" || event.key === "Process") return;
      keyUp(event);
    });
    keys.addEventListener("input", function (event) {
      if (event.isComposing) return;
      if (event.inputType === "deleteContentBackward") sendKey("Backspace", 0, false);
      takeTyped();
    });
    keys.addEventListener("compositionend", takeTyped);
    keys.addEventListener("blur", keyboardLeft);
    function takeTyped() {
      for (const c of keys.value) sendCharacter(c);
      keys.value = "";
    }
    touchControls.keys = keys;
    panel.appendChild(keys);

    // The keys the program needs most, and Right.
    const strip = document.createElement("div");
    strip.id = "strip";
    const right = pageButton("Right", "Fingers paint with the right button", function () {
      rightOn = !rightOn;
      right.setAttribute("aria-pressed", String(rightOn));
    });
    right.id = "right";
    right.setAttribute("aria-pressed", "false");
    strip.append(
      keyButton("Enter", "Enter", "Enter", 0, false),
      keyButton("Esc", "Esc", "Escape", 0, false),
      keyButton("Space", "Space", "Space", 32, false),
      keyButton("\u232b", "Backspace", "Backspace", 0, false),
      keyButton("\u2190", "Left", "ArrowLeft", 0, false),
      keyButton("\u2191", "Up", "ArrowUp", 0, false),
      keyButton("\u2193", "Down", "ArrowDown", 0, false),
      keyButton("\u2192", "Right", "ArrowRight", 0, false),
      keyButton("+", "Brush larger (+)", "NumpadAdd", 43, false),
      keyButton("\u2212", "Brush smaller (-)", "NumpadSubtract", 45, false),
      keyButton("Z", "Undo (Z)", "KeyZ", 122, false),
      right);
    for (const digit of "1234567890")
      strip.appendChild(keyButton(digit, "Tool " + digit, "Digit" + digit, digit.charCodeAt(0), false));
    panel.appendChild(strip);

    const turn = document.createElement("p");
    turn.id = "turn";
    turn.textContent = "Turn the phone sideways for a larger screen.";
    stage.append(turn);

    canvas.addEventListener("pointerdown", function (event) { if (byTouch(event)) fingerDown(event); });
    canvas.addEventListener("pointermove", function (event) { if (byTouch(event)) fingerMoved(event); });
    canvas.addEventListener("pointerup", function (event) { if (byTouch(event)) fingerUp(event); });
    canvas.addEventListener("pointercancel", function (event) { if (byTouch(event)) fingerUp(event); });
    // No click of the browser's own after a finger's touch: it would land on
    // a list that the touch has just opened.
    canvas.addEventListener("touchend", function (event) { event.preventDefault(); }, { passive: false });
    // Full screen on a phone: sideways where the browser lets a page turn it.
    document.addEventListener("fullscreenchange", function () {
      if (document.fullscreenElement && screen.orientation && screen.orientation.lock &&
          Math.min(screen.width, screen.height) < 600)
        screen.orientation.lock("landscape").catch(function () {});
    });

    canvasSpace = stage;
    areaWatch.observe(stage);
    areaChanged();
    showBoxControls();
  }

  function showBoxControls() {
    const answer = boxWaitsNow === Waits.Answer || boxWaitsNow === Waits.AnswerOrCancel;
    const goOn = boxWaitsNow === Waits.AnyKey || boxWaitsNow === Waits.Click;
    touchControls.yes.hidden = !answer;
    touchControls.no.hidden = !answer;
    touchControls.cancel.hidden = boxWaitsNow !== Waits.AnswerOrCancel;
    touchControls.ok.hidden = !goOn;
    touchControls.keys.classList.toggle("wanted", boxWaitsNow === Waits.Text);
  }

  // The program's box now waits for `what` (BoxWaits).
  self.boxWaits = function (what) {
    boxWaitsNow = what;
    self.boxWaitsFor = what;
    if (!touchScreen) return;
    showBoxControls();
    if (what === Waits.Text) {
      touchControls.keys.focus({ preventScroll: true });
    } else if (document.activeElement === touchControls.keys) {
      touchControls.keys.value = "";
      canvas.focus({ preventScroll: true });
    }
    watch();
  };
  self.touchScreen = touchScreen;
  if (touchScreen) buildTouchControls();

  // ------------------------------------------------------------ full screen

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (area.requestFullscreen) {
      area.requestFullscreen().then(function () {
        // In full screen Esc reaches the program too; holding it leaves.
        if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock().catch(function () {});
        canvas.focus();
      }).catch(function () {});
    }
  }
  document.getElementById("fullscreen").addEventListener("click", toggleFullScreen);

  // ------------------------------------------------------------ the app

  // The page installs as an app (manifest.webmanifest) whose service worker
  // (sw.js, written by the build) keeps the page's files in the browser's
  // cache, so that it starts with no network; a new build's worker replaces
  // them. C: and the settings live in IndexedDB, which the worker never
  // touches.
  if ("serviceWorker" in navigator) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function () {});
    });
  }

  // ------------------------------------------------------------ the speaker

  // Browsers let a page sound only after a key or a click on it.
  let audio = null;
  function startAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    if (audio.state === "suspended") audio.resume();
  }
  self.tone = function (hz, ms) {
    if (!audio) return;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = hz;
    gain.gain.value = 0.08;
    oscillator.connect(gain).connect(audio.destination);
    const start = audio.currentTime;
    oscillator.start(start);
    oscillator.stop(start + ms / 1000);
    self.tones++;
  };

  // ------------------------------------------------------------ drive C:

  // C: is a folder of the browser's storage for this page (IndexedDB). What
  // the program changes there is stored when it next gives the browser its
  // turn, in the background.
  const driveC = "/c";
  let storing = false;
  let storeAgain = false;
  function filesChanged() {
    self.filesStored = false;
    if (storing) {
      storeAgain = true;
      return;
    }
    storing = true;
    setTimeout(function () {
      FS.syncfs(false, function (error) {
        storing = false;
        if (storeAgain) {
          storeAgain = false;
          filesChanged();
          return;
        }
        self.filesStored = !error;
        if (error) say("C: could not be stored in this browser: " + error);
        listFiles();
      });
    }, 0);
  }
  // Leaving the page while C: is still being stored would lose the last
  // save: the browser asks first.
  window.addEventListener("beforeunload", function (event) {
    if (!storing && !storeAgain) return;
    event.preventDefault();
    event.returnValue = "";
  });
  function inDriveC(path) {
    return typeof path === "string" && (path === driveC || path.startsWith(driveC + "/"));
  }
  // The settings file lives in a folder of the browser's storage of its own,
  // stored as C: is.
  const configFolder = "/config";
  function stored(path) {
    return inDriveC(path) || (typeof path === "string" && path.startsWith(configFolder + "/"));
  }
  function absolute(path) {
    return path.startsWith("/") ? path : FS.cwd().replace(/\/$/, "") + "/" + path;
  }
  // Every change of C: comes through these.
  function watchFiles() {
    const close = FS.close;
    FS.close = function (stream) {
      const written = (stream.flags & 3) !== 0;
      const result = close.apply(FS, arguments);
      if (written && stored(stream.path)) filesChanged();
      return result;
    };
    for (const name of ["rename", "unlink", "rmdir", "mkdir", "truncate"]) {
      const original = FS[name];
      FS[name] = function (path) {
        const result = original.apply(FS, arguments);
        if (stored(absolute(String(path))) || (name === "rename" && stored(absolute(String(arguments[1])))))
          filesChanged();
        return result;
      };
    }
  }

  // The program's current folder, where files from the computer go.
  function currentFolder() {
    const cwd = FS.cwd();
    return inDriveC(cwd) ? cwd : driveC;
  }

  // The files of the current folder, the newest first.
  function listFiles() {
    if (typeof FS === "undefined" || !self.ready) return;
    const folder = currentFolder();
    const chosen = fileList.value;
    const files = [];
    for (const name of FS.readdir(folder)) {
      if (name === "." || name === "..") continue;
      const info = FS.stat(folder + "/" + name);
      if (FS.isFile(info.mode)) files.push({ name: name, time: info.mtime.getTime() });
    }
    files.sort(function (a, b) { return b.time - a.time || (a.name < b.name ? -1 : 1); });
    fileList.textContent = "";
    for (const file of files) {
      const option = document.createElement("option");
      option.value = folder + "/" + file.name;
      option.textContent = file.name;
      fileList.appendChild(option);
    }
    if (!files.length) {
      const option = document.createElement("option");
      option.value = "";
      option.textContent = "(no files)";
      fileList.appendChild(option);
    }
    if (chosen && [...fileList.options].some(function (o) { return o.value === chosen; })) fileList.value = chosen;
  }
  fileList.addEventListener("focus", listFiles);
  fileList.addEventListener("pointerdown", listFiles);

  document.getElementById("upload").addEventListener("change", async function (event) {
    const folder = currentFolder();
    for (const file of event.target.files) {
      const name = file.name.replace(/[\/\\]/g, "_");
      FS.writeFile(folder + "/" + name, new Uint8Array(await file.arrayBuffer()));
    }
    event.target.value = "";
    listFiles();
    canvas.focus();
  });

  document.getElementById("download").addEventListener("click", function () {
    listFiles();
    const path = fileList.value;
    if (!path) return;
    const blob = new Blob([FS.readFile(path)], { type: "application/octet-stream" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = path.slice(path.lastIndexOf("/") + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    canvas.focus();
  });

  // ------------------------------------------------------------ files dropped on the canvas

  // A file dropped on the canvas is copied into the program's current folder
  // of C: first, then handed to the program, which opens it at its next pass
  // as it opens a file dropped on its window. Of several files, the first.
  canvas.addEventListener("dragover", function (event) {
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = "copy";
  });
  canvas.addEventListener("drop", async function (event) {
    event.preventDefault();
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (!file || !self.ready || self.exitCode !== undefined) return;
    const path = currentFolder() + "/" + file.name.replace(/[\/\\]/g, "_");
    FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    listFiles();
    Module.ccall("PelmoraFileDropped", null, ["string"], [path]);
    canvas.focus();
  });

  // A file of C: as bytes, for whoever drives the page (the tests).
  self.readFile = function (name) {
    return Array.from(FS.readFile(absolute(name)));
  };

  // ------------------------------------------------------------ the run

  self.programEnded = function (exitCode) {
    self.exitCode = exitCode;
    say("The program has ended (exit code " + exitCode + "). Reload the page to start it again.");
  };

  // The command line from the page's address; a script not in C: is fetched
  // from beside the page first.
  async function commandLine(args) {
    if (address.has("aspect")) args.push("--aspect");
    if (address.has("classic")) args.push("--classic");
    else if (address.has("planned")) args.push("--planned");
    if (address.get("scale")) args.push("--scale", address.get("scale"));
    if (address.get("record")) args.push("--record", address.get("record"));
    const script = address.get("script");
    if (script) {
      if (FS.analyzePath(driveC + "/" + script).exists) {
        args.push("--script", driveC + "/" + script);
      } else {
        const response = await fetch(script);
        if (!response.ok) throw new Error("cannot fetch the script " + script + ": " + response.status);
        const copy = "/tmp/" + script.replace(/.*\//, "");
        FS.writeFile(copy, new Uint8Array(await response.arrayBuffer()));
        args.push("--script", copy);
      }
    }
    if (address.get("picture")) args.push(address.get("picture"));
  }

  window.Module = {
    arguments: [],
    thisProgram: "pelmora",
    print: print,
    printErr: print,
    onAbort: function (what) {
      say("The program stopped: " + what + ". Reload the page to start it again.");
    },
    preRun: [function () {
      FS.mkdir(driveC);
      FS.mount(FS.filesystems.IDBFS, {}, driveC);
      FS.mkdir(configFolder);
      FS.mount(FS.filesystems.IDBFS, {}, configFolder);
      ENV.XDG_CONFIG_HOME = configFolder;
      // The undo history's older steps in a hidden folder of C:, stored with
      // it (the dialogs list no hidden entry, the page's list no folder).
      ENV.XDG_CACHE_HOME = driveC + "/.cache";
      ENV.PELMORA_DRIVE_C = driveC;
      ENV.PELMORA_DATA = "/data";
      Module.addRunDependency("drive C:");
      FS.syncfs(true, function (error) {
        if (error) print("C: could not be read from this browser's storage: " + error);
        FS.chdir(driveC);
        watchFiles();
        commandLine(Module.arguments).catch(function (problem) {
          print(String(problem));
        }).finally(function () {
          self.ready = true;
          listFiles();
          canvas.focus();
          Module.removeRunDependency("drive C:");
        });
      });
    }],
  };

  return self;
})();
