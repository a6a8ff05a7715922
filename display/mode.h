// The two programs in one: the planned program, the default, in which every
// tool and menu entry that the original shows does what it names; and the
// classic program (--classic), exactly as the original was. This is the one
// place that decides what the planned program changes: the code of each
// planned behaviour asks its question here by name, and nothing else tests
// the mode. It sits at the bottom of the system, beside the shared state, so
// that every layer (the menus, the dialog, the font) can ask.
#pragma once

#include <cstdint>
#include <string>

enum class Mode : uint8_t { Planned, Classic };
extern Mode ProgramMode;

// At the start of a run: classic when the host was given --classic, else
// planned; tells the hosts, and the layers below the shell, what of theirs
// the mode turns on.
void ChooseMode();
// "planned" or "classic", as the state shows it.
const char* ModeName();

inline bool Planned() { return ProgramMode == Mode::Planned; }

// The settings file read at the start of the run, empty when none was.
extern std::string SettingsFileName;

// What the user's settings choose of the planned program (the shell sets
// them from the settings file and the Options); the classic program ignores
// them.
struct ModeChoices {
  bool smoothStrokes = true;
  bool pointerBetweenPasses = true;
  uint8_t doubleClickPasses = 5;  // passes of 50 ms
  bool sound = true;
  bool keyRepeat = true;            // a held key repeats in the window and the page
  uint16_t repeatDelayMs = 500;
  uint16_t repeatPeriodMs = 100;
  uint8_t gridStep = 8;             // the grid's step in picture pixels
};
extern ModeChoices Chosen;

// The planned behaviours, each asked where it acts.

// 8 Shaper, 9 Selecter and 0 FX/Fill act on the picture, and the Tools and
// Edit menus' entries for them (Undo, Size, Copy, Cut, Paste) do what their
// keys do.
inline bool PlannedTools() { return Planned(); }
// E steps the pattern the marks of the marker, the rollers, the shaper and
// the fill are made through: solid, then the ordered levels 1/8 to 7/8.
inline bool DitheredMarks() { return Planned(); }
// 0 again (or a click on the tool box) steps FX/Fill's kind: FILL, FILL 8,
// FILL ALL, GRADIENT, RADIAL.
inline bool FillKinds() { return PlannedTools(); }
// 3 again (or a click on the tool box) steps the marker's kind: SQUARE,
// ROUND, SPRAY.
inline bool MarkerKinds() { return Planned(); }
// The marker and the rollers paint along the line from the previous pass's
// place to this one's while the button stays down.
inline bool SmoothStrokes() { return Planned() && Chosen.smoothStrokes; }
// No tool's mark lands outside the picture's width and height.
inline bool MarksClipped() { return Planned(); }
// Undo keeps a history of many steps, Z back and Ctrl+Y forward.
inline bool UndoHistory() { return Planned(); }
// The hosts draw the cursor at the newest pointer position between passes.
inline bool PointerBetweenPasses() { return Planned() && Chosen.pointerBetweenPasses; }
// A press and release that both fall between two mouse reads count as one
// pass with the button down, at the place where it went down.
inline bool ClicksLatched() { return Planned(); }
// A box that reads the mouse (the start boxes) takes a click of any length,
// a press and release between two of its reads among them, as the main
// loop, the menus, the file dialog and the windows do.
inline bool BoxClicksLatched() { return ClicksLatched(); }
// A smooth stroke whose button went up between two passes is painted on to
// the place where it went up, in the pass that sees the button up.
inline bool StrokesReachRelease() { return SmoothStrokes() && ClicksLatched(); }
// A mouse button's press ends the pass's wait in the window and the page.
inline bool PressesEndWaits() { return Planned(); }
// Esc and the cross cancel the save dialog; F4, and File's Save entry, save
// under the picture's own name.
inline bool SaveDialogCancels() { return Planned(); }
// A click answers a start box as a key does.
inline bool ClickDismissesStartBox() { return Planned(); }
// The first character typed into a name field that holds a mask replaces it.
inline bool TypingReplacesMask() { return Planned(); }
// A folder of 11 or 12 characters is listed whole and can be entered.
inline bool LongFolderNamesShown() { return Planned(); }
// Character 126 ("~") is drawn with its own glyph where the font has one,
// and the file dialog's name field takes it typed.
inline bool TildeDrawn() { return Planned(); }
// Enter on a name typed into the file dialog acts on what the name is: a
// text with "*" or "?" is a mask that filters the list (and "?" can be
// typed), a folder's name enters it, any other name is the dialog's answer
// (the load dialog opens that file); an emptied field confirms the
// highlighted entry as an untouched one does.
inline bool TypedNamesOpen() { return Planned(); }
// The palettes that ship with the program are a drive of their own, P:,
// read only, which the palette dialogs list as an entry "<P:>" (and every
// dialog on it lists the way back).
inline bool ShippedPalettesDrive() { return Planned(); }
// Esc while a pull-down menu is open closes the menu and does nothing else.
inline bool EscClosesMenus() { return Planned(); }
// The box that says a stroke's snapshot could not be written ("Painting
// without undo.") comes once the stroke is on the screen, at the next
// pass, so that the key that closes it is not seen to paint.
inline bool UndoOffSaidAfterStroke() { return Planned(); }
// The yes/no box shows under its question the keys that answer it.
inline bool AnswerKeysShown() { return Planned(); }
// The Filters menu's entries, and their keys T, G, H, J, M, < and >, change
// the picture (or the selection); I inverts only the selection when there is
// one.
inline bool PlannedFilters() { return Planned(); }
// The Options (the Options menu, its keys ', :, L and K, File's Settings
// entry and F10) change the settings, and the settings file's choices act:
// the start file, the double-click time, key repeat, sound.
inline bool OptionsWork() { return Planned(); }
// The passes within which a second click on the same entry of the file
// dialog's list is a double click: the settings' in the planned program.
inline int DoubleClickPasses() { return Planned() ? Chosen.doubleClickPasses : 5; }
// The speaker sounds: the settings may silence it in the planned program.
inline bool SoundOn() { return !Planned() || Chosen.sound; }
// Tells the hosts what of theirs the choices above turn on (at the start of
// a run, and whenever the Options change them).
void TellHostsChoices();
// The Help menu's entries and the keys ? (the index) and Q (about) open the
// help window.
inline bool PlannedHelp() { return Planned(); }
// P, and the Palette and Tools menus' Pal Editor entries, open the palette
// editor.
inline bool PaletteEditorOpens() { return Planned(); }
// A DPC or KRX picture keeps its palette in a PAL file beside it, of the
// same base name: loading the picture loads it, saving the picture in a
// palette other than the interface's writes it.
inline bool PicturesKeepTheirPalette() { return Planned(); }
// A step of the undo history that changed the palette (ColorMatch, a
// palette loaded with "[") puts the palette back with the picture.
inline bool UndoKeepsPalettes() { return UndoHistory(); }
// The interface keeps the interface palette's colours whatever the DAC
// holds: the hosts show only the picture's pixels (its views), the palette
// strip, the colour swatches and the palette editor's swatches through the
// DAC, from the end of the start-up's fade on.
inline bool InterfaceKeepsItsColours() { return Planned(); }
// A palette of fewer than 256 entries (a PNG picture's, a palette file that
// ends after a whole entry) sets only those entries; the others keep their
// colours.
inline bool ShortPalettesSetTheirEntries() { return Planned(); }

// The control panel's read-out gives the picture pixel under the pointer
// (the one a click there acts on) and its colour index, blank off the
// picture, in place of the pointer's screen position.
inline bool ReadoutShowsPicture() { return Planned(); }
// A picture opens (loaded, new, resized, the start picture) at zoom 2 when
// the window shows it whole there, else at the largest zoom that does, else
// at zoom 1, scrolled to its top-left corner.
inline bool OpensAtFittingZoom() { return Planned(); }
// The arrow keys scroll the picture window's view by 8 picture pixels.
inline bool ArrowsScroll() { return Planned(); }
// A zoom keeps the view filled by the picture: its scroll stops where the
// picture's last column and row meet the view's far edges.
inline bool ZoomKeepsViewFilled() { return Planned(); }
// A load (F2, a drop) and a new picture (F1) are steps of the undo history:
// Z puts the picture before them back with its names, title, palette and
// the file it holds, Ctrl+Y takes the loaded one forward again.
inline bool LoadsAreUndoSteps() { return UndoHistory(); }
// A step of the undo history that changes no pixel, no size and no palette
// entry (a press beside the picture, on the palette strip, or one that
// closes a menu) is taken back: Z goes back to a change that shows.
inline bool EmptyStepsDropped() { return UndoHistory(); }
// The undo history's steps before the newest live in the user's cache
// folder, not among the pictures (UNDO.DAT stays in the working folder).
inline bool HistoryInCache() { return UndoHistory(); }
// A run that did not end normally leaves a record of its picture in the
// cache, and the next start in that folder offers it back; an earlier run's
// UNDO.DAT is then no step of the history.
inline bool OffersRecovery() { return UndoHistory(); }
// A picture window's title marks a picture that differs from its file
// ("NAME.DPC*"). Whether it differs is worked out in both programs (the
// state's Modified).
inline bool ModifiedMarked() { return Planned(); }
// F1, F2 and a dropped picture ask "Save changes to NAME?" first when the
// picture differs from its file, and leaving the program asks it in place
// of "Really Exit?" (Y saves as F4 does, N goes on without saving, Esc
// stays).
inline bool AsksToSaveChanges() { return Planned(); }
// After a save the control panel's tool-name box says for a moment that
// the picture was saved ("SAVED NAME").
inline bool SaveNoticeShown() { return Planned(); }
// A transparent colour, named in Controls (or by a PNG picture loaded with
// one wholly transparent entry), is what a pasted brush's stamp leaves out in
// place of the right colour, and a PNG picture saved marks that entry
// transparent.
inline bool TransparentColourUsed() { return Planned(); }
// The palette editor shows how many pixels of the picture use the chosen
// entry, and marks the entries that no pixel uses.
inline bool PalEditorShowsUse() { return Planned(); }

// W opens one more view of the picture (up to the window table's five), and
// a view's close cross closes it while another stays open.
inline bool MoreViews() { return Planned(); }
// # shows and hides a grid over the views, to which the shaper and the
// selecter snap while it shows.
inline bool GridKey() { return Planned(); }

// Whether this build reads PNG files: the native builds do (libpng); the
// page, built without libpng, does not (its build sets it to 0).
#ifndef PELMORA_PNG_READER
#define PELMORA_PNG_READER 1
#endif
constexpr bool PngReaderBuilt = PELMORA_PNG_READER != 0;
// A name whose extension is PNG is a PNG picture, not a PCX one (the
// classic program tells a picture by the first letter of the extension).
inline bool PngNamesKnown() { return Planned(); }
// The load and save dialogs have a PNG type, and a PNG picture is loaded
// and saved; only where the build reads PNG files.
inline bool PngPictures() { return Planned() && PngReaderBuilt; }
// The page on a touch screen learns what a finger lands on (a menu title,
// the palette strip, the picture under a tool that paints) and offers its
// own lists a finger can hit: the open menu's entries, the file dialog's
// entries and the palette's 256 colours, each choosing as a click does.
inline bool FingerLists() { return Planned(); }
// F9 and File's Print write the picture as a PNG beside its file.
inline bool PrintCommand() { return Planned(); }
// A file dropped on the window or the page opens at the main loop's next
// pass: a picture as F2 opens the file chosen in its dialog, a palette file
// (PAL or KRN) as "[" loads it.
inline bool OpensDroppedFiles() { return Planned(); }
