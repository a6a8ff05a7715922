// Undo. The classic program keeps one step in the file "UNDO.DAT" in the working
// folder; the planned one a history of HistoryDepth steps, the newest in
// "UNDO.DAT" and the others under the names UNDO01.DAT to UNDO33.DAT, which
// the history hands out as it needs them, in the user's cache (the cache's
// folder of the working folder, see platform.h), or beside UNDO.DAT where
// there is none.
#pragma once

#include <cstdint>
#include <string>

#include "display/palette.h"

// Why a snapshot is taken: before an edit command, which is not made when
// the snapshot cannot be written; before a stroke, which is painted all the
// same; before a command that changes the palette (and perhaps the
// picture), made only when the snapshot could be written, whose step keeps
// the palette too where the history keeps palettes: Z puts back the
// picture and the palette as they were before it, Ctrl+Y the two after it;
// or before a command that puts another picture in place of this one (a
// new picture), made only when the snapshot could be written, whose step
// keeps the palette and the picture's names as well (see
// SaveReplacedPicture).
enum class SnapshotFor { Edit, Stroke, Palette, Picture };

// Write the picture to "UNDO.DAT", replacing the old snapshot in one step;
// with the history the old snapshot becomes the step before it, and the
// steps forward are dropped. When the file cannot be written a box says so
// (for a stroke only once a run) and false comes back; the picture and the
// history stay as they were.
bool SaveUndoSnapshot(SnapshotFor purpose);

// With the history, the step of a picture that a load has just replaced,
// taken once the new picture is read: `picture` (a whole plane) of `width`
// by `height` pixels in `palette`, under the names that are still the
// picture's (PicFileName, PrevFileName, window 1's title and scroll, and
// PicFileHolds), which Z puts back with it and Ctrl+Y takes forward again.
// False when the step cannot be written (no box: the caller says so); the
// picture in memory and the history stay as they were.
bool SaveReplacedPicture(const uint8_t* picture, uint16_t width, uint8_t height,
                         const uint8_t (&palette)[PaletteBytes]);

// The classic program's one snapshot: 1 while the file PicFileName names
// holds the picture in "UNDO.DAT" (it held the picture when the snapshot
// was written), so that the picture a swap brings back is saved without a
// question only where it belongs. A load gives the picture another name, so
// it sets this to 0; the swap exchanges it with PicFileHolds.
extern uint8_t SnapshotFileHolds;

// The step just taken, settled once its change is made: where empty steps
// are dropped, a step whose change left every pixel, the size and every
// palette entry as they were is taken back, so that Z goes back to a change
// that shows. A stroke's step is settled when the button is up again (the
// main loop asks at the end of each pass), and every step before the next
// one and before Z or Ctrl+Y. Touches no file.
void SettleUndoStep();

// The undo keys of a pass: "Z" (either case) undoes, Ctrl+Y (code 25)
// redoes; other keys do nothing. With the history, Z goes one step back
// and Ctrl+Y one step forward; without it Z is SwapUndo and Ctrl+Y does
// nothing.
void UndoKeyCommands(char key);

// Exchange the picture with the snapshot: "Z" undoes and, pressed again,
// redoes. Without a snapshot nothing happens; a snapshot that is not a
// whole picture, or a working folder that cannot take the exchange, changes
// nothing and a box says so.
void SwapUndo();

// How many steps "Z" can go back and Ctrl+Y forward, for the state. With
// the one snapshot, Z's one step (undo and redo alike) while "UNDO.DAT" is
// there, and none forward. Neither opens a file.
int UndoSteps();
int RedoSteps();

// At the start of a run: no step of this run yet; with the history, the
// "UNDO.DAT" an earlier run left is the one step back.
void ResetUndo();
// After the start screen, where runs are recovered: when a run in this
// working folder did not end normally while its picture had changed, it
// left a record of its newest step in the cache; "Recover the picture of
// the last run?" Y (or Enter) opens that picture with its names and
// palette, changed since its file; N discards the record. Other keys are
// no answer.
void OfferRecovery();
// The record of this run's picture removed: at a normal end, and at the end
// of a scripted run that has run out of script, which ends as it was meant
// to (its history's files stay, as at an end at once).
void ForgetRecovery();
// At a normal end: with the history, the files of the steps before the
// newest (and of the steps forward) are removed; "UNDO.DAT" stays, holding
// the newest step, for the next run.
void EndUndoHistory();

// The picture and its size kept in memory, and put back: for a step that
// reads a snapshot into the picture and can fail half-way.
void KeepPicture();
void PutPictureBack();

// The snapshot files.
extern const char* const UndoFileName;
extern const char* const UndoScratchName;

// The steps "Z" can go back with the history. Beside "UNDO.DAT" the steps
// back and forward together need at most HistoryDepth names; there is one
// more, so that a free name is at hand also after a step could not be put
// back under "UNDO.DAT" (see undo.cpp).
constexpr int HistoryDepth = 32;
constexpr int HistoryNames = HistoryDepth + 1;
// The file name of a history slot: 0 "UNDO.DAT", 1 to HistoryNames
// "UNDO01.DAT" onwards, as host paths into the cache's folder when the
// history has one.
std::string HistoryFileName(int slot);

// 1 once this run has said that undo is off because its file cannot be
// written (said once a run, at the first stroke that finds it so).
extern uint8_t UndoOffShown;
// Where the box of that first stroke waits for the stroke to be on the
// screen (UndoOffSaidAfterStroke), the main loop shows it once it has
// shown the pass that painted the stroke.
void SayUndoOffWhenDue();
// 1 once Z has said that it went back without a step forward (the picture
// could not be written), until a step forward can be kept again.
extern uint8_t RedoOffShown;
