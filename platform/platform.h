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

// The interface in its own colours. Each pixel of VideoMemory has a role
// beside it in VideoRoles, kept by the program's drawing: it shows the
// picture's colours (a picture pixel, a palette swatch) or the interface's.
// While the interface's colours are kept (HostKeepInterfaceColours), the
// hosts show a pixel of the picture's role through the DAC and any other
// through InterfaceDac (6 bits a component, as the DAC), whatever the DAC
// holds; otherwise every pixel through the DAC, as a VGA shows it. The DAC,
// VideoMemory and their dumps are the same either way. A reset gives every
// pixel the interface's role, InterfaceDac black, and keeps nothing apart.
namespace ColourRole {
constexpr uint8_t Interface = 0;
constexpr uint8_t Picture = 1;
}  // namespace ColourRole
extern uint8_t VideoRoles[PlaneSize];
extern uint8_t InterfaceDac[256][3];
void HostKeepInterfaceColours(bool on);
bool InterfaceColoursKept();

// The hosts with a screen (the window, the page) show the program's cursor
// at the pointer's newest place as soon as the pointer moves, between the
// program's passes too (platform/pointer.h). Set for the run by the
// program's mode; a reset of the machine keeps it.
void HostDrawPointerBetweenPasses(bool on);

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

// With clicks latched, a button that goes down is kept down for the reads
// that follow, at the place where it went down, even when it has come up
// again before them: a click shorter than a pass is not lost, and a fast
// drag starts where it was pressed. The reads between two waits of the
// program count as one: they all give the press, and the wait after them
// lets it go, so the next reads give the pointer's newest place and the
// buttons as they are. A press while the program is in a box that does not
// read the mouse (ProgramInBox) is not kept, and a blocking key read lets go
// of one that is. Off, the reads give the buttons as they are at the read.
// Set for the run by the program's mode; a reset of the machine keeps it.
void MouseDriverLatchClicks(bool on);
// With clicks latched the driver also keeps where a button went up: the
// buttons that went up since the reads of the last pass (bit 0 left, bit 1
// right) and the place where the last of them went up, the pointer's last
// place with the button down. The reads between two waits give them, and
// the wait after those reads lets them go, whether they were asked for or
// not. A release that follows a press the reads have not given yet comes
// at the reads after the press's; a release and a new press between the
// same two reads come together. None is kept while the program is in a box
// that does not read the mouse, and a blocking key read lets go of one that
// is. With none kept (and always with clicks not latched) BX is 0 and CX, DX
// give the pointer as it is.
void MouseDriverReleases(uint16_t& cx, uint16_t& dx, uint16_t& bx);

// ---------------------------------------------------------------- timer, speaker

// Wait the given number of milliseconds.
void Delay(uint16_t ms);
// In the hosts of real time (the window and the page), a press of a mouse
// button ends a wait of 50 ms or more (a pass's) at once, so that the pass
// that acts on it follows without delay. The script host's waits keep their
// length. Set for the run by the program's mode; a reset keeps it.
void HostEndWaitOnPress(bool on);
// Sound a tone of `hz` for `ms` milliseconds; returns when it has ended.
void Tone(uint16_t hz, uint16_t ms);
// With the sound off a tone is not sounded (nor counted among the script
// host's beeps), but its time still passes. On unless the program's
// settings turn it off; a reset of the machine keeps it.
void HostSoundOn(bool on);

// ---------------------------------------------------------------- DOS files

// DOS error numbers, as the run-time reports them.
namespace DosError {
constexpr int None = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int NoMoreFiles = 18;  // a directory search found nothing (more)
constexpr int FileExists = 80;   // a new file's name is taken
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
// Create a file (truncating one that exists) for writing. A file whose
// read-only bit is set (its owner may not write it), or that the user may
// not write, is refused with 5, as DOS refuses it.
int DosCreate(DosFile& file, const std::string& name, uint16_t recordSize);
// Create a new file for writing, only where no entry of that name exists
// (not even a link): 80 when the name is taken. Nothing that is there is
// ever opened.
int DosCreateNew(DosFile& file, const std::string& name, uint16_t recordSize);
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
// `to` is not replaced (5), nor is a file that DosCreate would refuse (5).
// When `to` is a link, the file it leads to is replaced and the link stays.
// The new file takes the replaced one's permissions, and its owner and group
// as far as the user may give them. To another file system (a host path
// into the cache's folder, a link) the file is copied beside `to` first and
// renamed over it, so that it is still replaced in one step; then `from` is
// removed.
int DosRenameReplacing(const std::string& from, const std::string& to);
// True when `name` is a folder; true when it is a file. Questions that
// open nothing, not counted among the file calls.
bool DosIsFolder(const std::string& name);
bool DosFileExists(const std::string& name);
// True when `name` (a link followed) is a file that DosCreate would refuse:
// its read-only bit is set, or the user may not write it.
bool DosReadOnly(const std::string& name);

// ---------------------------------------------------------------- what a save needs of the host
//
// A save writes its new file whole under a scratch name and renames it over
// the old one (formats/save.h). The scratch file must lie on the same file
// system as the file it replaces, so it is made in the folder of the file
// that a link leads to, under a hidden host name that no DOS listing shows;
// these calls reach that far into the host.

// Flush a file that has been written and closed to the disk, as DOS's
// commit (INT 21h, function 68h) does, so that after a power cut too it is
// there whole: 0, or what failed.
int DosCommit(const std::string& name);
// Flush a folder's entries (names made, renamed or removed) to the disk;
// `folder` is a host path. A file system that cannot flush a folder gives
// 0, as there is nothing more to be done.
int DosCommitFolder(const std::string& folder);
// The absolute host path that `name` stands for (DosHostPath, then taken
// from the working directory when relative). False where DosHostPath
// refuses the name.
bool DosFullHostPath(const std::string& name, std::string& hostPath);
// The absolute host folder of the file that `name` leads to at the end of
// its links (as DosRenameReplacing replaces it): where a save of `name`
// makes its scratch file. A question that opens nothing, not counted among
// the file calls. False where DosHostPath refuses the name.
bool DosSaveFolder(const std::string& name, std::string& hostFolder);
// One entry of a host folder, for the saves' own scratch files.
struct DosHostEntry {
  std::string name;         // the host name
  bool ownFile = false;     // a plain file (not a link) of this user's
  uint32_t ageSeconds = 0;  // since it was last written
};
// The entries of host folder `folder` whose names begin with `prefix`,
// hidden ones included, in no particular order: 0, or 3 when the folder
// cannot be read.
int DosListHostEntries(const std::string& folder, const std::string& prefix, std::vector<DosHostEntry>& entries);
// True when `hostPath` is a plain file (not a link) of this user's.
bool DosOwnHostFile(const std::string& hostPath);
// This run's process number, and whether a process of that number runs on
// this host (another user's counts): a scratch file named by a running
// process belongs to a save under way.
uint32_t HostProcessId();
bool HostProcessRunning(uint32_t id);

// ---------------------------------------------------------------- failing file calls, for tests
//
// The file layer can be told to fail on purpose, as a failing disk would, so
// that a test can see what a command does when any one of its file calls goes
// wrong. Once armed it counts the calls of the file layer: DosOpen,
// DosCreate, DosCreateNew, DosRead, DosWrite, DosSeek, DosFileSize, DosClose,
// DosErase, DosRename, DosRenameReplacing, DosFindFirst, DosFindNext,
// DosCommit, DosCommitFolder and DosListHostEntries. Call number
// `call` fails with `error`, and with `persist` so does every call after it.
// A failed call does nothing and gives the error, except that
// - a failed DosClose still closes the file (the handle is gone, as after any
//   close), and a file opened by DosCreate keeps only the first half of its
//   bytes, as when its last buffers never reached the disk;
// - with DosFaultShort as the error the call fails as on a disk that is full:
//   a write puts the first half of its bytes and gives 101, a read reads the
//   first half and gives 100, any other call gives 101.
// - with DosFaultFull as the error the disk is full from call `call` on:
//   every DosWrite from then on puts the first half of its bytes and gives
//   101, and every other call works (`persist` is implied).
// With a name in `from`, counting starts at the first DosOpen, DosCreate or
// DosCreateNew of a file under that name (as the program spells it, without
// regard to case), which is call 1.
// Nothing fails unless armed: by DosArmFault, by the script command `fault`,
// or by the setting PELMORA_FAULT, read at every PlatformReset:
// "N:ERROR", "N:short" or "N:full", with ":persist" after either, then "@NAME" for
// `from`; counting from the first file call of the run when there is no
// name.
constexpr int DosFaultShort = -1;
constexpr int DosFaultFull = -2;
struct DosFaultPlan {
  uint32_t call = 0;  // 1 for the first call counted
  int error = 0;      // a DOS error number 1 to 255, DosFaultShort or DosFaultFull
  bool persist = false;
  std::string from;   // counting starts at the open or create of this name
};
// Count from now, failing as `plan` says. Forgets what was counted before.
void DosArmFault(const DosFaultPlan& plan);
// Fail nothing more and count no more; what was counted stays readable.
void DosDisarmFault();
// "N:ERROR", "N:short", "N:full", either with ":persist", then "@NAME" or
// nothing: false for anything else.
bool DosParseFault(const std::string& text, DosFaultPlan& plan);
// Disarm and forget, then arm as PELMORA_FAULT says when it is set.
void DosResetFaults();
// Since armed: true once a plan has been armed; the calls counted; the calls
// failed; the first failed as "N NAME" ("3 DosWrite"), empty when none.
bool DosFaultUsed();
uint32_t DosFileCalls();
uint32_t DosFaultCount();
std::string DosFirstFault();

// For the file layer: true while a plan is armed (the one test a call makes
// when nothing is armed). DosFaultHit counts the call named (`name` the file
// that DosOpen and DosCreate are given) and gives the error it is to fail
// with, or 0.
extern bool DosFaultArmed;
int DosFaultHit(const char* call, const std::string* name = nullptr);

// ---------------------------------------------------------------- DOS names and directories
//
// Drives A: to D: stand for host folders. C: is the host's root unless the
// setting PELMORA_DRIVE_C names another folder; PELMORA_DRIVE_A, _B and _D map
// those letters, which are empty drives otherwise. The settings are read at
// every call, so a change takes effect at once.
//
// Every host entry of a folder has one DOS name there. An upper-case 8.3 name
// is its own; a name that is 8.3 in lower or mixed case is shown upper-cased;
// any other name (too long, several dots, spaces, bytes that are not 8.3
// characters, a name whose upper-case form another entry holds) gets an alias:
// its first letters, "~N" and its extension cut to three, N the smallest
// number that makes it unique in the folder, handed out in the byte order of
// the host names. While the program runs an alias stays with its entry, and
// the alias of an entry that has gone is given to no other, so that a name
// taken from a listing opens that entry or nothing; an entry that has an
// alias keeps it even when its upper-case spelling comes free. Host entries
// whose names begin with "." are not shown, nor anything that is neither a
// file nor a folder, nor a link that is broken, loops or leads out of its
// drive.
//
// A DOS name is drive letter (optional), backslashes and components. Each
// component is matched in its host folder: the host name as given, then its
// upper-case form, then the DOS names of the folder (aliases included), then
// the host names without regard to case (for an 8.3 component only those of
// entries not listed under a DOS name, so that the name of an entry that has
// gone opens no entry listed under another); a name found nowhere keeps the
// spelling it was given, so that a file created under it has that name. A
// component with a control character or one of / * ? : < > | ", a component
// of three or more dots, a ".." above the drive's root, an unmapped drive and
// a name that leads out of its drive's folder through a link are refused with
// error 3 (path not found): nothing outside a drive's folder can be reached
// by a DOS name. A name without a drive letter that does not begin with "\"
// is taken relative to the host's working directory (the program's working
// directory, where its data and undo files live).
//
// Drive P: holds the palettes that ship with the program, the folder
// PALETTES of the data directory, while the program maps it
// (DosMapShippedPalettes); it is read only: its files are listed with the
// read-only bit, and an open for writing, a create, an erase or a rename on
// it is refused with error 5 (access denied).
constexpr char ShippedPalettesLetter = 'P';
constexpr const char* ShippedPalettesFolder = "PALETTES";
void DosMapShippedPalettes(bool on);
// Whether `name` is a DOS name (no "/") on a drive that may not be written.
bool DosOnReadOnlyDrive(const std::string& name);

// DOS attribute bits of a directory entry.
namespace DosAttribute {
constexpr uint8_t ReadOnly = 1;   // a file or folder whose owner may not write it
constexpr uint8_t Hidden = 2;     // never set: hidden host entries are not shown
constexpr uint8_t System = 4;     // never set
constexpr uint8_t VolumeLabel = 8;  // never set
constexpr uint8_t Directory = 16;
constexpr uint8_t Archive = 32;   // set on every file
constexpr uint8_t AnyEntry = 63;
}  // namespace DosAttribute

// A directory search, as DOS keeps it in the disk transfer area: the entry
// found last, and where the search stands.
struct DosSearch {
  std::string name;       // DOS name, upper case, at most 12 characters
  uint8_t attribute = 0;  // DosAttribute bits
  uint32_t size = 0;      // bytes; 0 for a folder, 0xFFFFFFFF for anything larger
  uint16_t time = 0;      // DOS packed time: hour << 11 | minute << 5 | second / 2
  uint16_t date = 0;      // DOS packed date: (year - 1980) << 9 | month << 5 | day
  // Where the search stands; only DosFindFirst and DosFindNext use these.
  std::string folder;     // the host folder searched
  std::string root;       // the real host folder of its drive
  char pattern[11] = {};  // the mask as an 8 + 3 pattern, "?" matching anything
  uint8_t attributes = 0; // the attribute mask
  uint8_t dots = 0;       // "." and ".." still to come (2, 1 or 0)
  std::string last;       // DOS name of the last folder entry given
  uint32_t generation = 0;
  bool readOnly = false;  // the folder lies on a drive that may not be written
};

// Find the first entry of a folder whose DOS name matches the mask's last
// component ("*" and "?" as DOS has them: "*.*" matches every entry, "*.DPC"
// every name with the extension DPC, "A?C.*" ABC.DPC and AC.DPC but not
// ABCD.DPC) and whose attributes the mask allows: plain files always;
// folders only with the directory bit (16) in `attributes`. "." and ".." come
// first in every folder but a drive's root; the folder's entries follow in
// the order of their DOS names. The folder's entries are read afresh. Returns
// 0 with the entry in `s`, 18 when nothing matches (a folder that cannot be
// read has only "." and ".."), or 3 for a folder that is not there or a name
// refused as above.
int DosFindFirst(const std::string& mask, uint8_t attributes, DosSearch& s);
// The next matching entry of the search: 0, or 18 when there are no more.
int DosFindNext(DosSearch& s);

// The current directory of a drive ('A' to 'D', or P: while it is mapped;
// either case) as a DOS path
// with its drive, from its root: "C:\" or "C:\WORK\PICS". Empty for a drive
// that is not mapped. C:'s current directory is the host's working directory
// when that lies in C:'s folder, and C:'s root otherwise.
std::string DosCurrentDirOf(char drive);
// The current directory of drive C:.
std::string DosCurrentDir();
// Make a folder the current directory of its drive (C: when the name has no
// drive). For C: the host's working directory changes with it, as the
// current directory of DOS's current drive does. 0, or 3 for a name refused
// or not a folder, 5 for a folder that may not be entered.
int DosSetCurrentDir(const std::string& name);
// Forget the current directories of A:, B: and D: (each back at its root).
void DosResetDirs();

// The host path that a DOS name stands for: 0, or 3 for a name refused as
// above. A "/" anywhere in the name is refused. A name that does not exist
// gives the host path it would be created under.
int DosResolveName(const std::string& name, std::string& hostPath);

// The host path that a name stands for, for the file operations above: a
// name with a "/" in it (a host path given on the command line, a data file
// in the data directory) is taken as a host path as it stands; any other is
// a DOS name, resolved by DosResolveName. False where that refuses the name.
// Names that the program builds from what the user typed or picked go
// through DosResolveName first, so that no "/" can reach the host.
bool DosHostPath(const std::string& name, std::string& hostPath);

// Where data files are looked for after the working directory; set by the
// host from the build or the installed data folder.
extern std::string DataDirectory;
// The DOS name to open a data file under: the bare name when the working
// directory has it, else its path in the data directory.
std::string DataFileName(const std::string& bareName);

// ---------------------------------------------------------------- dropped files
//
// A file dropped on the window or the page. The host only queues its host
// path; the program takes it at its own time, once a pass of its main loop,
// as the name it opens: the host path as it stands, as a host path given on
// the command line is opened (a relative path is taken from the working
// directory). One drop waits at a time: a drop while one waits is let go, so
// that of several files dropped together the first is opened. Drops are
// queued only while the host is told to accept them, set for the run by the
// program's mode; a reset keeps that and lets go of a waiting drop.
void HostAcceptDrops(bool on);
void HostDropFile(const std::string& hostPath);
// The dropped file's name into `name`, once: false when none waits.
bool TakeDroppedFile(std::string& name);

// ---------------------------------------------------------------- run-time

// Name and version for --help and --version; with the contact line, for the
// start screen and the help's about page.
constexpr const char* ProgramTitle = "Pelmora Studio R2";
constexpr const char* ProgramVersion = "4.01";
constexpr const char* ProgramContact = "hello@pelmora.example";

// The program's own command line, host options removed.
extern std::vector<std::string> ProgramArguments;
// ---------------------------------------------------------------- the settings file's place

// The host path of the settings file of the run: the file that the host
// option --settings names; else, in the window and the page,
// $XDG_CONFIG_HOME/pelmora/settings ($HOME/.config/pelmora/settings when
// that is unset or not an absolute path); empty in a scripted run without
// --settings, which reads and writes none. Set by the host before the run.
extern std::string SettingsPath;
// True when --settings named the file (a missing one is then worth a word).
extern bool SettingsPathNamed;
// The default place above, from the environment as it is now; empty when
// neither variable gives one.
std::string DefaultSettingsPath();
// Makes the folders that lead to the file `path` (a host path), as far as
// they are missing: 0, or 3 when one cannot be made.
int MakeSettingsFolders(const std::string& path);

// ---------------------------------------------------------------- the cache's place

// The host folder where the program keeps what belongs to no picture (the
// undo history's older steps, the record of a run to recover), never among
// the pictures: the folder PELMORA_CACHE names (tests map it to a scratch
// folder, as they map the drives); else $XDG_CACHE_HOME/pelmora; else
// $HOME/.cache/pelmora; empty when none of them is an absolute path.
std::string CacheRoot();
// The name of the folder in it that belongs to the host folder `folder` (a
// real path): the folder's own name (its first 32 plain characters) and a
// 16-digit hash of the whole path, so that each folder has its own.
std::string CacheFolderName(const std::string& folder);
// The cache's folder of the host's working directory, made (for the user
// alone) as far as it is missing; empty when it cannot be had or made.
// Names in it are host paths, which the DOS file calls take as they stand
// (and fail on purpose as they fail any other).
std::string WorkingFolderCache();

// The host option --classic: the program asks for the program exactly as it
// was, every planned behaviour off. Set by the host before the run; a reset
// of the machine keeps it.
extern bool HostClassic;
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
// True while the program waits in a box: blocked in a key read, polling the
// keyboard between short waits without reading the mouse, or between
// BoxReadingMouse(true) and BoxReadingMouse(false).
bool ProgramInBox();
// Said by a box that reads the mouse as well as the keyboard while it waits
// (its mouse reads would otherwise tell the host that it is not in a box).
void BoxReadingMouse(bool up);

// What a box waits for, said by the box for a host that offers controls of
// its own for it (the page's buttons and keyboard on a touch screen): a yes
// or a no, any key to go on, a click or a key to go on, a line of typed text,
// a yes, a no or Esc. It changes nothing of what the program does.
enum class BoxWaits : uint8_t { Nothing = 0, Answer = 1, AnyKey = 2, Click = 3, Text = 4, AnswerOrCancel = 5 };
// Says it for the box's wait; returns what was said before, for the box to
// say again when it closes (a box opened from another one).
BoxWaits BoxWaitsFor(BoxWaits what);
BoxWaits BoxWaitingFor();

// Restore every part of the machine to its power-on state (for tests and the
// start of a run).
void PlatformReset();
// Called by PlatformReset, when set, to forget what the hosts' drawing of
// the pointer between passes keeps (pointer.h); that drawing sets it.
extern void (*ForgetDrawnCursor)();
// Called by the script host, when set, once the script has run out and just
// before it ends the program: a scripted run that runs out of script ends as
// it was meant to, which the program may want to know (the program sets it).
extern void (*AtScriptsEnd)();
