// The window host: the program's screen in an SDL2 window, the window's mouse
// and keyboard turned into the mouse driver's and the BIOS's values, and the
// speaker as a square wave.
//
// This file is the only place that touches SDL. The screen goes through one
// conversion point (Present), the keys through one translation table
// (the shared KeyTable of keys.cpp); everything above the platform sees a VGA, a BIOS keyboard and
// a mouse driver.
#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/frame.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/pointer.h"
#include "platform/hosts/record.h"

// Last: Xlib's macros (None, True, Status) would clash with the names above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// ---------------------------------------------------------------- clock

uint64_t clockTicksPerSecond = 1;

// Microseconds of the host's real clock.
uint64_t Now() {
  const uint64_t ticks = SDL_GetPerformanceCounter();
  return ticks / clockTicksPerSecond * 1000000u +
         ticks % clockTicksPerSecond * 1000000u / clockTicksPerSecond;
}

// ---------------------------------------------------------------- video

SDL_Window* window = nullptr;
bool aspectPixels = false;  // 4:3: the 200 rows shown as 240

// Two ways to the window, one chosen at start. The window's own surface: the
// changed rectangles are scaled here and sent to the X server, no GPU and no
// GL library involved; the right way wherever drawing would be done in
// software anyway. A renderer with a texture: only where it is hardware.
enum class VideoPath { Surface, Renderer };
VideoPath videoPath = VideoPath::Surface;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

// What the window shows now, to present only what the program changed since.
enum class Shown { Nothing, Text, Graphics };
Shown shown = Shown::Nothing;
uint8_t shownPlane[PlaneSize];
uint8_t shownRoles[PlaneSize];
// The colours of each role as shown: the interface's and the picture's.
uint8_t shownColours[2][256][3];
// The entries of both in the pixel format of the surface or the texture.
uint32_t colours[2][256];
ScreenChanges changes;
SDL_Rect sentRects[sizeof changes.rects / sizeof changes.rects[0]];
// The renderer's texture, 320 by 200, as the program last drew it.
uint32_t texturePixels[PlaneSize];
// The window lost what it showed (uncovered, resized, full screen toggled).
bool repaintNeeded = true;
// Where the screen stands in the window, for drawing and for the pointer.
Placement placement;
// The picture moved in the window since the pointer was last mapped.
bool placementMoved = false;

void MapColours(const SDL_PixelFormat* format) {
  for (int role = 0; role < 2; ++role)
    for (int i = 0; i < 256; ++i) {
      const uint8_t* c = shownColours[role][i];
      colours[role][i] = format ? SDL_MapRGB(format, Widen6To8(c[0]), Widen6To8(c[1]), Widen6To8(c[2]))
                                : 0xFF000000u | (uint32_t{Widen6To8(c[0])} << 16) |
                                      (uint32_t{Widen6To8(c[1])} << 8) | Widen6To8(c[2]);
    }
}

// Find what changed since the last presentation and take it as shown. A
// repaint takes the whole screen. The frame is VideoMemory, with the cursor
// at the pointer once the pointer has moved since the program drew it, its
// pixels in the colours of their roles.
void TakeChanges(bool whole) {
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
  if (changes.count == 0) return;
  bool recoloured = whole;
  for (int role = 0; role < 2; ++role) {
    recoloured = recoloured || std::memcmp(shownColours[role], now.colours[role], sizeof shownColours[role]) != 0;
    std::memcpy(shownColours[role], now.colours[role], sizeof shownColours[role]);
  }
  std::memcpy(shownPlane, now.plane, sizeof shownPlane);
  std::memcpy(shownRoles, now.roles, sizeof shownRoles);
  if (recoloured) MapColours(videoPath == VideoPath::Surface ? SDL_GetWindowSurface(window)->format : nullptr);
}

void PresentOnSurface(bool text) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const bool whole = repaintNeeded || shown != (text ? Shown::Text : Shown::Graphics);
  if (text) {
    if (!whole) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    return;
  }
  placement = PlaceScreen(surface->w, surface->h, aspectPixels);
  TakeChanges(whole);
  if (changes.count == 0) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  uint32_t* pixels = static_cast<uint32_t*>(surface->pixels);
  const int pitch = surface->pitch / 4;
  for (int i = 0; i < changes.count; ++i) {
    DrawScaled(shownPlane, shownRoles, colours, changes.rects[i], placement, pixels, pitch);
    SDL_Rect& r = sentRects[i];
    AreaRectOf(placement, changes.rects[i], r.x, r.y, r.w, r.h);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole)
    SDL_UpdateWindowSurface(window);
  else
    SDL_UpdateWindowSurfaceRects(window, sentRects, changes.count);
}

void PresentWithRenderer(bool text) {
  const bool whole = repaintNeeded || shown != (text ? Shown::Text : Shown::Graphics);
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  placement = PlaceScreen(outputWidth, outputHeight, aspectPixels);
  if (!text) {
    TakeChanges(whole);
    if (changes.count == 0) return;
    // The texture is the screen at scale 1: only the changed rows go up.
    const Placement flat;
    for (int i = 0; i < changes.count; ++i) {
      const ScreenRect& c = changes.rects[i];
      DrawScaled(shownPlane, shownRoles, colours, c, flat, texturePixels, ScreenWidth);
      const SDL_Rect rows{0, c.top, ScreenWidth, c.bottom - c.top};
      SDL_UpdateTexture(texture, &rows, texturePixels + c.top * ScreenWidth, ScreenWidth * 4);
    }
  } else if (!whole) {
    return;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (!text) {
    const SDL_Rect target{placement.x, placement.y, placement.width, placement.height};
    SDL_RenderCopy(renderer, texture, nullptr, &target);
  }
  SDL_RenderPresent(renderer);
}

// Show what the program changed in the plane or the DAC since the last
// presentation. Text mode shows black.
void Present() {
  const bool text = BiosVideoMode() == VideoModeText;
  const Placement before = placement;
  if (videoPath == VideoPath::Surface)
    PresentOnSurface(text);
  else
    PresentWithRenderer(text);
  // The picture moved under the pointer: the driver learns it with the
  // next input, in a wait or a blocking key read.
  if (placement.x != before.x || placement.y != before.y || placement.scale != before.scale)
    placementMoved = true;
  shown = text ? Shown::Text : Shown::Graphics;
  repaintNeeded = false;
}

// The window's size and place before full screen, to go back to.
SDL_Rect windowedFrame{};
bool fullScreen = false;
// Without a window manager nobody acts on a request for full screen: the
// window itself is then moved over the whole display, without a frame.
bool windowManager = true;

// The window on its X display, when it is on one.
Display* xDisplay = nullptr;
Window xWindow = 0;

void FindXWindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  xDisplay = nullptr;
  xWindow = 0;
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    xDisplay = info.info.x11.display;
    xWindow = info.info.x11.window;
  }
}

// Where the pointer is in the window now, on X.
bool QueryPointer(int& x, int& y) {
  if (!xDisplay) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned int mask = 0;
  return XQueryPointer(xDisplay, xWindow, &root, &child, &rootX, &rootY, &x, &y, &mask) == True;
}

// True when a window manager runs on the window's X display (one that
// follows the desktop conventions names itself on the root window). Other
// window systems always have one.
bool WindowManagerPresent() {
  if (!xDisplay) return true;
  Display* display = xDisplay;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  const bool present = status == Success && data && count == 1;
  if (data) XFree(data);
  return present;
}

void SetFullScreen(bool on) {
  if (on == fullScreen) return;
  if (on) {
    SDL_GetWindowPosition(window, &windowedFrame.x, &windowedFrame.y);
    SDL_GetWindowSize(window, &windowedFrame.w, &windowedFrame.h);
  }
  fullScreen = on;
  if (windowManager) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else {
    SDL_Rect bounds = windowedFrame;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (on && SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) bounds = windowedFrame;
    SDL_SetWindowBordered(window, on ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    if (on) SDL_RaiseWindow(window);
  }
  if (!on) {
    SDL_SetWindowSize(window, windowedFrame.w, windowedFrame.h);
    SDL_SetWindowPosition(window, windowedFrame.x, windowedFrame.y);
  }
  repaintNeeded = true;
}

void ToggleFullScreen() { SetFullScreen(!fullScreen); }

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

// The pointer's place in the window, through the placement of the screen, as
// the driver's raw units: x twice the screen pixel, y the screen row. The X
// server is asked where the pointer is now: a window that moved or changed
// size under a resting pointer gets no motion event, and the last one's
// place in the window would be stale (SDL's own global state is as stale).
void PointerAt(int windowX, int windowY) {
  int x = 0, y = 0;
  ScreenPixelAt(placement, windowX, windowY, x, y);
  mouseRawX = static_cast<uint16_t>(2 * x);
  mouseRawY = static_cast<uint16_t>(y);
  SetMouseDriver();
}

void MouseMoved() {
  int windowX = 0, windowY = 0;
  if (!QueryPointer(windowX, windowY)) SDL_GetMouseState(&windowX, &windowY);
  PointerAt(windowX, windowY);
}

uint16_t ButtonBit(uint8_t sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return MouseLeftButton;
  if (sdlButton == SDL_BUTTON_RIGHT) return MouseRightButton;
  return 0;
}

// ---------------------------------------------------------------- keyboard

// SDL's scan codes are the USB HID usages that the shared key table is
// keyed by.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_F1 == 58 &&
                  SDL_SCANCODE_KP_PERIOD == 99 && SDL_SCANCODE_NONUSBACKSLASH == 100,
              "SDL scan codes are USB HID usages");

const KeyEntry* FindKey(SDL_Scancode key) { return FindKeyByUsage(static_cast<uint16_t>(key)); }

// The last key pressed repeats while it is held, on the host's clock; SDL's
// own repeats (the desktop's settings) are ignored. A typed key learns what
// it gives from its text.
struct HeldKey {
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
  Typematic repeat;
};
HeldKey heldKey;

// The text that follows a key press belongs to it; the text that follows one
// of SDL's repeats, or a key that already gave its code, is dropped.
bool textWanted = false;
uint8_t textScan = 0;

// A keypad key waits for its text. Whether Num Lock is on is the window
// system's to say, by typing a digit or not: the key's own modifier flags do
// not always follow the lock (under Xvfb they never do).
uint8_t keypadScan = 0;  // a keypad key pressed whose text has not come


// Every key the window gives goes into the keyboard buffer here.
void DeliverKey(uint8_t ascii, uint8_t scan) {
  RunRecorder.Key(ascii, scan);
  KeyboardPut(ascii, scan);
}

void PutKey(uint8_t ascii, uint8_t scan) {
  DeliverKey(ascii, scan);
  TypematicLearn(heldKey.repeat, ascii, scan);
}

// No text came with the keypad key: it moves.
void SettleKeypad() {
  if (keypadScan == 0) return;
  const uint8_t scan = keypadScan;
  keypadScan = 0;
  textWanted = false;
  if (heldKey.repeat.held && !heldKey.repeat.known) {
    PutKey(0, scan);
  } else {
    DeliverKey(0, scan);
  }
}

void KeyDown(const SDL_KeyboardEvent& event) {
  if (event.repeat) {
    textWanted = false;
    return;
  }
  const SDL_Keymod mods = static_cast<SDL_Keymod>(event.keysym.mod);
  const SDL_Scancode key = event.keysym.scancode;
  textWanted = false;
  heldKey = HeldKey{};
  if ((key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) && (mods & KMOD_ALT)) {
    ToggleFullScreen();
    return;
  }
  const KeyEntry* entry = FindKey(key);
  if (!entry) return;
  heldKey.key = key;
  TypematicPress(heldKey.repeat, Now());
  const bool ctrl = (mods & KMOD_CTRL) != 0;
  const bool alt = (mods & KMOD_LALT) != 0;  // right Alt may be AltGr, which types
  switch (entry->kind) {
    case KeyKind::Control:
      if (entry->usage == SDL_SCANCODE_TAB && (mods & KMOD_SHIFT))
        PutKey(0, entry->scan);
      else
        PutKey(entry->ascii, entry->scan);
      break;
    case KeyKind::Function:
      // Shift, Ctrl and Alt move F1 to F10 to scan codes 84, 94 and 104 on.
      PutKey(0, FunctionKeyScan(entry->scan, (mods & KMOD_SHIFT) != 0, ctrl, alt));
      break;
    case KeyKind::Extended:
      PutKey(0, entry->scan);
      break;
    case KeyKind::Keypad:
      if (ctrl || alt) {
        PutKey(0, entry->scan);
      } else {
        textWanted = true;
        textScan = entry->scan;
        keypadScan = entry->scan;
      }
      break;
    case KeyKind::Typed:
      if (alt) {
        // Alt with a letter gives 0 and the letter's scan code.
        if (event.keysym.sym >= SDLK_a && event.keysym.sym <= SDLK_z) PutKey(0, entry->scan);
      } else if (ctrl) {
        if (const uint8_t code = ControlCharacter(static_cast<int>(event.keysym.sym))) PutKey(code, entry->scan);
      } else {
        textWanted = true;
        textScan = entry->scan;
      }
      break;
  }
}

void KeyUp(const SDL_KeyboardEvent& event) {
  if (heldKey.repeat.held && event.keysym.scancode == heldKey.key) heldKey = HeldKey{};
}

void TextInput(const char* text) {
  keypadScan = 0;
  if (!textWanted) return;
  textWanted = false;
  // Characters outside ASCII have no code the program knows; their UTF-8
  // bytes are all 128 or above and are skipped.
  for (const char* c = text; *c; ++c) {
    const uint8_t code = static_cast<uint8_t>(*c);
    if (code >= 32 && code < 127) {
      if (heldKey.repeat.held && !heldKey.repeat.known)
        PutKey(code, textScan);
      else
        DeliverKey(code, textScan);
    }
  }
}

void RepeatHeldKey() {
  if (TypematicDue(heldKey.repeat, Now())) DeliverKey(heldKey.repeat.ascii, heldKey.repeat.scan);
}

// Milliseconds until the held key repeats next, at most `limit`.
int RepeatTimeout(int limit) { return TypematicTimeout(heldKey.repeat, Now(), limit); }

// ---------------------------------------------------------------- speaker

SDL_AudioDeviceID audioDevice = 0;
int audioRate = 0;
// Guarded by the audio device's lock: the square wave still to be played.
uint32_t toneSamplesLeft = 0;
uint32_t tonePhase = 0;
uint32_t tonePhaseStep = 0;

void AudioCallback(void*, Uint8* stream, int length) {
  int16_t* samples = reinterpret_cast<int16_t*>(stream);
  const int count = length / static_cast<int>(sizeof(int16_t));
  for (int i = 0; i < count; ++i) {
    if (toneSamplesLeft == 0) {
      samples[i] = 0;
      continue;
    }
    samples[i] = (tonePhase & 0x80000000u) ? 6000 : -6000;
    tonePhase += tonePhaseStep;
    --toneSamplesLeft;
  }
}

// The sound libraries print their complaints (no card, no server) on
// standard error as they are tried; a program that merely has nothing to
// sound on says nothing. Standard error points at /dev/null meanwhile.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The device is opened at the first tone, once: a run that never beeps never
// touches the sound system, and one without a device stays silent.
bool audioTried = false;

void OpenAudio() {
  audioTried = true;
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms, short against the program's 20 ms beep
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audioDevice == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audioRate = have.freq;
  SDL_PauseAudioDevice(audioDevice, 0);
}

// ---------------------------------------------------------------- events

// Closing the window asks the program's own question: the close arrives as
// the Esc key, so the main loop asks "Really Exit?" (and a box that is up
// takes it as Esc). A second close while that question or any other box is up
// ends the program at once with exit code 0: the user has asked twice. Once
// the program is back in its main loop, with the Esc taken, a close asks
// again.
bool closePending = false;

void CloseRequested() {
  if (closePending && ProgramInBox()) EndProgram(0);
  closePending = true;
  DeliverKey(27, 1);
}

void HandleEvent(const SDL_Event& event) {
  if (event.type != SDL_TEXTINPUT) SettleKeypad();
  switch (event.type) {
    case SDL_QUIT:
      CloseRequested();
      break;
    case SDL_KEYDOWN:
      KeyDown(event.key);
      break;
    case SDL_KEYUP:
      KeyUp(event.key);
      break;
    case SDL_TEXTINPUT:
      TextInput(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      MouseMoved();
      break;
    // A button goes down or up where the event says: the pointer may have
    // moved on since, and the motion events that follow say where to.
    case SDL_MOUSEBUTTONDOWN:
      mouseButtons = static_cast<uint16_t>(mouseButtons | ButtonBit(event.button.button));
      PointerAt(event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      mouseButtons = static_cast<uint16_t>(mouseButtons & ~ButtonBit(event.button.button));
      PointerAt(event.button.x, event.button.y);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Releases that happen elsewhere never reach us.
          heldKey = HeldKey{};
          textWanted = false;
          mouseButtons = 0;
          SetMouseDriver();
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          repaintNeeded = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      repaintNeeded = true;
      break;
    // A file dropped on the window: its path is queued for the program's
    // main loop, which opens it at its next pass.
    case SDL_DROPFILE:
      if (event.drop.file) {
        HostDropFile(event.drop.file);
        RunRecorder.Drop(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    default:
      break;
  }
}

// Input reaches the platform only here, in the program's waits and blocking
// key reads, as the script host carries out its commands: so a recording
// replays each input at the same point of the program.
void PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  SettleKeypad();
  RepeatHeldKey();
  if (placementMoved) {
    placementMoved = false;
    if (SDL_GetMouseFocus() == window) MouseMoved();
  }
}

// Wait for the next event, at most `ms` milliseconds, and handle what came.
void WaitForEvents(int ms) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, RepeatTimeout(ms))) HandleEvent(event);
  PumpEvents();
}

// ---------------------------------------------------------------- the host

// A key test, key read or mouse read shows what changed but takes no input:
// the window's events wait for the program's next wait or blocking read.
void WindowSync(PlatformCall) { Present(); }

void WindowWait(uint32_t ms) {
  // Only the main loop's pass (and the file dialog's) waits this long, and
  // never while a box is up.
  if (ms >= 50 && KeyboardEmpty()) closePending = false;
  const uint64_t end = Now() + uint64_t{ms} * 1000;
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
    const uint64_t now = Now();
    if (now >= end) break;
    WaitForEvents(static_cast<int>((end - now + 999) / 1000));
    Present();
  }
  RunRecorder.WaitEnds();
}

void WindowWaitForKey() {
  RunRecorder.KeyBlockBegins();
  for (;;) {
    PumpEvents();
    Present();
    if (!KeyboardEmpty()) break;
    WaitForEvents(100);
  }
  RunRecorder.KeyBlockEnds();
}

void WindowTone(uint16_t hz, uint16_t ms) {
  if (hz == 0) return;
  if (!audioTried) OpenAudio();
  if (audioDevice == 0) return;
  SDL_LockAudioDevice(audioDevice);
  tonePhase = 0;
  tonePhaseStep = static_cast<uint32_t>((uint64_t{hz} << 32) / static_cast<uint64_t>(audioRate));
  toneSamplesLeft = static_cast<uint32_t>(uint64_t{ms} * static_cast<uint64_t>(audioRate) / 1000);
  SDL_UnlockAudioDevice(audioDevice);
}

// The frame a window manager puts around the window, until it says.
constexpr int AssumedFrameWidth = 8;
constexpr int AssumedFrameHeight = 32;

// The largest whole scale at which the window with its frame fits the usable
// area of its display, at least 1.
int FittingScale(int frameWidth, int frameHeight) {
  SDL_Rect usable;
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return 1;
  const int rows = aspectPixels ? 240 : ScreenHeight;
  const int byWidth = (usable.w - frameWidth) / ScreenWidth;
  const int byHeight = (usable.h - frameHeight) / rows;
  const int scale = byWidth < byHeight ? byWidth : byHeight;
  return scale < 1 ? 1 : scale;
}

// Once the window manager has framed the window, the scale is fitted again
// to the frame it really drew, and the window centred in the usable area.
void FitToFrame() {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
  if (top + left + bottom + right == 0) return;
  const int scale = FittingScale(left + right, top + bottom);
  const int rows = aspectPixels ? 240 : ScreenHeight;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w == ScreenWidth * scale && h == rows * scale) return;
  SDL_SetWindowSize(window, ScreenWidth * scale, rows * scale);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// A GPU can be had where the kernel offers a render node; elsewhere a GL
// renderer would be Mesa drawing in software, slower than the surface and
// many times its memory.
bool RenderNodePresent() {
  for (int n = 128; n < 136; ++n) {
    const std::string node = "/dev/dri/renderD" + std::to_string(n);
    if (access(node.c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

// True when the renderer draws in software after all (a GL of Mesa's
// software rasterisers).
bool RendererIsSoftware() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = glGetString ? glGetString(0x1F01) : nullptr;  // GL_RENDERER
  if (!name) return true;
  const char* text = reinterpret_cast<const char*>(name);
  return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") || std::strstr(text, "Software");
}

// Make the renderer and its texture; false (and nothing made) when there is
// no hardware one, unless `anyRenderer`.
bool MakeRenderer(bool anyRenderer) {
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer && !anyRenderer && RendererIsSoftware()) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) return false;
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              ScreenWidth, ScreenHeight);
  if (!texture) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    return false;
  }
  return true;
}

bool MakeWindow(int scale, Uint32 flags) {
  const int rows = aspectPixels ? 240 : ScreenHeight;
  window = SDL_CreateWindow(ProgramTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            ScreenWidth * scale, rows * scale, flags | SDL_WINDOW_HIDDEN);
  return window != nullptr;
}

// The window's own surface, when it has 32-bit pixels.
bool SurfaceUsable() {
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface && surface->format->BytesPerPixel == 4;
}

}  // namespace

bool InstallWindowHost(const WindowOptions& options, std::string& error) {
  // Ctrl+C in the terminal ends the process as usual instead of arriving as a
  // window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface is the X server's shared memory, not a GL texture
  // behind SDL's back.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The video drivers SDL tries on the way may print lines of their own
  // (one that finds no XDG_RUNTIME_DIR, say); what failed is SDL's error,
  // which the program reports itself.
  bool started;
  {
    QuietStderr quiet;
    started = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  if (!started) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  // Without a display SDL falls back to drawing nowhere; a window nobody can
  // see would wait for keys forever. Those drivers only when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!SDL_getenv("SDL_VIDEODRIVER") && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error = "cannot open a window: no display (run with --script FILE without one)";
    SDL_Quit();
    return false;
  }
  clockTicksPerSecond = SDL_GetPerformanceFrequency();
  aspectPixels = options.aspect;
  const int scale = options.scale > 0 ? options.scale : FittingScale(AssumedFrameWidth, AssumedFrameHeight);
  const Uint32 flags = SDL_WINDOW_RESIZABLE;

  // The renderer where it is hardware (or asked for), else the surface. A
  // window that has had a renderer is not given to the surface: it is made
  // again.
  const bool tryRenderer = options.renderer == WindowRenderer::Accelerated ||
                           (options.renderer == WindowRenderer::Automatic && RenderNodePresent());
  bool made = MakeWindow(scale, flags);
  videoPath = VideoPath::Surface;
  if (made && tryRenderer) {
    if (MakeRenderer(options.renderer == WindowRenderer::Accelerated)) {
      videoPath = VideoPath::Renderer;
    } else {
      SDL_DestroyWindow(window);
      made = MakeWindow(scale, flags);
    }
  }
  if (made && videoPath == VideoPath::Surface && !SurfaceUsable()) {
    made = MakeRenderer(true);
    if (made) videoPath = VideoPath::Renderer;
  }
  if (!made) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    CloseWindowHost();
    return false;
  }
  SDL_SetWindowMinimumSize(window, ScreenWidth, aspectPixels ? 240 : ScreenHeight);
  FindXWindow();
  windowManager = WindowManagerPresent();
  fullScreen = false;
  SDL_ShowWindow(window);
  if (options.scale == 0) FitToFrame();
  if (options.fullscreen) SetFullScreen(true);
  // The program draws its own cursor.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();

  shown = Shown::Nothing;
  repaintNeeded = true;
  // The driver keeps its place until the pointer first moves over the window.
  MouseDriverGet(mouseRawX, mouseRawY, mouseButtons);
  mouseButtons = 0;
  heldKey = HeldKey{};
  textWanted = false;
  closePending = false;
  placementMoved = false;
  ActiveHost = Host{WindowSync, WindowWait, WindowWaitForKey, WindowTone};
  Present();
  return true;
}

void CloseWindowHost() {
  InstallNullHost();
  if (audioDevice != 0) SDL_CloseAudioDevice(audioDevice);
  audioDevice = 0;
  audioTried = false;
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  xDisplay = nullptr;
  SDL_Quit();
}
