#include "display/mouse.h"

#include <cstring>
#include <string>

#include "display/video.h"
#include "platform/platform.h"

uint16_t MouseX;
uint8_t MouseY;

uint8_t CursorSprite[4][CursorBytes];
uint8_t CursorBackground[CursorBytes];
uint16_t CursorSavedX;
uint8_t CursorSavedY;

bool MouseReset() { return MouseDriverReset(); }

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

void ClearCursorStores() {
  std::memset(CursorSprite, 0, sizeof CursorSprite);
  std::memset(CursorBackground, 0, sizeof CursorBackground);
}

const char* CursorFileName(ToolId tool, int slot) {
  // Tools without sprites of their own (0, and 8 to 10) show the plain
  // arrow in every state: clicking with them does nothing.
  static const char* const files[11][3] = {
      {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},     {"MOUSE.DPX", "CLICK.DPX", "CLICK.DPX"},
      {"MAG.DPX", "MAGC.DPX", "MAGB.DPX"},         {"MARKER.DPX", "MARKER.DPX", "MARKER.DPX"},
      {"ROLLER1.DPX", "ROLLER1.DPX", "ROLLER1.DPX"}, {"ROLLER2.DPX", "ROLLER2.DPX", "ROLLER2.DPX"},
      {"TEXT.DPX", "TEXT.DPX", "TEXT.DPX"},         {"DROP.DPX", "DROPC.DPX", "DROPC.DPX"},
      {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},     {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},
      {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},
  };
  if (tool < 0 || tool > 10 || slot < 1 || slot > 3) return files[0][0];
  return files[tool][slot - 1];
}

namespace {

constexpr uint16_t WordSize = 2;
// One row of a sprite file, which may be as wide as a DPX header allows.
uint8_t row[(INT16_MAX + 1) * WordSize];

int16_t WordAt(const uint8_t* bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

// One sprite file into one slot: every word of the file is read, those of
// rows and columns beyond the slot's 20 are dropped.
int ReadSprite(DosFile& file, uint8_t* slot) {
  uint8_t header[2 * WordSize];
  int error = DosRead(file, header, 2);
  if (error != DosError::None) return error;
  const int16_t w = WordAt(header);
  const int16_t h = WordAt(header + WordSize);
  for (int r = 0; r <= h; ++r) {
    if (w < 0) break;
    error = DosRead(file, row, static_cast<uint32_t>(w) + 1);
    if (error != DosError::None) return error;
    if (r >= CursorSize) continue;
    for (int k = 0; k <= w && k < CursorSize; ++k) slot[r * CursorSize + k] = row[k * WordSize];
  }
  return DosError::None;
}

}  // namespace

void LoadCursorSprites(ToolId tool) {
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string name = CursorFileName(tool, slot);
    DosFile file;
    int error = DosOpen(file, DataFileName(name), WordSize);
    if (error == DosError::None) {
      error = ReadSprite(file, CursorSprite[slot]);
      const int closed = DosClose(file);
      if (error == DosError::None) error = closed;
    }
    if (error != DosError::None) RunError(error, std::string(DosErrorText(error)) + ": " + name);
  }
}

void SaveCursorBackground(int x, int y, const uint8_t* plane) {
  for (int r = 0; r < CursorSize; ++r)
    for (int k = 0; k < CursorSize; ++k) {
      const int px = x + k;
      const int py = y + r;
      if (px >= 0 && px < ScreenWidth && py >= 0 && py < ScreenHeight)
        CursorBackground[r * CursorSize + k] = plane[py * ScreenWidth + px];
    }
}

void RestoreCursorBackground(int x, int y, uint8_t* plane) {
  for (int r = 0; r < CursorSize; ++r)
    for (int k = 0; k < CursorSize; ++k) {
      const int px = x + k;
      const int py = y + r;
      if (px >= 0 && px < ScreenWidth && py >= 0 && py < ScreenHeight)
        plane[py * ScreenWidth + px] = CursorBackground[r * CursorSize + k];
    }
}

void DrawCursor(int x, int y, uint8_t clickState, uint8_t* plane) {
  const bool tintTool = CurrentTool >= 3 && CurrentTool <= 7;
  int slot = 0;
  uint8_t base = 0;
  switch (clickState) {
    case 1: slot = 1; base = CycleColour; break;
    case 2: slot = tintTool ? 3 : 2; base = LeftColour; break;
    case 3: slot = 3; base = RightColour; break;
    default: return;
  }
  const uint8_t* sprite = CursorSprite[slot];
  for (int r = 0; r < CursorSize; ++r)
    for (int k = 0; k < CursorSize; ++k) {
      const int px = x + k;
      const int py = y + r;
      if (px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) continue;
      const uint8_t p = sprite[r * CursorSize + k];
      if (p == 0) continue;
      plane[py * ScreenWidth + px] =
          tintTool && p >= TintLow && p <= TintHigh ? static_cast<uint8_t>(p - TintBase + base) : p;
    }
}

void PollMouse() {
  MouseX = static_cast<uint16_t>((uint32_t{MouseRawX()} + 1) / 2);
  MouseY = static_cast<uint8_t>(MouseRawY());
  if (ScreenBuffer != nullptr) RestoreCursorBackground(CursorSavedX, CursorSavedY, ScreenBuffer);
}

void SaveUnderCursor() {
  CursorSavedX = MouseX;
  CursorSavedY = MouseY;
  SaveCursorBackground(MouseX, MouseY, ScreenBuffer);
}

void DrawCursorAtMouse() { DrawCursor(MouseX, MouseY, ClickState, ScreenBuffer); }
