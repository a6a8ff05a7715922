#include "desktop/menu.h"

#include <string>

#include "display/font.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "ui/help.h"
#include "ui/panel.h"

uint8_t MenuItem = 0;
char MenuEditCommand = 0;

namespace {

constexpr uint8_t FileMenu = 1;
constexpr uint8_t EditMenu = 2;
constexpr uint8_t ToolsMenu = 3;
constexpr uint8_t FiltersMenu = 4;
constexpr uint8_t PaletteMenu = 5;
constexpr uint8_t OptionsMenu = 6;
constexpr uint8_t HelpMenu = 7;
constexpr uint8_t MenuCount = 7;

constexpr int MenuTop = 26;      // the row below the menu bar
constexpr int MenuWidth = 80;
constexpr int TitleY = 15;       // the titles' row in the bar
constexpr int HighlightCells = 13;
constexpr uint8_t PathLineItem = 8;  // File's last item: the name of the previous picture
constexpr int PathLineY = 103;
constexpr int PathLineTop = 102;        // its rows under the pointer
constexpr int PathLineBottom = 110;
constexpr int PathLineBarBottom = 111;  // its bar reaches one row lower
constexpr int SeparatorY = 101;

// The texts are built once, so that drawing a menu in every pass allocates
// nothing. The hot-key hints are part of the texts.
const std::string Titles[MenuCount + 1] = {
    "", " File ", " Edit ", " Tools", " Filters", " Palette", " Options    ", " Help",
};
const std::string FileItems[] = {
    "New File  F1", "Load File F2", "Save As   F3", "Save      F4", "Print     F9", "Settings F10", "Exit     Esc",
};
const std::string EditItems[] = {
    " Undo       Z", " Size       A", " Copy       C", " Cut        X",
    " Paste      V", " Flip       F", " Mirror     D", " Rotate     S",
};
const std::string ToolsItems[] = {
    " Pointer    1", " Zoom       2", " Marker     3", " H Roller   4", " V Roller   5", " Text       6",
    " Droper     7", " Shape      8", " Selecter   9", " FX/Fill    0", " Pal Editor P",
};
const std::string FiltersItems[] = {
    " Invert     I", " TransColor T", " MagicColor G", " FreakColor H",
    " ColorMatch J", " MeltImage  M", " Smudge     <", " Explosion  >   ",
};
const std::string PaletteItems[] = {" Pal Editor P", " Load Pal   [", " Save Pal   ]", " Rotate Pal \\"};
const std::string OptionsItems[] = {" Sys Colors '", " Start File :", " Controls   L", " Other Opts K"};
const std::string HelpItems[] = {" Index      ?", " Keys       K", " About Pelm Q"};

struct PullDown {
  int16_t left;        // the panel covers columns left to left + 79
  int16_t height;      // and rows 26 to 26 + height
  uint16_t hitLeft;    // the pointer hovers an item only strictly between
  uint16_t hitRight;   // these two columns
  uint16_t titleX;     // where the title stands in the bar
  uint16_t textX;      // the items' first column
  const std::string* items;
  uint8_t textCount;   // items drawn as text
  uint8_t itemCount;   // items the pointer can hover (File's path line too)
};

const PullDown Menus[MenuCount + 1] = {
    {},
    {0, 87, 0, 80, 4, 5, FileItems, 7, 8},
    {36, 85, 35, 116, 40, 34, EditItems, 8, 8},
    {74, 115, 74, 154, 76, 72, ToolsItems, 11, 11},
    {116, 85, 116, 196, 118, 114, FiltersItems, 8, 8},
    {170, 45, 170, 249, 172, 169, PaletteItems, 4, 4},
    {223, 45, 223, 303, 226, 222, OptionsItems, 4, 4},
    {240, 35, 240, 320, 280, 238, HelpItems, 3, 3},
};

int ItemY(int item) { return 20 + 10 * item; }

// The rows of an item: its ten text rows, except File's path line, which
// stands below the separator.
void ItemRows(uint8_t menu, int item, int& top, int& bottom) {
  top = ItemY(item);
  bottom = top + 9;
  if (menu == FileMenu && item == PathLineItem) {
    top = PathLineTop;
    bottom = PathLineBottom;
  }
}

uint8_t HoveredItem(uint8_t menu, const PullDown& m) {
  if (MouseX <= m.hitLeft || MouseX >= m.hitRight) return 0;
  for (int item = 1; item <= m.itemCount; ++item) {
    int top, bottom;
    ItemRows(menu, item, top, bottom);
    if (MouseY >= top && MouseY <= bottom) return static_cast<uint8_t>(item);
  }
  return 0;
}

// The open panel reaches up into the bar's bottom rows, so that it hangs from
// its title.
void JoinToBar(uint8_t menu, int left, uint8_t* target) {
  if (menu == MenuCount) {
    FillBox(target, 269, 25, 317, 26, static_cast<uint8_t>(PanelColour - 6));
    return;
  }
  FillBox(target, left + 1, 25, left + 49, 26, static_cast<uint8_t>(PanelColour - 6));
  FillBox(target, left + 50, 26, left + 79, 26, static_cast<uint8_t>(PanelColour - 1));
  FillBox(target, left, 25, left, 26, static_cast<uint8_t>(PanelColour - 9));
}

// The end of the previous picture's name: its last 12 characters of a long
// one, a short one whole after a blank cell; then the separator above it.
void DrawPathLine(uint8_t* target) {
  const std::string& name = PrevFileName;
  std::string cell = " ";
  uint16_t x = 5;
  size_t first = 0;
  if (name.size() > 11) {
    first = name.size() - 12;
  } else {
    DrawText(x, PathLineY, cell, MenuTitleColour, target);
    x = static_cast<uint16_t>(x + FontWidth);
  }
  for (size_t i = first; i < name.size(); ++i) {
    cell[0] = name[i];
    DrawText(x, PathLineY, cell, MenuTitleColour, target);
    x = static_cast<uint16_t>(x + FontWidth);
  }
  FillBox(target, 3, SeparatorY, 76, SeparatorY, static_cast<uint8_t>(PanelColour - 9));
}

void CloseMenu() {
  MenuNumber = 0;
  MenuItem = 0;
  RedrawScreen();
}

void InjectExtendedKey(uint8_t scanCode) {
  ExtKeyFlag = 1;
  ExtKeyChar = static_cast<char>(scanCode);
}

void InjectPlainKey(char key) {
  KeyChar = key;
  ExtKeyFlag = 0;
}

void DispatchFile() {
  switch (MenuItem) {
    case 1: InjectExtendedKey(Scan::F1); break;
    case 2: InjectExtendedKey(Scan::F2); break;
    case 3: InjectExtendedKey(Scan::F3); break;
    case 4: InjectExtendedKey(SaveDialogCancels() ? Scan::F4 : Scan::F3); break;
    case 6: if (OptionsWork()) InjectExtendedKey(Scan::F10); break;
    case 5: if (PrintCommand()) InjectExtendedKey(Scan::F9); break;
    case 7: InjectPlainKey(KeyEsc); break;
    default: break;
  }
  CloseMenu();
}

// Flip, mirror and rotate act on the picture themselves, not through a key:
// the pass's own key stays in KeyChar for its command. The menu names the
// operation in MenuEditCommand, which the main loop carries out as soon as
// this call returns, after the close has redrawn the screen: the undo
// snapshot, the operation only when the snapshot was written, and window 1
// redrawn (the whole screen for rotate), so the screen ends as if the menu
// had operated. The planned program's Undo, Size, Copy, Cut and Paste give
// their keys; the classic program leaves them labels.
void DispatchEdit() {
  switch (MenuItem) {
    case 1: if (PlannedTools()) InjectPlainKey('Z'); break;
    case 2: if (PlannedTools()) InjectPlainKey('A'); break;
    case 3: if (PlannedTools()) InjectPlainKey('C'); break;
    case 4: if (PlannedTools()) InjectPlainKey('X'); break;
    case 5: if (PlannedTools()) InjectPlainKey('V'); break;
    case 6: MenuEditCommand = 'F'; break;
    case 7: MenuEditCommand = 'D'; break;
    case 8: MenuEditCommand = 'S'; break;
    default: break;
  }
  CloseMenu();
}

// Item 11, and a click beside the items, keep the tool but still reload its
// sprites; so does item 10 in the classic program, where FX/Fill does
// nothing. The planned program's item 11 gives P, the palette editor.
void DispatchTools() {
  LastTool = CurrentTool;
  if (MenuItem >= 1 && MenuItem <= 9) CurrentTool = static_cast<ToolId>(MenuItem);
  if (MenuItem == 10 && PlannedTools()) CurrentTool = Tool::Fill;
  LoadCursorSprites(CurrentTool);
  if (MenuItem == 11 && PaletteEditorOpens()) InjectPlainKey('P');
  CloseMenu();
}

void DispatchPalette() {
  static const char keys[] = {'P', '[', ']', '\\'};
  if (MenuItem >= 1 && MenuItem <= 4) KeyChar = keys[MenuItem - 1];
  CloseMenu();
}

// The Options items, and the classic program's Filters and Help items, are
// labels only: a click on an item leaves the menu open, a click beside the
// items closes it.
void DispatchLabelsOnly() {
  if (MenuItem == 0) CloseMenu();
}

// The planned program's Filters give the keys their entries show, as Edit's
// do; the classic program leaves them labels.
void DispatchFilters() {
  static const char keys[] = {'I', 'T', 'G', 'H', 'J', 'M', '<', '>'};
  if (!PlannedFilters()) {
    DispatchLabelsOnly();
    return;
  }
  if (MenuItem >= 1 && MenuItem <= 8) InjectPlainKey(keys[MenuItem - 1]);
  CloseMenu();
}

// The planned program's Options give the keys their entries show; the
// classic program leaves them labels.
void DispatchOptions() {
  static const char keys[] = {'\'', ':', 'L', 'K'};
  if (!OptionsWork()) {
    DispatchLabelsOnly();
    return;
  }
  if (MenuItem >= 1 && MenuItem <= 4) InjectPlainKey(keys[MenuItem - 1]);
  CloseMenu();
}

// The planned program's Help entries open the help window on the index, the
// key table and the about page; the classic program leaves them labels.
void DispatchHelp() {
  if (!PlannedHelp()) {
    DispatchLabelsOnly();
    return;
  }
  const uint8_t item = MenuItem;
  CloseMenu();
  if (item >= 1 && item <= 3) HelpWindow(item == 1 ? HelpPageIndex : item == 2 ? HelpPageKeys : HelpPageAbout);
}

bool KnownMenu(uint8_t menu) { return menu >= 1 && menu <= MenuCount; }

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

uint8_t MenuTitleAt(int x) {
  struct Range {
    int from, to;
    uint8_t menu;
  };
  static const Range ranges[] = {{1, 40, 1},    {41, 75, 2},   {76, 117, 3}, {118, 170, 4},
                                 {171, 225, 5}, {226, 278, 6}, {279, 320, 7}};
  uint8_t menu = 0;
  for (const Range& r : ranges)
    if (x >= r.from && x <= r.to) menu = r.menu;
  return menu;
}

std::string MenuTitleText(uint8_t menu) { return KnownMenu(menu) ? Trimmed(Titles[menu]) : std::string(); }

int MenuEntryCount(uint8_t menu) { return KnownMenu(menu) ? Menus[menu].itemCount : 0; }

std::string MenuEntryText(uint8_t menu, int item) {
  if (item < 1 || item > MenuEntryCount(menu)) return std::string();
  if (item > Menus[menu].textCount) return PrevFileName;
  return Trimmed(Menus[menu].items[item - 1]);
}

// The middle of the entry's hit range across, its fifth row down.
void MenuEntryPoint(uint8_t menu, int item, int& x, int& y) {
  x = 0;
  y = 0;
  if (item < 1 || item > MenuEntryCount(menu)) return;
  const PullDown& m = Menus[menu];
  int top, bottom;
  ItemRows(menu, item, top, bottom);
  x = (m.hitLeft + m.hitRight) / 2;
  y = top + 5;
}

// Below the panel, on the desktop: no entry and no title there.
void MenuClosePoint(uint8_t menu, int& x, int& y) {
  x = 0;
  y = 0;
  if (!KnownMenu(menu)) return;
  const PullDown& m = Menus[menu];
  x = m.left + MenuWidth / 2;
  y = MenuTop + m.height + 6;
}

void CloseOpenMenu() {
  if (MenuNumber != 0) CloseMenu();
}

void PullDownMenu(uint8_t highlight, uint8_t* target) {
  const uint8_t menu = MenuNumber;
  MenuEditCommand = 0;
  if (menu < 1 || menu > MenuCount) {
    // No such menu: nothing of it is on the screen, so there is nothing to
    // erase; closing it keeps the main loop from calling again.
    MenuNumber = 0;
    MenuItem = 0;
    return;
  }
  const PullDown& m = Menus[menu];
  const int left = m.left;

  DrawPanel(m.left, MenuTop, static_cast<int16_t>(left + MenuWidth - 1), static_cast<int16_t>(MenuTop + m.height), 0,
            0, 0, PanelColour, PanelColour, target);
  JoinToBar(menu, left, target);

  MenuItem = HoveredItem(menu, m);
  if (MenuItem != 0) {
    int top, bottom;
    ItemRows(menu, MenuItem, top, bottom);
    if (menu == FileMenu && MenuItem == PathLineItem) bottom = PathLineBarBottom;
    FillBox(target, left + 1, top, left + HighlightCells * FontWidth, bottom, highlight);
  }

  DrawShadowText(m.titleX, TitleY, Titles[menu], highlight, target);
  for (int item = 1; item <= m.textCount; ++item)
    DrawShadowText(m.textX, static_cast<uint16_t>(ItemY(item)), m.items[item - 1], MenuTitleColour, target);
  if (menu == FileMenu) DrawPathLine(target);

  if (ClickState <= Click::Up) return;
  switch (menu) {
    case FileMenu: DispatchFile(); break;
    case EditMenu: DispatchEdit(); break;
    case ToolsMenu: DispatchTools(); break;
    case PaletteMenu: DispatchPalette(); break;
    case FiltersMenu: DispatchFilters(); break;
    case OptionsMenu: DispatchOptions(); break;
    case HelpMenu: DispatchHelp(); break;
    default: DispatchLabelsOnly(); break;
  }
}
