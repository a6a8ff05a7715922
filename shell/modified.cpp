// The picture's changes since its file was last read or written.
#include "shell/modified.h"

#include <cstring>

#include "desktop/picwindow.h"
#include "display/mode.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "shell/files.h"
#include "shell/state.h"

uint8_t Modified;

namespace {

// What the file holds, as far as it is known.
bool savedKnown;
uint8_t savedPicture[PlaneSize];
uint16_t savedWidth;
uint8_t savedHeight;
uint8_t savedPalette[PaletteBytes];

// Whether the picture's file keeps its palette: a PCX or PNG picture holds
// one of its own, and where pictures keep their palette beside them, a DPC
// or KRX one has it in its PAL. A classic DPC or KRX picture keeps none.
bool FileKeepsPalette() {
  const char type = PictureType(PicFileName);
  return PicturesKeepTheirPalette() || type == 'P' || type == 'N';
}

}  // namespace

void KeepSavedPicture(bool palette) {
  std::memcpy(savedPicture, PictureBuffer, PlaneSize);
  savedWidth = PicWidth;
  savedHeight = PicHeight;
  if (palette || !savedKnown) GetPalette(savedPalette);
  savedKnown = true;
  UpdateModified();
}

void ForgetSavedPicture() {
  savedKnown = false;
  UpdateModified();
}

bool DiffersFromSaved(const uint8_t* picture, uint16_t width, uint8_t height, const uint8_t (&palette)[PaletteBytes]) {
  if (!savedKnown || width != savedWidth || height != savedHeight) return true;
  // The pixels of the picture only: what lies beside it is no part of the file.
  for (int y = 0; y < height; ++y)
    if (std::memcmp(picture + y * ScreenWidth, savedPicture + y * ScreenWidth, width) != 0) return true;
  return FileKeepsPalette() && std::memcmp(palette, savedPalette, PaletteBytes) != 0;
}

uint8_t UpdateModified() {
  static uint8_t palette[PaletteBytes];
  GetPalette(palette);
  Modified = DiffersFromSaved(PictureBuffer, PicWidth, PicHeight, palette) ? 1 : 0;
  const bool mark = ModifiedMarked() && Modified == 1;
  if (mark != TitlesMarked) {
    TitlesMarked = mark;
    if (MenuNumber == 0 && DragWindow == 0) DrawAllWindows(ScreenBuffer);
  }
  return Modified;
}
