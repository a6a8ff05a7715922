// One conversion: read, choose the palette, write.
#include "convert/convert.h"

#include <cstdint>
#include <cstring>
#include <iostream>

#include "formats/png.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "formats/dpc.h"
#include "formats/krx.h"
#include "formats/pal.h"
#include "formats/pcx.h"
#include "formats/save.h"
#include "platform/platform.h"

namespace {

const char InterfacePalette[] = "PELM2.PAL";

// The palette that goes with the picture, 8 bits a component, and whether
// the input brought one of its own (a PCX's or a PNG's, or the PAL beside a
// DPC or KRX).
uint8_t palette[PngPaletteBytes];
bool inputHasPalette = false;
// The entry a PNG input marks transparent, which a PNG output marks too.
int inputTransparent = PngNoTransparent;

// The picture as read, while a thumbnail is taken from it.
uint8_t unscaled[PlaneSize];

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The name the DOS file layer takes as a host path as it stands: one with a
// "/" in it.
std::string HostName(const std::string& name) {
  return name.find('/') == std::string::npos ? "./" + name : name;
}

uint8_t Widen(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>(v << 2 | v >> 4);
}

std::string TooLarge(int32_t width, int32_t height) {
  return "the picture is " + std::to_string(width) + " by " + std::to_string(height) +
         " pixels, larger than 320 by 200";
}

// A DPC file's size from its header, before LoadDpc (which clips what lies
// beyond 320 by 200) reads it. A file too short for its header is left to
// LoadDpc, which refuses it.
bool CheckDpcSize(const std::string& host, std::string& why) {
  DosFile file;
  if (DosOpen(file, host, 1) != DosError::None) return true;
  uint8_t header[4];
  const int error = DosRead(file, header, 4);
  DosClose(file);
  if (error != DosError::None) return true;
  const int16_t w = static_cast<int16_t>(static_cast<uint16_t>(header[0] | header[1] << 8));
  const int16_t h = static_cast<int16_t>(static_cast<uint16_t>(header[2] | header[3] << 8));
  const int32_t columns = w >= 0 ? int32_t{w} + 1 : 0;
  const int32_t rows = h >= 0 ? int32_t{h} + 1 : 0;
  if (columns == 0 || rows == 0) {
    why = "a picture without pixels";
    return false;
  }
  if (columns > ScreenWidth || rows > ScreenHeight) {
    why = TooLarge(columns, rows);
    return false;
  }
  return true;
}

std::string PaletteFault(int error) {
  return error == DosError::DiskRead ? "shorter than a palette's 768 bytes" : DosErrorText(error);
}

// For a DPC or KRX input: the PAL beside it, when that is a file, becomes
// the palette. One that cannot be read refuses the input: the picture is
// meant to be seen in it. False with the reason.
bool ReadPaletteBeside(const std::string& input, std::string& why) {
  const std::string beside = Renamed(input, "PAL");
  if (!DosFileExists(HostName(beside))) return true;
  uint8_t rgb[PaletteBytes];
  const int error = ReadPaletteFile(HostName(beside), rgb);
  if (error != DosError::None) {
    why = "cannot read the palette beside it, " + beside + ": " + PaletteFault(error);
    return false;
  }
  for (int i = 0; i < PaletteBytes; ++i) palette[i] = Widen(rgb[i]);
  inputHasPalette = true;
  return true;
}

// After LoadPcx has taken the file: its size from the header (LoadPcx clips
// what lies beyond 320 by 200) and its own 8-bit palette from the trailer
// (the DAC keeps only the top 6 bits). Returns 0 or the DOS error number.
int ReadPcxExtras(const std::string& host, int32_t& width, int32_t& height) {
  constexpr uint32_t HeaderBytes = 128;
  uint8_t header[HeaderBytes];
  DosFile file;
  int error = DosOpen(file, host, 1);
  if (error != DosError::None) return error;
  uint32_t size = 0;
  error = DosFileSize(file, size);
  if (error == DosError::None && size < HeaderBytes + PngPaletteBytes) error = DosError::DiskRead;
  if (error == DosError::None) error = DosRead(file, header, HeaderBytes);
  if (error == DosError::None) error = DosSeek(file, size - PngPaletteBytes);
  if (error == DosError::None) error = DosRead(file, palette, PngPaletteBytes);
  const int closed = DosClose(file);
  if (error != DosError::None) return error;
  width = int32_t{static_cast<uint16_t>(header[8] | header[9] << 8)} -
          int32_t{static_cast<uint16_t>(header[4] | header[5] << 8)} + 1;
  height = int32_t{static_cast<uint16_t>(header[10] | header[11] << 8)} -
           int32_t{static_cast<uint16_t>(header[6] | header[7] << 8)} + 1;
  return closed;
}

// LoadPcx with its refusal lines kept off standard output: the converter
// says what failed on standard error, with the file's name.
int LoadPcxQuietly(const std::string& host) {
  std::cout.flush();
  std::streambuf* saved = std::cout.rdbuf(nullptr);
  const int result = LoadPcx(host, 1, PictureBuffer);
  std::cout.rdbuf(saved);
  std::cout.clear();
  return result;
}

// The input into the PictureBuffer (cleared first: a DPC's transparent words
// leave 0s) and, for a PCX or PNG, its palette. False with the reason.
bool ReadInput(const Conversion& c, std::string& why) {
  const std::string host = HostName(c.input);
  inputHasPalette = false;
  inputTransparent = PngNoTransparent;
  ClearBuffer(PictureBuffer);
  int result = DosError::None;
  switch (c.inputKind) {
    case FileKind::Dpc:
      if (!CheckDpcSize(host, why)) return false;
      result = LoadDpc(0, 0, PlaceTopLeft, host, PictureBuffer);
      if (result == DosError::None && c.paletteFile.empty() && !ReadPaletteBeside(c.input, why)) return false;
      break;
    case FileKind::Krx:
      result = LoadKrx(host, PictureBuffer);
      if (result == KrxNotAPicture) {
        why = "not a KRX picture of at most 320 by 200 pixels (or cut short)";
        return false;
      }
      if (result == DosError::None && c.paletteFile.empty() && !ReadPaletteBeside(c.input, why)) return false;
      break;
    case FileKind::Pcx: {
      result = LoadPcxQuietly(host);
      if (result == PcxNot256Colours || result == PcxNoPalette) {
        why = PcxMessage(result);
        return false;
      }
      if (result != DosError::None) break;
      int32_t width = 0, height = 0;
      result = ReadPcxExtras(host, width, height);
      if (result == DosError::None && (width > ScreenWidth || height > ScreenHeight)) {
        why = TooLarge(width, height);
        return false;
      }
      inputHasPalette = true;
      break;
    }
    case FileKind::Png:
      result = LoadPng(host, PictureBuffer, palette);
      if (result != DosError::None) {
        why = PngMessage(result);
        return false;
      }
      inputHasPalette = true;
      inputTransparent = PngTransparentEntry;
      break;
    default:
      why = "not a picture this reads (DPC, KRX, PCX or PNG, told by the extension)";
      return false;
  }
  if (result != DosError::None) {
    why = result == DosError::DiskRead ? "cannot read it: it ends too early" : std::string("cannot read it: ") + DosErrorText(result);
    return false;
  }
  return true;
}

// The palette of the output: the palette file's, the input's own, or the
// interface palette. False with a message naming the file at fault.
bool ChoosePalette(const Conversion& c, std::string& message) {
  std::string name = c.paletteFile.empty() ? std::string() : HostName(c.paletteFile);
  if (name.empty()) {
    if (inputHasPalette) return true;
    name = DataFileName(InterfacePalette);
  }
  uint8_t rgb[PaletteBytes];
  const int error = ReadPaletteFile(name, rgb);
  if (error != DosError::None) {
    const std::string why = PaletteFault(error);
    if (c.paletteFile.empty())
      message = std::string("the interface palette ") + InterfacePalette + ": " + why +
                " (give a palette with --palette FILE)";
    else
      message = c.paletteFile + ": cannot read the palette: " + why;
    return false;
  }
  for (int i = 0; i < PaletteBytes; ++i) palette[i] = Widen(rgb[i]);
  return true;
}

int WriteOutput(const Conversion& c) {
  const std::string host = HostName(c.output);
  switch (c.outputKind) {
    case FileKind::Dpc: return SaveDpc(host);
    case FileKind::Krx: return SaveKrx(host);
    case FileKind::Png: return SavePng(host, palette, inputTransparent);
    case FileKind::Pal:
      for (int i = 0; i < PaletteEntries; ++i)
        SetDacEntry(static_cast<uint8_t>(i), static_cast<uint8_t>(palette[3 * i] >> 2),
                    static_cast<uint8_t>(palette[3 * i + 1] >> 2), static_cast<uint8_t>(palette[3 * i + 2] >> 2));
      return SavePal(host);
    default: return DosError::AccessDenied;
  }
}

// The palette written as the PAL file `name`, unless that file holds it
// already (the PAL the picture came with, converted beside itself: a
// read-only one stays untouched). 0 or the DOS error number.
int WritePaletteFile(const std::string& name) {
  uint8_t rgb[PaletteBytes], old[PaletteBytes];
  for (int i = 0; i < PaletteBytes; ++i) rgb[i] = static_cast<uint8_t>(palette[i] >> 2);
  if (ReadPaletteFile(name, old) == DosError::None && std::memcmp(old, rgb, PaletteBytes) == 0) return DosError::None;
  for (int i = 0; i < PaletteEntries; ++i) SetDacEntry(static_cast<uint8_t>(i), rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  return SavePal(name);
}

// A picture larger than `size` either way scaled down in the PictureBuffer,
// nearest neighbour: thumbnail pixel (x, y) of a w by h thumbnail of a W by
// H picture takes picture pixel ((2x + 1) W / 2w, (2y + 1) H / 2h), the one
// under its centre.
void ScaleDown(int size) {
  const int32_t width = PicWidth, height = PicHeight;
  if (width <= size && height <= size) return;
  int32_t thumbWidth = size, thumbHeight = size;
  if (width >= height)
    thumbHeight = (2 * height * size + width) / (2 * width);
  else
    thumbWidth = (2 * width * size + height) / (2 * height);
  if (thumbWidth < 1) thumbWidth = 1;
  if (thumbHeight < 1) thumbHeight = 1;
  std::memcpy(unscaled, PictureBuffer, PlaneSize);
  for (int32_t y = 0; y < thumbHeight; ++y) {
    const int32_t from = (2 * y + 1) * height / (2 * thumbHeight);
    for (int32_t x = 0; x < thumbWidth; ++x)
      PictureBuffer[y * ScreenWidth + x] = unscaled[from * ScreenWidth + (2 * x + 1) * width / (2 * thumbWidth)];
  }
  PicWidth = static_cast<uint16_t>(thumbWidth);
  PicHeight = static_cast<uint8_t>(thumbHeight);
}

bool HasLowerCase(const std::string& text) {
  for (char c : text)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

}  // namespace

std::string Renamed(const std::string& file, const std::string& format) {
  const size_t slash = file.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = file.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && dot > start;
  const std::string stem = hasExtension ? file.substr(0, dot) : file;
  const std::string old = hasExtension ? file.substr(dot + 1) : file.substr(start);
  std::string extension = format;
  for (char& c : extension) {
    if (HasLowerCase(old) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!HasLowerCase(old) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return stem + "." + extension;
}

FileKind KindOfName(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileKind::Unknown;
  return KindOfFormat(name.substr(dot + 1));
}

FileKind KindOfFormat(const std::string& format) {
  const std::string upper = UpperCase(format);
  if (upper == "DPC") return FileKind::Dpc;
  if (upper == "KRX") return FileKind::Krx;
  if (upper == "PCX") return FileKind::Pcx;
  if (upper == "PNG") return FileKind::Png;
  if (upper == "PAL" || upper == "KRN") return FileKind::Pal;
  return FileKind::Unknown;
}

bool ReadableKind(FileKind kind) {
  return kind == FileKind::Dpc || kind == FileKind::Krx || kind == FileKind::Pcx || kind == FileKind::Png;
}

bool WritableKind(FileKind kind) {
  return kind == FileKind::Dpc || kind == FileKind::Krx || kind == FileKind::Pal || kind == FileKind::Png;
}

bool ConvertPicture(const Conversion& c, std::string& message) {
  std::string why;
  if (!ReadInput(c, why)) {
    message = c.input + ": " + why;
    return false;
  }
  const bool needsPalette = c.outputKind == FileKind::Png || c.outputKind == FileKind::Pal;
  if ((needsPalette || !c.paletteFile.empty()) && !ChoosePalette(c, message)) return false;
  const int written = WriteOutput(c);
  if (written != DosError::None) {
    message = c.output + ": cannot write it: " + SaveErrorText(written);
    return false;
  }
  // A DPC or KRX holds indices alone: the palette they are to be seen in
  // goes beside them, unless it is the interface palette, which the program
  // shows them in anyway.
  const bool picture = c.outputKind == FileKind::Dpc || c.outputKind == FileKind::Krx;
  if (picture && (inputHasPalette || !c.paletteFile.empty())) {
    const std::string beside = Renamed(c.output, "PAL");
    const int kept = WritePaletteFile(HostName(beside));
    if (kept != DosError::None) {
      message = beside + ": cannot write the palette beside " + c.output + ": " + SaveErrorText(kept);
      return false;
    }
  }
  return true;
}

bool MakeThumbnail(const std::string& input, const std::string& output, int size, std::string& message) {
  Conversion c;
  c.input = input;
  c.output = output;
  c.inputKind = KindOfName(input);
  c.outputKind = FileKind::Png;
  std::string why;
  if (!ReadInput(c, why)) {
    message = input + ": " + why;
    return false;
  }
  if (!ChoosePalette(c, message)) return false;
  ScaleDown(size);
  const int written = SavePng(HostName(output), palette, inputTransparent);
  if (written != DosError::None) {
    message = output + ": cannot write it: " + SaveErrorText(written);
    return false;
  }
  return true;
}
