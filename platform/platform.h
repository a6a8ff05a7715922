// The stand-in for what a DOS program gets from its machine: the VGA (mode
// switch, frame buffer, DAC ports and the BIOS block load), the BIOS keyboard,
// the mouse driver, the timer and speaker, DOS files and the DOS run-time's
// command line, standard output, exit code and run-time error report.
//
// The program above this layer is written as if the DOS machine were there.
// A host (host.h) makes it real: a window, or a script on a virtual clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------- video

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int PlaneSize = ScreenWidth * ScreenHeight;

// The frame buffer of mode 13h at segment A000h: what is written here is on
// the screen (the window host shows it at its next presentation).
extern uint8_t VideoMemory[PlaneSize];

constexpr uint8_t VideoModeText = 0x03;
constexpr uint8_t VideoMode13 = 0x13;

// INT 10h, AH = 00h: set the video mode (13h or text mode 3). Setting mode 13h
// clears the frame buffer, as the BIOS does.
void BiosSetVideoMode(uint8_t mode);
uint8_t BiosVideoMode();

// VGA ports. 3C8h sets the DAC write index, 3C7h the read index; 3C9h takes or
// gives red, green and blue in turn (low 6 bits kept), after which the index
// moves on to the next entry.
constexpr uint16_t DacReadIndexPort = 0x3C7;
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;
void PortWrite(uint16_t port, uint8_t value);
uint8_t PortRead(uint16_t port);

// INT 10h, AX = 1012h: load `count` DAC registers from `first` on, three bytes
// (red, green, blue) each; low 6 bits kept. Entries past 255 are not written.
void BiosSetDacBlock(uint8_t first, uint16_t count, const uint8_t* rgb);

// The DAC as the hosts show it: 256 entries of red, green, blue, 6 bits each.
extern uint8_t DacTable[256][3];

// ---------------------------------------------------------------- keyboard

// INT 16h, AH = 01h: is a key waiting?
bool KeyPressed();
// INT 16h, AH = 00h: the next character code, waiting for a key when none is
// there. An extended key gives 0, and the next call gives its scan code.
uint8_t ReadKey();

// For hosts: put one key into the keyboard buffer (character code, or 0 and
// the scan code for an extended key). A full buffer drops the key.
void KeyboardPut(uint8_t ascii, uint8_t scan);
bool KeyboardEmpty();
constexpr int KeyboardCapacity = 256;

// Scan codes of the extended keys the program and its hosts use.
namespace Scan {
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
                  F8 = 66, F9 = 67, F10 = 68;
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                  Down = 80, PgDn = 81, Ins = 82, Del = 83;
}  // namespace Scan

// ---------------------------------------------------------------- mouse

// INT 33h, function 0: reset the driver. True when a driver answers.
bool MouseDriverReset();
// INT 33h, function 3: position (CX 0 to 639, DX 0 to 199) and buttons (BX:
// bit 0 left, bit 1 right).
void MouseDriverRead(uint16_t& cx, uint16_t& dx, uint16_t& bx);

// For hosts: where the pointer is, in driver units, and which buttons are down.
void MouseDriverSet(uint16_t rawX, uint16_t rawY, uint16_t buttons);
void MouseDriverGet(uint16_t& rawX, uint16_t& rawY, uint16_t& buttons);
constexpr uint16_t MouseLeftButton = 1;
constexpr uint16_t MouseRightButton = 2;

// ---------------------------------------------------------------- timer, speaker

// Wait the given number of milliseconds.
void Delay(uint16_t ms);
// Sound a tone of `hz` for `ms` milliseconds; returns when it has ended.
void Tone(uint16_t hz, uint16_t ms);

// ---------------------------------------------------------------- DOS files

// DOS error numbers, as the run-time reports them.
namespace DosError {
constexpr int None = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int DiskRead = 100;  // read past the end of the file
constexpr int DiskWrite = 101;
constexpr int FileNotOpen = 103;
}  // namespace DosError

// The report text of a DOS error number ("file not found", ...).
const char* DosErrorText(int error);

// A file of fixed-size records. Every operation returns a DOS error number,
// 0 on success; the program's readers and writers decide what a failure means.
struct DosFile {
  std::FILE* handle = nullptr;
  uint16_t recordSize = 1;
  bool writable = false;
};

// Open an existing file for reading.
int DosOpen(DosFile& file, const std::string& name, uint16_t recordSize);
// Create a file (truncating one that exists) for writing.
int DosCreate(DosFile& file, const std::string& name, uint16_t recordSize);
// Read `count` records; a file that ends first gives 100.
int DosRead(DosFile& file, void* records, uint32_t count);
// Write `count` records.
int DosWrite(DosFile& file, const void* records, uint32_t count);
// Move to record `record`.
int DosSeek(DosFile& file, uint32_t record);
// The size of the file in whole records.
int DosFileSize(DosFile& file, uint32_t& records);
int DosClose(DosFile& file);
int DosErase(const std::string& name);
int DosRename(const std::string& from, const std::string& to);
// Rename `from` to `to` in one step, replacing a file of that name: at every
// moment `to` is either the old file or the new one, whole. A folder named
// `to` is not replaced (5).
int DosRenameReplacing(const std::string& from, const std::string& to);

// The current directory, as a DOS path with its drive: "C:\WORK\PICS".
std::string DosCurrentDir();

// The host path that a DOS name stands for. Names are DOS names (drive letter,
// backslashes, compared without regard to case against the host folder); a
// name with a "/" in it is taken as a host path as it stands. A name that does
// not exist maps to the host path it would be created under, with the name as
// given. Returns false for a name that leads nowhere (a drive that is not
// mapped).
bool DosHostPath(const std::string& name, std::string& hostPath);

// Where data files are looked for after the working directory; set by the
// host from the build or the installed data folder.
extern std::string DataDirectory;
// The DOS name to open a data file under: the bare name when the working
// directory has it, else its path in the data directory.
std::string DataFileName(const std::string& bareName);

// ---------------------------------------------------------------- run-time

// The program's own command line, host options removed.
extern std::vector<std::string> ProgramArguments;
int ParamCount();
std::string ParamStr(int index);  // 1-based; empty past the end

// One line on standard output.
void WriteLine(const std::string& text);

// Thrown to end the program; main() turns it into the exit code. Unwinding
// closes the host cleanly from wherever the program stands.
struct ProgramEnd {
  int exitCode;
};
[[noreturn]] void EndProgram(int exitCode);
// The run-time's report of a failed operation: "Runtime error N: what", then
// the program ends with exit code N.
[[noreturn]] void RunError(int error, const std::string& what);

// Host bookkeeping that the window host uses to decide what a close means.
// True while the program waits in a box: blocked in a key read, or polling the
// keyboard between short waits without reading the mouse.
bool ProgramInBox();

// Restore every part of the machine to its power-on state (for tests and the
// start of a run).
void PlatformReset();
