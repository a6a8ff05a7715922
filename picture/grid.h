// The grid's points: the picture pixels whose column and row are both
// multiples of the grid's step.
#pragma once

#include <cstdint>

struct PicturePoint {
  int32_t x, y;
};

// The grid point nearest to `p` for a grid of `step` picture pixels, a
// point half way between two grid points going to the larger one; `p` as
// it is for a step below 2 (no grid).
PicturePoint SnapToGrid(PicturePoint p, int step);
