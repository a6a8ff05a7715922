#include "shell/keytable.h"

#include <cctype>
#include <string>

#include "desktop/controlpanel.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/dither.h"
#include "platform/platform.h"
#include "shell/edit.h"
#include "shell/files.h"
#include "shell/filler.h"
#include "shell/options.h"
#include "shell/paleditor_cmd.h"
#include "shell/png_files.h"
#include "shell/print.h"
#include "shell/filters.h"
#include "shell/selecter.h"
#include "shell/shaper.h"
#include "shell/shell.h"
#include "shell/tools.h"
#include "shell/undo.h"
#include "ui/help.h"
#include "ui/prompt.h"

namespace {

constexpr char KeyCtrlB = 2;

void ClickPrimary() { ClickState = Click::Left; }
void ClickSecondary() { ClickState = Click::Right; }

void UndoKeys() { UndoKeyCommands(KeyChar); }

// The 16-bit signed value of a decimal text.
int16_t TextToNumber(const std::string& text) {
  int32_t value = 0;
  bool negative = false;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = (value * 10 + (text[i] - '0')) & 0xFFFF;
  if (negative) value = -value;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}


ToolId DigitTool() { return static_cast<ToolId>(TextToNumber(std::string(1, KeyChar))); }
void ChooseTool() { CurrentTool = DigitTool(); }
// 8 again while the Shaper is the tool steps its kind, then chooses it as
// before.
void NextShapeOrShaper() {
  ShaperKey();
  ChooseTool();
}
// 3 again while the marker is the tool, and 0 again while FX/Fill is, step
// its kind, then choose the tool as before.
void NextMarkerKindOrMarker() {
  MarkerKindKey();
  ChooseTool();
}
void NextFillKindOrFill() {
  FillKindKey();
  ChooseTool();
}
void ChooseToolSprites() {
  CurrentTool = DigitTool();
  LoadCursorSprites(CurrentTool);
}

// The size is a signed byte: 127 + 1 wraps to -128, which the pass makes 1.
void BrushLarger() { BrushSize = static_cast<int8_t>(static_cast<uint8_t>(BrushSize) + 1); }
void BrushSmaller() { BrushSize = static_cast<int8_t>(static_cast<uint8_t>(BrushSize) - 1); }

// E: the marks' next pattern, after 7/8 solid again.
void NextDither() { Dither = static_cast<uint8_t>((Dither + 1) % DitherLevels); }

void RotatePaletteUp() { RotatePalette(1); }
void RotatePaletteDown() { RotatePalette(-1); }
// F, D and S turn a pasted brush when the Selecter holds one, else the
// picture; S also drops the selection first.
void TurnBrushOrPicture() { TurnCommand(KeyChar); }
// I inverts the selection when there is one, else the whole picture.
void InvertSelectionOrPicture() {
  FilterKeys();
  EditCommand(KeyChar);
}
void Resize() { EditCommand(KeyChar); }
void HelpIndex() { HelpWindow(HelpPageIndex); }
void HelpAbout() { HelpWindow(HelpPageAbout); }

void QuickSave() { QuickSavePicture(); }
void LeftColourDown() { --LeftColour; DrawColourSwatches(ScreenBuffer); }
void LeftColourUp() { ++LeftColour; DrawColourSwatches(ScreenBuffer); }
void RightColourDown() { --RightColour; DrawColourSwatches(ScreenBuffer); }
void RightColourUp() { ++RightColour; DrawColourSwatches(ScreenBuffer); }

void ScrollLeft() { ScrollView(-1, 0); }
void ScrollRight() { ScrollView(1, 0); }
void ScrollUp() { ScrollView(0, -1); }
void ScrollDown() { ScrollView(0, 1); }

// With a picture changed since its file, "Save changes to NAME?" takes
// the place of "Really Exit?".
void AskExit() {
  const int settled = SaveBeforeLeaving();
  if (settled == 1) ShutDown();
  if (settled == 0) return;
  PromptText = "Y";
  if (YesNoBox("Really Exit?", 40)) ShutDown();
}
void EndAtOnce() { EndProgram(0); }

using S = KeyStage;
using M = KeyMatch;

}  // namespace

// The rows of one stage stand together, in the order their keys act.
const KeyCommand KeyTable[] = {
    {S::Click, M::Exact, KeyEnter, "Enter", "a click of the left button where the pointer stands", nullptr, ClickPrimary},
    {S::Click, M::Exact, ' ', "Space", "a click of the right button where the pointer stands", nullptr, ClickSecondary},

    {S::Undo, M::Letter, 'Z', "Z", "undo: one step back, up to 32 steps", nullptr, UndoKeys},
    {S::Undo, M::Exact, 25, "Ctrl+Y", "redo: one step forward again after Z", UndoHistory, UndoKeys},

    {S::Tool, M::Exact, '1', "1", "pointer: drag the window by its title band, press the screen buttons", nullptr,
     ChooseTool},
    {S::Tool, M::Exact, '2', "2", "zoom: left button zooms in (up to 8 times), right button out, centred on the pointer",
     nullptr, ChooseTool},
    {S::Tool, M::Exact, '3', "3", "marker: a square brush; a fast stroke is joined from pass to pass", nullptr,
     NextMarkerKindOrMarker},
    {S::Text, M::Mouse, '3', "3 again",
     "marker's kind, also a click on the tool box or the tool name: SQUARE, ROUND (a disc of the brush size, "
     "joined from pass to pass as the square is), SPRAY (dots in that disc, a burst a pass, the same dots in a "
     "replayed run), and round again",
     MarkerKinds, nullptr},
    {S::Tool, M::Exact, '4', "4", "horizontal roller: a stroke of the brush's size across", nullptr, ChooseTool},
    {S::Tool, M::Exact, '5', "5", "vertical roller: a stroke of the brush's size down", nullptr, ChooseTool},
    {S::Tool, M::Exact, '6', "6", "text: asks for a text and stamps it in the left colour", nullptr, ChooseTool},
    {S::Tool, M::Exact, '7', "7", "dropper: takes the colour under the pointer (left or right colour)", nullptr,
     ChooseTool},
    {S::Tool, M::Exact, '8', "8",
     "shaper: drag out a line, box, filled box, oval or filled oval in the button's colour, the brush size thick; "
     "polygon and filled polygon: a left click at each corner, closed by the right button or a click on the first "
     "corner, in the left colour; curve: drag the line, let go, move the bend and click; 8 again, or a click on the "
     "tool box or the tool name, for the next kind; Esc or the other button cancels",
     nullptr, NextShapeOrShaper},
    {S::Tool, M::Exact, '9', "9",
     "selecter: drag a rectangle on the picture; its outline cycles in colour; a click without a drag, the right "
     "button during the drag, or Esc clears it",
     nullptr, ChooseTool},
    {S::Tool, M::Exact, '0', "0",
     "fx/fill: fills the area of one colour under the pointer (joined side by side and up and down, never across a "
     "corner) with the button's colour",
     PlannedTools, NextFillKindOrFill},
    {S::Text, M::Mouse, '0', "0 again",
     "fx/fill's kind, also a click on the tool box or the tool name: FILL, FILL 8 (across corners too), FILL ALL "
     "(every pixel of that colour in the selection, else the picture), GRADIENT and RADIAL (press at the start, "
     "drag, release at the end: the area FILL would take gets a ramp along the palette from the button's colour "
     "to the other one, along the line or around the press; the other button or Esc cancels)",
     FillKinds, nullptr},
    {S::ToolSprite, M::AnyDigit, 0, "0 to 9", nullptr, nullptr, ChooseToolSprites},

    {S::Text, M::Mouse, 0, "both buttons", "step through the tools", nullptr, nullptr},
    {S::Text, M::Mouse, 0, "a click on the palette strip", "takes that colour, with any tool", nullptr, nullptr},

    {S::Size, M::Exact, '+', "+", "brush size one larger, up to 127", nullptr, BrushLarger},
    {S::Size, M::Exact, '-', "-", "brush size one smaller, down to 1", nullptr, BrushSmaller},

    {S::Command, M::Exact, '\\', "\\", "rotate the palette one step up", nullptr, RotatePaletteUp},
    {S::Command, M::Exact, '|', "|", "rotate the palette one step down", nullptr, RotatePaletteDown},
    {S::Command, M::Exact, '[', "[", "load a palette through the file dialog", nullptr, LoadPaletteFile},
    {S::Command, M::Exact, ']', "]", "save the palette through the file dialog", nullptr, SavePaletteFile},
    {S::Command, M::Letter, 'P', "P",
     "Pal Editor: the 256 colours as swatches; click one, set its red, green and blue (0 to 63) with the sliders or "
     "R, G, B then + and -; the arrows move the choice; a right click, the Spread button or S twice spreads a ramp; "
     "it shows how many pixels use the chosen entry and dots the swatches of entries no pixel uses; "
     "Enter keeps, Esc puts the palette back",
     PaletteEditorOpens, PaletteEditorKey},
    {S::Command, M::Exact, '\'', "'", "Sys Colors: puts the interface palette's colours back under the picture",
     OptionsWork, OptionsKeys},
    {S::Command, M::Exact, ':', ":", "Start File: the picture opened at start when none is named", OptionsWork,
     OptionsKeys},
    {S::Command, M::Letter, 'L', "L",
     "Controls: smooth strokes, the pointer between passes, double-click time, key repeat, the transparent colour, "
     "the grid's step",
     OptionsWork, OptionsKeys},
    {S::Command, M::Letter, 'K', "K", "Other Opts: scale, 4:3, full screen at start, sound, classic mode", OptionsWork,
     OptionsKeys},
    {S::Command, M::Letter, 'C', "C", "copy the selection to the clipboard", PlannedTools, SelecterKeys},
    {S::Command, M::Letter, 'X', "X", "cut the selection to the clipboard, leaving the right colour", PlannedTools,
     SelecterKeys},
    {S::Command, M::Letter, 'V', "V",
     "paste: the clipboard becomes a brush at the pointer and the selecter the tool; a left press stamps it (the "
     "transparent colour shows through, or the right colour when none is named), F, D and S turn the brush instead "
     "of the picture, the right button, Esc or another tool drops it",
     PlannedTools, SelecterKeys},
    {S::Command, M::Letter, 'E', "E",
     "dither: the pattern of the marks of the marker, the rollers, the shaper and the fills, SOLID, then 1/8 to "
     "7/8 of the pixels (a 4 by 4 pattern laid from the picture's corner); where it is off a mark keeps the "
     "picture's pixel",
     DitheredMarks, NextDither},
    {S::Command, M::Letter, 'F', "F", "flip top to bottom", nullptr, TurnBrushOrPicture},
    {S::Command, M::Letter, 'D', "D", "mirror left to right", nullptr, TurnBrushOrPicture},
    {S::Command, M::Letter, 'S', "S", "turn a quarter to the right", nullptr, TurnBrushOrPicture},
    {S::Command, M::Letter, 'I', "I", "invert the colours (of the selection when there is one)", nullptr,
     InvertSelectionOrPicture},
    {S::Command, M::Letter, 'T', "T",
     "TransColor: every pixel of the left colour takes the right colour (selection or picture)", PlannedFilters,
     FilterKeys},
    {S::Command, M::Letter, 'G', "G",
     "MagicColor: each pixel's brightness picks a colour along the palette from the left colour to the right colour",
     PlannedFilters, FilterKeys},
    {S::Command, M::Letter, 'H', "H", "FreakColor: the colours in use are shuffled among themselves, the same way every time",
     PlannedFilters, FilterKeys},
    {S::Command, M::Letter, 'J', "J",
     "ColorMatch: choose a palette file; it becomes the palette and the whole picture takes its nearest colours",
     PlannedFilters, FilterKeys},
    {S::Command, M::Letter, 'M', "M", "MeltImage: each column slides down by up to 8 pixels; the top takes the right colour",
     PlannedFilters, FilterKeys},
    {S::Command, M::Exact, '<', "<", "Smudge: each pixel takes the palette colour nearest to the mean of its 3x3 neighbours",
     PlannedFilters, FilterKeys},
    {S::Command, M::Exact, '>', ">",
     "Explosion: pixels fly outwards from the centre by up to 8 pixels; the gaps take the right colour",
     PlannedFilters, FilterKeys},
    {S::Command, M::Letter, 'A', "A", "resize, asking for the new width and height (the picture stays centred)",
     nullptr, Resize},
    {S::Command, M::Letter, 'W', "W",
     "another view of the picture, beside the top one (up to five): each has its own place, zoom and scroll, and "
     "every change shows in all; a view's cross closes it, the last one stays",
     MoreViews, OpenView},
    {S::Command, M::Exact, '#', "#",
     "grid: shows or hides lines every 8 picture pixels (the step is set in Controls, 2 to 64) over the views at "
     "zoom 3 and more; while it shows, the shaper's points and the selecter's corners snap to it",
     GridKey, ToggleGrid},
    {S::Command, M::Exact, '?', "?", "help: the index of topics", PlannedHelp, HelpIndex},
    {S::Command, M::Letter, 'Q', "Q", "about: name, version, licence", PlannedHelp, HelpAbout},

    {S::Extended, M::Scan, Scan::F1, "F1", "new picture, asking for its size; it is filled with the right colour (one undo step)",
     nullptr, NewPicture},
    {S::Extended, M::Scan, Scan::F2, "F2", "load a picture through the file dialog (one undo step)", nullptr, LoadPicture},
    {S::Extended, M::Scan, Scan::F3, "F3", "save the picture through the file dialog", nullptr, SavePicture},
    {S::Extended, M::Scan, Scan::F4, "F4",
     "save the picture under its own name without the dialog (\"Replace NAME?\" first when that file does not hold "
     "it; the save dialog when the picture has no name yet or is a PCX)",
     SaveDialogCancels, QuickSave},
    {S::Extended, M::Scan, Scan::F9, "F9",
     "Print: the picture as an indexed PNG beside its file (same folder and name, extension PNG), asking \"Replace "
     "NAME?\" before replacing a file this run did not print; a box says where it went",
     PrintCommand, PrintPicture},
    {S::Extended, M::Scan, Scan::F10, "F10", "Settings: the Options page, which leads to Controls and Other Opts",
     OptionsWork, OptionsPage},
    {S::Extended, M::Scan, Scan::Left, "arrow keys",
     "scroll the picture's view 8 picture pixels, up to the picture's edges", ArrowsScroll, ScrollLeft},
    {S::Extended, M::Scan, Scan::Right, "Right", nullptr, ArrowsScroll, ScrollRight},
    {S::Extended, M::Scan, Scan::Up, "Up", nullptr, ArrowsScroll, ScrollUp},
    {S::Extended, M::Scan, Scan::Down, "Down", nullptr, ArrowsScroll, ScrollDown},
    {S::Extended, M::Scan, Scan::F5, "F5", "left colour one step down", nullptr, LeftColourDown},
    {S::Extended, M::Scan, Scan::F6, "F6", "left colour one step up", nullptr, LeftColourUp},
    {S::Extended, M::Scan, Scan::F7, "F7", "right colour one step down", nullptr, RightColourDown},
    {S::Extended, M::Scan, Scan::F8, "F8", "right colour one step up", nullptr, RightColourUp},

    {S::Exit, M::Exact, KeyEsc, "Esc",
     "\"Really Exit?\" (Y or Enter ends, N or Esc stays); with changes not saved, \"Save changes to NAME?\" (Y saves "
     "and ends, N ends, Esc stays)",
     nullptr, AskExit},
    {S::Exit, M::Exact, KeyCtrlB, "Ctrl+B", "end at once, without asking and without saving", nullptr, EndAtOnce},
};

const int KeyTableSize = static_cast<int>(sizeof(KeyTable) / sizeof(KeyTable[0]));

bool KeyCommandActive(const KeyCommand& row) { return row.active == nullptr || row.active(); }

bool KeyCommandMatches(const KeyCommand& row) {
  const uint8_t key = static_cast<uint8_t>(KeyChar);
  switch (row.match) {
    case KeyMatch::Exact: return key == row.code;
    case KeyMatch::Letter: return std::toupper(key) == row.code;
    case KeyMatch::AnyDigit: return key >= '0' && key <= '9';
    case KeyMatch::Scan: return static_cast<uint8_t>(ExtKeyChar) == row.code;
    case KeyMatch::Mouse: return false;
  }
  return false;
}

void RunKeyStage(KeyStage stage) {
  for (const KeyCommand& row : KeyTable)
    if (row.stage == stage && row.run != nullptr && KeyCommandMatches(row) && KeyCommandActive(row)) row.run();
}

void ListKeysForHelp() {
  ClearHelpKeys();
  for (const KeyCommand& row : KeyTable)
    if (row.text != nullptr && KeyCommandActive(row)) AddHelpKey(row.key, row.text);
}
