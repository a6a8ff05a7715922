#include "display/mouse.h"

#include <cstring>
#include <string>

#include "display/video.h"
#include "display/dpcblock.h"
#include "platform/platform.h"
#include "platform/pointer.h"

uint16_t MouseX;
uint8_t MouseY;

uint8_t CursorSprite[4][CursorBytes];
uint8_t CursorBackground[CursorBytes];
uint16_t CursorSavedX;
uint8_t CursorSavedY;
bool NewToolSprites;

namespace {

// The roles of the pixels in CursorBackground, taken and put back with them.
uint8_t backgroundRoles[CursorBytes];

}  // namespace

bool MouseReset() { return MouseDriverReset(); }

// Each of these four getters makes its own driver call, so values from two of them may belong to
// slightly different moments.
uint16_t MouseRawX() {
  uint16_t cx, dx, bx;
  MouseDriverRead(cx, dx, bx);
  return cx;
}

uint16_t MouseRawY() {
  uint16_t cx, dx, bx;
  MouseDriverRead(cx, dx, bx);
  return dx;
}

uint16_t MouseLeftDown() {
  uint16_t cx, dx, bx;
  MouseDriverRead(cx, dx, bx);
  return bx & 1;
}

uint16_t MouseRightDown() {
  uint16_t cx, dx, bx;
  MouseDriverRead(cx, dx, bx);
  return bx & 2;
}

uint16_t MouseReleases(uint16_t& x, uint8_t& y) {
  uint16_t cx, dx, bx;
  MouseDriverReleases(cx, dx, bx);
  x = static_cast<uint16_t>((uint32_t{cx} + 1) / 2);
  y = static_cast<uint8_t>(dx);
  return bx & 3;
}

void ClearCursorStores() {
  std::memset(CursorSprite, 0, sizeof CursorSprite);
  std::memset(CursorBackground, 0, sizeof CursorBackground);
  std::memset(backgroundRoles, ColourRole::Interface, sizeof backgroundRoles);
}

void ResetMouse() {
  MouseX = 0;
  MouseY = 0;
  CursorSavedX = 0;
  CursorSavedY = 0;
  NewToolSprites = false;
  ClearCursorStores();
}

bool TintTool(ToolId tool) {
  return (tool >= Tool::Marker && tool <= Tool::Dropper) || (NewToolSprites && (tool == Tool::Fill || tool == Tool::Shaper || tool == Tool::Selecter));
}

const char* CursorFileName(ToolId tool, int slot) {
  // Tools without sprites of their own (0, and 8 to 10) show the plain
  // arrow in every state: clicking with them does nothing. The fill, the
  // shaper and the selecter, when they act, show one sprite in every state,
  // as the marker does, in the colour of the state.
  if (NewToolSprites && slot >= 1 && slot <= 3) {
    if (tool == Tool::Fill) return "FILL.DPX";
    if (tool == Tool::Shaper) return "SHAPER.DPX";
    if (tool == Tool::Selecter) return "SELECT.DPX";
  }
  static const char* const files[11][3] = {
      {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},     {"MOUSE.DPX", "CLICK.DPX", "CLICK.DPX"},
      {"MAG.DPX", "MAGC.DPX", "MAGB.DPX"},         {"MARKER.DPX", "MARKER.DPX", "MARKER.DPX"},
      {"ROLLER1.DPX", "ROLLER1.DPX", "ROLLER1.DPX"}, {"ROLLER2.DPX", "ROLLER2.DPX", "ROLLER2.DPX"},
      {"TEXT.DPX", "TEXT.DPX", "TEXT.DPX"},         {"DROP.DPX", "DROPC.DPX", "DROPC.DPX"},
      {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},     {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},
      {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},
  };
  if (tool < Tool::Fill || tool > Tool::BothButtons || slot < 1 || slot > 3) return files[0][0];
  return files[tool][slot - 1];
}

namespace {

// The most distinct sprite files the table can name: eleven, and three more
// for the tools that show their own.
constexpr int SpriteFileCount = 14;

// What a slot can use of one file: the words of its top-left block of at
// most 20 by 20 pixels, and the block's size.
struct KeptSprite {
  // Points at a string literal from CursorFileName, which lives as long as the program, so nothing
  // is copied or freed.
  const char* name = nullptr;
  uint16_t words[CursorBytes];
  DpcBlock block;
};
KeptSprite keptSprites[SpriteFileCount];
int keptCount = 0;
// The kept file of each tool and slot, or -1 before start-up has read them.
int spriteOfSlot[11][3];
bool spritesKept = false;

// Names are compared by their text, as equal literals in the table need not share one address.
int KeptIndex(const char* name) {
  for (int i = 0; i < keptCount; ++i)
    if (std::strcmp(keptSprites[i].name, name) == 0) return i;
  return -1;
}

}  // namespace

void LoadCursorSpriteFiles() {
  spritesKept = false;
  keptCount = 0;
  for (int tool = Tool::Fill; tool <= Tool::BothButtons; ++tool)
    for (int slot = 1; slot <= 3; ++slot) {
      const char* name = CursorFileName(static_cast<ToolId>(tool), slot);
      int index = KeptIndex(name);
      if (index < 0) {
        index = keptCount++;
        KeptSprite& kept = keptSprites[index];
        kept.name = name;
        const int error = ReadDpcBlock(DataFileName(name), 0, 0, PlaceTopLeft, CursorSize, CursorSize,
                                       kept.words, kept.block);
        if (error != DosError::None) RunError(error, std::string(DosErrorText(error)) + ": " + name);
      }
      spriteOfSlot[tool][slot - 1] = index;
    }
  spritesKept = true;
}

void LoadCursorSprites(ToolId tool) {
  if (!spritesKept) return;
  if (tool < Tool::Fill || tool > Tool::BothButtons) tool = Tool::Fill;
  for (int slot = 1; slot <= 3; ++slot) {
    const KeptSprite& kept = keptSprites[spriteOfSlot[tool][slot - 1]];
    // The block starts at the slot's top-left byte: a sprite is read with
    // its top-left pixel there.
    for (int r = 0; r < kept.block.height; ++r)
      for (int k = 0; k < kept.block.width; ++k)
        CursorSprite[slot][r * CursorSize + k] = static_cast<uint8_t>(kept.words[r * kept.block.width + k] & 0xFF);
  }
}

void SaveCursorBackground(int x, int y, const uint8_t* plane) {
  const uint8_t* roles = RolesOf(plane);
  for (int r = 0; r < CursorSize; ++r)
    for (int k = 0; k < CursorSize; ++k) {
      const int px = x + k;
      const int py = y + r;
      if (px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) continue;
      CursorBackground[r * CursorSize + k] = plane[py * ScreenWidth + px];
      backgroundRoles[r * CursorSize + k] = roles ? roles[py * ScreenWidth + px] : ColourRole::Interface;
    }
}

void RestoreCursorBackground(int x, int y, uint8_t* plane) {
  uint8_t* roles = RolesOf(plane);
  for (int r = 0; r < CursorSize; ++r)
    for (int k = 0; k < CursorSize; ++k) {
      const int px = x + k;
      const int py = y + r;
      if (px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) continue;
      plane[py * ScreenWidth + px] = CursorBackground[r * CursorSize + k];
      if (roles) roles[py * ScreenWidth + px] = backgroundRoles[r * CursorSize + k];
    }
}

void DrawCursor(int x, int y, uint8_t clickState, uint8_t* plane) {
  const bool tintTool = TintTool(CurrentTool);
  int slot = 0;
  uint8_t base = 0;
  switch (clickState) {
    case Click::Up: slot = 1; base = CycleColour; break;
    case Click::Left: slot = tintTool ? 3 : 2; base = LeftColour; break;
    case Click::Right: slot = 3; base = RightColour; break;
    default: return;
  }
  const uint8_t* sprite = CursorSprite[slot];
  // The cursor is the interface's: its pixels keep the interface's colours.
  uint8_t* roles = RolesOf(plane);
  // The hosts that move the cursor between passes are left what was drawn
  // and what it covered.
  DrawnCursor* record = CursorMovedBetweenPasses ? &LastCursor : nullptr;
  if (record) {
    uint16_t buttons = 0;
    record->drawn = true;
    record->x = x;
    record->y = y;
    MouseDriverGet(record->pointerX, record->pointerY, buttons);
  }
  for (int r = 0; r < CursorSize; ++r)
    for (int k = 0; k < CursorSize; ++k) {
      const int px = x + k;
      const int py = y + r;
      const int i = r * CursorSize + k;
      const uint8_t p = sprite[i];
      const uint8_t drawn =
          tintTool && p >= TintLow && p <= TintHigh ? static_cast<uint8_t>(p - TintBase + base) : p;
      if (record) {
        record->sprite[i] = drawn;
        record->opaque[i] = p != 0;
      }
      if (px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) continue;
      if (p == 0) continue;
      if (record) {
        record->under[i] = plane[py * ScreenWidth + px];
        record->underRoles[i] = roles ? roles[py * ScreenWidth + px] : ColourRole::Interface;
      }
      plane[py * ScreenWidth + px] = drawn;
      if (roles) roles[py * ScreenWidth + px] = ColourRole::Interface;
    }
}

void PollMouse() {
  // Adding 1 before halving rounds up: 100 gives 50 and 101 gives 51.
  MouseX = static_cast<uint16_t>((uint32_t{MouseRawX()} + 1) / 2);
  MouseY = static_cast<uint8_t>(MouseRawY());
  if (ScreenBuffer != nullptr) RestoreCursorBackground(CursorSavedX, CursorSavedY, ScreenBuffer);
}

// Call this after all other drawing and before DrawCursorAtMouse; otherwise the saved block misses
// later drawing or contains the cursor itself. ScreenBuffer must be set, as it is not checked
// here.
void SaveUnderCursor() {
  CursorSavedX = MouseX;
  CursorSavedY = MouseY;
  SaveCursorBackground(MouseX, MouseY, ScreenBuffer);
}

// MouseX and MouseY must be unchanged since SaveUnderCursor, or the next PollMouse restores a
// different block from the one drawn over.
void DrawCursorAtMouse() { DrawCursor(MouseX, MouseY, ClickState, ScreenBuffer); }

void PresentWithCursor() {
  SaveUnderCursor();
  DrawCursorAtMouse();
  CopyBuffer(ScreenBuffer, VideoMemory, 0);
}
