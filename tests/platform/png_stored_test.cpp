// PNG files of stored deflate blocks (the page's pictures and screenshots),
// read back with libpng: the pixels and palette that went in.
#include "platform/png_stored.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/png_support.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(StoredPng, IndexedAndRgbFilesDecodeToWhatWentIn) {
  TempDir dir;
  struct Case {
    const char* what;
    uint32_t width, height;
    uint8_t colourType;
    Bytes palette;
    Bytes raw;  // each row: filter byte 0, then the samples
    Bytes pixels;
  };
  // Over 65535 bytes of rows: two stored blocks.
  Bytes wide, widePixels;
  for (int y = 0; y < 200; ++y) {
    wide.push_back(0);
    for (int x = 0; x < 320; ++x) {
      wide.push_back(static_cast<uint8_t>(x * 7 + y));
      widePixels.push_back(static_cast<uint8_t>(x * 7 + y));
    }
  }
  Bytes rgb, rgbPixels;
  for (int y = 0; y < 120; ++y) {
    rgb.push_back(0);
    for (int x = 0; x < 200 * 3; ++x) {
      rgb.push_back(static_cast<uint8_t>(x + y));
      rgbPixels.push_back(static_cast<uint8_t>(x + y));
    }
  }
  Bytes palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(255 - i % 256);
  const Case cases[] = {
      {"indexed 3 by 2", 3, 2, 3, palette, {0, 5, 6, 7, 0, 200, 201, 255}, {5, 6, 7, 200, 201, 255}},
      {"indexed 1 by 1", 1, 1, 3, palette, {0, 9}, {9}},
      {"indexed 320 by 200", 320, 200, 3, palette, wide, widePixels},
      {"RGB 200 by 120", 200, 120, 2, {}, rgb, rgbPixels},
  };
  for (const Case& c : cases) {
    const uint16_t entries = static_cast<uint16_t>(c.palette.size() / 3);
    const uint32_t size = StoredPngSize(static_cast<uint32_t>(c.raw.size()), entries);
    Bytes file(size + 10, 0xEE);
    EXPECT_EQ(StoredPng(c.width, c.height, c.colourType, c.palette.data(), entries, c.raw.data(),
                        static_cast<uint32_t>(c.raw.size()), file.data(), size - 1),
              0u)
        << c.what << ": written into too little room";
    ASSERT_EQ(StoredPng(c.width, c.height, c.colourType, c.palette.data(), entries, c.raw.data(),
                        static_cast<uint32_t>(c.raw.size()), file.data(), size),
              size)
        << c.what;
    EXPECT_EQ(file[size], 0xEE) << c.what << ": written past its length";
    file.resize(size);
    WriteFileBytes("S.PNG", file);
    const DecodedPng png = DecodePngFile("S.PNG");
    ASSERT_TRUE(png.ok) << c.what;
    EXPECT_EQ(png.width, c.width) << c.what;
    EXPECT_EQ(png.height, c.height) << c.what;
    EXPECT_EQ(png.colourType, c.colourType) << c.what;
    EXPECT_EQ(png.depth, 8) << c.what;
    EXPECT_EQ(png.pixels, c.pixels) << c.what;
    EXPECT_EQ(png.palette, c.palette) << c.what;
    EXPECT_EQ(png.alphas, Bytes{}) << c.what;
  }
}

// The page's pictures mark a transparent entry as the native ones do: its
// chunk, checksum written out, right after the palette (which ends at byte
// 813), the rest of the file as without it, and the size told beforehand
// with it.
TEST(StoredPng, ATransparentEntryAddsItsChunkAfterThePalette) {
  TempDir dir;
  Bytes palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7);
  const Bytes raw = {0, 5, 6, 7, 0, 200, 201, 255};
  const uint32_t plainSize = StoredPngSize(static_cast<uint32_t>(raw.size()), 256);
  Bytes plain(plainSize);
  ASSERT_EQ(StoredPng(3, 2, 3, palette.data(), 256, raw.data(), static_cast<uint32_t>(raw.size()), plain.data(),
                      plainSize),
            plainSize);
  struct Case {
    int transparent;
    Bytes chunk;
    Bytes alphas;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 1, 't', 'R', 'N', 'S', 0, 0x40, 0xE6, 0xD8, 0x66}, {0}},
      {3, {0, 0, 0, 4, 't', 'R', 'N', 'S', 255, 255, 255, 0, 0x40, 0x2A, 0xA9, 0xF4}, {255, 255, 255, 0}},
      {-1, {}, {}},
  };
  for (const Case& c : cases) {
    const uint32_t size = StoredPngSize(static_cast<uint32_t>(raw.size()), 256, c.transparent);
    EXPECT_EQ(size, plainSize + c.chunk.size()) << c.transparent;
    Bytes file(size + 4, 0xEE);
    EXPECT_EQ(StoredPng(3, 2, 3, palette.data(), 256, raw.data(), static_cast<uint32_t>(raw.size()), file.data(),
                        size - 1, c.transparent),
              0u)
        << c.transparent << ": written into too little room";
    ASSERT_EQ(StoredPng(3, 2, 3, palette.data(), 256, raw.data(), static_cast<uint32_t>(raw.size()), file.data(),
                        size, c.transparent),
              size)
        << c.transparent;
    EXPECT_EQ(file[size], 0xEE) << c.transparent << ": written past its length";
    file.resize(size);
    Bytes expected(plain.begin(), plain.begin() + 813);
    expected.insert(expected.end(), c.chunk.begin(), c.chunk.end());
    expected.insert(expected.end(), plain.begin() + 813, plain.end());
    EXPECT_EQ(file, expected) << c.transparent;
    WriteFileBytes("S.PNG", file);
    const DecodedPng png = DecodePngFile("S.PNG");
    ASSERT_TRUE(png.ok) << c.transparent;
    EXPECT_EQ(png.pixels, (Bytes{5, 6, 7, 200, 201, 255})) << c.transparent;
    EXPECT_EQ(png.alphas, c.alphas) << c.transparent;
  }
}

}  // namespace
