// The file commands and the picture named on the command line.
#include "shell/files.h"

#include <cctype>
#include <cstring>

#include "desktop/controlpanel.h"
#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mode.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "filedialog/dialog.h"
#include "filedialog/listing.h"
#include "formats/dpc.h"
#include "formats/krx.h"
#include "formats/pal.h"
#include "formats/pcx.h"
#include "formats/png.h"
#include "picture/filters.h"
#include "formats/save.h"
#include "platform/platform.h"
#include "shell/modified.h"
#include "shell/png_files.h"
#include "shell/selecter.h"
#include "shell/shell.h"
#include "shell/undo.h"
#include "shell/state.h"
#include "shell/tools.h"
#include "ui/prompt.h"

uint8_t UiPalette[768];
uint8_t PicFileHolds;

size_t OwnNameStart(const std::string& name) {
  const size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? 0 : cut + 1;
}

std::string UpperName(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

namespace {

// Whether the file's own name (after its folders) has the extension PNG,
// in either case.
bool IsPngName(const std::string& name) {
  const size_t start = OwnNameStart(name);
  return name.size() - start >= 4 && UpperName(name.substr(name.size() - 4)) == ".PNG";
}

}  // namespace

char PictureType(const std::string& name) {
  // The file's own name decides, never the folders before it: "Q" in a
  // folder C:\WORK\ has no type.
  if (name.size() - OwnNameStart(name) < 3) return 0;
  if (PngNamesKnown() && IsPngName(name)) return 'N';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(name[name.size() - 3])));
}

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
// A picture saved whose palette could not be saved beside it.
constexpr int PaletteNotSaved = 1103;
// The palette beside a picture would take the name of one of the program's
// own palette files: the picture is saved alone.
constexpr int ProgramsOwnPalette = 1104;
// The palette file beside a picture may not be written: nothing is saved.
constexpr int PaletteReadOnly = 1105;

// The palette files the program reads by bare name, which the palette
// beside a picture of the same base name must never replace.
const char* const NoticePaletteFile = "PMNOTICE.PAL";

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
std::string OwnName(const std::string& name) { return name.substr(OwnNameStart(name)); }

// The last part of a name in a DOS name's length, shortened in its middle
// when longer.
std::string ShortName(const std::string& name) { return FitText(OwnName(name), BoxNameLength); }

// A box line naming a file: `before`, the file's own name and `after`, the
// name shortened in its middle to the room the line leaves it.
std::string NameLine(const std::string& before, const std::string& name, const std::string& after = "") {
  return BoxLine(before, OwnName(name), after);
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
    case NotAPictureType: return PngPictures() ? "Not DPC/PCX/KRX/PNG." : "Not a DPC, PCX or KRX.";
    case NotASaveType: return PngPictures() ? "Choose DPC/KRX/PNG." : "Choose a DPC/KRX name.";
    case PngNotPng: return "Not a PNG file.";
    case PngNotIndexed: return "Not an indexed PNG.";
    case PngTooLarge: return "Larger than 320x200.";
    case PngDamaged: return "Damaged PNG file.";
    case PngCutShort: return "File is cut short.";
    case PngNoPixels: return "No pixels to save.";
    case IsAFolder: return "It is a folder.";
    case PaletteNotSaved: return "The picture is saved.";
    case ProgramsOwnPalette: return "It is the program's.";
    case PaletteReadOnly: return "Access denied.";
    case SaveFolderNotWritable: return "Folder not writable.";
    case SaveDiskFull: return "The disk is full.";
    default: return "File error " + NumberToText(result) + ".";
  }
}

void FailureBox(const char* verb, const std::string& name, int result) {
  MessageBox(NameLine(verb, name), Reason(result), BoxColour);
}


bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A picture type that keeps its palette beside it: DPC and KRX, which hold
// none of their own.
bool KeepsPaletteBeside(char type) { return PicturesKeepTheirPalette() && (type == 'D' || type == 'K'); }

// True when the DAC holds the interface palette (as the DAC keeps it, the
// low 6 bits of each component).
bool DacIsInterfacePalette() {
  for (int i = 0; i < PaletteEntries; ++i) {
    uint8_t rgb[3];
    GetDacEntry(static_cast<uint8_t>(i), rgb[0], rgb[1], rgb[2]);
    for (int k = 0; k < 3; ++k)
      if (rgb[k] != (UiPalette[3 * i + k] & 63)) return false;
  }
  return true;
}

// The palette of a DPC or KRX picture just read: the PAL beside it, or the
// interface palette when there is none, so that an earlier picture's colours
// do not stay on this one. 0, or what failed when the PAL is there but
// cannot be read whole; the interface palette then too.
int LoadPaletteBeside(const std::string& picture) {
  SetPalette(UiPalette);
  const int result = LoadPal(PaletteBeside(picture));
  if (result == DosError::FileNotFound || result == DosError::PathNotFound) return DosError::None;
  return result;
}

// What the start's picture named on the command line left to say of its
// palette: 0, or what failed when its PAL could not be read.
int commandLinePaletteFailure;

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
    case 'N': result = LoadPngPicture(name, pcxMode); break;
    default: break;
  }
  if (result != DosError::None) std::memcpy(PictureBuffer, pictureBefore, PlaneSize);
  return result;
}

bool Readable(char type) { return type == 'D' || type == 'P' || type == 'K' || (type == 'N' && PngPictures()); }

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
// Where pictures keep their palette, the PAL beside is written with it
// when the palette is not the interface's, and also when there is one
// already, so that the old colours do not come back on the next load; the
// two are saved together, the picture's file replaced first. 0, what
// failed, or PaletteNotSaved when the picture is saved and its PAL is not.
int WritePicture(const std::string& name) {
  const char type = PictureType(name);
  if (type == 'N') return PngPictures() ? SavePngPicture(name) : NotASaveType;
  if (type != 'D' && type != 'K') return NotASaveType;
  int (*const write)(const std::string&) = type == 'D' ? WriteDpc : WriteKrx;
  const std::string palette = PaletteBeside(name);
  if (!KeepsPaletteBeside(type) || (DacIsInterfacePalette() && !DosFileExists(palette)))
    return SaveReplacing(name, write);
  const std::string own = OwnName(palette);
  if (SameNameIgnoringCase(own, UiPaletteFile) || SameNameIgnoringCase(own, NoticePaletteFile)) {
    const int result = SaveReplacing(name, write);
    return result != DosError::None ? result : ProgramsOwnPalette;
  }
  if (DosReadOnly(palette) || DosIsFolder(palette)) return PaletteReadOnly;
  bool pictureReplaced = false;
  const int result = SaveReplacingBoth(name, write, palette, WritePal, pictureReplaced);
  return pictureReplaced && result != DosError::None ? PaletteNotSaved : result;
}

// The picture's file holds the picture after WritePicture gave `result`.
bool Saved(int result) {
  return result == DosError::None || result == PaletteNotSaved || result == ProgramsOwnPalette;
}

// The passes (of 50 ms) that the panel says a picture was saved.
constexpr uint8_t SavedNoticePasses = 40;

// After a save that gave `result`: what the file holds now, its palette
// too unless that was not saved; and the panel says so for a moment.
void NoteSaved(int result) {
  if (!Saved(result)) return;
  KeepSavedPicture(result == DosError::None);
  if (SaveNoticeShown()) {
    PanelNotice = "SAVED " + ShortName(PicFileName);
    PanelNoticePasses = SavedNoticePasses;
  }
}

// The box after a save of `name`: what failed, naming the palette file
// when that is what failed; none when all was saved.
void SaveBox(const std::string& name, int result) {
  if (result == DosError::None) return;
  if (result == PaletteNotSaved || result == ProgramsOwnPalette || result == PaletteReadOnly)
    FailureBox("Can't save ", PaletteBeside(name), result);
  else
    FailureBox("Can't save ", name, result);
}

// A name of a type that can be written: DPC or KRX, and PNG where PNG
// pictures are read.
bool Writable(const std::string& name) {
  const char type = PictureType(name);
  return type == 'D' || type == 'K' || (type == 'N' && PngPictures());
}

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
// no here, and the answer is the question's alone: the next box does not
// find it. 0, what failed, or NotASaveType.
int SaveUnderOwnName() {
  if (Writable(PicFileName) && PicFileHolds == 0 && NameTaken(PicFileName)) {
    if (!QuestionBox(NameLine("Replace ", PicFileName, "?"), BoxColour)) return DosError::None;
  }
  const int result = WritePicture(PicFileName);
  if (Saved(result)) PicFileHolds = 1;
  NoteSaved(result);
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

// A palette file chosen in the dialog of `mode`, loaded or saved by `act`.
void PaletteCommand(uint8_t mode, const char* verb, int (*act)(const std::string& name)) {
  FileDialog(mode);
  if (DialogFileName != "EXIT") {
    const std::string name = CurrentDir + DialogFileName;
    const int result = act(name);
    if (result != DosError::None) FailureBox(verb, name, result);
  } else {
    DialogFileName = "*.*";
    ClickState = Click::Up;
  }
  RedrawScreen();
}

}  // namespace

void NewPicture() {
  if (!ChangesSettled()) {
    RedrawScreen();
    return;
  }
  if (YesNoBox("Start a New Pic?", 20)) {
    InputBox("Horiz Width (0-320)", 20);
    const int32_t width = PromptedSize();
    InputBox("Vert Length (0-200)", 20);
    const int32_t height = PromptedSize();
    if (width < 1 || width > ScreenWidth || height < 1 || height > ScreenHeight) {
      MessageBox("Width must be 1-320", "and height 1-200.", 20);
    } else if (LoadsAreUndoSteps() && !SaveUndoSnapshot(SnapshotFor::Picture)) {
      // Without its step the picture would be gone for good: nothing is
      // changed, and the snapshot's box has said why.
    } else {
      PicWidth = static_cast<uint16_t>(width);
      PicHeight = static_cast<uint8_t>(height);
      TitleViews(UnsavedTitle);
      // The name stays, but its file no longer holds this picture.
      PicFileHolds = 0;
      ClearBuffer(PictureBuffer);
      std::memset(PictureBuffer, RightColour, PlaneSize);
      DropSelection();
      OpenPictureView();
      // Unchanged until it is painted on.
      KeepSavedPicture();
    }
  }
  RedrawScreen();
}

void LoadPictureNamed(const std::string& name, const std::string& title) {
  const char type = PictureType(name);
  // A save of a picture and its palette that was stopped in that folder is
  // finished first, so the two are read as they were saved together.
  if (Readable(type)) FinishSavesFor(name);
  const uint16_t widthBefore = PicWidth;
  const uint8_t heightBefore = PicHeight;
  const int result = Readable(type) ? ReadPicture(type, name, 1) : DosError::None;
  // A load that fails changes nothing: its box is shown in the
  // interface's palette, as the dialog was, then the palette from before
  // the dialog comes back.
  if (!Readable(type)) {
    MessageBox(NameLine("Can't load ", name), Reason(NotAPictureType), BoxColour);
    SetPalette(paletteBefore);
  } else if (result != DosError::None) {
    FailureBox("Can't load ", name, result);
    SetPalette(paletteBefore);
  } else if (LoadsAreUndoSteps() && !SaveReplacedPicture(pictureBefore, widthBefore, heightBefore, paletteBefore)) {
    // The picture read is given up rather than the one it would replace,
    // which would have no step to come back by.
    std::memcpy(PictureBuffer, pictureBefore, PlaneSize);
    PicWidth = widthBefore;
    PicHeight = heightBefore;
    SetPalette(UiPalette);
    MessageBox("Cannot write UNDO.DAT", "Nothing was changed.", BoxColour);
    SetPalette(paletteBefore);
  } else {
    // The snapshot of the one-step undo is of the picture before, which
    // this file does not hold.
    SnapshotFileHolds = 0;
    PrevFileName = PicFileName;
    PicWindows[1].ScrollX = 0;
    PicWindows[1].ScrollY = 0;
    PicFileName = name;
    PicFileHolds = 1;
    TitleViews(title);
    DropSelection();
    OpenPictureView();
    // The picture is in; a palette beside it that cannot be read leaves
    // it in the interface palette, and says so.
    if (KeepsPaletteBeside(type)) {
      const int palette = LoadPaletteBeside(name);
      if (palette != DosError::None) FailureBox("Can't load ", PaletteBeside(name), palette);
    }
    KeepSavedPicture();
  }
}

void LoadPicture() {
  if (!ChangesSettled()) {
    RedrawScreen();
    return;
  }
  KeepPalette();
  FadeInTo(UiPalette, 20);
  FileDialog(DialogLoadPicture);
  if (DialogFileName != "EXIT") {
    LoadPictureNamed(CurrentDir + DialogFileName, DialogFileName);
  } else {
    DialogFileName = "*.*";
    if (PictureType(PicFileName) == 'P')
      RestorePcxPalette();
    else if (PicturesKeepTheirPalette())
      SetPalette(paletteBefore);
    ClickState = Click::Up;
  }
  RedrawScreen();
}

void SavePicture() {
  KeepPalette();
  FileDialog(DialogSavePicture);
  if (DialogFileName != "EXIT") {
    const std::string name = CurrentDir + DialogFileName;
    const int result = WritePicture(name);
    if (!Saved(result)) {
      SaveBox(name, result);
    } else {
      PrevFileName = PicFileName;
      PicFileName = name;
      PicFileHolds = 1;
      TitleViews(DialogFileName);
      NoteSaved(result);
      SaveBox(name, result);
    }
  } else if (SaveDialogCancels()) {
    // Left with Esc or the cross: nothing is saved. The dialog showed the
    // picture's own palette, so there is none to give back.
    DialogFileName = "*.*";
    ClickState = Click::Up;
  } else {
    // Left with Esc: the picture is saved under its own name.
    DialogFileName = "*.*";
    int result = SaveUnderOwnName();
    // A PCX picture is not saved; its palette is read back first, and when
    // that fails its own box is the one shown.
    if (PictureType(PicFileName) == 'P' && !RestorePcxPalette()) result = DosError::None;
    SaveBox(PicFileName, result);
    ClickState = Click::Up;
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
  if (Saved(result) && PicFileHolds == 1 && PicWindows[1].Title == UnsavedTitle) {
    // A new picture, saved: the window shows its name again.
    TitleViews(OwnName(PicFileName));
    DrawAllWindows(ScreenBuffer);
  }
  SaveBox(PicFileName, result);
}

// "[": with palette steps in the undo history, the palette loaded is one
// step, which Z takes back; a file that cannot be read, or a step that
// cannot be written, changes nothing.
int LoadPaletteStep(const std::string& name) {
  if (!UndoKeepsPalettes()) return LoadPal(name);
  static uint8_t chosen[PaletteBytes];
  const int result = ReadPal(name, chosen);
  if (result != DosError::None) return result;
  if (SaveUndoSnapshot(SnapshotFor::Palette)) SetPalette(chosen);
  return DosError::None;
}

void LoadPaletteFile() { PaletteCommand(DialogLoadPalette, "Can't load ", LoadPaletteStep); }

// The chosen palette file becomes the palette, and each pixel takes the
// index of the new colour nearest to its old one, so the picture looks the
// same. A file that cannot be read changes nothing.
int MatchPalette(const std::string& name) {
  static uint8_t chosen[PaletteBytes];
  const int result = ReadPal(name, chosen);
  if (result != DosError::None) return result;
  if (!SaveUndoSnapshot(SnapshotFor::Palette)) return DosError::None;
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

void SavePaletteFile() { PaletteCommand(DialogSavePalette, "Can't save ", SavePal); }

bool OpenDroppedFile() {
  std::string name;
  if (!TakeDroppedFile(name)) return false;
  if (IsPaletteFileName(name)) {
    // As "[" loads the file chosen in its dialog: one undo step.
    const int result = LoadPaletteStep(name);
    if (result != DosError::None) FailureBox("Can't load ", name, result);
  } else if (!Readable(PictureType(name)) || ChangesSettled()) {
    // As F2 opens the file chosen in its dialog, the dialog's fade
    // included; a name of no picture type is refused there (without asking
    // first whether to save the picture it could not replace).
    KeepPalette();
    FadeInTo(UiPalette, 20);
    LoadPictureNamed(name, OwnName(name));
  }
  RedrawScreen();
  return true;
}

int LoadCommandLinePicture() {
  commandLinePaletteFailure = DosError::None;
  ClearBuffer(PictureBuffer);
  startWidth = PicWidth;
  startHeight = PicHeight;
  PicFileHolds = 0;
  const char type = PictureType(PicFileName);
  if (DosIsFolder(PicFileName)) return IsAFolder;
  if (!Readable(type)) return NotAPictureType;
  FinishSavesFor(PicFileName);
  const int result = ReadPicture(type, PicFileName, 0);
  if (result == DosError::None) PicFileHolds = 1;
  return result;
}

int ReloadCommandLinePcx(int failure) {
  if (failure != DosError::None) return failure;
  const char type = PictureType(PicFileName);
  if (KeepsPaletteBeside(type)) {
    commandLinePaletteFailure = LoadPaletteBeside(PicFileName);
    return failure;
  }
  if (type != 'P' && type != 'N') return failure;
  const int result = ReadPicture(type, PicFileName, 1);
  if (result != DosError::None) {
    // Pixels without their palette are no picture: the start is as when the
    // first read failed.
    ClearBuffer(PictureBuffer);
    PicWidth = startWidth;
    PicHeight = startHeight;
    PicFileHolds = 0;
    OpenPictureView();
    DrawAllWindows(ScreenBuffer);
  }
  return result;
}

void ReportCommandLinePicture(int failure) {
  // A name that is not there yet is the new picture's: the start says so.
  if (failure == DosError::FileNotFound)
    MessageBox(NameLine("Starting ", PicFileName), "as a new picture.", BoxColour);
  else if (failure != DosError::None)
    FailureBox("Can't load ", PicFileName, failure);
  else if (commandLinePaletteFailure != DosError::None)
    FailureBox("Can't load ", PaletteBeside(PicFileName), commandLinePaletteFailure);
}

std::string PaletteBeside(const std::string& picture) {
  const size_t start = OwnNameStart(picture);
  const size_t dot = picture.find_last_of('.');
  const size_t end = dot == std::string::npos || dot < start ? picture.size() : dot;
  std::string name = picture.substr(0, end) + ".";
  // Each letter in the case of the letter of the picture's name at its
  // place among the last three, the characters its type is read from.
  const char* const extension = "PAL";
  for (size_t i = 0; i < 3; ++i) {
    char letter = extension[i];
    if (picture.size() >= 3 + start) {
      const unsigned char there = static_cast<unsigned char>(picture[picture.size() - 3 + i]);
      if (std::islower(there)) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    name += letter;
  }
  return name;
}

bool ChangesSettled() {
  if (!AsksToSaveChanges() || UpdateModified() == 0) return true;
  const int answer = ChoiceBox("Save changes to", ShortName(PicWindows[1].Title) + "?", BoxColour);
  if (answer < 0) return false;
  if (answer == 0) return true;
  QuickSavePicture();
  return UpdateModified() == 0;
}

int SaveBeforeLeaving() {
  if (!AsksToSaveChanges() || UpdateModified() == 0) return -1;
  return ChangesSettled() ? 1 : 0;
}

void FileFailureBox(const char* verb, const std::string& name, int result) { FailureBox(verb, name, result); }

std::string BoxFileName(const std::string& name) { return ShortName(name); }

bool FileNameTaken(const std::string& name) { return NameTaken(name); }

bool PictureNamed() { return PicFileName != StartName || PicFileHolds == 1; }
