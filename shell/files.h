// The file commands: a new picture, loading and saving pictures and
// palettes through the file dialog, and the picture named on the command
// line. A file that cannot be read or written never ends the program: a box
// names it and says what failed, and the picture, its size and name, the
// window's title and the palette stay as they were.
#pragma once

#include <cstdint>
#include <string>

// The interface palette, read at start-up, for the fade before a dialog.
extern uint8_t UiPalette[768];
// 1 while the file PicFileName names holds the picture in memory: it was
// read from it or last saved to it. 0 after a new picture (F1) and after a
// start whose picture could not be read, when a save under the same name
// asks before it replaces the file.
extern uint8_t PicFileHolds;

void NewPicture();       // F1
void LoadPicture();      // F2
// F2's load once its dialog has given the name: the picture file `name` in
// place of the current picture, window 1 titled `title`; a name of no
// picture type, or a file that cannot be read, gives a box and changes
// nothing (the palette from before F2 comes back).
void LoadPictureNamed(const std::string& name, const std::string& title);
void SavePicture();      // F3
// F4: the picture saved under its own name without the dialog, asking
// first when that file is there but does not hold the picture; the save
// dialog instead when the picture has no name of its own yet (the start's
// NONAME.DPC that no file holds) or its name is of no type that can be
// written.
void QuickSavePicture();
// Before the picture is given up (F1, F2, a dropped picture): when it
// differs from its file, "Save changes to NAME?" first, where that is asked.
// Y saves it as F4 does, and goes on once it is saved; N goes on without
// saving; Esc stays. True to go on.
bool ChangesSettled();
// Before the program ends (Esc, File's Exit, the window's close, the exit
// button): the same question when the picture differs from its file, in
// place of any other. 1 to end (saved, or N), 0 to stay; -1 when it is not
// asked (the caller goes on as it would without it).
int SaveBeforeLeaving();
void LoadPaletteFile();  // "["
// A palette file chosen in the palette dialog becomes the palette; the
// whole picture takes the nearest colours in it (one undo step).
void ColorMatchPalette();
void SavePaletteFile();  // "]"

// A file dropped on the window or the page, when one waits: a palette file
// (PAL or KRN) loaded as "[" loads it, anything else opened as F2 opens a
// picture, with a box when it cannot be. True when one waited.
bool OpenDroppedFile();

// The picture named on the command line, read at start-up (a PCX picture's
// pixels only). 0, or what failed, for the box after the start screen.
int LoadCommandLinePicture();
// Once the interface palette has faded in: a PCX picture read again with its
// own palette. Gives what failed, or `failure` as it came; when this read
// fails the picture is empty, as when the first one fails. Where pictures
// keep their palette, a DPC or KRX picture that was read takes the PAL
// beside it here (a PAL that cannot be read leaves the interface palette,
// and the box after the start screen says so).
int ReloadCommandLinePcx(int failure);
// After the start screen: the box that says why the picture named on the
// command line, or the palette beside it, could not be read, when it could
// not.
void ReportCommandLinePicture(int failure);

// The name of the palette file beside a picture: the picture's name up to
// the dot of its extension, then ".PAL" (a name without an extension gets
// ".PAL" added), each letter in the case of the letter at its place among
// the picture name's last three ("C:\A.DPC" gives "C:\A.PAL", "pics/a.krx"
// "pics/a.pal"). The DOS name lookup decides which host file it reaches.
std::string PaletteBeside(const std::string& picture);
// For the other commands on files (Print): the box that says what failed
// on `name`, after `verb` ("Can't print "); the file's own name in a DOS
// name's 12 characters, shortened in its middle (BoxLine fits a name to
// the room its line leaves); whether a file of that name is there (or cannot be told
// from one); whether the picture has a name of its own (not the start's
// NONAME.DPC that no file holds).
void FileFailureBox(const char* verb, const std::string& name, int result);
std::string BoxFileName(const std::string& name);
bool FileNameTaken(const std::string& name);
bool PictureNamed();

// Where the file's own name starts in `name` (after the last "\", "/" or
// drive colon), the name in upper case.
size_t OwnNameStart(const std::string& name);
std::string UpperName(std::string text);

// The picture type of a file name, told by the third-last character of its
// last component (the file's own name, after the last "\", "/" or drive
// colon): 'D' DPC, 'P' PCX, 'K' KRX (upper case); 0 when that name is
// shorter than three characters. Where PNG names are known (PngNamesKnown),
// a name whose extension is PNG is 'N', a PNG picture.
char PictureType(const std::string& name);
