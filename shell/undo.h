// One step of undo, kept in the file "UNDO.DAT" in the working folder, and
// the edit commands that change the picture as a whole.
#pragma once

#include <cstdint>
#include <string>

// Why a snapshot is taken: before an edit command, which is not made when
// the snapshot cannot be written, or before a stroke, which is painted all
// the same.
enum class SnapshotFor { Edit, Stroke };

// Write the picture to "UNDO.DAT", replacing the old snapshot in one step.
// When the file cannot be written a box says so (for a stroke only once a
// run) and false comes back; the picture and the old snapshot stay.
bool SaveUndoSnapshot(SnapshotFor purpose);

// Exchange the picture with the snapshot: "Z" undoes and, pressed again,
// redoes. Without a snapshot nothing happens; a snapshot that is not a
// whole picture, or a working folder that cannot take the exchange, changes
// nothing and a box says so.
void SwapUndo();

// How many steps "Z" can go back and Ctrl+Y forward, for the state. With
// the one snapshot, Z's one step (undo and redo alike) while "UNDO.DAT" is
// there, and none forward.
int UndoSteps();
int RedoSteps();

// The edit keys: "F" flip, "D" mirror, "S" rotate, "I" invert, "A" resize
// (either case). Other keys do nothing.
void EditCommand(char key);

// Ask for a new size and resize the picture, keeping it centred. A width
// outside 1 to 320 or a height outside 1 to 200 is refused with a box and
// the picture stays as it was.
void ResizePicture();

// The size a prompt gave: PromptNumber, or -1 when the digits typed stand
// for more than 16 bits can hold, so that a wrapped number is not taken for
// a small one.
int32_t PromptedSize();

// The snapshot files.
extern const char* const UndoFileName;
extern const char* const UndoScratchName;

// 1 once this run has said that undo is off because its file cannot be
// written (said once a run, at the first stroke that finds it so).
extern uint8_t UndoOffShown;
