// The file dialog: the driver that handles drives, folders and masks, and
// the window with its name, list, type and size fields.
#include "filedialog/dialog.h"

#include <cctype>

#include "display/font.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "filedialog/listing.h"
#include "platform/platform.h"
#include "ui/glyph.h"
#include "ui/panel.h"

std::string TypeLabel;
std::string FileMask;
std::string DialogFileName;

namespace {

constexpr uint8_t ListColour = 150;
constexpr uint8_t AllAttributes = 63;
constexpr size_t NameFieldLength = 12;

// Where the window stands on the screen.
constexpr int16_t DialogLeft = 40;
constexpr int16_t DialogTop = 30;
constexpr int16_t DialogRight = 280;
constexpr int16_t DialogBottom = 170;

// The window's parts, in pixels from its edges: columns from its left edge
// L or right edge R, rows from its top edge T or bottom edge B.
constexpr int BandBottom = 11;  // the title band's last row, from T
constexpr int TextX = 4;        // the first column of every text and of the list, from L
constexpr int TitleY = 2;       // the title's row, from T
constexpr int FieldInset = 3;   // the black fields' outer edges inside the frame, from L, R and B
// The name field, from T (its right edge from L), its text's row, the
// caret's rows, and the caret's column: CaretBack columns left of the cell
// one past the name's length, counted in cells from L.
constexpr int NameFieldTop = 15;
constexpr int NameFieldRight = 100;
constexpr int NameFieldBottom = 24;
constexpr int NameTextY = 16;
constexpr int CaretTop = 17;
constexpr int CaretBottom = 22;
constexpr int CaretBack = 2;
// The path's row, from T, over the top of the box the list is drawn into
// (ListTop, its first row of names FileListFirstRow lower) and the list's
// bottom row, from B.
constexpr int PathY = 26;
constexpr int ListTop = 25;
constexpr int ListBottom = 26;
// A click picks a list row from ListHitTop down, from T; rows are
// ListHitRows high and counted from ListHitOrigin, so that the first name's
// rows are row 1 and the rows between ListHitTop and it row 0.
constexpr int ListHitTop = 31;
constexpr int ListHitOrigin = 27;
constexpr int ListHitRows = 8;
// The arrow keys step across a column by the window's height in text rows,
// less one, less the rows that are not the list's.
constexpr int RowsBesideList = 6;
// The type field, from B (its right edge from L), and its text's row.
constexpr int TypeFieldTop = 20;
constexpr int TypeFieldRight = 122;
constexpr int TypeFieldBottom = 10;
constexpr int TypeTextY = 19;
// The type button's glyph, right of the type field: from L and from B.
constexpr int TypeButtonX = 124;
constexpr int TypeButtonY = 19;
// The size read-out: its field's left edge from L and top from B, and its
// text's column and row.
constexpr int SizeFieldLeft = 135;
constexpr int SizeFieldTop = 23;
constexpr int SizeTextX = 140;
constexpr int SizeTextY = 22;
// The close cross in the title band: from R and from T.
constexpr int CrossX = 10;
constexpr int CrossY = 2;
// A glyph is 9 by 9: its last column and row from its first.
constexpr int GlyphLast = 8;

const char* const LabelDpc = "DPC PLM Data Picture";
const char* const LabelPcx = "PCX ZSoft Paintbrush";
const char* const LabelKrx = "KRX Pelmora File";
const char* const LabelAll = "All Files";
const char* const LabelPng = "PNG Indexed Picture";
const char* const LabelPal = "PAL PLM Data Palette";
const char* const LabelKrn = "KRN PLM Art Palette";
const char* const LabelKrnShort = "KRN PLM Art Pal";

const char* Title(uint8_t mode) {
  switch (mode) {
    case DialogLoadPicture: return "Loading File";
    case DialogSavePicture: return "Saving File";
    case DialogLoadPalette: return "Loading Palette";
    default: return "Saving Palette";
  }
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The type label of a mask, from its last four characters.
std::string LabelFor(uint8_t mode, const std::string& mask) {
  const std::string end = mask.size() >= 4 ? Upper(mask.substr(mask.size() - 4)) : std::string();
  switch (mode) {
    case DialogLoadPicture:
      if (end == ".DPC") return LabelDpc;
      if (end == ".PCX") return LabelPcx;
      if (end == ".KRX") return LabelKrx;
      if (end == ".PNG" && PngPictures()) return LabelPng;
      if (mask == "*.*") return LabelAll;
      return "UnSpecified";
    case DialogSavePicture:
      if (end == ".DPC") return LabelDpc;
      if (end == ".KRX") return LabelKrx;
      if (PngPictures()) return end == ".PNG" ? LabelPng : "DPC KRX PNG Only!";
      return "DPC & KRX Only!";
    default:
      if (end == ".PAL") return LabelPal;
      if (end == ".KRN") return LabelKrn;
      return "PAL or KRN Only!";
  }
}

// The type button: the next file type of the mode, and its mask into the
// name field. A label of no type stays as it is. Whether the mask was put in.
// Where PNG pictures are read, PNG comes after PCX in the load dialog and
// after KRX in the save dialog, and DPC after it.
bool StepType(uint8_t mode) {
  struct Step {
    uint8_t mode;
    const char* from;
    const char* to;
    const char* mask;
  };
  static const Step steps[] = {
      {1, LabelKrx, LabelPcx, "*.PCX"}, {1, LabelPcx, LabelDpc, "*.DPC"}, {1, LabelDpc, LabelAll, "*.*"},
      {1, LabelAll, LabelKrx, "*.KRX"}, {2, LabelKrx, LabelDpc, "*.DPC"}, {2, LabelDpc, LabelKrx, "*.KRX"},
      {3, LabelKrn, LabelPal, "*.PAL"}, {3, LabelKrnShort, LabelPal, "*.PAL"}, {3, LabelPal, LabelKrnShort, "*.KRN"},
  };
  static const Step pngSteps[] = {
      {1, LabelPcx, LabelPng, "*.PNG"}, {1, LabelPng, LabelDpc, "*.DPC"},
      {2, LabelKrx, LabelPng, "*.PNG"}, {2, LabelPng, LabelDpc, "*.DPC"},
  };
  const uint8_t row = mode == DialogSavePalette ? DialogLoadPalette : mode;
  if (PngPictures())
    for (const Step& s : pngSteps)
      if (s.mode == row && TypeLabel == s.from) {
        TypeLabel = s.to;
        DialogFileName = s.mask;
        return true;
      }
  for (const Step& s : steps)
    if (s.mode == row && TypeLabel == s.from) {
      TypeLabel = s.to;
      DialogFileName = s.mask;
      return true;
    }
  return false;
}

// The listing makes the same test: in a root entry 0 is the first one shown, elsewhere the list
// starts at entry 1.
bool IsRoot() { return CurrentDir.size() <= 3; }

// The entry of the list that SelectedEntry names, or nothing when it names
// none: in a root an empty listing, or a click above the first line, leaves
// the selection at -1.
bool SelectedName(std::string& name) {
  // SelectedEntry can lie past the end, since a redraw may rescan to a shorter list after the
  // window's loop has clamped it.
  if (SelectedEntry < 0 || SelectedEntry >= EntryCount || SelectedEntry >= FileListSize) return false;
  name = FileListName(SelectedEntry);
  return true;
}

bool Typable(char c) {
  return (c >= 'A' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '*' || c == '.' || c == ':' ||
         c == '<' || c == '>' || (c == '~' && TildeDrawn()) || (c == '?' && TypedNamesOpen());
}

// A typed text that is a mask: it holds "*" or "?".
bool IsMask(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// The shipped palettes' drive, and the folder the dialog went there from,
// to which the way back on that drive leads (C:'s root when it came from
// none).
const std::string PalettesRoot = std::string(1, ShippedPalettesLetter) + ":\\";
std::string palettesLeftFrom;

bool PalettesDriveMapped() { return ShippedPalettesDrive() && !DosCurrentDirOf(ShippedPalettesLetter).empty(); }

bool OnPalettesDrive() {
  return CurrentDir.size() >= 2 && std::toupper(static_cast<unsigned char>(CurrentDir[0])) == ShippedPalettesLetter &&
         CurrentDir[1] == ':';
}

std::string WayBack() { return palettesLeftFrom.empty() ? std::string("C:\\") : palettesLeftFrom; }

// The folder `folder` (a drive's root or below) as the dialog's folder;
// going on to the palettes' drive from elsewhere keeps the way back.
void GoTo(const std::string& folder) {
  const bool toPalettes = folder.size() >= 2 && folder[0] == ShippedPalettesLetter && folder[1] == ':';
  if (toPalettes && !OnPalettesDrive()) palettesLeftFrom = CurrentDir;
  CurrentDir = folder;
}

// The drive entry the dialog lists among the folders: on the palettes'
// drive the way back (named by the drive it leads to, "<C:>"), in the
// palette dialogs elsewhere the way to it ("<P:>"); none otherwise.
std::string DriveEntryFor(uint8_t mode) {
  if (!PalettesDriveMapped()) return {};
  if (OnPalettesDrive()) return "<" + WayBack().substr(0, 2) + ">";
  if (mode == DialogLoadPalette || mode == DialogSavePalette) return "<" + PalettesRoot.substr(0, 2) + ">";
  return {};
}

// The entry of CurrentDir that a typed name names, with its DOS name and
// attributes: false when there is none, and for "." and "..", which are the
// navigation's.
bool TypedEntry(const std::string& name, DosSearch& found) {
  if (name.empty() || name == "." || name == "..") return false;
  return DosFindFirst(CurrentDir + name, AllAttributes, found) == DosError::None;
}

bool Inside(int x1, int y1, int x2, int y2) {
  return MouseX >= x1 && MouseX <= x2 && MouseY >= y1 && MouseY <= y2;
}

// The listings shown so far, and whether a window is up; the entry a host's
// list chose, NoChoice for none.
constexpr int NoChoice = -2;
uint32_t listingsShown = 0;
bool windowUp = false;
int chosenEntry = NoChoice;

}  // namespace

uint32_t FileDialogListing() { return windowUp ? listingsShown : 0; }

int FileListFirstShown() { return IsRoot() ? 0 : 1; }

void ChooseFileListEntry(int index) {
  if (windowUp && index >= -1 && index < FileListSize) chosenEntry = index;
}

void FileDialogButtonPoints(int& typeX, int& typeY, int& crossX, int& crossY) {
  typeX = DialogLeft + TypeButtonX + GlyphLast / 2;
  typeY = DialogBottom - TypeButtonY + GlyphLast / 2;
  crossX = DialogRight - CrossX + GlyphLast / 2;
  crossY = DialogTop + CrossY + GlyphLast / 2;
}

void FileDialogWindow(uint8_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom, std::string path) {
  const int L = left, T = top, R = right, B = bottom;
  uint8_t* plane = ScreenBuffer;
  DialogFileName = FileMask;
  DialogTextColour = 150;
  TypeLabel = LabelFor(mode, FileMask);

  DrawPanel(left, top, right, bottom, 0, 0, 0, MenuBarColour, MenuBarColour, plane);
  FillBox(plane, L + 1, T + 1, R - 1, T + BandBottom, MenuBandColour);
  FillBox(plane, L + FieldInset, T + ListTop + FileListFirstRow, R - FieldInset, B - ListBottom, 0);
  FillBox(plane, L + FieldInset, T + NameFieldTop, L + NameFieldRight, T + NameFieldBottom, 0);
  FillBox(plane, L + FieldInset, B - TypeFieldTop, L + TypeFieldRight, B - TypeFieldBottom, 0);
  FillBox(plane, L + SizeFieldLeft, B - SizeFieldTop, R - FieldInset, B - FieldInset, 0);
  DrawGlyph(static_cast<int16_t>(R - CrossX), static_cast<int16_t>(T + CrossY), SymbolCross, GlyphUp, plane);
  DrawGlyph(static_cast<int16_t>(L + TypeButtonX), static_cast<int16_t>(B - TypeButtonY), SymbolDown, GlyphUp, plane);
  ListFolder(path);
  DrawFileList(static_cast<int16_t>(L + TextX), static_cast<int16_t>(T + ListTop), static_cast<int16_t>(R - FieldInset),
               static_cast<int16_t>(B - ListBottom), -1, ListColour, plane);
  DrawText(static_cast<uint16_t>(L + TextX), static_cast<uint16_t>(T + TitleY), Title(mode), DialogTextColour, plane);
  DrawText(static_cast<uint16_t>(L + TextX), static_cast<uint16_t>(T + PathY), path, 0, plane);
  DrawText(static_cast<uint16_t>(L + TextX), static_cast<uint16_t>(T + NameTextY), DialogFileName, DialogTextColour,
           plane);
  DrawText(static_cast<uint16_t>(L + TextX), static_cast<uint16_t>(B - TypeTextY), TypeLabel, DialogTextColour, plane);
  PresentWithCursor();
  PollMouse();

  // The name field takes typed keys while the dialog is up.
  const BoxWaits before = BoxWaitsFor(BoxWaits::Text);
  SelectedEntry = 1;
  bool listRedraw = true;
  bool nameRedraw = false;
  // The field holds a mask that no key has touched yet.
  bool maskInField = true;
  int caretPhase = 1;
  int doubleClick = 0;
  // The first listing of the loop is a new one for a host's list.
  bool newListing = true;
  chosenEntry = NoChoice;
  int lastClicked = -1000;
  for (int i = 0; i <= EntryCount && i < FileListSize; ++i) SetFileListName(i, " ");
  static uint32_t shownSize = 0;

  auto caretColumn = [&]() { return L + static_cast<int>(DialogFileName.size() + 1) * FontWidth - CaretBack; };
  do {
    PresentWithCursor();
    Delay(50);
    PollMouse();
    KeyChar = KeyNone;
    int click = Click::Up;
    caretPhase = -caretPhase;
    if (doubleClick > 0) --doubleClick;
    FillBox(plane, caretColumn(), T + CaretTop, caretColumn(), T + CaretBottom, caretPhase > 0 ? DialogTextColour : 0);

    if (MouseLeftDown()) click = Click::Left;
    if (MouseRightDown()) click = Click::Right;
    // An extended key gives 0 and then its scan code; the scan code is taken
    // out of the buffer at once, so that a click that replaces the 0 below
    // (the close cross, a double click) cannot leave it for the main loop,
    // where it would be read as a letter (Del as "S", which turns the picture).
    uint8_t scanCode = 0;
    // "~" is also KeyChar's mark for no key: whether a key was read tells
    // them apart.
    bool keyRead = false;
    if (KeyPressed()) {
      KeyChar = static_cast<char>(ReadKey());
      keyRead = true;
      if (KeyChar == 0) scanCode = ReadKey();
    }

    if (click == Click::Left && Inside(R - CrossX, T + CrossY, R - CrossX + GlyphLast, T + CrossY + GlyphLast)) {
      KeyChar = KeyEsc;
      DrawGlyph(static_cast<int16_t>(R - CrossX), static_cast<int16_t>(T + CrossY), SymbolCross, GlyphPressed,
                VideoMemory);
    }
    if (click == Click::Left &&
        Inside(L + TypeButtonX, B - TypeButtonY, L + TypeButtonX + GlyphLast, B - TypeButtonY + GlyphLast)) {
      DrawGlyph(static_cast<int16_t>(L + TypeButtonX), static_cast<int16_t>(B - TypeButtonY), SymbolDown, GlyphUp,
                plane);
      if (StepType(mode)) maskInField = true;
      path = CurrentDir + DialogFileName;
      listRedraw = nameRedraw = true;
      newListing = true;
      Delay(50);
      FillBox(plane, L + FieldInset, B - TypeFieldTop, L + TypeFieldRight, B - TypeFieldBottom, 0);
      DrawText(static_cast<uint16_t>(L + TextX), static_cast<uint16_t>(B - TypeTextY), TypeLabel, DialogTextColour,
               plane);
    }
    if (click == Click::Left && MouseY >= T + ListHitTop && MouseY <= B - ListBottom) {
      const int row = (MouseY - (T + ListHitOrigin)) / ListHitRows;
      const int column =
          (static_cast<int16_t>(MouseX) - (L + TextX)) / (FileListColumnCells * (FontWidth ? FontWidth : 1));
      int selected = SelectedEntry;
      if (selected <= FileListScrollFrom) {
        selected = column * FileListColumnEntries + row;
      } else {
        if (column >= 1) selected += FileListColumnEntries;
        if (column < 2) selected -= FileListColumnEntries;
        selected = (selected / FileListColumnEntries) * FileListColumnEntries + row;
      }
      if (IsRoot()) --selected;
      SelectedEntry = static_cast<int16_t>(selected);
      if (doubleClick > 0 && SelectedEntry == lastClicked) KeyChar = KeyEnter;
      lastClicked = SelectedEntry;
      doubleClick = DoubleClickPasses();
      Delay(50);
      listRedraw = nameRedraw = true;
    }
    // An entry chosen from a host's own list: taken as a double click on it.
    if (chosenEntry != NoChoice) {
      SelectedEntry = static_cast<int16_t>(chosenEntry);
      chosenEntry = NoChoice;
      KeyChar = KeyEnter;
      listRedraw = nameRedraw = true;
    }

    if (keyRead && Typable(KeyChar)) {
      if (maskInField && TypingReplacesMask()) DialogFileName.clear();
      DialogFileName += KeyChar;
      nameRedraw = true;
    }
    if (DialogFileName.size() > NameFieldLength) DialogFileName.resize(NameFieldLength);
    if (KeyChar == KeyBackspace) {
      if (maskInField && TypingReplacesMask()) DialogFileName.clear();
      if (!DialogFileName.empty()) DialogFileName.pop_back();
      nameRedraw = true;
    }
    if (keyRead && (Typable(KeyChar) || KeyChar == KeyBackspace)) maskInField = false;

    if (KeyChar == 0) {
      KeyChar = static_cast<char>(scanCode);
      const int columnStep = (B - T - FontHeight) / (FontHeight ? FontHeight : 1) - RowsBesideList;
      int step = 0;
      bool arrow = true;
      switch (static_cast<uint8_t>(KeyChar)) {
        case Scan::Up: step = -1; break;
        case Scan::Down: step = 1; break;
        case Scan::Left: step = -columnStep; break;
        case Scan::Right: step = columnStep; break;
        default: arrow = false; break;
      }
      if (arrow) {
        SelectedEntry = static_cast<int16_t>(SelectedEntry + step);
        listRedraw = nameRedraw = true;
      }
    }

    if (nameRedraw) {
      nameRedraw = false;
      FillBox(plane, caretColumn(), T + CaretTop, caretColumn(), T + CaretBottom, 0);
      FillBox(plane, L + FieldInset, T + NameFieldTop, L + NameFieldRight, T + NameFieldBottom, 0);
      DrawText(static_cast<uint16_t>(L + TextX), static_cast<uint16_t>(T + NameTextY), DialogFileName,
               DialogTextColour, plane);
    }

    if (SelectedEntry < (IsRoot() ? -1 : 1)) SelectedEntry = IsRoot() ? -1 : 1;
    if (SelectedEntry > EntryCount - 1) SelectedEntry = static_cast<int16_t>(EntryCount - 1);

    if (listRedraw) {
      listRedraw = false;
      FillBox(plane, L + FieldInset, T + ListTop + FileListFirstRow, R - FieldInset, B - ListBottom, 0);
      ListFolder(path);
      if (newListing) {
        newListing = false;
        ++listingsShown;
        if (listingsShown == 0) listingsShown = 1;
        windowUp = true;
      }
      DrawFileList(static_cast<int16_t>(L + TextX), static_cast<int16_t>(T + ListTop),
                   static_cast<int16_t>(R - FieldInset), static_cast<int16_t>(B - ListBottom), SelectedEntry,
                   ListColour, plane);
      FillBox(plane, L + SizeFieldLeft, B - SizeFieldTop, R - FieldInset, B - FieldInset, 0);
      std::string name;
      if (SelectedName(name)) {
        // A folder shown between angle brackets is found by no search:
        // the size of the entry before it stays.
        DosSearch search;
        if (DosFindFirst(CurrentDir + name, AllAttributes, search) == DosError::None) shownSize = search.size;
        DrawText(static_cast<uint16_t>(L + SizeTextX), static_cast<uint16_t>(B - SizeTextY),
                 "Size: " + NumberToText(static_cast<int32_t>(shownSize)), DialogTextColour, plane);
      }
    }
  } while (KeyChar != KeyEnter && KeyChar != KeyEsc);
  windowUp = false;
  chosenEntry = NoChoice;
  BoxWaitsFor(before);
  if (KeyChar == KeyEsc) DialogFileName = "EXIT";
}

void FileDialog(uint8_t mode) {
  SaveCursorBackground(0, 0, VideoMemory);
  SaveUnderCursor();
  DrawCursorAtMouse();
  PollMouse();
  FileMask = mode <= DialogSavePicture ? "*.DPC" : "*.PAL";

  for (;;) {
    if (CurrentDir.empty() || CurrentDir.back() != '\\') CurrentDir += '\\';
    ExtraFolderEntry = DriveEntryFor(mode);
    FileDialogWindow(mode, DialogLeft, DialogTop, DialogRight, DialogBottom, CurrentDir + FileMask);
    std::string w = DialogFileName;
    if (!w.empty()) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    if (w == "EXIT") break;
    bool drive = false;
    for (char letter = 'A'; letter <= 'D'; ++letter) {
      const std::string root = std::string(1, letter) + ":";
      if (w == root || w == root + "\\") {
        CurrentDir = root + "\\";
        drive = true;
      }
    }
    if (PalettesDriveMapped() && (w == PalettesRoot.substr(0, 2) || w == PalettesRoot)) {
      GoTo(PalettesRoot);
      drive = true;
    }
    if (drive) continue;

    if (DialogFileName == FileMask || (TypedNamesOpen() && DialogFileName.empty())) {
      // Confirmed without a change: the highlighted entry, when there is one.
      std::string name;
      if (!SelectedName(name)) continue;
      DialogFileName = name;
    } else if (TypedNamesOpen()) {
      // A typed name: a mask filters, a folder's name enters it, "." stays;
      // the rest goes to the navigation below and is the answer there.
      if (IsMask(DialogFileName)) {
        FileMask = DialogFileName;
        continue;
      }
      if (DialogFileName == ".") continue;
      DosSearch typed;
      if (TypedEntry(DialogFileName, typed)) {
        if (typed.attribute & DosAttribute::Directory) {
          CurrentDir += typed.name + "\\";
          continue;
        }
        // A file's name typed in a load dialog is taken as the list shows it.
        if (mode == DialogLoadPicture || mode == DialogLoadPalette) DialogFileName = typed.name;
      }
    } else if (mode == DialogLoadPicture || DialogFileName == "*.*" ||
               (mode == DialogSavePicture && (DialogFileName == "*.DPC" || DialogFileName == "*.KRX" ||
                                              (DialogFileName == "*.PNG" && PngPictures()))) ||
               (mode >= DialogLoadPalette && (DialogFileName == "*.PAL" || DialogFileName == "*.KRN"))) {
      FileMask = DialogFileName;
      continue;
    }

    if (!ExtraFolderEntry.empty() && DialogFileName == ExtraFolderEntry) {
      GoTo(OnPalettesDrive() ? WayBack() : PalettesRoot);
      continue;
    }
    if (DialogFileName == "..") {
      if (!IsRoot()) {
        size_t cut = CurrentDir.size() - 3;
        while (cut > 0 && CurrentDir[cut] != '\\') --cut;
        CurrentDir.resize(cut + 1);
      }
      if (FileMask == "..") FileMask = "*.*";
      continue;
    }
    if (DialogFileName.size() >= 2 && DialogFileName.front() == '<' && DialogFileName.back() == '>') {
      std::string folder;
      for (char c : DialogFileName)
        if (c != '<') folder += c == '>' ? '\\' : c;
      CurrentDir += folder;
      continue;
    }
    break;
  }
  ExtraFolderEntry.clear();
  KeyChar = KeyNone;
}

void ResetFileDialog() {
  CurrentDir.clear();
  FileMask.clear();
  DialogFileName.clear();
  windowUp = false;
  chosenEntry = NoChoice;
  ExtraFolderEntry.clear();
  palettesLeftFrom.clear();
}
