// Undo through the snapshot file, and the edit commands built on it.
#include "shell/undo.h"

#include <cctype>
#include <cstring>

#include "desktop/picwindow.h"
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

// The picture into `name` through the scratch file, which then takes the
// name in one step: a write that fails half-way never leaves a broken file
// under `name`, and leaves no scratch file behind.
bool SavePictureReplacing(const std::string& name) {
  if (SaveDpc(UndoScratchName) != DosError::None || DosRenameReplacing(UndoScratchName, name) != DosError::None) {
    DosErase(UndoScratchName);
    return false;
  }
  return true;
}

enum class Snapshot { Missing, Whole, Unreadable, Damaged };

// What "UNDO.DAT" holds: a whole picture of 0 to 320 by 0 to 200 pixels,
// every size SaveDpc writes (its header words, width - 1 and height - 1,
// are -1 for a picture of no width or no height), or not.
Snapshot CheckSnapshot() {
  DosFile file;
  const int opened = DosOpen(file, UndoFileName, 2);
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

// Back to the picture before an exchange that could not be finished; the
// scratch file that holds it too goes.
void RestoreFromScratch() {
  PutPictureBack();
  DosErase(UndoScratchName);
}

}  // namespace

bool SaveUndoSnapshot(SnapshotFor purpose) {
  if (SavePictureReplacing(UndoFileName)) return true;
  if (purpose == SnapshotFor::Edit) {
    MessageBox("Cannot write UNDO.DAT", NothingChanged, BoxColour);
  } else if (UndoOffShown == 0) {
    UndoOffShown = 1;
    MessageBox("Cannot write UNDO.DAT", "Painting without undo.", BoxColour);
  }
  return false;
}

void SwapUndo() {
  switch (CheckSnapshot()) {
    case Snapshot::Missing: return;
    case Snapshot::Unreadable: MessageBox("Cannot read UNDO.DAT", NothingChanged, BoxColour); return;
    case Snapshot::Damaged: MessageBox("UNDO.DAT is damaged.", NothingChanged, BoxColour); return;
    case Snapshot::Whole: break;
  }
  if (SaveDpc(UndoScratchName) != DosError::None) {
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

int UndoSteps() { return DosFileExists(UndoFileName) ? 1 : 0; }

int RedoSteps() { return 0; }

int32_t PromptedSize() {
  uint32_t typed = 0;
  for (char c : PromptText) {
    if (c < '0' || c > '9') continue;
    typed = typed * 10 + static_cast<uint32_t>(c - '0');
    if (typed > 0xFFFF) return -1;
  }
  return PromptNumber;
}

void ResizePicture() {
  InputBox("New Horiz Width", BoxColour);
  const int32_t width = PromptedSize();
  InputBox("New Vert Length", BoxColour);
  const int32_t height = PromptedSize();
  if (width < 1 || width > ScreenWidth || height < 1 || height > ScreenHeight) {
    MessageBox("Width must be 1-320", "and height 1-200.", BoxColour);
    return;
  }
  ResizePictureTo(static_cast<uint16_t>(width), static_cast<uint8_t>(height));
}

void EditCommand(char key) {
  const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  if (command != 'F' && command != 'D' && command != 'S' && command != 'I' && command != 'A') return;
  if (!SaveUndoSnapshot(SnapshotFor::Edit)) return;
  switch (command) {
    case 'F': FlipPicture(); DrawPicWindow(1, ScreenBuffer); break;
    case 'D': MirrorPicture(); DrawPicWindow(1, ScreenBuffer); break;
    case 'S':
      // The snapshot just written is what the turn reads back; a read that
      // fails half-way leaves the picture part turned, so it is put back.
      KeepPicture();
      if (RotatePicture() != DosError::None) {
        PutPictureBack();
        MessageBox("Cannot read UNDO.DAT", NothingChanged, BoxColour);
      }
      RedrawScreen();
      break;
    case 'I': InvertPicture(); DrawAllWindows(ScreenBuffer); break;
    case 'A': ResizePicture(); RedrawScreen(); break;
  }
}
