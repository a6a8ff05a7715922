#include "desktop/menubar.h"

#include <string>

#include "display/dpcblock.h"
#include "display/font.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"

const char* const MenuTitles = " File  Edit  Tools  Filters  Palette  Options  Help";

namespace {

// "R2" in the gradient that starts at colour 150 and darkens row by row.
constexpr uint16_t MarkColour = 450;

// A logo as it falls on the screen: the words of its visible block. A word
// of 0 is transparent, any other draws its low byte.
struct Logo {
  const char* name;
  int16_t x, y;  // the point it is centred on
  uint16_t words[PlaneSize];
  DpcBlock block;
};
Logo logos[2] = {{"PMA2.DPX", 65, 7, {}, {}}, {"PI4.DPX", 7, 7, {}, {}}};

void DrawLogo(const Logo& logo, uint8_t* target) {
  const DpcBlock& b = logo.block;
  uint8_t* roles = RolesOf(target);
  for (int32_t r = 0; r < b.height; ++r)
    for (int32_t k = 0; k < b.width; ++k) {
      const uint16_t word = logo.words[r * b.width + k];
      if (word == 0) continue;
      const int32_t at = (b.top + r) * ScreenWidth + b.left + k;
      target[at] = static_cast<uint8_t>(word & 0xFF);
      if (roles) roles[at] = ColourRole::Interface;
    }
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

  for (const Logo& logo : logos) DrawLogo(logo, target);
  DrawText(111, 3, "R2", MarkColour, target);
  // Made once, so that a redraw allocates nothing.
  static const std::string titles = MenuTitles;
  DrawShadowText(4, 15, titles, MenuTitleColour, target);
}

void LoadMenuBarLogos() {
  for (Logo& logo : logos) {
    const int error =
        ReadDpcBlock(DataFileName(logo.name), logo.x, logo.y, PlaceCentred, ScreenWidth, ScreenHeight, logo.words,
                     logo.block);
    if (error != DosError::None) RunError(error, std::string(DosErrorText(error)) + ": " + logo.name);
  }
}
