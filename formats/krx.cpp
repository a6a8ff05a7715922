// Writing and reading KRX pictures.
#include "formats/krx.h"

#include <cstring>

#include "display/shared.h"
#include "display/video.h"
#include "formats/save.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t HeaderBytes = 3;
constexpr int SplitWidth = 70;  // widths above this carry 70 in WB

// The whole file as it is written, header and pixels, so that a save is one
// write; a load reads its pixels here in one read.
uint8_t image[HeaderBytes + PlaneSize];

// A load reads here, on a copy of its target, and the copy goes back only
// when the whole file has been read and found sound.
uint8_t staging[PlaneSize];

}  // namespace

int WriteKrx(const std::string& name) {
  const int width = PicWidth < ScreenWidth ? PicWidth : ScreenWidth;
  const int height = PicHeight < ScreenHeight ? PicHeight : ScreenHeight;
  image[0] = static_cast<uint8_t>(width > SplitWidth ? width - SplitWidth : width);
  image[1] = static_cast<uint8_t>(width > SplitWidth ? SplitWidth : 0);
  image[2] = static_cast<uint8_t>(height);
  uint8_t* out = image + HeaderBytes;
  for (int y = 0; y < height; ++y) {
    std::memcpy(out, PictureBuffer + y * ScreenWidth, static_cast<size_t>(width));
    out += width;
  }

  return WriteWholeFile(name, image, static_cast<uint32_t>(out - image));
}

namespace {

// The picture's size from a header, or false when the header is not one that
// SaveKrx writes.
bool HeaderSize(const uint8_t* header, int& width, int& height) {
  const int wa = header[0], wb = header[1];
  if (wb == 0) {
    if (wa < 1 || wa > SplitWidth) return false;
  } else if (wb == SplitWidth) {
    if (wa < 1 || wa > ScreenWidth - SplitWidth) return false;
  } else {
    return false;
  }
  width = wa + wb;
  height = header[2];
  return height >= 1 && height <= ScreenHeight;
}

// Everything of a load but the open and the close: reads into `staging`.
int ReadKrxFile(DosFile& file, int& width, int& height) {
  uint32_t size = 0;
  int error = DosFileSize(file, size);
  if (error != DosError::None) return error;
  if (size < HeaderBytes) return KrxNotAPicture;
  uint8_t header[HeaderBytes];
  error = DosRead(file, header, HeaderBytes);
  if (error != DosError::None) return error;
  if (!HeaderSize(header, width, height)) return KrxNotAPicture;
  if (size != HeaderBytes + static_cast<uint32_t>(width) * static_cast<uint32_t>(height))
    return KrxNotAPicture;
  // The pixels in one read, then row by row into the plane.
  const uint32_t pixels = size - HeaderBytes;
  error = DosRead(file, image, pixels);
  if (error != DosError::None) return error;
  for (int y = 0; y < height; ++y)
    std::memcpy(staging + y * ScreenWidth, image + y * width, static_cast<size_t>(width));
  return DosError::None;
}

}  // namespace

int SaveKrx(const std::string& name) { return SaveReplacing(name, WriteKrx); }

int LoadKrx(const std::string& name, uint8_t* target) {
  DosFile file;
  const int opened = DosOpen(file, name, 1);
  if (opened != DosError::None) return opened;
  std::memcpy(staging, target, PlaneSize);
  int width = 0;
  int height = 0;
  const int error = ReadKrxFile(file, width, height);
  const int closed = DosClose(file);
  if (error != DosError::None) return error;
  if (closed != DosError::None) return closed;

  std::memcpy(target, staging, PlaneSize);
  if (target == PictureBuffer) {
    PicWidth = static_cast<uint16_t>(width);
    PicHeight = static_cast<uint8_t>(height);
  }
  return DosError::None;
}
