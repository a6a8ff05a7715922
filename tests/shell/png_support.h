// PNG files for the tests, made and read with libpng directly: input
// files of any colour type and depth, and a look at what the program wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG file of `width` by `height` pixels: `samples` holds, row after row,
// one value per sample (an index for colour type 3, a grey level for 0,
// red, green and blue for 2), each below 2 to the `depth`; libpng packs
// them. `palette` (red, green, blue, 0 to 255) goes into a palette chunk
// when not empty, and `alphas` (one a palette entry, from the first) into a
// transparency chunk when not empty.
std::vector<uint8_t> PngBytes(uint32_t width, uint32_t height, int depth, int colourType,
                              const std::vector<uint8_t>& samples, const std::vector<uint8_t>& palette = {},
                              const std::vector<uint8_t>& alphas = {});

// A PNG file as it decodes: its size, colour type and depth as the file's
// header gives them, its pixels (one palette index each, rows packed, for
// an indexed file), its palette and the alphas of its transparency chunk
// (empty without one). `ok` is false when libpng refused it.
struct DecodedPng {
  bool ok = false;
  uint32_t width = 0, height = 0;
  int colourType = -1, depth = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;
  std::vector<uint8_t> alphas;
};
DecodedPng DecodePngFile(const std::string& path);
