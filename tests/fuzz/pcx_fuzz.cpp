// LoadPcx on any file, in either mode. Input: a byte whose bit 0 is the mode,
// then the file.
#include <cstring>

#include "display/shared.h"
#include "display/video.h"
#include "formats/pcx.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

// The picture and the DAC as they were before the load.
uint8_t before[PlaneSize];
uint8_t dacBefore[256][3];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  PictureBuffer = AllocatePlane();
  // The two refusals write a line each; keep them out of the fuzzer's log.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t mode = Take8(in) & 1;
  const std::string& path = WriteFuzzFile(in.data, in.size);

  // A picture that changes from call to call, so that a load that writes
  // what was already there still shows.
  for (int i = 0; i < PlaneSize; ++i) PictureBuffer[i] = static_cast<uint8_t>(i + size);
  PicWidth = static_cast<uint16_t>(1 + size % 320);
  PicHeight = static_cast<uint8_t>(1 + size % 200);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) DacTable[i][c] = static_cast<uint8_t>((i + c + size) & 63);
  std::memcpy(before, PictureBuffer, PlaneSize);
  std::memcpy(dacBefore, DacTable, sizeof dacBefore);
  const uint16_t width = PicWidth;
  const uint8_t height = PicHeight;

  const int result = LoadPcx(path, mode, PictureBuffer);

  if (PicWidth > ScreenWidth || PicHeight > ScreenHeight) FuzzFail("picture size beyond 320 by 200");
  if (result != DosError::None) {
    if (result != DosError::DiskRead && result != PcxNot256Colours && result != PcxNoPalette)
      FuzzFail("an existing file failed with an unexpected result");
    if (std::memcmp(before, PictureBuffer, PlaneSize) != 0) FuzzFail("a failed load changed the picture");
    if (PicWidth != width || PicHeight != height) FuzzFail("a failed load changed the picture size");
    if (std::memcmp(dacBefore, DacTable, sizeof dacBefore) != 0) FuzzFail("a failed load changed the DAC");
    return 0;
  }
  if (PicWidth == 0 || PicHeight == 0) FuzzFail("a picture without pixels was taken");
  if (mode == 0 && std::memcmp(dacBefore, DacTable, sizeof dacBefore) != 0)
    FuzzFail("a load without the palette changed the DAC");
  // Rows below the picture are never written.
  const size_t decoded = size_t{PicHeight} * ScreenWidth;
  if (std::memcmp(before + decoded, PictureBuffer + decoded, PlaneSize - decoded) != 0)
    FuzzFail("a load wrote below the picture's rows");
  return 0;
}
