// The machine under the program: VGA, keyboard buffer, mouse driver, timer,
// and the run-time's command line, output and exit. DOS files are in dos/.
#include "platform/platform.h"

#include <cstring>
#include <iostream>

#include "platform/host.h"

// ---------------------------------------------------------------- video

uint8_t VideoMemory[PlaneSize];
uint8_t DacTable[256][3];
uint8_t VideoRoles[PlaneSize];
uint8_t InterfaceDac[256][3];

namespace {

uint8_t videoMode = VideoModeText;
bool interfaceColoursKept = false;

// The DAC's port state: one index for writing, one for reading, and which of
// the three components comes next.
struct DacPorts {
  // Eight bits wide on purpose of the table's size: stepping past entry 255 wraps to 0 and stays
  // inside DacTable.
  uint8_t writeIndex = 0;
  uint8_t writeComponent = 0;
  uint8_t readIndex = 0;
  uint8_t readComponent = 0;
};
// Reading and writing keep separate positions, so reading colours back does not disturb a write in
// progress.
DacPorts dacPorts;

}  // namespace

void BiosSetVideoMode(uint8_t mode) {
  videoMode = mode;
  if (mode == VideoMode13) {
    std::memset(VideoMemory, 0, sizeof VideoMemory);
    std::memset(VideoRoles, ColourRole::Interface, sizeof VideoRoles);
  }
}

uint8_t BiosVideoMode() { return videoMode; }

void HostKeepInterfaceColours(bool on) { interfaceColoursKept = on; }

bool InterfaceColoursKept() { return interfaceColoursKept; }

void PortWrite(uint16_t port, uint8_t value) {
  switch (port) {
    case DacWriteIndexPort:
      dacPorts.writeIndex = value;
      // A new index starts again at the first component; components already sent for an unfinished
      // entry stay in the table.
      dacPorts.writeComponent = 0;
      break;
    case DacReadIndexPort:
      dacPorts.readIndex = value;
      dacPorts.readComponent = 0;
      break;
    case DacDataPort:
      DacTable[dacPorts.writeIndex][dacPorts.writeComponent] = value & 63;
      // The third component moves on to the next entry, so one index write followed by 768 data
      // bytes fills the whole table.
      if (++dacPorts.writeComponent == 3) {
        dacPorts.writeComponent = 0;
        ++dacPorts.writeIndex;
      }
      break;
    default:
      break;
  }
}

uint8_t PortRead(uint16_t port) {
  // The index ports cannot be read back; they give 0xFF like any port not handled here.
  if (port != DacDataPort) return 0xFF;
  const uint8_t value = DacTable[dacPorts.readIndex][dacPorts.readComponent];
  if (++dacPorts.readComponent == 3) {
    dacPorts.readComponent = 0;
    ++dacPorts.readIndex;
  }
  return value;
}

void BiosSetDacBlock(uint8_t first, uint16_t count, const uint8_t* rgb) {
  // Entries past 255 are dropped: `first` 250 with `count` 10 sets 250 to 255. The port positions
  // are left alone.
  for (int i = 0; i < count && first + i < 256; ++i)
    for (int c = 0; c < 3; ++c) DacTable[first + i][c] = rgb[3 * i + c] & 63;
}

// ---------------------------------------------------------------- keyboard

namespace {

// A ring: `head` is the oldest key, and the next free place is `head + count`, modulo the
// capacity.
struct KeyboardBuffer {
  uint16_t keys[KeyboardCapacity];  // scan code << 8 | character code
  int head = 0;
  int count = 0;
  // The scan code of an extended key whose 0 has been read.
  int pendingScan = -1;
};
KeyboardBuffer keyboard;

// What the program has done since it last read the mouse, for ProgramInBox.
struct BoxWatch {
  bool blockedInKeyRead = false;
  bool shortWaitSinceMouse = false;
  bool keyTestAfterShortWait = false;
  bool mouseBoxUp = false;
  // What the box says it waits for.
  BoxWaits waits = BoxWaits::Nothing;
};
// Lets ProgramInBox infer from the pattern of calls whether the program is waiting in a box.
BoxWatch boxWatch;

// The mouse driver's, below: forget every press and release kept.
void LetGoOfKept();

}  // namespace

void KeyboardPut(uint8_t ascii, uint8_t scan) {
  // A full buffer drops the new key and keeps the older ones.
  if (keyboard.count == KeyboardCapacity) return;
  keyboard.keys[(keyboard.head + keyboard.count) % KeyboardCapacity] =
      static_cast<uint16_t>(scan << 8 | ascii);
  ++keyboard.count;
}

// A pending scan code counts as input, so a program that has read the 0 still finds the second
// half waiting.
bool KeyboardEmpty() { return keyboard.count == 0 && keyboard.pendingScan < 0; }

bool KeyPressed() {
  // Comes first so that a key due now is in the buffer before the test below.
  ActiveHost.sync(PlatformCall::KeyTest);
  if (boxWatch.shortWaitSinceMouse) boxWatch.keyTestAfterShortWait = true;
  return !KeyboardEmpty();
}

uint8_t ReadKey() {
  ActiveHost.sync(PlatformCall::KeyRead);
  if (KeyboardEmpty()) {
    // A box that waits for a key does not look at the mouse: a press or a
    // release kept from before it would act after it, where nobody pointed
    // any more.
    LetGoOfKept();
    boxWatch.blockedInKeyRead = true;
    ActiveHost.waitForKey();
    boxWatch.blockedInKeyRead = false;
  }
  if (keyboard.pendingScan >= 0) {
    const uint8_t scan = static_cast<uint8_t>(keyboard.pendingScan);
    keyboard.pendingScan = -1;
    return scan;
  }
  if (keyboard.count == 0) return 0;  // a host that returned without a key
  const uint16_t key = keyboard.keys[keyboard.head];
  keyboard.head = (keyboard.head + 1) % KeyboardCapacity;
  --keyboard.count;
  const uint8_t ascii = static_cast<uint8_t>(key & 0xFF);
  if (ascii == 0) keyboard.pendingScan = key >> 8;
  return ascii;
}

// ---------------------------------------------------------------- mouse

namespace {

struct MouseDriver {
  // The pointer and the buttons as they are now.
  uint16_t x = 320;
  uint16_t y = 100;
  uint16_t buttons = 0;
  // With clicks latched: the buttons that went down since the reads last
  // gave a press, kept down for the reads to come, and where the first of
  // them went down.
  uint16_t latched = 0;
  uint16_t pressX = 0;
  uint16_t pressY = 0;
  // A read has given the latched press; the next wait lets it go.
  bool given = false;
  // The buttons that went up, for the reads to come, and where the last of
  // them went up; and those that went up after a latched press, which wait
  // until the reads have given the press.
  uint16_t released = 0;
  uint16_t releaseX = 0;
  uint16_t releaseY = 0;
  uint16_t releasedAfterPress = 0;
  uint16_t laterX = 0;
  uint16_t laterY = 0;
  // A read has come since the releases were kept; the next wait lets them go.
  bool releasesRead = false;
  // Presses since the start, for the hosts whose waits a press ends.
  uint32_t presses = 0;
};
MouseDriver mouse;

// Settings of the run, kept by a reset of the machine.
bool latchClicks = false;
bool endWaitOnPress = false;

// The latched press is over: the releases that followed it are the reads'
// next.
void LetGoOfLatch() {
  mouse.latched = 0;
  mouse.given = false;
  if (mouse.releasedAfterPress == 0) return;
  if (mouse.releasesRead) mouse.released = 0;
  mouse.releasesRead = false;
  mouse.released |= mouse.releasedAfterPress;
  mouse.releaseX = mouse.laterX;
  mouse.releaseY = mouse.laterY;
  mouse.releasedAfterPress = 0;
}

void LetGoOfReleases() {
  mouse.released = 0;
  mouse.releasesRead = false;
}

void LetGoOfKept() {
  mouse.releasedAfterPress = 0;
  LetGoOfLatch();
  LetGoOfReleases();
}

// Button `released` went up at the pointer's place.
void KeepRelease(uint16_t released) {
  if (mouse.latched & released) {
    mouse.releasedAfterPress |= released;
    mouse.laterX = mouse.x;
    mouse.laterY = mouse.y;
    return;
  }
  if (mouse.releasesRead) LetGoOfReleases();
  mouse.released |= released;
  mouse.releaseX = mouse.x;
  mouse.releaseY = mouse.y;
}

}  // namespace

bool MouseDriverReset() { return true; }

void MouseDriverRead(uint16_t& cx, uint16_t& dx, uint16_t& bx) {
  ActiveHost.sync(PlatformCall::MouseRead);
  boxWatch.shortWaitSinceMouse = false;
  boxWatch.keyTestAfterShortWait = false;
  if (mouse.released != 0) mouse.releasesRead = true;
  if (mouse.latched != 0) {
    mouse.given = true;
    cx = mouse.pressX;
    dx = mouse.pressY;
    bx = mouse.buttons | mouse.latched;
    return;
  }
  cx = mouse.x;
  dx = mouse.y;
  bx = mouse.buttons;
}

void MouseDriverSet(uint16_t rawX, uint16_t rawY, uint16_t buttons) {
  mouse.x = rawX > 639 ? 639 : rawX;
  mouse.y = rawY > 199 ? 199 : rawY;
  buttons &= MouseLeftButton | MouseRightButton;
  const uint16_t pressed = buttons & ~mouse.buttons;
  const uint16_t released = mouse.buttons & ~buttons;
  mouse.buttons = buttons;
  if (pressed != 0) ++mouse.presses;
  if ((pressed | released) == 0 || !latchClicks || ProgramInBox()) return;
  // A button goes down or up where the pointer is: a host gives a button's
  // change with the place where it happened.
  if (released != 0) KeepRelease(released);
  if (pressed == 0) return;
  // A press after the reads have given the last one starts afresh.
  if (mouse.given) LetGoOfLatch();
  if (mouse.latched == 0) {
    mouse.pressX = mouse.x;
    mouse.pressY = mouse.y;
  }
  mouse.latched |= pressed;
}

void MouseDriverLatchClicks(bool on) {
  latchClicks = on;
  if (!on) LetGoOfKept();
}

void MouseDriverReleases(uint16_t& cx, uint16_t& dx, uint16_t& bx) {
  ActiveHost.sync(PlatformCall::MouseRead);
  boxWatch.shortWaitSinceMouse = false;
  boxWatch.keyTestAfterShortWait = false;
  if (mouse.released != 0) {
    mouse.releasesRead = true;
    cx = mouse.releaseX;
    dx = mouse.releaseY;
    bx = mouse.released;
    return;
  }
  cx = mouse.x;
  dx = mouse.y;
  bx = 0;
}

uint32_t MouseDriverPresses() { return mouse.presses; }

void MouseDriverGet(uint16_t& rawX, uint16_t& rawY, uint16_t& buttons) {
  rawX = mouse.x;
  rawY = mouse.y;
  buttons = mouse.buttons;
}

// ---------------------------------------------------------------- timer, speaker

void Delay(uint16_t ms) {
  // The main loop's pass waits 50 ms; boxes wait less between key tests.
  if (ms < 50) boxWatch.shortWaitSinceMouse = true;
  if (mouse.releasesRead) LetGoOfReleases();
  if (mouse.given) LetGoOfLatch();
  ActiveHost.wait(ms);
}

void HostEndWaitOnPress(bool on) { endWaitOnPress = on; }

bool PressEndsWait(uint32_t ms) { return endWaitOnPress && ms >= 50; }

namespace {
bool soundOn = true;
}  // namespace

void HostSoundOn(bool on) { soundOn = on; }

void Tone(uint16_t hz, uint16_t ms) {
  if (soundOn) ActiveHost.tone(hz, ms);
  ActiveHost.wait(ms);
}

bool ProgramInBox() {
  return boxWatch.blockedInKeyRead || boxWatch.keyTestAfterShortWait || boxWatch.mouseBoxUp;
}

void BoxReadingMouse(bool up) { boxWatch.mouseBoxUp = up; }

BoxWaits BoxWaitsFor(BoxWaits what) {
  const BoxWaits before = boxWatch.waits;
  boxWatch.waits = what;
  return before;
}

BoxWaits BoxWaitingFor() { return boxWatch.waits; }

// ---------------------------------------------------------------- dropped files

namespace {

bool dropsAccepted = false;
bool dropWaiting = false;
std::string droppedPath;

}  // namespace

void HostAcceptDrops(bool on) { dropsAccepted = on; }

void HostDropFile(const std::string& hostPath) {
  if (!dropsAccepted || dropWaiting || hostPath.empty()) return;
  droppedPath = hostPath;
  dropWaiting = true;
}

bool TakeDroppedFile(std::string& name) {
  if (!dropWaiting) return false;
  dropWaiting = false;
  // A name with a "/" is opened as the host path it is; one without would
  // be taken for a DOS name.
  name = droppedPath.find('/') == std::string::npos ? "./" + droppedPath : droppedPath;
  return true;
}

// ---------------------------------------------------------------- run-time

std::vector<std::string> ProgramArguments;
bool HostClassic = false;

int ParamCount() { return static_cast<int>(ProgramArguments.size()); }

std::string ParamStr(int index) {
  // Counts from 1; index 0 gives an empty string, not the program's name.
  if (index < 1 || index > ParamCount()) return {};
  return ProgramArguments[index - 1];
}

void WriteLine(const std::string& text) { std::cout << text << '\n' << std::flush; }

// Unwinds through the program's own frames to HostMain, so destructors run and the host can still
// be closed.
void EndProgram(int exitCode) { throw ProgramEnd{exitCode}; }

void RunError(int error, const std::string& what) {
  WriteLine("Runtime error " + std::to_string(error) + ": " + what);
  EndProgram(error);
}

void (*ForgetDrawnCursor)() = nullptr;
void (*AtScriptsEnd)() = nullptr;

void PlatformReset() {
  videoMode = VideoModeText;
  std::memset(VideoMemory, 0, sizeof VideoMemory);
  std::memset(DacTable, 0, sizeof DacTable);
  std::memset(VideoRoles, ColourRole::Interface, sizeof VideoRoles);
  std::memset(InterfaceDac, 0, sizeof InterfaceDac);
  interfaceColoursKept = false;
  dacPorts = DacPorts{};
  keyboard = KeyboardBuffer{};
  boxWatch = BoxWatch{};
  mouse = MouseDriver{};
  if (ForgetDrawnCursor) ForgetDrawnCursor();
  ProgramInspection = Inspection{};
  DosResetDirs();
  DosResetFaults();
  dropWaiting = false;
  InstallNullHost();
}

// ---------------------------------------------------------------- hosts

namespace {

void NullSync(PlatformCall) {}
void NullWait(uint32_t) {}
// No key can come without a host, so the run ends with code 0 instead of waiting for ever.
void NullWaitForKey() { EndProgram(0); }
void NullTone(uint16_t, uint16_t) {}

}  // namespace

// Set from the start, so the calls above have functions to go to even before PlatformReset.
Host ActiveHost = {NullSync, NullWait, NullWaitForKey, NullTone};
Inspection ProgramInspection;

void InstallNullHost() { ActiveHost = Host{NullSync, NullWait, NullWaitForKey, NullTone}; }
