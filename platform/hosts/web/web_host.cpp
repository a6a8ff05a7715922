// The web host: the program's screen on a canvas of a web page, the page's
// mouse and keyboard turned into the mouse driver's and the BIOS's values,
// and the speaker through the page's audio. Built with emscripten; the
// program's waits are real waits that give the browser its turn (Asyncify
// unwinds the program's stack at each one and winds it back after), so the
// program's own loop stays as it is.
//
// This file is the web build's window: it supplies InstallWindowHost, and
// HostMain takes the command line that the page makes from its address. The
// page's side (platform/hosts/web/page.js) keeps the canvas, queues the input
// events and sounds the tones; it is reached only through the EM_JS
// functions below.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/frame.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/pointer.h"
#include "platform/hosts/record.h"

// ---------------------------------------------------------------- the page

// Put the 320 by 200 RGBA pixels' rectangle on the canvas.
EM_JS(void, PagePresent, (const uint32_t* pixels, int x, int y, int w, int h),
      { Pelmora.present(HEAPU8, pixels, x, y, w, h); });
// Text mode: the canvas black.
EM_JS(void, PageClear, (), { Pelmora.clear(); });
// The canvas's size on the page, in the page's device pixels.
EM_JS(void, PagePlace, (int width, int height), { Pelmora.place(width, height); });
// The next input event of the queue into `fields` and `code`: its kind, or
// 0 when the queue is empty.
EM_JS(int, PageNextEvent, (int32_t* fields, char* code, int codeSize), {
  var e = Pelmora.takeEvent();
  if (!e) return 0;
  for (var i = 0; i < 5; i++) HEAP32[(fields >> 2) + i] = e.fields[i] | 0;
  stringToUTF8(e.code || "", code, codeSize);
  return e.kind;
});
// Give the browser its turn for `ms` milliseconds, or until an input event
// comes.
EM_ASYNC_JS(void, PageSleep, (int ms), { await Pelmora.sleep(ms); });
EM_JS(void, PageTone, (int hz, int ms), { Pelmora.tone(hz, ms); });
EM_JS(void, PageProgramEnded, (int exitCode), { Pelmora.programEnded(exitCode); });
// What the program's box now waits for (BoxWaits), for the page's own
// controls on a touch screen.
EM_JS(void, PageBoxWaits, (int what), { Pelmora.boxWaits(what); });

namespace {

// The kinds of PageNextEvent, and what its fields hold.
enum EventKind {
  NoEvent = 0,
  KeyDownEvent = 1,  // character typed (0 for none), Shift, Ctrl, Alt, repeat; the position's code
  KeyUpEvent = 2,    // the position's code
  PointerEvent = 3,  // x, y in device pixels from the canvas's corner, buttons (1 left, 2 right)
  BlurEvent = 4,     // the canvas lost the keyboard
  AreaEvent = 5,     // the area for the canvas, width and height in device pixels; how a
                     // fractional scale may fill it (FillArea)
};

// How the canvas may fill its area: by whole scales only; by the largest
// fractional scale where a whole one would cover less than half of it; by
// the largest that fits, always (a touch screen, where every pixel counts).
enum FillArea { WholeScales = 0, FillWhenSmall = 1, FillAlways = 2 };

// Milliseconds of the page's clock.
double Now() { return emscripten_get_now(); }

// ---------------------------------------------------------------- video

bool aspectPixels = false;
int scaleLimit = 0;  // 0: the largest whole scale that fits

enum class Shown { Nothing, Text, Graphics };
Shown shown = Shown::Nothing;
uint8_t shownPlane[PlaneSize];
uint8_t shownRoles[PlaneSize];
// The colours of each role as shown: the interface's and the picture's.
uint8_t shownColours[2][256][3];
// Their entries as the canvas's bytes have them: red, green, blue, alpha
// in memory order.
uint32_t colours[2][256];
ScreenChanges changes;
// The canvas at scale 1, as the program last drew it; the page scales it.
uint32_t canvasPixels[PlaneSize];
bool repaintNeeded = true;
// The canvas on the page, from its own corner: for the pointer.
Placement placement;
// What the page was last told the program's box waits for.
BoxWaits toldBoxWaits = BoxWaits::Nothing;

void TellBoxWaits() {
  const BoxWaits now = BoxWaitingFor();
  if (now == toldBoxWaits) return;
  toldBoxWaits = now;
  PageBoxWaits(static_cast<int>(now));
}

void MapColours() {
  for (int role = 0; role < 2; ++role)
    for (int i = 0; i < 256; ++i) {
      const uint8_t* c = shownColours[role][i];
      colours[role][i] = 0xFF000000u | (uint32_t{Widen6To8(c[2])} << 16) | (uint32_t{Widen6To8(c[1])} << 8) |
                         Widen6To8(c[0]);
    }
}

// Show what the program changed in the plane or the DAC since the last
// presentation: only the changed rectangles go to the canvas.
void Present() {
  TellBoxWaits();
  if (BiosVideoMode() == VideoModeText) {
    if (repaintNeeded || shown != Shown::Text) PageClear();
    shown = Shown::Text;
    repaintNeeded = false;
    return;
  }
  const bool whole = repaintNeeded || shown != Shown::Graphics;
  // VideoMemory, with the cursor at the pointer once the pointer has moved
  // since the program drew it, its pixels in the colours of their roles.
  ScreenRect moved[2];
  int movedCount = 0;
  const uint8_t* roles = nullptr;
  const uint8_t* frame = FrameWithPointer(moved, movedCount, &roles);
  const ShownScreen now = ScreenShown(frame, roles);
  if (whole) {
    changes.count = 1;
    changes.rects[0] = WholeScreen;
  } else {
    ShownScreen before;
    before.plane = shownPlane;
    before.roles = shownRoles;
    before.colours[0] = shownColours[0];
    before.colours[1] = shownColours[1];
    FindChangesApart(before, now, moved, movedCount, changes);
  }
  shown = Shown::Graphics;
  repaintNeeded = false;
  if (changes.count == 0) return;
  bool recoloured = whole;
  for (int role = 0; role < 2; ++role) {
    recoloured = recoloured || std::memcmp(shownColours[role], now.colours[role], sizeof shownColours[role]) != 0;
    std::memcpy(shownColours[role], now.colours[role], sizeof shownColours[role]);
  }
  std::memcpy(shownPlane, now.plane, sizeof shownPlane);
  std::memcpy(shownRoles, now.roles, sizeof shownRoles);
  if (recoloured) MapColours();
  const Placement flat;
  for (int i = 0; i < changes.count; ++i) {
    const ScreenRect& c = changes.rects[i];
    DrawScaled(shownPlane, shownRoles, colours, c, flat, canvasPixels, ScreenWidth);
    PagePresent(canvasPixels, c.left, c.top, c.right - c.left, c.bottom - c.top);
  }
}

// The area for the canvas changed: the largest whole scale that fits (at
// most the one asked for), 4:3 when asked. Where the page allows it (`fill`)
// and no scale was asked for, a whole scale that would cover less than half
// of the area, or any whole scale, gives way to the largest fractional one
// that fits: the page shows the canvas at that size nearest-neighbour, each
// screen pixel one or the other of the two whole sizes next to the scale.
void Place(int width, int height, int fill) {
  placement = PlaceScreen(width, height, aspectPixels);
  if (scaleLimit > 0 && placement.scale > scaleLimit) {
    placement.scale = scaleLimit;
    placement.width = ScreenWidth * scaleLimit;
    placement.height = (aspectPixels ? 240 : ScreenHeight) * scaleLimit;
  }
  const int rows = aspectPixels ? 240 : ScreenHeight;
  const int64_t area = int64_t{width} * height;
  const bool small = 2 * int64_t{placement.width} * placement.height < area;
  if (scaleLimit == 0 && (fill == FillAlways || (fill == FillWhenSmall && small)) && width > ScreenWidth &&
      height > rows) {
    if (int64_t{width} * rows <= int64_t{height} * ScreenWidth) {
      placement.width = width;
      placement.height = static_cast<int>(int64_t{width} * rows / ScreenWidth);
    } else {
      placement.height = height;
      placement.width = static_cast<int>(int64_t{height} * ScreenWidth / rows);
    }
  }
  // The pointer's place comes from the canvas's own corner.
  placement.x = 0;
  placement.y = 0;
  PagePlace(placement.width, placement.height);
}

// ---------------------------------------------------------------- mouse

uint16_t mouseButtons = 0;
uint16_t mouseRawX = 0;
uint16_t mouseRawY = 0;

void SetMouseDriver() {
  MouseDriverSet(mouseRawX, mouseRawY, mouseButtons);
  if (RunRecorder.active()) {
    uint16_t x = 0, y = 0, buttons = 0;
    MouseDriverGet(x, y, buttons);
    RunRecorder.Mouse(x, y, buttons);
  }
}

// The screen pixel under canvas pixel (x, y), at a whole scale or not: each
// canvas pixel shows the screen pixel under its middle.
void ScreenPixelOnCanvas(int x, int y, int& screenX, int& screenY) {
  screenX = x < 0 ? 0 : static_cast<int>((2 * int64_t{x} + 1) * (ScreenWidth / 2) / placement.width);
  screenY = y < 0 ? 0 : static_cast<int>((2 * int64_t{y} + 1) * (ScreenHeight / 2) / placement.height);
  if (screenX >= ScreenWidth) screenX = ScreenWidth - 1;
  if (screenY >= ScreenHeight) screenY = ScreenHeight - 1;
}

void PointerMoved(int x, int y, int buttons) {
  int screenX = 0, screenY = 0;
  ScreenPixelOnCanvas(x, y, screenX, screenY);
  mouseRawX = static_cast<uint16_t>(2 * screenX);
  mouseRawY = static_cast<uint16_t>(screenY);
  mouseButtons = static_cast<uint16_t>(buttons & (MouseLeftButton | MouseRightButton));
  SetMouseDriver();
}

// ---------------------------------------------------------------- keyboard

// The last key pressed repeats while it is held, on the page's clock; the
// browser's own repeats are ignored, as the window host ignores the
// desktop's.
struct HeldKey {
  const KeyEntry* entry = nullptr;
  Typematic repeat;
};
HeldKey heldKey;

// The page's clock in microseconds, for the repeat.
uint64_t NowMicroseconds() { return static_cast<uint64_t>(Now() * 1000.0); }

void DeliverKey(uint8_t ascii, uint8_t scan) {
  RunRecorder.Key(ascii, scan);
  KeyboardPut(ascii, scan);
}

void PutKey(const KeyEntry* entry, uint8_t ascii, uint8_t scan) {
  DeliverKey(ascii, scan);
  heldKey.entry = entry;
  TypematicPress(heldKey.repeat, NowMicroseconds());
  TypematicLearn(heldKey.repeat, ascii, scan);
}

// A key went down: `typed` is the character the page says it types (0 for
// none, as for a keypad key with Num Lock off).
void KeyDown(const char* code, int typed, bool shift, bool ctrl, bool alt) {
  heldKey = HeldKey{};
  const KeyEntry* entry = FindKeyByCode(code);
  if (!entry) return;
  const bool printable = typed >= 32 && typed < 127;
  switch (entry->kind) {
    case KeyKind::Control:
      if (entry->scan == 15 && shift)
        PutKey(entry, 0, entry->scan);
      else
        PutKey(entry, entry->ascii, entry->scan);
      break;
    case KeyKind::Function:
      PutKey(entry, 0, FunctionKeyScan(entry->scan, shift, ctrl, alt));
      break;
    case KeyKind::Extended:
      PutKey(entry, 0, entry->scan);
      break;
    case KeyKind::Keypad:
      if (ctrl || alt || !printable)
        PutKey(entry, 0, entry->scan);
      else
        PutKey(entry, static_cast<uint8_t>(typed), entry->scan);
      break;
    case KeyKind::Typed:
      if (alt) {
        // Alt with a letter gives 0 and the letter's scan code.
        if ((typed >= 'a' && typed <= 'z') || (typed >= 'A' && typed <= 'Z')) PutKey(entry, 0, entry->scan);
      } else if (ctrl) {
        const int lower = typed >= 'A' && typed <= 'Z' ? typed - 'A' + 'a' : typed;
        if (const uint8_t c = ControlCharacter(lower)) PutKey(entry, c, entry->scan);
      } else if (printable) {
        PutKey(entry, static_cast<uint8_t>(typed), entry->scan);
      }
      break;
  }
}

void KeyUp(const char* code) {
  if (heldKey.entry && heldKey.entry == FindKeyByCode(code)) heldKey = HeldKey{};
}

void RepeatHeldKey() {
  if (TypematicDue(heldKey.repeat, NowMicroseconds())) DeliverKey(heldKey.repeat.ascii, heldKey.repeat.scan);
}

// Milliseconds until the held key repeats next, at most `limit`.
int RepeatTimeout(int limit) { return TypematicTimeout(heldKey.repeat, NowMicroseconds(), limit); }

// ---------------------------------------------------------------- events

// Input reaches the platform only here, in the program's waits and blocking
// key reads, as in the window host: a recording replays each input at the
// same point of the program.
void PumpEvents() {
  int32_t fields[5];
  char code[32];
  for (;;) {
    const int kind = PageNextEvent(fields, code, sizeof code);
    if (kind == NoEvent) break;
    switch (kind) {
      case KeyDownEvent:
        if (!fields[4]) KeyDown(code, fields[0], fields[1] != 0, fields[2] != 0, fields[3] != 0);
        break;
      case KeyUpEvent:
        KeyUp(code);
        break;
      case PointerEvent:
        PointerMoved(fields[0], fields[1], fields[2]);
        break;
      case BlurEvent:
        // Releases that happen elsewhere never reach us.
        heldKey = HeldKey{};
        mouseButtons = 0;
        SetMouseDriver();
        break;
      case AreaEvent:
        Place(fields[0], fields[1], fields[2]);
        repaintNeeded = true;
        break;
      default:
        break;
    }
  }
  RepeatHeldKey();
}

void WaitForEvents(int ms) {
  PageSleep(RepeatTimeout(ms));
  PumpEvents();
}

// ---------------------------------------------------------------- the host

// A key test, key read or mouse read shows what changed but takes no input.
void WebSync(PlatformCall) { Present(); }

void WebWait(uint32_t ms) {
  const double end = Now() + ms;
  Present();
  // A wait of no time takes no input: the replay would have carried it out
  // before the last wait ended.
  if (ms == 0) return;
  RunRecorder.WaitBegins(ms);
  // A press may end the wait: the replay's wait still lasts its whole
  // length, with the press and whatever came with it due at its end.
  const bool pressEnds = PressEndsWait(ms);
  const uint32_t presses = MouseDriverPresses();
  PumpEvents();
  for (;;) {
    if (pressEnds && MouseDriverPresses() != presses) break;
    const double now = Now();
    if (now >= end) break;
    WaitForEvents(static_cast<int>(end - now) + 1);
    Present();
  }
  RunRecorder.WaitEnds();
}

void WebWaitForKey() {
  RunRecorder.KeyBlockBegins();
  for (;;) {
    PumpEvents();
    Present();
    if (!KeyboardEmpty()) break;
    WaitForEvents(100);
  }
  RunRecorder.KeyBlockEnds();
}

// The page sounds the square wave; until the first key or click it cannot,
// as browsers allow sound only after one.
void WebTone(uint16_t hz, uint16_t ms) {
  if (hz != 0) PageTone(hz, ms);
}

}  // namespace

bool InstallWindowHost(const WindowOptions& options, std::string&) {
  aspectPixels = options.aspect;
  scaleLimit = options.scale;
  shown = Shown::Nothing;
  repaintNeeded = true;
  toldBoxWaits = BoxWaits::Nothing;
  // The driver keeps its place until the pointer first moves over the canvas.
  MouseDriverGet(mouseRawX, mouseRawY, mouseButtons);
  mouseButtons = 0;
  heldKey = HeldKey{};
  ActiveHost = Host{WebSync, WebWait, WebWaitForKey, WebTone};
  PumpEvents();
  Present();
  return true;
}

void CloseWindowHost() {
  Present();
  InstallNullHost();
}

void WebProgramEnded(int exitCode) { PageProgramEnded(exitCode); }

// A file dropped on the canvas, by its path in C: once the page has copied
// it there: queued for the program's next pass, as the window's drop is.
extern "C" EMSCRIPTEN_KEEPALIVE void PelmoraFileDropped(const char* path) {
  if (path) HostDropFile(path);
}
