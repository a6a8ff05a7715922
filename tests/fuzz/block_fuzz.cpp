// ReadDpcBlock, the read of the sprite files and the menu-bar logos into
// memory, on any file, at any position, in either placement, for any area up
// to the plane. What it gives must be what LoadDpc draws of the same file
// into the area's part of a plane: the same result, and the block's words
// drawn as the cursor and the logos draw them give the same pixels. The
// block lies inside the area, and a failure gives an empty block. Input: x and
// y (16-bit little-endian), the area's width and height (taken modulo 321 and
// 201), a byte whose bit 0 is the placement mode, then the file.
#include <cstring>

#include "display/shared.h"
#include "display/video.h"
#include "formats/dpc.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

uint8_t* loaded = nullptr;  // LoadDpc's plane
uint8_t* drawn = nullptr;   // the block drawn on the same start
uint16_t words[PlaneSize];

void Fill(uint8_t* plane, size_t seed) {
  for (int i = 0; i < PlaneSize; ++i) plane[i] = static_cast<uint8_t>(i * 7 + seed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  loaded = AllocatePlane();
  drawn = AllocatePlane();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const int16_t x = static_cast<int16_t>(Take16(in));
  const int16_t y = static_cast<int16_t>(Take16(in));
  const int32_t areaWidth = Take16(in) % (ScreenWidth + 1);
  const int32_t areaHeight = Take16(in) % (ScreenHeight + 1);
  const uint8_t mode = Take8(in) & 1;
  const std::string& path = WriteFuzzFile(in.data, in.size);

  // Words past the block must not be written: a mark to see it.
  for (uint16_t& w : words) w = 0xA5A5;
  DpcBlock block{1, 2, 3, 4};
  const int error = ReadDpcBlock(path, x, y, mode, areaWidth, areaHeight, words, block);
  Fill(loaded, size);
  const int loadError = LoadDpc(x, y, mode, path, loaded);
  if (error != loadError) FuzzFail("ReadDpcBlock and LoadDpc differ in their result");
  if (error != DosError::None) {
    if (block.left != 0 || block.top != 0 || block.width != 0 || block.height != 0)
      FuzzFail("a failed read gave a block");
    return 0;
  }
  if (block.width < 0 || block.height < 0) FuzzFail("a block of negative size");
  if ((block.width == 0) != (block.height == 0)) FuzzFail("a block empty one way only");
  if (block.width > 0 && (block.left < 0 || block.top < 0 || block.left + block.width > areaWidth ||
                          block.top + block.height > areaHeight))
    FuzzFail("the block does not lie inside the area");
  for (int i = block.width * block.height; i < PlaneSize; ++i)
    if (words[i] != 0xA5A5) FuzzFail("a word past the block was written");

  Fill(drawn, size);
  for (int32_t r = 0; r < block.height; ++r)
    for (int32_t k = 0; k < block.width; ++k) {
      const uint16_t word = words[r * block.width + k];
      if (word != 0) drawn[(block.top + r) * ScreenWidth + block.left + k] = static_cast<uint8_t>(word & 0xFF);
    }
  for (int32_t r = 0; r < areaHeight; ++r)
    if (std::memcmp(loaded + r * ScreenWidth, drawn + r * ScreenWidth, static_cast<size_t>(areaWidth)) != 0)
      FuzzFail("the block drawn differs from LoadDpc's pixels in the area");
  return 0;
}
