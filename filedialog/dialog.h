// The modal file dialog: one window that lists a folder, moves through
// drives and folders, filters by mask or file type, and hands back one name
// relative to the folder it ended in.
#pragma once

#include <cstdint>
#include <string>

// 1 load a picture, 2 save a picture, 3 load a palette, 4 save a palette.
constexpr uint8_t DialogLoadPicture = 1;
constexpr uint8_t DialogSavePicture = 2;
constexpr uint8_t DialogLoadPalette = 3;
constexpr uint8_t DialogSavePalette = 4;

// The description of the file type shown in the type field.
extern std::string TypeLabel;
// The mask the dialog lists ("*.DPC" and so on), and the name field: the
// name handed back, "EXIT" after a cancel.
extern std::string FileMask;
extern std::string DialogFileName;
// The dialog's folder, mask and name as at the start of the program: empty.
void ResetFileDialog();

// What the name field does with typing in the planned program: while the
// field still holds the mask that the window opened with (or that the type
// button put there), the first character typed replaces it and Backspace
// clears it (TypingReplacesMask; otherwise typing is appended to it); and
// "~" can be typed, as in the short names of long file names, MYLONG~1.DPC
// (TildeDrawn).

// Run the dialog until a name or a cancel comes back. DialogFileName holds
// the name, relative to CurrentDir (which then ends in "\"), or "EXIT";
// KeyChar is "~" afterwards.
void FileDialog(uint8_t mode);

// What a host's own list of the dialog's entries needs (the page's list for
// a finger). FileDialogListing: 0 while no dialog window is up, else a
// number that changes whenever the window lists another folder or mask
// (entries FileListFirstShown() to EntryCount - 1 are then the ones it
// shows). ChooseFileListEntry: the window takes entry `index` at its next
// pass as a double click on it takes it; a window opened later takes no
// choice made before it. FileDialogButtonPoints: the screen pixels where a
// click presses the type button and the close cross of the dialog's window.
uint32_t FileDialogListing();
int FileListFirstShown();
void ChooseFileListEntry(int index);
void FileDialogButtonPoints(int& typeX, int& typeY, int& crossX, int& crossY);

// One run of the window at (left, top) to (right, bottom), listing `path`.
// DialogFileName holds the name field's text at its end, or "EXIT" when it
// was left with Esc or the close button.
void FileDialogWindow(uint8_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom, std::string path);
