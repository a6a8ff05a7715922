// The edit commands that change the picture as a whole: flip, mirror,
// rotate, invert and resize. Each first takes an undo snapshot, and is not
// made when the snapshot cannot be written.
#pragma once

// The edit keys: "F" flip, "D" mirror, "S" rotate, "I" invert, "A" resize
// (either case). Other keys do nothing.
void EditCommand(char key);

// F, D or S (either case), from its key or from Edit's Flip, Mirror or
// Rotate: turns the pasted brush while one is held, else the picture (S
// dropping the selection) as EditCommand does.
void TurnCommand(char command);

// Ask for a new size and resize the picture, keeping it centred. A width
// outside 1 to 320 or a height outside 1 to 200 is refused with a box and
// the picture stays as it was.
void ResizePicture();
