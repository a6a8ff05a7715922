// Undo through the snapshot files, the one of the classic program and the
// history of the planned one.
#include "shell/undo.h"

#include <cctype>
#include <cstring>

#include "desktop/picwindow.h"
#include "display/mode.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "formats/dpc.h"
#include "picture/picture.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "ui/prompt.h"

const char* const UndoFileName = "UNDO.DAT";
const char* const UndoScratchName = "UNDO2.DAT";
uint8_t UndoOffShown;

namespace {

constexpr uint16_t BoxColour = 40;
const char* const NothingChanged = "Nothing was changed.";

// The box of a stroke whose snapshot could not be written waits for the
// next pass (UndoOffSaidAfterStroke).
bool undoOffDue = false;

void SayUndoOff() { MessageBox("Cannot write UNDO.DAT", "Painting without undo.", BoxColour); }

enum class Snapshot { Missing, Whole, Unreadable, Damaged };

// What a snapshot file holds: a whole picture of 0 to 320 by 0 to 200
// pixels, every size WriteDpc writes (its header words, width - 1 and
// height - 1, are -1 for a picture of no width or no height), or not.
Snapshot CheckSnapshot(const std::string& name) {
  DosFile file;
  const int opened = DosOpen(file, name, 2);
  if (opened == DosError::FileNotFound || opened == DosError::PathNotFound) return Snapshot::Missing;
  if (opened != DosError::None) return Snapshot::Unreadable;
  uint32_t words = 0;
  uint8_t header[4] = {};
  Snapshot result = Snapshot::Damaged;
  if (DosFileSize(file, words) == DosError::None && words >= 2 && DosRead(file, header, 2) == DosError::None) {
    const int16_t w = static_cast<int16_t>(header[0] | header[1] << 8);
    const int16_t h = static_cast<int16_t>(header[2] | header[3] << 8);
    if (w >= -1 && w < ScreenWidth && h >= -1 && h < ScreenHeight &&
        words - 2 >= static_cast<uint32_t>(w + 1) * static_cast<uint32_t>(h + 1))
      result = Snapshot::Whole;
  }
  DosClose(file);
  return result;
}

// The picture and its size before an exchange or a quarter turn, kept in
// memory: what they overwrite half-way is put back from here, which needs
// no file, so a disk that fails throughout cannot lose the picture.
uint8_t pictureBefore[PlaneSize];
uint16_t widthBefore;
uint8_t heightBefore;

// Back to the picture before an exchange that could not be finished; the
// scratch file that holds it too goes.
void RestoreFromScratch() {
  PutPictureBack();
  DosErase(UndoScratchName);
}

// ---------------------------------------------------------------- the history
//
// Each step of the history is a picture in a file, named by its slot: slot 0
// is "UNDO.DAT", slots 1 to HistoryNames the names UNDO01.DAT onwards. The
// steps back are listed oldest first, the newest (the one Z goes back to) in
// "UNDO.DAT"; the steps forward nearest last. A step moves between the lists
// by renames and its slot number goes with it, so that a step costs the one
// write of the picture it keeps, whatever the history holds; no file is ever
// copied. A slot that no step holds may still have a file of a step that
// left the history: nothing reads it, a rename replaces it when the slot is
// taken again, and a normal end removes it.
//
// Every change of a step's name happens only after the new picture is whole
// under the scratch name, and is taken back when the next rename fails.
// When even that fails (a disk that fails from then on) the step keeps the
// name it has: the history goes on from there, the next step puts its
// picture under "UNDO.DAT" again, and a normal end moves a newest step left
// aside back there.

uint8_t backSlots[HistoryDepth];
int backCount;
uint8_t forwardSlots[HistoryDepth];
int forwardCount;
bool slotHeld[HistoryNames + 1];

// A step that changed the palette keeps, beside its picture's file, the
// palette in memory: for a step back the palette before the change, for a
// step forward the one after it. Each list's palettes stand in the order of
// its slots, and go with them.
struct StepPalette {
  bool kept;
  uint8_t rgb[PaletteBytes];
};
StepPalette backPalettes[HistoryDepth];
StepPalette forwardPalettes[HistoryDepth];

void ReadDac(uint8_t (&rgb)[PaletteBytes]) {
  for (int i = 0; i < PaletteEntries; ++i)
    GetDacEntry(static_cast<uint8_t>(i), rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

// The palette a step made now keeps: the DAC's when it is `kept`.
void TakePalette(StepPalette& step, bool kept) {
  step.kept = kept;
  if (kept) ReadDac(step.rgb);
}

void Hold(uint8_t slot) { slotHeld[slot] = true; }
void Release(uint8_t slot) {
  if (slot != 0) slotHeld[slot] = false;
}

// The first name no step holds; 0 when every one is held, which the count
// of names leaves no room for.
uint8_t FreeSlot() {
  for (int slot = 1; slot <= HistoryNames; ++slot)
    if (!slotHeld[slot]) return static_cast<uint8_t>(slot);
  return 0;
}

void DropForward() {
  for (int i = 0; i < forwardCount; ++i) Release(forwardSlots[i]);
  forwardCount = 0;
}

// The step now in "UNDO.DAT", with its palette, becomes the newest step
// back; the oldest goes when the history is full.
void AddNewest(const StepPalette& palette) {
  if (backCount == HistoryDepth) {
    Release(backSlots[0]);
    for (int i = 1; i < backCount; ++i) {
      backSlots[i - 1] = backSlots[i];
      backPalettes[i - 1] = backPalettes[i];
    }
    --backCount;
  }
  backPalettes[backCount] = palette;
  backSlots[backCount++] = 0;
}

// The picture under the scratch name takes the name "UNDO.DAT", the newest
// step there moving aside to a free name first. False when a rename failed:
// the scratch file is gone (as far as an erase can), and the steps are where
// they were, or the newest under its new name when it cannot be put back.
bool ScratchBecomesNewest() {
  uint8_t moved = 0;
  if (backCount > 0 && backSlots[backCount - 1] == 0) {
    moved = FreeSlot();
    if (moved == 0 || DosRenameReplacing(UndoFileName, HistoryFileName(moved)) != DosError::None) {
      DosErase(UndoScratchName);
      return false;
    }
    backSlots[backCount - 1] = moved;
    Hold(moved);
  }
  if (DosRenameReplacing(UndoScratchName, UndoFileName) != DosError::None) {
    if (moved != 0 && DosRenameReplacing(HistoryFileName(moved), UndoFileName) == DosError::None) {
      Release(moved);
      backSlots[backCount - 1] = 0;
    }
    DosErase(UndoScratchName);
    return false;
  }
  return true;
}

bool HistoryPush(bool withPalette) {
  if (WriteDpc(UndoScratchName) != DosError::None) {
    DosErase(UndoScratchName);
    return false;
  }
  if (!ScratchBecomesNewest()) return false;
  DropForward();
  static StepPalette palette;
  TakePalette(palette, withPalette);
  AddNewest(palette);
  return true;
}

// A step's file, checked before the picture is given up for it: false, with
// a box saying why, when it is not a whole picture.
bool StepReadable(const std::string& name) {
  switch (CheckSnapshot(name)) {
    case Snapshot::Whole: return true;
    case Snapshot::Damaged: MessageBox(name + " is damaged.", NothingChanged, BoxColour); return false;
    case Snapshot::Missing:
    case Snapshot::Unreadable: break;
  }
  MessageBox("Cannot read " + name, NothingChanged, BoxColour);
  return false;
}

// The picture into the scratch file, then the step's picture read in place
// of it; false, with the picture as it was and a box, when either fails.
bool ExchangeWithStep(const std::string& name) {
  if (WriteDpc(UndoScratchName) != DosError::None) {
    DosErase(UndoScratchName);
    MessageBox("Cannot write UNDO2.DAT", NothingChanged, BoxColour);
    return false;
  }
  KeepPicture();
  ClearBuffer(PictureBuffer);
  if (LoadDpc(0, 0, PlaceTopLeft, name, PictureBuffer) != DosError::None) {
    RestoreFromScratch();
    MessageBox("Cannot read " + name, NothingChanged, BoxColour);
    return false;
  }
  return true;
}

// Z: the newest step back becomes the picture, the picture the nearest step
// forward, and the step before the newest takes the name "UNDO.DAT".
void HistoryBack() {
  if (backCount == 0) return;
  const uint8_t newest = backSlots[backCount - 1];
  const std::string name = HistoryFileName(newest);
  if (!StepReadable(name)) return;
  const uint8_t forward = FreeSlot();
  if (forward == 0 || forwardCount == HistoryDepth) {
    MessageBox("Cannot write UNDO2.DAT", NothingChanged, BoxColour);
    return;
  }
  if (!ExchangeWithStep(name)) {
    RedrawScreen();
    return;
  }
  const std::string forwardName = HistoryFileName(forward);
  if (DosRenameReplacing(UndoScratchName, forwardName) != DosError::None) {
    RestoreFromScratch();
    MessageBox("Cannot write " + forwardName, NothingChanged, BoxColour);
    RedrawScreen();
    return;
  }
  if (backCount >= 2 && backSlots[backCount - 2] != 0) {
    const uint8_t older = backSlots[backCount - 2];
    if (DosRenameReplacing(HistoryFileName(older), UndoFileName) != DosError::None) {
      DosErase(forwardName);
      PutPictureBack();
      MessageBox("Cannot write UNDO.DAT", NothingChanged, BoxColour);
      RedrawScreen();
      return;
    }
    Release(older);
    backSlots[backCount - 2] = 0;
  }
  // A step that changed the palette: the palette after it goes forward with
  // the picture, and the one before it comes back.
  const StepPalette& back = backPalettes[backCount - 1];
  TakePalette(forwardPalettes[forwardCount], back.kept);
  if (back.kept) SetPalette(back.rgb);
  Release(newest);
  --backCount;
  forwardSlots[forwardCount++] = forward;
  Hold(forward);
  RedrawScreen();
}

// Ctrl+Y: the nearest step forward becomes the picture, and the picture the
// newest step back, in "UNDO.DAT".
void HistoryForward() {
  if (forwardCount == 0) return;
  const uint8_t next = forwardSlots[forwardCount - 1];
  const std::string name = HistoryFileName(next);
  if (!StepReadable(name)) return;
  if (!ExchangeWithStep(name)) {
    RedrawScreen();
    return;
  }
  if (!ScratchBecomesNewest()) {
    PutPictureBack();
    MessageBox("Cannot write UNDO.DAT", NothingChanged, BoxColour);
    RedrawScreen();
    return;
  }
  // The palette before the step goes back with the picture, and the one
  // after it comes back.
  static StepPalette before;
  const StepPalette& ahead = forwardPalettes[forwardCount - 1];
  TakePalette(before, ahead.kept);
  if (ahead.kept) SetPalette(ahead.rgb);
  --forwardCount;
  Release(next);
  AddNewest(before);
  RedrawScreen();
}

constexpr char KeyCtrlY = 25;

}  // namespace

void KeepPicture() {
  std::memcpy(pictureBefore, PictureBuffer, PlaneSize);
  widthBefore = PicWidth;
  heightBefore = PicHeight;
}

void PutPictureBack() {
  std::memcpy(PictureBuffer, pictureBefore, PlaneSize);
  PicWidth = widthBefore;
  PicHeight = heightBefore;
}

std::string HistoryFileName(int slot) {
  if (slot <= 0) return UndoFileName;
  std::string name = "UNDO00.DAT";
  name[4] = static_cast<char>('0' + slot / 10 % 10);
  name[5] = static_cast<char>('0' + slot % 10);
  return name;
}

bool SaveUndoSnapshot(SnapshotFor purpose) {
  const bool withPalette = purpose == SnapshotFor::Palette && UndoKeepsPalettes();
  if (UndoHistory() ? HistoryPush(withPalette) : (SaveDpc(UndoFileName) == DosError::None)) return true;
  if (purpose != SnapshotFor::Stroke) {
    MessageBox("Cannot write UNDO.DAT", NothingChanged, BoxColour);
  } else if (UndoOffShown == 0) {
    UndoOffShown = 1;
    if (UndoOffSaidAfterStroke())
      undoOffDue = true;
    else
      SayUndoOff();
  }
  return false;
}

void SayUndoOffWhenDue() {
  if (!undoOffDue) return;
  undoOffDue = false;
  SayUndoOff();
}

void UndoKeyCommands(char key) {
  if (key == 'Z' || key == 'z') {
    if (UndoHistory())
      HistoryBack();
    else
      SwapUndo();
  }
  if (key == KeyCtrlY && UndoHistory()) HistoryForward();
}

void SwapUndo() {
  switch (CheckSnapshot(UndoFileName)) {
    case Snapshot::Missing: return;
    case Snapshot::Unreadable: MessageBox("Cannot read UNDO.DAT", NothingChanged, BoxColour); return;
    case Snapshot::Damaged: MessageBox("UNDO.DAT is damaged.", NothingChanged, BoxColour); return;
    case Snapshot::Whole: break;
  }
  if (WriteDpc(UndoScratchName) != DosError::None) {
    DosErase(UndoScratchName);
    MessageBox("Cannot write UNDO2.DAT", NothingChanged, BoxColour);
    return;
  }
  KeepPicture();
  ClearBuffer(PictureBuffer);
  if (LoadDpc(0, 0, PlaceTopLeft, UndoFileName, PictureBuffer) != DosError::None) {
    RestoreFromScratch();
    MessageBox("Cannot read UNDO.DAT", NothingChanged, BoxColour);
    RedrawScreen();
    return;
  }
  // The picture before the undo becomes the snapshot, so "Z" again redoes.
  if (DosRenameReplacing(UndoScratchName, UndoFileName) != DosError::None) {
    RestoreFromScratch();
    MessageBox("Cannot write UNDO.DAT", NothingChanged, BoxColour);
  }
  RedrawScreen();
}

int UndoSteps() {
  if (UndoHistory()) return backCount;
  return DosFileExists(UndoFileName) ? 1 : 0;
}

int RedoSteps() { return UndoHistory() ? forwardCount : 0; }

void ResetUndo() {
  UndoOffShown = 0;
  undoOffDue = false;
  backCount = 0;
  forwardCount = 0;
  for (bool& held : slotHeld) held = false;
  // An earlier run's step keeps no palette.
  if (UndoHistory() && DosFileExists(UndoFileName)) {
    backPalettes[backCount].kept = false;
    backSlots[backCount++] = 0;
  }
}

void EndUndoHistory() {
  if (!UndoHistory()) return;
  // The newest step goes back under "UNDO.DAT" if a failure left it aside;
  // where it cannot, its file is kept.
  uint8_t kept = 0;
  if (backCount > 0 && backSlots[backCount - 1] != 0 &&
      DosRenameReplacing(HistoryFileName(backSlots[backCount - 1]), UndoFileName) != DosError::None)
    kept = backSlots[backCount - 1];
  // Every name, also those an earlier run that ended at once left behind.
  for (int slot = 1; slot <= HistoryNames; ++slot)
    if (slot != kept) DosErase(HistoryFileName(slot));
  backCount = 0;
  forwardCount = 0;
  for (bool& held : slotHeld) held = false;
}
