// What a host supplies to the platform stand-in. The platform calls these at
// every call the program makes into it; a host turns them into a real window
// or a script on a virtual clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PlatformCall { Wait, KeyTest, KeyRead, MouseRead };

struct Host {
  // Called at the start of every key test, key read and mouse read (and by
  // the default wait): deliver due input, present a changed screen.
  void (*sync)(PlatformCall call);
  // Let `ms` milliseconds pass.
  void (*wait)(uint32_t ms);
  // Block until the keyboard buffer holds a key (or end the program).
  void (*waitForKey)();
  // Sound a tone; the platform then waits its duration.
  void (*tone)(uint16_t hz, uint16_t ms);
};

// The host in use; the null host (nothing happens, no key ever comes) until
// one is installed.
extern Host ActiveHost;
void InstallNullHost();

// For the hosts of real time: the presses of a mouse button that the driver
// has been given since the machine's reset; and whether a press is to end a
// wait of `ms` milliseconds at once (HostEndWaitOnPress).
uint32_t MouseDriverPresses();
bool PressEndsWait(uint32_t ms);

// What the script host may inspect besides VideoMemory and the DAC: set by the
// program once its planes exist.
struct Inspection {
  const uint8_t* screenBuffer = nullptr;
  const uint8_t* pictureBuffer = nullptr;
  // Appends the program's state as NAME=VALUE lines.
  void (*writeState)(std::string& out) = nullptr;
};
extern Inspection ProgramInspection;

// What the program's settings file asks of the host before the run: the
// window's scale (0 for the largest that fits), 4:3 pixels, full screen, and
// the classic program. A host option given on the command line wins.
struct HostStartSettings {
  int scale = 0;
  bool aspect = false;
  bool fullscreen = false;
  bool classic = false;
};

// The run of one program under the host that the options choose. Takes the
// process's arguments, removes host options, and calls `program`; returns the
// exit code. When SettingsPath names a file, `readSettings` (when given)
// reads it first, before the window opens, and says what the host is to do.
int HostMain(int argc, char** argv, void (*program)(), void (*readSettings)(HostStartSettings&) = nullptr);

// The folder of the data files that are not in the working directory: the
// folder that PELMORA_DATA names; else the data folder beside the program
// (`data/`, as in a build) or installed beside it (`../share/pelmora`); else
// the build's own data folder, where the program was built.
std::string FindDataDirectory(const std::string& programPath);

// ---- the script host (hosts/script.cpp)

// Parse a script. On a malformed line gives false with "script line N: WHY"
// in `error`.
bool ScriptLoad(const std::string& text, std::string& error);
// Install the script host with the loaded script.
void InstallScriptHost();
// Milliseconds of program time since the script host was installed.
uint32_t ScriptClock();
// A string value of a `state` line as it is written: each control
// character (codes 0 to 31 and 127, a newline in a host name say) as \xNN,
// two upper-case hex digits, and a backslash that is followed by "x" and two
// hex digits as \x5C, so that one value is always one line and reads back
// unchanged; every other byte (a DOS path's backslashes) as it stands.
std::string StateValue(const std::string& text);

// ---- the window host (hosts/window.cpp)

// How the window is drawn: a renderer where it is hardware, else the
// window's own surface; or either of them asked for by name.
enum class WindowRenderer { Automatic, Surface, Accelerated };

struct WindowOptions {
  int scale = 0;  // 0: the largest whole scale at which the framed window fits, at least 1
  WindowRenderer renderer = WindowRenderer::Automatic;
  bool aspect = false;
  bool fullscreen = false;
};
// Open the window; false with a message when no display can be had.
bool InstallWindowHost(const WindowOptions& options, std::string& error);
void CloseWindowHost();

// ---- the web host (hosts/web/web_host.cpp), the web build's window

// The run has ended with `exitCode`: the page says so.
void WebProgramEnded(int exitCode);
