// The main loop's own state, and the program's state as NAME=VALUE lines:
// what a scripted run's `state` command writes. The names and their order
// are a fixed interface; new names are only ever added at the end.
#include "shell/state.h"

#include <string>

#include "desktop/menu.h"
#include "desktop/picwindow.h"
#include "filedialog/dialog.h"
#include "filedialog/listing.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "picture/dither.h"
#include "picture/fill.h"
#include "picture/marks.h"
#include "platform/host.h"
#include "display/video.h"
#include "shell/modified.h"
#include "shell/options.h"
#include "shell/selecter.h"
#include "shell/shaper.h"
#include "shell/shell.h"
#include "shell/undo.h"
#include "ui/glyph.h"
#include "ui/prompt.h"

namespace {

// Small integer types such as the signed byte BrushSize widen to long here, so they are written as
// numbers and not as characters.
void Line(std::string& out, const char* name, long value) {
  out += name;
  out += '=';
  out += std::to_string(value);
  out += '\n';
}

// A string as StateValue writes it: a control character in a host name
// cannot break the line.
void Line(std::string& out, const char* name, const std::string& value) {
  out += name;
  out += '=';
  out += StateValue(value);
  out += '\n';
}

// "X Y INDEX" of the picture pixel under the pointer, empty off the picture.
std::string PointerPictureText() {
  int32_t x = 0, y = 0;
  if (!PointerPicturePixel(x, y)) return std::string();
  return std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(PictureBuffer[y * ScreenWidth + x]);
}

}  // namespace

const char* const ToolNames[10] = {
    "FX/FILL", "BASIC POINTER", "ZOOM ",   "MARKER", "HORIZONTAL ROLLER",
    "VERTICAL ROLLER", "TEXT", "DROPPER", "SHAPER", "SELECTER",
};

ToolId PrevTool;
uint8_t PrevClickState;
uint8_t LastClickState;
std::string PicFileName;
std::string UiPaletteFile;
uint8_t DragWindow;

void ResetShellState() {
  PrevTool = 0;
  PrevClickState = LastClickState = 0;
  PicFileName.clear();
  UiPaletteFile.clear();
  DragWindow = 0;
}

void WriteProgramState(std::string& out) {
  Line(out, "PicWidth", PicWidth);
  Line(out, "PicHeight", PicHeight);
  Line(out, "PicFileName", PicFileName);
  Line(out, "PrevFileName", PrevFileName);
  Line(out, "CurrentTool", CurrentTool);
  Line(out, "ToolName", ToolName);
  Line(out, "LeftColour", LeftColour);
  Line(out, "RightColour", RightColour);
  Line(out, "CycleColour", CycleColour);
  Line(out, "BrushSize", BrushSize);
  Line(out, "ClickState", ClickState);
  Line(out, "MouseX", MouseX);
  Line(out, "MouseY", MouseY);
  Line(out, "MenuNumber", MenuNumber);
  Line(out, "DragWindow", DragWindow);
  Line(out, "WindowCount", WindowCount);
  Line(out, "ButtonCount", ButtonCount);
  Line(out, "CurrentDir", CurrentDir);
  Line(out, "FileMask", FileMask);
  Line(out, "DialogFileName", DialogFileName);
  Line(out, "DialogTextColour", DialogTextColour);
  Line(out, "PromptText", PromptText);
  Line(out, "PromptNumber", PromptNumber);
  Line(out, "PromptAnswer", PromptAnswer);
  const PicWindow& w = PicWindows[1];
  Line(out, "Window1.Left", w.Left);
  Line(out, "Window1.Right", w.Right);
  Line(out, "Window1.Top", w.Top);
  Line(out, "Window1.Bottom", w.Bottom);
  Line(out, "Window1.ScrollX", w.ScrollX);
  Line(out, "Window1.ScrollY", w.ScrollY);
  Line(out, "Window1.Zoom", w.Zoom);
  Line(out, "Window1.Title", w.Title);
  for (int slot = 1; slot <= 2; ++slot) {
    const ScreenButton& b = ButtonTable[slot];
    const std::string prefix = "Button" + std::to_string(slot) + ".";
    Line(out, (prefix + "X").c_str(), b.X);
    Line(out, (prefix + "Y").c_str(), b.Y);
    Line(out, (prefix + "State").c_str(), b.State);
    Line(out, (prefix + "Symbol").c_str(), b.Symbol);
  }
  // Further names, after the fixed ones.
  Line(out, "PanelColour", PanelColour);
  Line(out, "MenuBarColour", MenuBarColour);
  Line(out, "MenuBandColour", MenuBandColour);
  Line(out, "MenuTitleColour", MenuTitleColour);
  Line(out, "DesktopColour", DesktopColour);
  Line(out, "PanelX", PanelX);
  Line(out, "PanelY", PanelY);
  Line(out, "UiPaletteFile", UiPaletteFile);
  Line(out, "KeyChar", static_cast<unsigned char>(KeyChar));
  Line(out, "MenuItem", MenuItem);
  Line(out, "TypeLabel", TypeLabel);
  Line(out, "SelectedEntry", SelectedEntry);
  Line(out, "EntryCount", EntryCount);
  // The planned program's names, in both modes.
  Line(out, "Mode", ModeName());
  Line(out, "ShapeKind", ShapeKindName());
  Line(out, "Selection", SelectionText());
  Line(out, "Clipboard", ClipboardText());
  Line(out, "BrushHeld", BrushHeld);
  Line(out, "UndoSteps", UndoSteps());
  Line(out, "RedoSteps", RedoSteps());
  Line(out, "SettingsFile", SettingsFileName);
  Line(out, "Modified", Modified);
  Line(out, "PointerPicture", PointerPictureText());
  Line(out, "Dither", DitherName(Dither));
  Line(out, "FillKind", FillKindName(CurrentFill));
  Line(out, "MarkerKind", MarkerKindName(CurrentMarker));
  Line(out, "Grid", GridShown);
  const int transparent = TransparentColour();
  Line(out, "Transparent", transparent == TransparentNone ? std::string() : std::to_string(transparent));
  // The further views, after every other name.
  for (int i = 2; i <= WindowCount && i <= MaxWindows; ++i) {
    const PicWindow& v = PicWindows[i];
    const std::string prefix = "Window" + std::to_string(i) + ".";
    Line(out, (prefix + "Left").c_str(), v.Left);
    Line(out, (prefix + "Right").c_str(), v.Right);
    Line(out, (prefix + "Top").c_str(), v.Top);
    Line(out, (prefix + "Bottom").c_str(), v.Bottom);
    Line(out, (prefix + "ScrollX").c_str(), v.ScrollX);
    Line(out, (prefix + "ScrollY").c_str(), v.ScrollY);
    Line(out, (prefix + "Zoom").c_str(), v.Zoom);
    Line(out, (prefix + "Title").c_str(), v.Title);
  }
}
