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
#include "formats/save.h"
#include "picture/picture.h"
#include "platform/platform.h"
#include "shell/files.h"
#include "shell/modified.h"
#include "shell/selecter.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/prompt.h"

const char* const UndoFileName = "UNDO.DAT";
const char* const UndoScratchName = "UNDO2.DAT";
uint8_t UndoOffShown;
uint8_t RedoOffShown;
uint8_t SnapshotFileHolds;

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

// The host folder of the steps before the newest (the cache's folder of
// the working folder, a host path); empty for the working folder itself.
std::string historyFolder;

// The record of a run to recover brought in step with the history (below).
void NoteRecovery();

uint8_t backSlots[HistoryDepth];
int backCount;
uint8_t forwardSlots[HistoryDepth];
int forwardCount;
bool slotHeld[HistoryNames + 1];

// What a step keeps in memory beside its picture's file. A step that changed
// the palette keeps the palette: for a step back the palette before the
// change, for a step forward the one after it. A step that put another
// picture in place of this one (a load, a new picture) keeps the picture's
// names as well: its file's name, the name before it, window 1's title and
// scroll, and whether its file holds it. Each list's records stand in the
// order of its slots, and go with them.
struct PictureNames {
  std::string fileName, prevName, title;
  int16_t scrollX, scrollY;
  uint8_t holds;
};
struct StepRecord {
  bool paletteKept;
  uint8_t rgb[PaletteBytes];
  bool namesKept;
  PictureNames names;
  // The step's picture was as its file holds it: what the file holds again
  // when it comes back by another picture's step, and nothing to recover.
  bool unchanged;
};
StepRecord backRecords[HistoryDepth];
StepRecord forwardRecords[HistoryDepth];

void TakeNames(PictureNames& names) {
  names.fileName = PicFileName;
  names.prevName = PrevFileName;
  names.title = PicWindows[1].Title;
  names.scrollX = PicWindows[1].ScrollX;
  names.scrollY = PicWindows[1].ScrollY;
  names.holds = PicFileHolds;
}

// Whether the picture kept in memory (KeepPicture) is, in the DAC's
// palette, what its file holds.
bool KeptPictureUnchanged() {
  static uint8_t rgb[PaletteBytes];
  GetPalette(rgb);
  return !DiffersFromSaved(pictureBefore, widthBefore, heightBefore, rgb);
}

// What a step made now keeps of the picture as it is: the DAC's palette
// when `palette`, the names when `names`.
void TakeRecord(StepRecord& step, bool palette, bool names) {
  step.paletteKept = palette;
  if (palette) GetPalette(step.rgb);
  step.namesKept = names;
  if (names) TakeNames(step.names);
  static uint8_t rgb[PaletteBytes];
  GetPalette(rgb);
  step.unchanged = !DiffersFromSaved(PictureBuffer, PicWidth, PicHeight, rgb);
}

// The palette and the names a step kept, made the picture's again.
void PutRecordBack(const StepRecord& step) {
  if (step.paletteKept) SetPalette(step.rgb);
  if (!step.namesKept) return;
  PicFileName = step.names.fileName;
  PrevFileName = step.names.prevName;
  TitleViews(step.names.title);
  PicWindows[1].ScrollX = step.names.scrollX;
  PicWindows[1].ScrollY = step.names.scrollY;
  PicFileHolds = step.names.holds;
  // A selection belongs to the picture it was made on.
  DropSelection();
  // What its file holds is known again when it was unchanged.
  if (step.unchanged)
    KeepSavedPicture();
  else
    ForgetSavedPicture();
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

// The newest step while it may yet turn out to change nothing: the
// picture, its size and the palette as they were when it was taken, and
// what taking it let go of (the steps forward, the oldest step of a full
// history), which taking it back puts back. The files of what was let go
// are still there: no name is given out again before the step is settled.
struct OpenStep {
  bool open;
  uint8_t picture[PlaneSize];
  uint16_t width;
  uint8_t height;
  uint8_t rgb[PaletteBytes];
  int forwardDropped;
  bool oldestDropped;
  uint8_t oldestSlot;
  StepRecord oldestRecord;
};
OpenStep openStep;

void DropForward() {
  for (int i = 0; i < forwardCount; ++i) Release(forwardSlots[i]);
  openStep.forwardDropped = forwardCount;
  forwardCount = 0;
}

// The step now in "UNDO.DAT", with its record, becomes the newest step
// back; the oldest goes when the history is full.
void AddNewest(const StepRecord& record) {
  openStep.oldestDropped = backCount == HistoryDepth;
  if (backCount == HistoryDepth) {
    openStep.oldestSlot = backSlots[0];
    openStep.oldestRecord = backRecords[0];
    Release(backSlots[0]);
    for (int i = 1; i < backCount; ++i) {
      backSlots[i - 1] = backSlots[i];
      backRecords[i - 1] = backRecords[i];
    }
    --backCount;
  }
  backRecords[backCount] = record;
  backSlots[backCount++] = 0;
}

// The newest step just taken, which changed nothing, taken back: the
// history is as before it, but for the step before it, which stays under
// the name it moved to (the history goes on from there, as after a failed
// rename), and "UNDO.DAT", which holds the picture as it is. No file is
// touched.
void TakeBackNewest() {
  --backCount;
  if (openStep.oldestDropped) {
    for (int i = backCount; i > 0; --i) {
      backSlots[i] = backSlots[i - 1];
      backRecords[i] = backRecords[i - 1];
    }
    backSlots[0] = openStep.oldestSlot;
    backRecords[0] = openStep.oldestRecord;
    Hold(openStep.oldestSlot);
    ++backCount;
  }
  forwardCount = openStep.forwardDropped;
  for (int i = 0; i < forwardCount; ++i) Hold(forwardSlots[i]);
  NoteRecovery();
}

// Whether the picture, its size and the palette are as the open step found
// them.
bool SameAsOpenStep() {
  if (PicWidth != openStep.width || PicHeight != openStep.height) return false;
  if (std::memcmp(PictureBuffer, openStep.picture, PlaneSize) != 0) return false;
  uint8_t rgb[3];
  for (int i = 0; i < PaletteEntries; ++i) {
    GetDacEntry(static_cast<uint8_t>(i), rgb[0], rgb[1], rgb[2]);
    if (std::memcmp(rgb, openStep.rgb + 3 * i, 3) != 0) return false;
  }
  return true;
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

// A step of the picture as it is now, with `record`.
bool HistoryPushRecord(const StepRecord& record) {
  if (WriteDpc(UndoScratchName) != DosError::None) {
    DosErase(UndoScratchName);
    return false;
  }
  if (!ScratchBecomesNewest()) return false;
  DropForward();
  AddNewest(record);
  NoteRecovery();
  return true;
}

// A step of the picture as it is now, keeping the DAC's palette when
// `palette` and the picture's names when `names`. A step of the picture as
// it is stays open, to be settled by SettleUndoStep, when empty steps are
// dropped and `mayBeEmpty`.
bool HistoryPush(bool palette, bool names, bool mayBeEmpty) {
  static StepRecord record;
  TakeRecord(record, palette, names);
  if (!HistoryPushRecord(record)) return false;
  if (mayBeEmpty && EmptyStepsDropped()) {
    openStep.open = true;
    std::memcpy(openStep.picture, PictureBuffer, PlaneSize);
    openStep.width = PicWidth;
    openStep.height = PicHeight;
    GetPalette(openStep.rgb);
  }
  return true;
}

// A step's file's own name, for a box: without the cache's folder.
std::string OwnFileName(const std::string& name) { return name.substr(OwnNameStart(name)); }

// A step's file, checked before the picture is given up for it: false, with
// a box saying why, when it is not a whole picture.
bool StepReadable(const std::string& name) {
  switch (CheckSnapshot(name)) {
    case Snapshot::Whole: return true;
    case Snapshot::Damaged: MessageBox(OwnFileName(name) + " is damaged.", NothingChanged, BoxColour); return false;
    case Snapshot::Missing:
    case Snapshot::Unreadable: break;
  }
  MessageBox("Cannot read " + OwnFileName(name), NothingChanged, BoxColour);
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
    MessageBox("Cannot read " + OwnFileName(name), NothingChanged, BoxColour);
    return false;
  }
  return true;
}

// Z: the newest step back becomes the picture, the picture the nearest step
// forward, and the step before the newest takes the name "UNDO.DAT". When
// the picture cannot be kept as the step forward (a full disk), Z still goes
// back: the steps forward go, since the way to them is lost, and a box says
// so, once until a step forward is kept again. A step that cannot be read
// changes nothing.
void HistoryBack() {
  if (backCount == 0) return;
  const uint8_t newest = backSlots[backCount - 1];
  const std::string name = HistoryFileName(newest);
  if (!StepReadable(name)) return;
  uint8_t forward = forwardCount < HistoryDepth ? FreeSlot() : 0;
  if (forward != 0 && WriteDpc(UndoScratchName) != DosError::None) forward = 0;
  if (forward == 0) DosErase(UndoScratchName);
  KeepPicture();
  ClearBuffer(PictureBuffer);
  if (LoadDpc(0, 0, PlaceTopLeft, name, PictureBuffer) != DosError::None) {
    PutPictureBack();
    if (forward != 0) DosErase(UndoScratchName);
    MessageBox("Cannot read " + OwnFileName(name), NothingChanged, BoxColour);
    RedrawScreen();
    return;
  }
  if (forward != 0 && DosRenameReplacing(UndoScratchName, HistoryFileName(forward)) != DosError::None) {
    DosErase(UndoScratchName);
    forward = 0;
  }
  // The step before becomes the newest, under "UNDO.DAT" where it can; where
  // it cannot it stays a step under the name it has.
  if (backCount >= 2 && backSlots[backCount - 2] != 0) {
    const uint8_t older = backSlots[backCount - 2];
    if (DosRenameReplacing(HistoryFileName(older), UndoFileName) == DosError::None) {
      Release(older);
      backSlots[backCount - 2] = 0;
    }
  }
  // A step that changed the palette or put another picture in place: the
  // palette and names after it go forward with the picture, and those
  // before it come back.
  const StepRecord& back = backRecords[backCount - 1];
  if (forward != 0) {
    StepRecord& ahead = forwardRecords[forwardCount];
    TakeRecord(ahead, back.paletteKept, back.namesKept);
    ahead.unchanged = KeptPictureUnchanged();
  }
  PutRecordBack(back);
  Release(newest);
  --backCount;
  if (forward != 0) {
    forwardSlots[forwardCount++] = forward;
    Hold(forward);
    RedoOffShown = 0;
  } else {
    DropForward();
    if (RedoOffShown == 0) {
      RedoOffShown = 1;
      RedrawScreen();
      MessageBox("Cannot write UNDO2.DAT", "Undone without redo.", BoxColour);
    }
  }
  NoteRecovery();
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
  // The palette and names before the step go back with the picture, and
  // those after it come back.
  static StepRecord before;
  const StepRecord& ahead = forwardRecords[forwardCount - 1];
  TakeRecord(before, ahead.paletteKept, ahead.namesKept);
  before.unchanged = KeptPictureUnchanged();
  PutRecordBack(ahead);
  --forwardCount;
  Release(next);
  AddNewest(before);
  NoteRecovery();
  RedrawScreen();
}

// ---------------------------------------------------------------- the record of a run to recover
//
// While the picture differs from its file, the cache's folder holds a small
// record of the newest step: the file that holds its picture, the names and
// the palette that are the picture's there. It is written only when it
// changes (with a step that moves the newest, not with every stroke), and
// removed at a normal end, so that only a run that did not end normally
// leaves one; the next start in that folder offers its picture back. Any
// failure to write or remove it is silent: it is only ever a help.

const char* const RecoveryName = "RECOVER.TXT";
const char* const RecoveryHead = "PELMORA RECOVER 1";
constexpr uint32_t RecoveryMaxBytes = 16384;

// The record as last written or found; empty for none.
std::string recoveryWritten;
// The text being written.
std::string recoveryText;

std::string RecoveryPath() { return historyFolder + "/" + RecoveryName; }

// A name as one line: control characters and "\" as \xNN.
void AppendEscaped(std::string& out, const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '\\') {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The line's text with \xNN made the characters again; false for an
// escape that is not whole.
bool Unescaped(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
    const int high = HexDigit(text[i + 2]), low = HexDigit(text[i + 3]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 3;
  }
  return true;
}

// The record the history now calls for, empty for none: the newest step
// back, while its picture differs from its file.
void WantedRecovery(std::string& out) {
  out.clear();
  if (backCount == 0) return;
  const StepRecord& newest = backRecords[backCount - 1];
  if (newest.unchanged) return;
  static PictureNames names;
  if (newest.namesKept)
    names = newest.names;
  else
    TakeNames(names);
  static uint8_t rgb[PaletteBytes];
  if (newest.paletteKept)
    std::memcpy(rgb, newest.rgb, PaletteBytes);
  else
    GetPalette(rgb);
  static const char hex[] = "0123456789ABCDEF";
  out = RecoveryHead;
  out += "\nfile=";
  AppendEscaped(out, HistoryFileName(backSlots[backCount - 1]));
  out += "\nname=";
  AppendEscaped(out, names.fileName);
  out += "\nprev=";
  AppendEscaped(out, names.prevName);
  out += "\ntitle=";
  AppendEscaped(out, names.title);
  out += "\nholds=";
  out += names.holds ? '1' : '0';
  out += "\npalette=";
  for (const uint8_t v : rgb) {
    out += hex[(v & 63) >> 4];
    out += hex[v & 15];
  }
  out += '\n';
}

int WriteRecovery(const std::string& name) {
  return WriteWholeFile(name, recoveryText.data(), static_cast<uint32_t>(recoveryText.size()));
}

// The record brought in step with the history.
void NoteRecovery() {
  if (!OffersRecovery() || historyFolder.empty()) return;
  WantedRecovery(recoveryText);
  if (recoveryText == recoveryWritten) return;
  if (recoveryText.empty()) {
    const int erased = DosErase(RecoveryPath());
    if (erased == DosError::None || erased == DosError::FileNotFound) recoveryWritten.clear();
    return;
  }
  if (SaveReplacing(RecoveryPath(), WriteRecovery) == DosError::None) recoveryWritten = recoveryText;
}

struct FoundRecord {
  std::string text, file, name, prev, title;
  uint8_t holds = 0;
  uint8_t rgb[PaletteBytes] = {};
};

// The record an earlier run left, read whole and checked; false for none,
// or for one that is not whole.
bool ReadRecovery(FoundRecord& found) {
  DosFile file;
  if (DosOpen(file, RecoveryPath(), 1) != DosError::None) return false;
  uint32_t size = 0;
  bool read = DosFileSize(file, size) == DosError::None && size <= RecoveryMaxBytes;
  if (read) {
    found.text.assign(size, '\0');
    read = DosRead(file, found.text.data(), size) == DosError::None;
  }
  DosClose(file);
  if (!read) return false;
  bool seen[6] = {};
  size_t at = 0;
  int line = 0;
  while (at < found.text.size()) {
    const size_t end = found.text.find('\n', at);
    if (end == std::string::npos) return false;  // cut short
    const std::string text = found.text.substr(at, end - at);
    at = end + 1;
    if (line++ == 0) {
      if (text != RecoveryHead) return false;
      continue;
    }
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = text.substr(0, eq), value = text.substr(eq + 1);
    std::string plain;
    if (!Unescaped(value, plain)) return false;
    if (key == "file") { found.file = plain; seen[0] = true; }
    else if (key == "name") { found.name = plain; seen[1] = true; }
    else if (key == "prev") { found.prev = plain; seen[2] = true; }
    else if (key == "title") { found.title = plain; seen[3] = true; }
    else if (key == "holds") { found.holds = plain == "1" ? 1 : 0; seen[4] = true; }
    else if (key == "palette") {
      if (plain.size() != 2 * PaletteBytes) return false;
      for (int i = 0; i < PaletteBytes; ++i) {
        const int high = HexDigit(plain[2 * i]), low = HexDigit(plain[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        found.rgb[i] = static_cast<uint8_t>((high * 16 + low) & 63);
      }
      seen[5] = true;
    }
  }
  for (const bool s : seen)
    if (!s) return false;
  return !found.file.empty();
}

// The record and the step file it names, when that is one of the
// history's (UNDO.DAT stays, as the classic program keeps it).
void DiscardRecovery(const FoundRecord& found) {
  DosErase(RecoveryPath());
  if (found.file != UndoFileName) DosErase(found.file);
  recoveryWritten.clear();
}

constexpr char KeyCtrlY = 25;

// The classic program's one snapshot, which holds what the picture's file
// holds when the picture does.
bool ClassicSnapshot() {
  if (SaveDpc(UndoFileName) != DosError::None) return false;
  SnapshotFileHolds = PicFileHolds;
  return true;
}

}  // namespace

bool SaveReplacedPicture(const uint8_t* picture, uint16_t width, uint8_t height,
                         const uint8_t (&palette)[PaletteBytes]) {
  SettleUndoStep();
  static StepRecord record;
  TakeRecord(record, false, true);
  record.paletteKept = true;
  std::memcpy(record.rgb, palette, PaletteBytes);
  record.unchanged = !DiffersFromSaved(picture, width, height, palette);
  // The new picture waits in memory while the old one is written.
  KeepPicture();
  std::memcpy(PictureBuffer, picture, PlaneSize);
  PicWidth = width;
  PicHeight = height;
  const bool made = HistoryPushRecord(record);
  PutPictureBack();
  return made;
}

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
  std::string name = historyFolder.empty() ? std::string("UNDO00.DAT") : historyFolder + "/UNDO00.DAT";
  name[name.size() - 6] = static_cast<char>('0' + slot / 10 % 10);
  name[name.size() - 5] = static_cast<char>('0' + slot % 10);
  return name;
}

bool SaveUndoSnapshot(SnapshotFor purpose) {
  const bool names = purpose == SnapshotFor::Picture && LoadsAreUndoSteps();
  const bool palette = (purpose == SnapshotFor::Palette && UndoKeepsPalettes()) || names;
  SettleUndoStep();
  if (UndoHistory() ? HistoryPush(palette, names, !names) : ClassicSnapshot()) return true;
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

void SettleUndoStep() {
  if (!openStep.open) return;
  openStep.open = false;
  if (SameAsOpenStep()) TakeBackNewest();
}

void UndoKeyCommands(char key) {
  if (key == 'Z' || key == 'z' || key == KeyCtrlY) SettleUndoStep();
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
  } else {
    // Whether the file named holds it goes with each picture.
    const uint8_t holds = PicFileHolds;
    PicFileHolds = SnapshotFileHolds;
    SnapshotFileHolds = holds;
  }
  RedrawScreen();
}

int UndoSteps() {
  if (UndoHistory()) return backCount;
  return DosFileExists(UndoFileName) ? 1 : 0;
}

int RedoSteps() { return UndoHistory() ? forwardCount : 0; }

void ResetUndo() {
  // The older steps live in the user's cache, never among the pictures;
  // where it cannot be had, beside UNDO.DAT.
  historyFolder = UndoHistory() && HistoryInCache() ? WorkingFolderCache() : std::string();
  UndoOffShown = 0;
  undoOffDue = false;
  RedoOffShown = 0;
  openStep.open = false;
  recoveryWritten.clear();
  // An earlier run's snapshot is no picture of this run's file.
  SnapshotFileHolds = 0;
  backCount = 0;
  forwardCount = 0;
  for (bool& held : slotHeld) held = false;
  // Where a run's picture comes back only through the recovery question,
  // an earlier run's UNDO.DAT is no step: Z at the start brings up no
  // picture of another run. Otherwise it is the one step back, keeping no
  // palette and no names.
  if (UndoHistory() && !OffersRecovery() && DosFileExists(UndoFileName)) {
    backRecords[backCount].paletteKept = false;
    backRecords[backCount].namesKept = false;
    backRecords[backCount].unchanged = false;
    backSlots[backCount++] = 0;
  }
}

void OfferRecovery() {
  if (!OffersRecovery() || historyFolder.empty()) return;
  static FoundRecord found;
  found = FoundRecord{};
  if (!ReadRecovery(found)) {
    // None, or one cut short (the run ended while writing it): nothing to offer.
    if (DosFileExists(RecoveryPath())) DosErase(RecoveryPath());
    return;
  }
  const std::string shown = OwnFileName(found.file);
  switch (CheckSnapshot(found.file)) {
    case Snapshot::Whole: break;
    case Snapshot::Damaged:
      MessageBox(shown + " is damaged.", "Nothing recovered.", BoxColour);
      DiscardRecovery(found);
      return;
    case Snapshot::Missing:
    case Snapshot::Unreadable:
      MessageBox("Cannot read " + shown, "Nothing recovered.", BoxColour);
      DiscardRecovery(found);
      return;
  }
  // Only Y (or Enter) and N answer: the picture must not be given up by a
  // stray key.
  int answer = -1;
  while (answer < 0) answer = ChoiceBox("Recover the picture", "of the last run?", BoxColour);
  if (answer == 0) {
    DiscardRecovery(found);
    RedrawScreen();
    return;
  }
  KeepPicture();
  ClearBuffer(PictureBuffer);
  if (LoadDpc(0, 0, PlaceTopLeft, found.file, PictureBuffer) != DosError::None) {
    PutPictureBack();
    MessageBox("Cannot read " + shown, "Nothing recovered.", BoxColour);
    DiscardRecovery(found);
    RedrawScreen();
    return;
  }
  // The picture with its names, changed since its file: the record stays
  // until the history writes its own, which its first step does.
  SetPalette(found.rgb);
  PicFileName = found.name;
  PrevFileName = found.prev;
  TitleViews(found.title);
  PicWindows[1].ScrollX = 0;
  PicWindows[1].ScrollY = 0;
  PicFileHolds = found.holds;
  DropSelection();
  ForgetSavedPicture();
  recoveryWritten = found.text;
  RedrawScreen();
}

void ForgetRecovery() {
  if (OffersRecovery() && !historyFolder.empty() && !recoveryWritten.empty()) DosErase(RecoveryPath());
  recoveryWritten.clear();
}

void EndUndoHistory() {
  if (!UndoHistory()) return;
  // A normal end leaves nothing to recover.
  ForgetRecovery();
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
