// The file commands and the picture named on the command line.
#include "shell/files.h"

#include <cctype>
#include <cstring>

#include "desktop/picwindow.h"
#include "display/mode.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "filedialog/dialog.h"
#include "formats/dpc.h"
#include "formats/krx.h"
#include "formats/pal.h"
#include "formats/pcx.h"
#include "picture/filters.h"
#include "formats/save.h"
#include "platform/platform.h"
#include "shell/selecter.h"
#include "shell/shell.h"
#include "shell/undo.h"
#include "ui/prompt.h"

uint8_t UiPalette[768];
uint8_t PicFileHolds;

namespace {

constexpr uint16_t BoxColour = 40;
constexpr size_t BoxNameLength = 12;

// The name a picture has before it is given one of its own.
const char* const StartName = "NONAME.DPC";
// Window 1's title for a new picture, until it is saved.
const char* const UnsavedTitle = "UNSAVED";

// A name of no picture type the command can act on, for the boxes.
constexpr int NotAPictureType = 1100;
// A save under a name of no type that can be written: nothing was written.
constexpr int NotASaveType = 1101;
// The picture named on the command line is a folder.
constexpr int IsAFolder = 1102;

// The picture as it was before a load, to put back when the load fails.
uint8_t pictureBefore[PlaneSize];
// The palette as it was before a dialog: what a load that fails, or a PCX
// picture whose own palette cannot be read back afterwards, leaves.
uint8_t paletteBefore[PaletteBytes];

// The picture's size before the picture named on the command line was read:
// what a start without it has.
uint16_t startWidth;
uint8_t startHeight;

void KeepPalette() {
  for (int i = 0; i < PaletteEntries; ++i)
    GetDacEntry(static_cast<uint8_t>(i), paletteBefore[3 * i], paletteBefore[3 * i + 1], paletteBefore[3 * i + 2]);
}

// The last part of a name: the file's own name, without its folders.
std::string OwnName(const std::string& name) {
  const size_t start = name.find_last_of("\\/:");
  return start == std::string::npos ? name : name.substr(start + 1);
}

// The last part of a name, as the box has room for.
std::string ShortName(const std::string& name) {
  std::string tail = OwnName(name);
  if (tail.size() > BoxNameLength) tail = tail.substr(tail.size() - BoxNameLength);
  return tail;
}

std::string Reason(int result) {
  switch (result) {
    case DosError::FileNotFound: return "File not found.";
    case DosError::PathNotFound: return "Path not found.";
    case DosError::TooManyOpenFiles: return "Too many open files.";
    case DosError::AccessDenied: return "Access denied.";
    case DosError::DiskRead: return "File is cut short.";
    case DosError::DiskWrite: return "Disk full or failing.";
    case PcxNot256Colours: return "Not a 256 color PCX.";
    case PcxNoPalette: return "Error reading palette.";
    case KrxNotAPicture: return "Not a KRX picture.";
    case NotAPictureType: return "Not a DPC, PCX or KRX.";
    case NotASaveType: return "Choose a DPC/KRX name.";
    case IsAFolder: return "It is a folder.";
    default: return "File error " + NumberToText(result) + ".";
  }
}

void FailureBox(const char* verb, const std::string& name, int result) {
  MessageBox(std::string(verb) + ShortName(name), Reason(result), BoxColour);
}

int WriteDpcFile(const std::string& scratch) { return SaveDpc(scratch); }
int WritePalFile(const std::string& scratch) { return SavePal(scratch); }

// A picture file read in place of the current picture: cleared first, as a
// load leaves it, and put back whole when the file cannot be read.
int ReadPicture(char type, const std::string& name, uint8_t pcxMode) {
  std::memcpy(pictureBefore, PictureBuffer, PlaneSize);
  ClearBuffer(PictureBuffer);
  int result = DosError::None;
  switch (type) {
    case 'D': result = LoadDpc(0, 0, PlaceTopLeft, name, PictureBuffer); break;
    case 'P': result = LoadPcx(name, pcxMode, PictureBuffer); break;
    case 'K': result = LoadKrx(name, PictureBuffer); break;
    default: break;
  }
  if (result != DosError::None) std::memcpy(PictureBuffer, pictureBefore, PlaneSize);
  return result;
}

bool Readable(char type) { return type == 'D' || type == 'P' || type == 'K'; }

// A palette file's name: the extension PAL or KRN, in any case.
bool IsPaletteFileName(const std::string& name) {
  const std::string own = OwnName(name);
  if (own.size() < 4 || own[own.size() - 4] != '.') return false;
  std::string extension;
  for (size_t i = own.size() - 3; i < own.size(); ++i)
    extension += static_cast<char>(std::toupper(static_cast<unsigned char>(own[i])));
  return extension == "PAL" || extension == "KRN";
}

// The picture written under `name` by its type. A name of another type (a
// PCX picture among them, which is read only) writes nothing and says so.
// 0 or what failed.
int WritePicture(const std::string& name) {
  switch (PictureType(name)) {
    case 'D': return SaveReplacing(name, WriteDpcFile);
    case 'K': return SaveKrx(name);
    default: return NotASaveType;
  }
}

// A name of a type that can be written: DPC or KRX.
bool Writable(const std::string& name) { return PictureType(name) == 'D' || PictureType(name) == 'K'; }

// Whether a file of this name is there (or something that cannot be told
// apart from one: a name that cannot be opened for another reason counts as
// taken, so that the question is asked rather than a file lost).
bool NameTaken(const std::string& name) {
  DosFile file;
  const int opened = DosOpen(file, name, 1);
  if (opened == DosError::None) DosClose(file);
  return opened != DosError::FileNotFound && opened != DosError::PathNotFound;
}

// The save under the picture's own name, when the save dialog is left with
// Esc or its cross. It goes ahead at once when that file holds this picture
// (it was loaded from it or last saved to it) or does not exist yet;
// otherwise, after a new picture or a start whose picture could not be read,
// a box asks first, and only yes replaces the file. A key of no answer is a
// no here. 0, what failed, or NotASaveType.
int SaveUnderOwnName() {
  if (Writable(PicFileName) && PicFileHolds == 0 && NameTaken(PicFileName)) {
    PromptAnswer = 0;
    if (!YesNoBox("Replace " + ShortName(PicFileName) + "?", BoxColour)) return DosError::None;
  }
  const int result = WritePicture(PicFileName);
  if (result == DosError::None) PicFileHolds = 1;
  return result;
}

// A PCX picture's own palette, which the dialog's fade replaced, read back
// from its file; the picture's pixels stay as they are. When the file cannot
// be read the palette from before the dialog comes back, and a box says so:
// false then.
bool RestorePcxPalette() {
  const int result = LoadPcxPalette(PicFileName);
  if (result == DosError::None) return true;
  SetPalette(paletteBefore);
  FailureBox("Can't read ", PicFileName, result);
  return false;
}

int SavePalReplacing(const std::string& name) { return SaveReplacing(name, WritePalFile); }

// A palette file chosen in the dialog of `mode`, loaded or saved by `act`.
void PaletteCommand(uint8_t mode, const char* verb, int (*act)(const std::string& name)) {
  FileDialog(mode);
  if (DialogFileName != "EXIT") {
    const std::string name = CurrentDir + DialogFileName;
    const int result = act(name);
    if (result != DosError::None) FailureBox(verb, name, result);
  } else {
    DialogFileName = "*.*";
    ClickState = 1;
  }
  RedrawScreen();
}

}  // namespace

void NewPicture() {
  if (YesNoBox("Start a New Pic?", 20)) {
    InputBox("Horiz Width (0-320)", 20);
    const int32_t width = PromptedSize();
    InputBox("Vert Length (0-200)", 20);
    const int32_t height = PromptedSize();
    if (width < 1 || width > ScreenWidth || height < 1 || height > ScreenHeight) {
      MessageBox("Width must be 1-320", "and height 1-200.", 20);
    } else {
      PicWidth = static_cast<uint16_t>(width);
      PicHeight = static_cast<uint8_t>(height);
      PicWindows[1].Title = UnsavedTitle;
      // The name stays, but its file no longer holds this picture.
      PicFileHolds = 0;
      ClearBuffer(PictureBuffer);
      std::memset(PictureBuffer, RightColour, PlaneSize);
      DropSelection();
    }
  }
  RedrawScreen();
}

void LoadPictureNamed(const std::string& name, const std::string& title) {
  const char type = PictureType(name);
  const int result = Readable(type) ? ReadPicture(type, name, 1) : DosError::None;
  // A load that fails changes nothing: its box is shown in the interface's
  // palette, as the dialog was, then the palette from before the dialog
  // comes back.
  if (!Readable(type)) {
    MessageBox("Can't load " + ShortName(name), "Not a DPC, PCX or KRX.", BoxColour);
    SetPalette(paletteBefore);
  } else if (result != DosError::None) {
    FailureBox("Can't load ", name, result);
    SetPalette(paletteBefore);
  } else {
    PrevFileName = PicFileName;
    PicWindows[1].ScrollX = 0;
    PicWindows[1].ScrollY = 0;
    PicFileName = name;
    PicFileHolds = 1;
    PicWindows[1].Title = title;
    DropSelection();
  }
}

void LoadPicture() {
  KeepPalette();
  FadeInTo(UiPalette, 20);
  FileDialog(DialogLoadPicture);
  if (DialogFileName != "EXIT") {
    LoadPictureNamed(CurrentDir + DialogFileName, DialogFileName);
  } else {
    DialogFileName = "*.*";
    if (PictureType(PicFileName) == 'P') RestorePcxPalette();
    ClickState = 1;
  }
  RedrawScreen();
}

void SavePicture() {
  KeepPalette();
  FileDialog(DialogSavePicture);
  if (DialogFileName != "EXIT") {
    const std::string name = CurrentDir + DialogFileName;
    const int result = WritePicture(name);
    if (result != DosError::None) {
      FailureBox("Can't save ", name, result);
    } else {
      PrevFileName = PicFileName;
      PicFileName = name;
      PicFileHolds = 1;
      PicWindows[1].Title = DialogFileName;
    }
  } else if (SaveDialogCancels()) {
    // Left with Esc or the cross: nothing is saved. The dialog showed the
    // picture's own palette, so there is none to give back.
    DialogFileName = "*.*";
    ClickState = 1;
  } else {
    // Left with Esc: the picture is saved under its own name.
    DialogFileName = "*.*";
    int result = SaveUnderOwnName();
    // A PCX picture is not saved; its palette is read back first, and when
    // that fails its own box is the one shown.
    if (PictureType(PicFileName) == 'P' && !RestorePcxPalette()) result = DosError::None;
    if (result != DosError::None) FailureBox("Can't save ", PicFileName, result);
    ClickState = 1;
  }
  RedrawScreen();
}

void QuickSavePicture() {
  const bool named = PicFileName != StartName || PicFileHolds == 1;
  if (!named || !Writable(PicFileName)) {
    SavePicture();
    return;
  }
  const int result = SaveUnderOwnName();
  if (result != DosError::None) {
    FailureBox("Can't save ", PicFileName, result);
  } else if (PicFileHolds == 1 && PicWindows[1].Title == UnsavedTitle) {
    // A new picture, saved: the window shows its name again.
    PicWindows[1].Title = OwnName(PicFileName);
    DrawPicWindow(1, ScreenBuffer);
  }
}

void LoadPaletteFile() { PaletteCommand(DialogLoadPalette, "Can't load ", LoadPal); }

// The chosen palette file becomes the palette, and each pixel takes the
// index of the new colour nearest to its old one, so the picture looks the
// same. A file that cannot be read changes nothing.
int MatchPalette(const std::string& name) {
  static uint8_t chosen[PaletteBytes];
  const int result = ReadPaletteFile(name, chosen);
  if (result != DosError::None) return result;
  if (!SaveUndoSnapshot(SnapshotFor::Edit)) return DosError::None;
  uint8_t old[PaletteBytes];
  for (int i = 0; i < PaletteEntries; ++i)
    GetDacEntry(static_cast<uint8_t>(i), old[i * 3], old[i * 3 + 1], old[i * 3 + 2]);
  uint8_t map[256];
  NearestIndices(old, chosen, map);
  SetPalette(chosen);
  MapArea(PictureBuffer, FilterArea{0, 0, static_cast<int16_t>(PicWidth - 1), static_cast<int16_t>(PicHeight - 1)}, map);
  return DosError::None;
}

void ColorMatchPalette() { PaletteCommand(DialogLoadPalette, "Can't load ", MatchPalette); }

void SavePaletteFile() { PaletteCommand(DialogSavePalette, "Can't save ", SavePalReplacing); }

void OpenDroppedFile() {
  std::string name;
  if (!TakeDroppedFile(name)) return;
  if (IsPaletteFileName(name)) {
    // As "[" loads the file chosen in its dialog.
    const int result = LoadPal(name);
    if (result != DosError::None) FailureBox("Can't load ", name, result);
  } else {
    // As F2 opens the file chosen in its dialog, the dialog's fade
    // included; a name of no picture type is refused there.
    KeepPalette();
    FadeInTo(UiPalette, 20);
    LoadPictureNamed(name, OwnName(name));
  }
  RedrawScreen();
}

int LoadCommandLinePicture() {
  ClearBuffer(PictureBuffer);
  startWidth = PicWidth;
  startHeight = PicHeight;
  PicFileHolds = 0;
  const char type = PictureType(PicFileName);
  if (DosIsFolder(PicFileName)) return IsAFolder;
  if (!Readable(type)) return NotAPictureType;
  const int result = ReadPicture(type, PicFileName, 0);
  if (result == DosError::None) PicFileHolds = 1;
  return result;
}

int ReloadCommandLinePcx(int failure) {
  if (failure != DosError::None || PictureType(PicFileName) != 'P') return failure;
  const int result = ReadPicture('P', PicFileName, 1);
  if (result != DosError::None) {
    // Pixels without their palette are no picture: the start is as when the
    // first read failed.
    ClearBuffer(PictureBuffer);
    PicWidth = startWidth;
    PicHeight = startHeight;
    PicFileHolds = 0;
    DrawPicWindow(1, ScreenBuffer);
  }
  return result;
}

void ReportCommandLinePicture(int failure) {
  // A name that is not there yet is the new picture's: the start says so.
  if (failure == DosError::FileNotFound)
    MessageBox("Starting " + ShortName(PicFileName), "as a new picture.", BoxColour);
  else if (failure != DosError::None)
    FailureBox("Can't load ", PicFileName, failure);
}
