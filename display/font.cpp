// Loading the bitmap font and drawing text with it.
#include "display/font.h"

#include <cstring>

#include "display/mode.h"
#include "display/video.h"
#include "platform/platform.h"

uint8_t FontWidth;
uint8_t FontHeight;
uint8_t FontTable[FontCellCount][FontMaxWidth][FontMaxHeight];

namespace {

constexpr uint16_t ShadowOffset = 8;
// The dialogs' text colour 150 gets a deeper shadow, 138.
constexpr uint16_t DeepShadowColour = 150;
constexpr uint16_t DeepShadowOffset = 12;
constexpr size_t MaxTextLength = 255;
constexpr int TildeCode = 126;
constexpr int LastOwnGlyphCode = 125;

// Whether the used corner of a cell holds any ink.
bool CellHasInk(int cell, int width, int height) {
  for (int column = 0; column < width; ++column)
    for (int row = 0; row < height; ++row)
      if (FontTable[cell][column][row] == 1) return true;
  return false;
}

// The whole file is checked before the store is touched, so a failed load
// never leaves a partial font behind.
int ReadFont(DosFile& file) {
  uint32_t size = 0;
  int error = DosFileSize(file, size);
  if (error != DosError::None) return error;
  // Without this check, size - 2 below would wrap to a huge number and let a tiny file pass.
  if (size < 2) return DosError::DiskRead;
  uint8_t header[2];
  error = DosRead(file, header, 2);
  if (error != DosError::None) return error;
  const uint8_t width = header[0];
  const uint8_t height = header[1];
  // The cell limits also bound the read: at most 96 * 10 * 12 = 11520 bytes, exactly the size of
  // the buffer below.
  if (width > FontMaxWidth || height > FontMaxHeight) return FontCellTooLarge;
  const uint32_t glyphBytes = uint32_t{FontCellCount} * width * height;
  if (size - 2 < glyphBytes) return DosError::DiskRead;

  uint8_t bytes[FontCellCount * FontMaxWidth * FontMaxHeight];
  error = DosRead(file, bytes, glyphBytes);
  if (error != DosError::None) return error;

  FontWidth = width;
  FontHeight = height;
  // Clearing the whole table removes the old font's ink outside a smaller new cell.
  std::memset(FontTable, 0, sizeof FontTable);
  const uint8_t* next = bytes;
  for (int cell = 0; cell < FontCellCount; ++cell)
    for (int column = 0; column < width; ++column)
      for (int row = 0; row < height; ++row) FontTable[cell][column][row] = *next++ == 1 ? 1 : 0;
  return DosError::None;
}

}  // namespace

// The file is closed whether or not the read worked, and the read's error wins. A failed close is
// reported too, although the new font is already in the store by then.
int LoadFont(const std::string& name) {
  DosFile file;
  const int opened = DosOpen(file, name, 1);
  if (opened != DosError::None) return opened;
  const int error = ReadFont(file);
  const int closed = DosClose(file);
  return error != DosError::None ? error : closed;
}

void DrawText(uint16_t x, uint16_t y, const std::string& text, uint16_t colour, uint8_t* target) {
  if (colour == TextColourNone) return;
  const bool gradient = colour > TextColourNone;
  const uint8_t flat = static_cast<uint8_t>(colour & 0xFF);
  // The loader never stores a larger cell; the limits keep the table's bounds
  // whatever the globals hold.
  const int width = FontWidth < FontMaxWidth ? FontWidth : FontMaxWidth;
  const int height = FontHeight < FontMaxHeight ? FontHeight : FontMaxHeight;
  const size_t length = text.size() < MaxTextLength ? text.size() : MaxTextLength;
  // Looked at once per call, and only for a text that holds a "~".
  int tildeCell = -1;
  uint8_t* roles = RolesOf(target);

  for (size_t i = 0; i < length; ++i) {
    const uint8_t code = static_cast<uint8_t>(text[i]);
    int cell = code >= FontFirstCode && code <= LastOwnGlyphCode ? code - FontFirstCode : 0;
    if (code == TildeCode && TildeDrawn()) {
      const int own = TildeCode - FontFirstCode;
      if (tildeCell < 0) tildeCell = CellHasInk(own, width, height) ? own : 0;
      cell = tildeCell;
    }
    for (int column = 0; column < width; ++column) {
      const uint32_t px = uint32_t{x} + static_cast<uint32_t>(column);
      if (px >= ScreenWidth) break;
      for (int row = 0; row < height; ++row) {
        const uint32_t py = uint32_t{y} + static_cast<uint32_t>(row);
        if (py >= ScreenHeight) break;
        if (FontTable[cell][column][row] != 1) continue;
        target[py * ScreenWidth + px] =
            gradient ? static_cast<uint8_t>((colour - TextColourNone - row) & 0xFF) : flat;
        if (roles) roles[py * ScreenWidth + px] = ColourRole::Interface;
      }
    }
    x = static_cast<uint16_t>(x + FontWidth);
  }
}

// The shadow goes first so that the text covers it where they overlap. A gradient code yields a
// gradient shadow while the result stays above 300: 460 gives 452, whose rows start at 152 instead
// of 160.
void DrawShadowText(uint16_t x, uint16_t y, const std::string& text, uint16_t colour, uint8_t* target) {
  const uint16_t shadow = static_cast<uint16_t>(
      colour - (colour == DeepShadowColour ? DeepShadowOffset : ShadowOffset));
  DrawText(x, static_cast<uint16_t>(y + 1), text, shadow, target);
  DrawText(x, y, text, colour, target);
}

void FitTextInto(const std::string& text, size_t room, std::string& fitted) {
  if (text.size() <= room) {
    fitted.assign(text);
    return;
  }
  const size_t markLength = std::strlen(FitMark);
  if (room <= markLength) {
    fitted.assign(FitMark, room);
    return;
  }
  const size_t kept = room - markLength;
  // The extension: the last part's last dot and what follows it, when that
  // part has a character before the dot.
  const size_t partEnd = text.find_last_of("\\/:");
  const size_t partStart = partEnd == std::string::npos ? 0 : partEnd + 1;
  const size_t dot = text.find_last_of('.');
  size_t extension = 0;
  if (dot != std::string::npos && dot > partStart && text.size() - dot + 2 <= kept) extension = text.size() - dot;
  // What is left of the room goes to the start and to the end before the
  // extension, the start taking the odd character.
  const size_t back = extension + (kept - extension) / 2;
  const size_t front = kept - back;
  fitted.assign(text, 0, front);
  fitted.append(FitMark);
  fitted.append(text, text.size() - back, back);
}

std::string FitText(const std::string& text, size_t room) {
  std::string fitted;
  FitTextInto(text, room, fitted);
  return fitted;
}
