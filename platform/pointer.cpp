// The cursor moved to the pointer between passes, on a copy of VideoMemory.
#include "platform/pointer.h"

#include <cstring>

#include "platform/platform.h"

DrawnCursor LastCursor;
bool CursorMovedBetweenPasses = false;

namespace {

// VideoMemory with the cursor at the pointer; built only while the pointer
// stands elsewhere than the cursor the program drew.
uint8_t movedFrame[PlaneSize];
uint8_t movedRoles[PlaneSize];

// Where the cursor stood in the frame given last, if it showed one.
struct GivenCursor {
  bool shown = false;
  int x = 0, y = 0;
};
GivenCursor given;

bool OnScreen(int x, int y) { return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight; }

// VideoMemory still shows the cursor of the record at its place: nothing
// has been drawn over it since (a box, a new frame not yet with a cursor).
bool ShowsDrawnCursor() {
  const DrawnCursor& c = LastCursor;
  for (int r = 0; r < DrawnCursorSide; ++r)
    for (int k = 0; k < DrawnCursorSide; ++k) {
      const int i = r * DrawnCursorSide + k;
      if (c.opaque[i] && OnScreen(c.x + k, c.y + r) &&
          VideoMemory[(c.y + r) * ScreenWidth + c.x + k] != c.sprite[i])
        return false;
    }
  return true;
}

void BuildMovedFrame(int x, int y) {
  const DrawnCursor& c = LastCursor;
  std::memcpy(movedFrame, VideoMemory, sizeof movedFrame);
  std::memcpy(movedRoles, VideoRoles, sizeof movedRoles);
  for (int r = 0; r < DrawnCursorSide; ++r)
    for (int k = 0; k < DrawnCursorSide; ++k) {
      const int i = r * DrawnCursorSide + k;
      if (!c.opaque[i] || !OnScreen(c.x + k, c.y + r)) continue;
      const int at = (c.y + r) * ScreenWidth + c.x + k;
      movedFrame[at] = c.under[i];
      movedRoles[at] = c.underRoles[i];
    }
  for (int r = 0; r < DrawnCursorSide; ++r)
    for (int k = 0; k < DrawnCursorSide; ++k) {
      const int i = r * DrawnCursorSide + k;
      if (!c.opaque[i] || !OnScreen(x + k, y + r)) continue;
      const int at = (y + r) * ScreenWidth + x + k;
      movedFrame[at] = c.sprite[i];
      movedRoles[at] = ColourRole::Interface;
    }
}

ScreenRect BlockAt(int x, int y) { return ScreenRect{x, y, x + DrawnCursorSide, y + DrawnCursorSide}; }

// A reset of the machine forgets the record and the frame given before;
// set before main() runs, so before any reset.
[[maybe_unused]] const bool forgottenAtReset = (ForgetDrawnCursor = ResetDrawnCursor, true);

}  // namespace

void HostDrawPointerBetweenPasses(bool on) {
  CursorMovedBetweenPasses = on;
  if (!on) ResetDrawnCursor();
}

const uint8_t* FrameWithPointer(ScreenRect moved[2], int& movedCount, const uint8_t** roles) {
  movedCount = 0;
  const uint8_t* frame = VideoMemory;
  if (roles) *roles = VideoRoles;
  GivenCursor now;
  if (CursorMovedBetweenPasses && LastCursor.drawn) {
    now = GivenCursor{true, LastCursor.x, LastCursor.y};
    uint16_t rawX = 0, rawY = 0, buttons = 0;
    MouseDriverGet(rawX, rawY, buttons);
    // Until the pointer moves the program's own frame stands, even where the
    // program drew its cursor elsewhere than the pointer (a press shown where
    // it went down, a window dragged against its limit).
    if (rawX != LastCursor.pointerX || rawY != LastCursor.pointerY) {
      const int x = (rawX + 1) / 2, y = rawY;
      if ((x != LastCursor.x || y != LastCursor.y) && ShowsDrawnCursor()) {
        BuildMovedFrame(x, y);
        frame = movedFrame;
        if (roles) *roles = movedRoles;
        now.x = x;
        now.y = y;
      }
    }
  }
  if (now.shown && given.shown && (now.x != given.x || now.y != given.y)) {
    moved[0] = BlockAt(given.x, given.y);
    moved[1] = BlockAt(now.x, now.y);
    movedCount = 2;
  }
  given = now;
  return frame;
}

void ResetDrawnCursor() {
  LastCursor = DrawnCursor{};
  given = GivenCursor{};
}
