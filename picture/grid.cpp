#include "picture/grid.h"

namespace {

// The multiple of `step` nearest to `v`, rounding halves up, for any sign.
int32_t NearestMultiple(int32_t v, int32_t step) {
  const int64_t shifted = static_cast<int64_t>(v) + step / 2;
  int64_t below = shifted / step;
  if (shifted % step != 0 && shifted < 0) --below;
  return static_cast<int32_t>(below * step);
}

}  // namespace

PicturePoint SnapToGrid(PicturePoint p, int step) {
  if (step < 2) return p;
  return PicturePoint{NearestMultiple(p.x, step), NearestMultiple(p.y, step)};
}
