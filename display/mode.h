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

// The planned behaviours, each asked where it acts.

// 8 Shaper, 9 Selecter and 0 FX/Fill act on the picture, and the Tools and
// Edit menus' entries for them (Undo, Size, Copy, Cut, Paste) do what their
// keys do.
inline bool PlannedTools() { return Planned(); }
// The marker and the rollers paint along the line from the previous pass's
// place to this one's while the button stays down.
inline bool SmoothStrokes() { return Planned(); }
// No tool's mark lands outside the picture's width and height.
inline bool MarksClipped() { return Planned(); }
// Undo keeps a history of many steps, Z back and Ctrl+Y forward.
inline bool UndoHistory() { return Planned(); }
// The hosts draw the cursor at the newest pointer position between passes.
inline bool PointerBetweenPasses() { return Planned(); }
// A press and release that both fall between two mouse reads count as one
// pass with the button down, at the place where it went down.
inline bool ClicksLatched() { return Planned(); }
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
// The Filters menu's entries, and their keys T, G, H, J, M, < and >, change
// the picture (or the selection); I inverts only the selection when there is
// one.
inline bool PlannedFilters() { return Planned(); }
// A file dropped on the window or the page opens at the main loop's next
// pass: a picture as F2 opens the file chosen in its dialog, a palette file
// (PAL or KRN) as "[" loads it.
inline bool OpensDroppedFiles() { return Planned(); }
