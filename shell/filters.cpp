#include "shell/filters.h"

#include <cctype>

#include "desktop/picwindow.h"
#include "display/mode.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/filters.h"
#include "shell/files.h"
#include "shell/selecter.h"
#include "shell/undo.h"

namespace {

FilterArea AreaToFilter() {
  if (Selection.active) return FilterArea{Selection.x0, Selection.y0, Selection.x1, Selection.y1};
  return FilterArea{0, 0, static_cast<int16_t>(PicWidth - 1), static_cast<int16_t>(PicHeight - 1)};
}

// The DAC's 256 entries as the filters read them.
const uint8_t* CurrentDac() {
  static uint8_t dac[PaletteBytes];
  for (int i = 0; i < PaletteEntries; ++i)
    GetDacEntry(static_cast<uint8_t>(i), dac[i * 3], dac[i * 3 + 1], dac[i * 3 + 2]);
  return dac;
}

}  // namespace

void FilterKeys() {
  if (!PlannedFilters()) return;
  const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(KeyChar)));
  if (key == 'I' && !Selection.active) return;  // the whole picture: the edit command's
  if (key != 'I' && key != 'T' && key != 'G' && key != 'H' && key != 'J' && key != 'M' && key != '<' &&
      key != '>')
    return;
  KeyChar = KeyNone;
  if (key == 'J') {
    ColorMatchPalette();
    return;
  }
  if (!SaveUndoSnapshot(SnapshotFor::Edit)) return;
  const FilterArea area = AreaToFilter();
  switch (key) {
    case 'I': InvertArea(PictureBuffer, area); break;
    case 'T': TransColorArea(PictureBuffer, area, LeftColour, RightColour); break;
    case 'G': MagicColorArea(PictureBuffer, area, CurrentDac(), LeftColour, RightColour); break;
    case 'H': FreakColorArea(PictureBuffer, area); break;
    case 'M': MeltImageArea(PictureBuffer, area, RightColour); break;
    case '<': SmudgeArea(PictureBuffer, area, CurrentDac()); break;
    case '>': ExplosionArea(PictureBuffer, area, RightColour); break;
  }
  DrawAllWindows(ScreenBuffer);
}
