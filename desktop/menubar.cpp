#include "desktop/menubar.h"

#include <string>

#include "display/font.h"
#include "display/shared.h"
#include "display/video.h"
#include "formats/dpc.h"
#include "platform/platform.h"

const char* const MenuTitles = " File  Edit  Tools  Filters  Palette  Options  Help";

namespace {

// "R2" in the gradient that starts at colour 150 and darkens row by row.
constexpr uint16_t MarkColour = 450;

void DrawLogo(int16_t x, int16_t y, const char* bareName, uint8_t* target) {
  const int error = LoadDpc(x, y, PlaceCentred, DataFileName(bareName), target);
  if (error != DosError::None) RunError(error, std::string(DosErrorText(error)) + ": " + bareName);
}

}  // namespace

void DrawMenuBar(uint8_t* target) {
  const uint8_t bar = MenuBarColour;
  FillBox(target, 1, 1, 318, 14, MenuBandColour);
  FillBox(target, 0, 0, 319, 0, static_cast<uint8_t>(bar - 1));
  FillBox(target, 1, 14, 318, 25, static_cast<uint8_t>(bar - 6));
  FillBox(target, 0, 1, 0, 25, static_cast<uint8_t>(bar - 9));
  FillBox(target, 319, 1, 319, 25, static_cast<uint8_t>(bar - 3));
  FillBox(target, 0, 25, 319, 25, static_cast<uint8_t>(bar - 10));
  PutPixel(target, 0, 0, static_cast<uint8_t>(bar - 6));
  PutPixel(target, 0, 25, static_cast<uint8_t>(bar - 11));
  PutPixel(target, 319, 25, static_cast<uint8_t>(bar - 6));
  if (bar == static_cast<uint8_t>(MenuBandColour + 3)) FillBox(target, 0, 14, 319, 14, static_cast<uint8_t>(bar - 10));
  FillBox(target, 0, 26, 319, 199, DesktopColour);

  DrawLogo(65, 7, "PMA2.DPX", target);
  DrawLogo(7, 7, "PI4.DPX", target);
  DrawText(111, 3, "R2", MarkColour, target);
  DrawShadowText(4, 15, MenuTitles, MenuTitleColour, target);
}
