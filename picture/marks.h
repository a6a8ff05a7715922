// The marker's kinds of mark: the original's square, a round brush and a
// spray. The round brush is a disc in the box of the square brush of the
// same size; the spray puts dots into that disc, from a generator that
// starts the same way every run, so a replayed run sprays the same dots.
#pragma once

#include <cstdint>

enum class MarkerKind : uint8_t { Square, Round, Spray };
constexpr int MarkerKindCount = 3;
// The marker's kind now.
extern MarkerKind CurrentMarker;

// "SQUARE", "ROUND" or "SPRAY".
const char* MarkerKindName(MarkerKind kind);

// The disc of diameter `size` (1 to 127) in the size by size box whose
// cells are numbered from 0 along each side: cell (col, row) lies in it when
// its centre is within (size - 1/4) / 2 of the box's centre, so that the
// small sizes have the shapes a painter expects (3 a plus, 4 a square with
// its corners cut). Each row of the disc is one run of cells, from column
// `from` to column `to`.
void DiscRow(int size, int row, int& from, int& to);
bool InDisc(int size, int col, int row);

// The spray's dots a pass: a fixed number for each brush size, about one
// for every 16 cells of the box, and 4 at least.
int SprayDots(int size);

// The spray's generator: each pass of the spray starts it from the number
// of spray passes made since the start of the run, so that the dots depend
// on nothing but the run's own input.
struct SprayWalk {
  uint32_t state;
};
SprayWalk StartSpray(uint32_t pass);
// The next dot of the spray: a cell of the disc of `size`, chosen evenly.
void NextSprayDot(SprayWalk& walk, int size, int& col, int& row);
