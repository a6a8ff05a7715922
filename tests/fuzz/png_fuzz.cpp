// The PNG reader on any file, as the program and the converter use it:
// LoadPng into the PictureBuffer through the DOS file calls, then the whole
// conversion of the file to a DPC. A failed load changes nothing and a
// refused conversion leaves no file; a picture taken is saved again with
// SavePng and read back with the same pixels and palette. A load may also
// have one of its file calls fail, as a failing disk would: it then fails,
// and changes nothing.
//
// Input: a byte whose bit 0 asks for the chunks' checksums to be set right
// (so that mutations reach past libpng's check of them), whose bit 1 makes
// a failed call fail as on a full disk (half a read) rather than with error
// 5, and whose top six bits are the load's file call that fails (0: none);
// then the file.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "formats/png.h"
#include "display/shared.h"
#include "display/video.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

uint8_t before[PlaneSize];
uint8_t paletteBefore[PngPaletteBytes];
uint8_t palette[PngPaletteBytes];
uint8_t* check = nullptr;
uint8_t checkPalette[PngPaletteBytes];

uint32_t BigEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Every whole chunk after the signature gets the checksum of its type and
// data.
void SetChecksums(std::vector<uint8_t>& file) {
  size_t at = 8;
  while (at + 12 <= file.size()) {
    const uint32_t length = BigEndian(&file[at]);
    if (length > file.size() - at - 12) break;
    const uint32_t crc = static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), &file[at + 4], static_cast<uInt>(length + 4)));
    uint8_t* out = &file[at + 8 + length];
    out[0] = static_cast<uint8_t>(crc >> 24);
    out[1] = static_cast<uint8_t>(crc >> 16);
    out[2] = static_cast<uint8_t>(crc >> 8);
    out[3] = static_cast<uint8_t>(crc);
    at += 12 + length;
  }
}

// The names in the fuzz folder other than the input.
std::vector<std::string> OtherFiles() {
  std::vector<std::string> names;
  DIR* folder = opendir(FuzzFolder.c_str());
  if (!folder) FuzzFail("the fuzz folder cannot be listed");
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != "INPUT.DAT") names.push_back(name);
  }
  closedir(folder);
  return names;
}

void Remove(const std::string& name) { unlink((FuzzFolder + "/" + name).c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  PictureBuffer = AllocatePlane();
  check = AllocatePlane();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t control = Take8(in);
  const bool checksums = (control & 1) != 0;
  const uint32_t failingCall = control >> 2;
  std::vector<uint8_t> file(in.data, in.data + in.size);
  if (checksums) SetChecksums(file);
  const std::string& path = WriteFuzzFile(file.data(), file.size());

  // A picture and palette that change from call to call, so that a load
  // that writes what was already there still shows.
  for (int i = 0; i < PlaneSize; ++i) PictureBuffer[i] = static_cast<uint8_t>(i * 5 + size);
  for (int i = 0; i < PngPaletteBytes; ++i) palette[i] = static_cast<uint8_t>(i + 3 * size);
  PicWidth = static_cast<uint16_t>(1 + size % 320);
  PicHeight = static_cast<uint8_t>(1 + size % 200);
  std::memcpy(before, PictureBuffer, PlaneSize);
  std::memcpy(paletteBefore, palette, sizeof palette);
  const uint16_t width = PicWidth;
  const uint8_t height = PicHeight;

  if (failingCall > 0) {
    DosFaultPlan plan;
    plan.call = failingCall;
    plan.error = (control & 2) != 0 ? DosFaultShort : DosError::AccessDenied;
    DosArmFault(plan);
  }
  const int result = LoadPng(path, PictureBuffer, palette);
  const bool faulted = failingCall > 0 && DosFaultCount() > 0;
  DosDisarmFault();
  if (PngMessage(result).empty()) FuzzFail("a result without a message");
  // What the decoder took is part of the file: a load's work is bounded by
  // the file's size.
  if (PngBytesDecoded() > file.size()) FuzzFail("the decoder was given more than the file holds");
  if (faulted) {
    if (result == DosError::None) FuzzFail("a load whose file call failed was taken");
    if (std::memcmp(before, PictureBuffer, PlaneSize) != 0) FuzzFail("a failed load changed the picture");
    if (PicWidth != width || PicHeight != height) FuzzFail("a failed load changed the picture size");
    if (std::memcmp(paletteBefore, palette, sizeof palette) != 0) FuzzFail("a failed load changed the palette");
    return 0;
  }

  Conversion c;
  c.input = path;
  c.inputKind = FileKind::Png;
  c.output = FuzzFolder + "/OUT.DPC";
  c.outputKind = FileKind::Dpc;
  std::string message;

  if (result != DosError::None) {
    if (result != PngNotPng && result != PngNotIndexed && result != PngTooLarge && result != PngDamaged &&
        result != PngCutShort)
      FuzzFail("an existing file failed with an unexpected result");
    if (std::memcmp(before, PictureBuffer, PlaneSize) != 0) FuzzFail("a failed load changed the picture");
    if (PicWidth != width || PicHeight != height) FuzzFail("a failed load changed the picture size");
    if (std::memcmp(paletteBefore, palette, sizeof palette) != 0) FuzzFail("a failed load changed the palette");
    if (ConvertPicture(c, message)) FuzzFail("a refused PNG was converted");
    if (message.find(path) != 0) FuzzFail("the refusal does not name the file");
    if (!OtherFiles().empty()) FuzzFail("a refused conversion left a file");
    return 0;
  }

  if (PicWidth < 1 || PicWidth > ScreenWidth || PicHeight < 1 || PicHeight > ScreenHeight)
    FuzzFail("a picture size outside 1..320 by 1..200");
  // Only the picture's own pixels are written.
  for (int y = 0; y < ScreenHeight; ++y) {
    const int from = y < PicHeight ? PicWidth : 0;
    if (std::memcmp(before + y * ScreenWidth + from, PictureBuffer + y * ScreenWidth + from,
                    static_cast<size_t>(ScreenWidth - from)) != 0)
      FuzzFail("a load wrote outside the picture");
  }

  // Saved and read back: the same pixels and palette.
  const uint16_t loadedWidth = PicWidth;
  const uint8_t loadedHeight = PicHeight;
  if (SavePng(FuzzFolder + "/OUT.PNG", palette) != DosError::None) FuzzFail("a picture taken could not be saved");
  std::memset(check, 0, PlaneSize);
  if (LoadPng(FuzzFolder + "/OUT.PNG", check, checkPalette) != DosError::None) FuzzFail("a saved PNG was refused");
  if (PicWidth != loadedWidth || PicHeight != loadedHeight) FuzzFail("the saved PNG has another size");
  for (int y = 0; y < PicHeight; ++y)
    if (std::memcmp(check + y * ScreenWidth, PictureBuffer + y * ScreenWidth, PicWidth) != 0)
      FuzzFail("the saved PNG has other pixels");
  if (std::memcmp(checkPalette, palette, sizeof palette) != 0) FuzzFail("the saved PNG has another palette");
  Remove("OUT.PNG");

  // The whole conversion to a DPC: one file of the picture's size.
  if (!ConvertPicture(c, message)) FuzzFail("a PNG taken by LoadPng was not converted");
  struct stat info;
  if (stat(c.output.c_str(), &info) != 0 ||
      info.st_size != 4 + 2 * static_cast<off_t>(loadedWidth) * static_cast<off_t>(loadedHeight))
    FuzzFail("the DPC written is not of the picture's size");
  Remove("OUT.DPC");
  // Beside it the palette file of the picture's palette (none when that is
  // the interface palette): a whole palette of 256 entries.
  if (stat((FuzzFolder + "/OUT.PAL").c_str(), &info) == 0 && info.st_size != 768)
    FuzzFail("the palette file beside the DPC is not one palette");
  Remove("OUT.PAL");
  if (!OtherFiles().empty()) FuzzFail("a conversion left a file besides its output and its palette");
  return 0;
}
