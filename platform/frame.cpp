#include "platform/frame.h"

#include <cstring>

void DacColours(const uint8_t dac[256][3], uint32_t colour[256]) {
  for (int i = 0; i < 256; ++i)
    colour[i] = 0xFF000000u | (uint32_t{Widen6To8(dac[i][0])} << 16) |
                (uint32_t{Widen6To8(dac[i][1])} << 8) | Widen6To8(dac[i][2]);
}

namespace {

// The roles of a screen whose interface keeps no colours of its own.
const uint8_t noRoles[PlaneSize] = {};

}  // namespace

ShownScreen ScreenShown(const uint8_t* plane, const uint8_t* roles) {
  ShownScreen screen;
  screen.plane = plane;
  const bool kept = InterfaceColoursKept();
  screen.roles = kept ? roles : noRoles;
  screen.colours[ColourRole::Interface] = kept ? InterfaceDac : DacTable;
  screen.colours[ColourRole::Picture] = DacTable;
  return screen;
}

void FindChanges(const ShownScreen& shown, const ShownScreen& now, ScreenChanges& changes) {
  FindChangesApart(shown, now, nullptr, 0, changes);
}

void FindChangesApart(const ShownScreen& shown, const ShownScreen& now, const ScreenRect* apart, int apartCount,
                      ScreenChanges& changes) {
  bool recoloured[2][256];
  bool anyRecoloured = false;
  for (int role = 0; role < 2; ++role)
    for (int i = 0; i < 256; ++i) {
      recoloured[role][i] = std::memcmp(shown.colours[role][i], now.colours[role][i], 3) != 0;
      anyRecoloured = anyRecoloured || recoloured[role][i];
    }
  changes.count = 0;
  const uint8_t* shownPlane = shown.plane;
  const uint8_t* plane = now.plane;
  const uint8_t* shownRoles = shown.roles;
  const uint8_t* roles = now.roles;
  auto differsAt = [&](int i) {
    return shownPlane[i] != plane[i] || shownRoles[i] != roles[i] || recoloured[roles[i] & 1][plane[i]];
  };

  // The areas, each the bounds of the changes inside it.
  ScreenRect areas[2];
  int areaCount = 0;
  for (int a = 0; a < apartCount && a < 2; ++a) {
    ScreenRect r = apart[a];
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > ScreenWidth) r.right = ScreenWidth;
    if (r.bottom > ScreenHeight) r.bottom = ScreenHeight;
    if (r.left >= r.right || r.top >= r.bottom) continue;
    areas[areaCount++] = r;
    ScreenRect found{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (differsAt(y * ScreenWidth + x)) {
          if (x < found.left) found.left = x;
          if (x + 1 > found.right) found.right = x + 1;
          if (y < found.top) found.top = y;
          found.bottom = y + 1;
        }
    if (found.left < found.right) changes.rects[changes.count++] = found;
  }

  ScreenRect* run = nullptr;  // the rectangle of the run the previous row belongs to
  for (int y = 0; y < ScreenHeight; ++y) {
    const int rowStart = y * ScreenWidth;
    if (!anyRecoloured && std::memcmp(shownPlane + rowStart, plane + rowStart, ScreenWidth) == 0 &&
        std::memcmp(shownRoles + rowStart, roles + rowStart, ScreenWidth) == 0) {
      run = nullptr;
      continue;
    }
    // The columns of this row that lie in an area.
    int cutLeft[2], cutRight[2], cuts = 0;
    for (int a = 0; a < areaCount; ++a)
      if (y >= areas[a].top && y < areas[a].bottom) {
        cutLeft[cuts] = areas[a].left;
        cutRight[cuts++] = areas[a].right;
      }
    auto differs = [&](int x) {
      for (int c = 0; c < cuts; ++c)
        if (x >= cutLeft[c] && x < cutRight[c]) return false;
      return differsAt(rowStart + x);
    };
    int left = 0;
    while (left < ScreenWidth && !differs(left)) ++left;
    if (left == ScreenWidth) {
      run = nullptr;
      continue;
    }
    int right = ScreenWidth;
    while (!differs(right - 1)) --right;
    if (run) {
      if (left < run->left) run->left = left;
      if (right > run->right) run->right = right;
      run->bottom = y + 1;
    } else {
      run = &changes.rects[changes.count++];
      *run = ScreenRect{left, y, right, y + 1};
    }
  }
}

Placement PlaceScreen(int areaWidth, int areaHeight, bool aspect) {
  const int rows = aspect ? 240 : ScreenHeight;
  // The tighter direction decides: a 1000 by 700 area gives min(3, 3) = 3, or with `aspect` min(3,
  // 700 / 240 = 2) = 2.
  int scale = areaWidth / ScreenWidth < areaHeight / rows ? areaWidth / ScreenWidth : areaHeight / rows;
  if (scale < 1) scale = 1;
  Placement place;
  place.scale = scale;
  place.width = ScreenWidth * scale;
  place.height = rows * scale;
  place.x = (areaWidth - place.width) / 2;
  place.y = (areaHeight - place.height) / 2;
  // An area smaller than the picture would give a negative offset; the picture then starts at the
  // corner and runs past the far edge.
  if (place.x < 0) place.x = 0;
  if (place.y < 0) place.y = 0;
  return place;
}

// Area row r shows screen row floor((r + 1/2) * 200 / height); the first row
// of screen row y is therefore the smallest r with (2r + 1) * 100 >= y * height.
int AreaRowOf(const Placement& place, int y) {
  if (y <= 0) return 0;
  // Adding 199 before dividing by 200 rounds up. At height 240, rows 1, 2 and 3 start at 1, 2 and
  // 4, so row 2 is drawn twice.
  return (y * place.height - 100 + 199) / 200;
}

void ScreenPixelAt(const Placement& place, int ax, int ay, int& x, int& y) {
  const int dx = ax - place.x, dy = ay - place.y;
  x = dx < 0 ? 0 : dx / place.scale;
  // The inverse of AreaRowOf: at height 240, area row 3 gives 7 * 100 / 240 = 2.
  y = dy < 0 ? 0 : (2 * dy + 1) * 100 / place.height;
  if (x >= ScreenWidth) x = ScreenWidth - 1;
  if (y >= ScreenHeight) y = ScreenHeight - 1;
}

void AreaRectOf(const Placement& place, const ScreenRect& rect, int& x, int& y, int& w, int& h) {
  x = place.x + rect.left * place.scale;
  w = (rect.right - rect.left) * place.scale;
  y = place.y + AreaRowOf(place, rect.top);
  h = AreaRowOf(place, rect.bottom) - AreaRowOf(place, rect.top);
}

void DrawScaled(const uint8_t* plane, const uint8_t* roles, const uint32_t colour[2][256], const ScreenRect& rect,
                const Placement& place, uint32_t* area, int pitch) {
  const int scale = place.scale;
  const size_t rowBytes = sizeof(uint32_t) * static_cast<size_t>((rect.right - rect.left) * scale);
  for (int y = rect.top; y < rect.bottom; ++y) {
    const int first = AreaRowOf(place, y), end = AreaRowOf(place, y + 1);
    if (first == end) continue;
    uint32_t* row = area + static_cast<size_t>(place.y + first) * pitch + place.x + rect.left * scale;
    const uint8_t* source = plane + y * ScreenWidth;
    const uint8_t* role = roles + y * ScreenWidth;
    uint32_t* out = row;
    if (scale == 1) {
      for (int x = rect.left; x < rect.right; ++x) *out++ = colour[role[x] & 1][source[x]];
    } else {
      for (int x = rect.left; x < rect.right; ++x) {
        const uint32_t c = colour[role[x] & 1][source[x]];
        for (int k = 0; k < scale; ++k) *out++ = c;
      }
    }
    for (int r = first + 1; r < end; ++r) std::memcpy(row + static_cast<size_t>(r - first) * pitch, row, rowBytes);
  }
}
