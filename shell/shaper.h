// Tool 8, the Shaper: a line, box, filled box, oval or filled oval dragged
// out on the picture (the planned program; the classic one leaves the tool
// inert).
#pragma once

#include <cstdint>

enum class ShapeKind : uint8_t { Line, Box, FilledBox, Oval, FilledOval };
constexpr int ShapeKindCount = 5;
extern ShapeKind CurrentShape;

// "LINE", "BOX", "FILLED BOX", "OVAL" or "FILLED OVAL".
const char* ShapeKindName();
