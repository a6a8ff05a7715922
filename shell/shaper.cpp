// The Shaper tool.
#include "shell/shaper.h"

ShapeKind CurrentShape = ShapeKind::Line;

const char* ShapeKindName() {
  switch (CurrentShape) {
    case ShapeKind::Line: return "LINE";
    case ShapeKind::Box: return "BOX";
    case ShapeKind::FilledBox: return "FILLED BOX";
    case ShapeKind::Oval: return "OVAL";
    case ShapeKind::FilledOval: return "FILLED OVAL";
  }
  return "LINE";
}
