// LoadKrx on any file into the PictureBuffer; a file it takes is saved again
// with SaveKrx, which must give back the same bytes. Input: the file.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "display/shared.h"
#include "display/video.h"
#include "formats/krx.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

uint8_t before[PlaneSize];
// SaveKrx's file, read back; one byte more than the largest, to see a longer one.
uint8_t saved[3 + PlaneSize + 1];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  PictureBuffer = AllocatePlane();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteFuzzFile(data, size);
  for (int i = 0; i < PlaneSize; ++i) PictureBuffer[i] = static_cast<uint8_t>(i * 3 + size);
  PicWidth = static_cast<uint16_t>(1 + size % 320);
  PicHeight = static_cast<uint8_t>(1 + size % 200);
  std::memcpy(before, PictureBuffer, PlaneSize);
  const uint16_t width = PicWidth;
  const uint8_t height = PicHeight;

  const int result = LoadKrx(path, PictureBuffer);

  if (PicWidth > ScreenWidth || PicHeight > ScreenHeight) FuzzFail("picture size beyond 320 by 200");
  if (result != DosError::None) {
    if (result != KrxNotAPicture && result != DosError::DiskRead)
      FuzzFail("an existing file failed with an unexpected result");
    if (std::memcmp(before, PictureBuffer, PlaneSize) != 0) FuzzFail("a failed load changed the picture");
    if (PicWidth != width || PicHeight != height) FuzzFail("a failed load changed the picture size");
    return 0;
  }
  if (size != 3 + size_t{PicWidth} * PicHeight) FuzzFail("a file of the wrong size was taken");
  if (PicWidth == 0 || PicHeight == 0) FuzzFail("a picture without pixels was taken");

  // What was taken saves back to the very same bytes.
  const std::string out = FuzzFolder + "/OUT.KRX";
  if (SaveKrx(out) != DosError::None) FuzzFail("the loaded picture could not be saved");
  std::FILE* file = std::fopen(out.c_str(), "rb");
  if (!file) FuzzFail("the saved picture is not there");
  const size_t got = std::fread(saved, 1, sizeof saved, file);
  std::fclose(file);
  unlink(out.c_str());
  if (got != size || std::memcmp(saved, data, size) != 0) FuzzFail("a save after the load gave other bytes");
  return 0;
}
