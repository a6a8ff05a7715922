#include "shell/touch.h"

#include "desktop/controlpanel.h"
#include "desktop/menu.h"
#include "desktop/picwindow.h"
#include "display/mode.h"
#include "display/shared.h"
#include "filedialog/dialog.h"
#include "filedialog/listing.h"
#include "platform/platform.h"
#include "shell/selecter.h"
#include "shell/shaper.h"
#include "shell/state.h"
#include "shell/tools.h"

bool MainLoopWaits = false;

namespace {

// The tools whose press marks the picture where it goes down.
bool ToolPaints() {
  switch (CurrentTool) {
    case Tool::Marker:
    case Tool::HorizontalRoller:
    case Tool::VerticalRoller:
    case Tool::Text:
    case Tool::Shaper:
    case Tool::Fill:
      return true;
    case Tool::Selecter:
      return BrushHeld != 0;
    default:
      return false;
  }
}

void Field(std::string& out, int value) {
  out += NumberToText(value);
  out += '\t';
}

// A text as one field: no tab or line break of its own.
void TextField(std::string& out, const std::string& text) {
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    out += code < 32 || code == 127 ? '?' : c;
  }
  out += '\n';
}

}  // namespace

int FingerTarget(int x, int y) {
  if (!FingerLists() || !MainLoopWaits || BoxWaitingFor() != BoxWaits::Nothing) return FingerOnOther;
  if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return FingerOnOther;
  // The menu bar's titles, where the main loop opens a menu.
  if (y >= 14 && y <= 24 && DragWindow == 0 && !ShaperHoldsButtons()) {
    if (const uint8_t menu = MenuTitleAt(x)) return FingerOnMenuTitle + menu;
  }
  // An open menu's panel lies over the desktop and the views.
  if (MenuNumber != 0) return FingerOnOther;
  if (OnPaletteStrip(x, y)) return FingerOnPaletteStrip;
  if (ToolPaints())
    for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i)
      if (InPaintAreaAt(i, x, y)) return FingerPaints;
  return FingerOnOther;
}

std::string OpenMenuList() {
  std::string out;
  if (!FingerLists()) return out;
  const uint8_t menu = MenuNumber;
  const int count = MenuEntryCount(menu);
  if (count == 0) return out;
  int x = 0, y = 0;
  Field(out, menu);
  MenuClosePoint(menu, x, y);
  Field(out, x);
  Field(out, y);
  TextField(out, MenuTitleText(menu));
  for (int item = 1; item <= count; ++item) {
    MenuEntryPoint(menu, item, x, y);
    Field(out, x);
    Field(out, y);
    TextField(out, MenuEntryText(menu, item));
  }
  return out;
}

std::string FileDialogList() {
  std::string out;
  const uint32_t listing = FileDialogListing();
  if (!FingerLists() || listing == 0) return out;
  int typeX = 0, typeY = 0, crossX = 0, crossY = 0;
  FileDialogButtonPoints(typeX, typeY, crossX, crossY);
  Field(out, static_cast<int>(listing));
  Field(out, typeX);
  Field(out, typeY);
  Field(out, crossX);
  Field(out, crossY);
  TextField(out, CurrentDir);
  for (int i = FileListFirstShown(); i < EntryCount && i < FileListSize; ++i) {
    Field(out, i);
    TextField(out, FileListName(i));
  }
  return out;
}

void PaletteStripPoint(uint8_t index, int& x, int& y) {
  x = PanelX + PaletteLeft + index;
  y = PanelY + (PaletteTop + PaletteBottom) / 2;
}
