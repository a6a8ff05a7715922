// Flood fill: the area of one colour around a pixel takes another colour.
#pragma once

#include <cstdint>

// The pixels of the colour of (x, y) that are joined to it through their
// left, right, upper and lower neighbours (never diagonally), within the
// top-left `width` by `height` pixels of the 320-wide plane, take `colour`.
// Nothing changes when (x, y) lies outside that area or already has the
// colour; the result says whether any pixel changed. The work takes no
// memory of its own: it keeps the runs still to be looked at in a fixed
// store of one entry per run a 320 by 200 plane can hold, and looks at each
// pixel a few times.
bool FloodFill(uint8_t* plane, int width, int height, int x, int y, uint8_t colour);
