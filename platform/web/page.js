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
//   ?scale=N        at most scale N
//   ?record=NAME    write every input of the run into C:NAME as a script
"use strict";

var Pelmora = (function () {
  const canvas = document.getElementById("screen");
  const area = document.getElementById("area");
  const context = canvas.getContext("2d", { alpha: false });
  const statusLine = document.getElementById("status");
  const output = document.getElementById("output");
  const fileList = document.getElementById("files");
  const address = new URLSearchParams(location.search);

  const self = {
    exitCode: undefined,     // set when the program has ended
    firstFrameMs: undefined, // the first frame on the canvas, since the page began
    filesStored: true,       // C: is in the browser's storage as the program left it
    ready: false,            // the program is running
    tones: 0,                // tones sounded
    presented: 0,            // screen pixels put on the canvas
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
    // Moves between two reads: only the last place counts.
    if (last && event.kind === 3 && last.kind === 3 && last.fields[2] === event.fields[2]) {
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

  function pushArea() {
    const ratio = window.devicePixelRatio || 1;
    push({ kind: 5, fields: [Math.floor(area.clientWidth * ratio), Math.floor(area.clientHeight * ratio), 0, 0, 0] });
  }
  new ResizeObserver(pushArea).observe(area);
  window.addEventListener("resize", pushArea);
  pushArea();

  function pointer(event) {
    const ratio = window.devicePixelRatio || 1;
    push({ kind: 3, fields: [Math.floor(event.offsetX * ratio), Math.floor(event.offsetY * ratio), event.buttons & 3, 0, 0] });
  }
  canvas.addEventListener("pointerdown", function (event) {
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    startAudio();
    pointer(event);
    event.preventDefault();
  });
  canvas.addEventListener("pointermove", pointer);
  canvas.addEventListener("pointerup", pointer);
  canvas.addEventListener("contextmenu", function (event) {
    event.preventDefault();
  });

  // Every key goes to the program while the canvas has the keyboard: the
  // browser's own shortcuts (F1 help, F3 find, F5 reload, Ctrl+S, ...) are
  // kept away from it. Alt+Enter toggles full screen and never reaches it.
  canvas.addEventListener("keydown", function (event) {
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
  });
  canvas.addEventListener("keyup", function (event) {
    event.preventDefault();
    push({ kind: 2, fields: [0, 0, 0, 0, 0], code: event.code });
  });
  canvas.addEventListener("blur", function () {
    push({ kind: 4, fields: [0, 0, 0, 0, 0] });
  });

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
  function absolute(path) {
    return path.startsWith("/") ? path : FS.cwd().replace(/\/$/, "") + "/" + path;
  }
  // Every change of C: comes through these.
  function watchFiles() {
    const close = FS.close;
    FS.close = function (stream) {
      const written = (stream.flags & 3) !== 0;
      const result = close.apply(FS, arguments);
      if (written && inDriveC(stream.path)) filesChanged();
      return result;
    };
    for (const name of ["rename", "unlink", "rmdir", "mkdir", "truncate"]) {
      const original = FS[name];
      FS[name] = function (path) {
        const result = original.apply(FS, arguments);
        if (inDriveC(absolute(String(path))) || (name === "rename" && inDriveC(absolute(String(arguments[1])))))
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
