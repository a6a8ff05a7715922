// Reading and writing 8-bit indexed PNG pictures through libpng. The file
// is read through the DOS file calls, and written to memory (PngFile) for
// png_file.cpp to write through them.
//
// libpng reports an error by a long jump back to the setjmp of the call that
// started it. The procedures that call into libpng therefore keep their
// state in this file's variables and hold no object with a destructor: a
// jump skips nothing that needed to run.
#include "formats/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"

namespace {

constexpr size_t SignatureBytes = 8;
// The most an ancillary chunk (text, colour profile) may take in memory; a
// larger one is dropped with a warning. The picture never needs one.
constexpr png_alloc_size_t ChunkLimit = 1 << 20;
// The most libpng may take in one allocation while reading. A chunk's
// length comes from the file, and libpng takes a buffer of that length
// before it reads the chunk: a file of a few bytes claiming a 2 GB text
// would otherwise have 2 GB taken. Nothing a picture of at most 320 by 200
// needs comes near this; a chunk larger than this is dropped or the file
// refused, as for memory that cannot be had.
constexpr png_alloc_size_t AllocationLimit = 4 * ChunkLimit;
// How much compressed image data libpng reads at a time.
constexpr size_t IdatReadBytes = 1024;

// The libpng objects of the call in progress.
png_structp png = nullptr;
png_infop info = nullptr;

// What the last call found, for PngMessage.
char libpngText[160];
png_uint_32 headerWidth = 0;
png_uint_32 headerHeight = 0;
int headerColourType = 0;
int headerBitDepth = 0;

// A load decodes here, on a copy of its target, and the copy goes back only
// when the whole file has been read: a load that fails changes nothing.
uint8_t staging[PlaneSize];
uint8_t stagingPalette[PngPaletteBytes];
uint16_t stagingEntries = 0;
int stagingTransparent = PngNoTransparent;
// One pointer a row, into the staging plane or the PictureBuffer: libpng
// reads and writes the rows in place.
png_bytep rows[ScreenHeight];
png_color entries[256];
png_byte alphas[256];

// The file of the load in progress, and the DOS error of a read of it that
// failed (0 while none has).
DosFile* readFile = nullptr;
int readError = DosError::None;

void OnError(png_structp failing, png_const_charp message) {
  std::snprintf(libpngText, sizeof libpngText, "%s", message ? message : "error");
  png_longjmp(failing, 1);
}

// Warnings (an unknown chunk's checksum, data past the rows) change nothing
// that is converted; they are not shown.
void OnWarning(png_structp, png_const_charp) {}

// libpng is given only the chunks the picture is made of, and only up to the
// end of its rows: the ancillary chunks (texts, colour profiles, times and
// every other chunk whose type begins with a small letter) but the palette's
// transparency (tRNS, at most 256 bytes in a file libpng takes) are stepped
// over unread, and once the last row is whole nothing more of the file goes to
// libpng. A file of a few megabytes can hold compressed texts or image data
// past the rows that inflate to gigabytes; none of it is inflated, and the
// work of a load is bounded by the bytes of the file. The rest of the file
// is then walked chunk by chunk, headers only, to its end chunk.
//
// Where the walk stands in the file: the next byte's offset and the file's
// size; the header of the chunk being given to libpng and how many of its
// bytes are still to be given; how many bytes of that chunk's data and
// checksum follow.
constexpr size_t ChunkHeaderBytes = 8;
uint32_t filePosition = 0;
uint32_t fileSize = 0;
png_byte chunkHeader[ChunkHeaderBytes];
uint32_t headerLeft = 0;
uint64_t chunkLeft = 0;
// How many bytes libpng has been given.
uint32_t bytesGiven = 0;
// Set once libpng decodes the rows, and once it has them all (it was
// stopped there, it did not fail).
bool rowsStarted = false;
bool rowsWhole = false;
// The most one read of the file takes.
constexpr uint64_t ReadPiece = 1 << 20;

uint32_t ChunkLength(const png_byte* header) {
  return (uint32_t{header[0]} << 24) | (uint32_t{header[1]} << 16) | (uint32_t{header[2]} << 8) | header[3];
}
bool ChunkIs(const png_byte* header, const char* type) { return std::memcmp(header + 4, type, 4) == 0; }

// `length` bytes of the file at the walk's place, or the DOS error.
int ReadFileBytes(png_bytep data, uint32_t length) {
  const int error = DosRead(*readFile, data, length);
  if (error == DosError::None) filePosition += length;
  return error;
}

// Past `length` bytes of the file; 100 when that would be past its end.
int SkipFileBytes(uint64_t length) {
  if (filePosition > fileSize || length > fileSize - filePosition) return DosError::DiskRead;
  const int error = DosSeek(*readFile, filePosition + static_cast<uint32_t>(length));
  if (error == DosError::None) filePosition += static_cast<uint32_t>(length);
  return error;
}

// Reads the next chunk's header. Gives 0, or the DOS error of the read.
int ReadChunkHeader() {
  const int error = ReadFileBytes(chunkHeader, ChunkHeaderBytes);
  if (error != DosError::None) return error;
  chunkLeft = uint64_t{ChunkLength(chunkHeader)} + 4;
  return DosError::None;
}

// The next chunk that libpng is to see, its header ready to be given:
// ancillary chunks on the way are stepped over.
int NextChunkForLibpng() {
  for (;;) {
    const int error = ReadChunkHeader();
    if (error != DosError::None) return error;
    if ((chunkHeader[4] & 0x20) == 0 || ChunkIs(chunkHeader, "tRNS")) {
      headerLeft = ChunkHeaderBytes;
      return DosError::None;
    }
    const int skipped = SkipFileBytes(chunkLeft);
    if (skipped != DosError::None) return skipped;
  }
}

// After the rows: the rest of the file walked over, headers only, up to its
// end chunk, whose checksum is read and checked as libpng would have. Gives
// 0, PngDamaged for an end chunk of the wrong checksum, or the DOS error
// (100 for a file that ends before its end chunk is whole).
int WalkToEndChunk() {
  bool atEnd = headerLeft > 0 && ChunkIs(chunkHeader, "IEND");
  while (!atEnd) {
    const int skipped = SkipFileBytes(chunkLeft);
    if (skipped != DosError::None) return skipped;
    const int error = ReadChunkHeader();
    if (error != DosError::None) return error;
    atEnd = ChunkIs(chunkHeader, "IEND");
  }
  // An end chunk holds nothing: its checksum is that of its type alone.
  if (ChunkLength(chunkHeader) != 0) return DosError::None;
  png_byte checksum[4];
  const int error = ReadFileBytes(checksum, sizeof checksum);
  if (error != DosError::None) return error;
  static const png_byte endChecksum[4] = {0xAE, 0x42, 0x60, 0x82};
  if (std::memcmp(checksum, endChecksum, sizeof checksum) == 0) return DosError::None;
  std::snprintf(libpngText, sizeof libpngText, "IEND: CRC error");
  return PngDamaged;
}

// The entry the file's transparency chunk makes wholly transparent while
// every other entry stays wholly opaque (those past the chunk's end are), or
// PngNoTransparent: no chunk (libpng drops one that is out of place or
// longer than the palette), none transparent, several, or any partly so.
int TransparentEntryOf(png_structp reading) {
  png_bytep alpha = nullptr;
  int count = 0;
  if (png_get_tRNS(reading, info, &alpha, &count, nullptr) != PNG_INFO_tRNS || !alpha || count < 0 || count > 256)
    return PngNoTransparent;
  int entry = PngNoTransparent;
  for (int i = 0; i < count; ++i) {
    if (alpha[i] == 255) continue;
    if (alpha[i] != 0 || entry != PngNoTransparent) return PngNoTransparent;
    entry = i;
  }
  return entry;
}

// Whether libpng has every row: past the last row of a plain image, or
// past the seventh pass of an interlaced one.
bool RowsWhole(png_structp reading) {
  if (!rowsStarted) return false;
  if (png_get_interlace_type(reading, info) != PNG_INTERLACE_NONE) return png_get_current_pass_number(reading) >= 7;
  return png_get_current_row_number(reading) >= headerHeight;
}

void FailRead(png_structp reading, int error) {
  readError = error;
  png_error(reading, error == DosError::DiskRead ? "the file ends early" : "the file cannot be read");
}

// libpng's reads from the open file, through the walk above. Once the rows
// are whole libpng is stopped at its next read: what it would read then
// (the end of the compressed data, or whatever follows it) is not its to
// inflate.
void ReadData(png_structp reading, png_bytep data, size_t length) {
  if (RowsWhole(reading)) {
    rowsWhole = true;
    png_error(reading, "the rows are whole");
  }
  size_t done = 0;
  while (done < length) {
    if (headerLeft > 0) {
      const uint32_t n = static_cast<uint32_t>(std::min<size_t>(headerLeft, length - done));
      std::memcpy(data + done, chunkHeader + ChunkHeaderBytes - headerLeft, n);
      headerLeft -= n;
      done += n;
      continue;
    }
    if (chunkLeft == 0) {
      const int error = NextChunkForLibpng();
      if (error != DosError::None) FailRead(reading, error);
      continue;
    }
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>({chunkLeft, length - done, ReadPiece}));
    const int error = ReadFileBytes(data + done, n);
    if (error != DosError::None) FailRead(reading, error);
    chunkLeft -= n;
    done += n;
  }
  bytesGiven += static_cast<uint32_t>(length);
}

// libpng's writes, into PngFile: more than it holds is an error.
void WriteData(png_structp writing, png_bytep data, size_t length) {
  if (length > PngFileCapacity - PngFileLength) png_error(writing, "the file is larger than expected");
  std::memcpy(PngFile + PngFileLength, data, length);
  PngFileLength += static_cast<uint32_t>(length);
}

void FlushData(png_structp) {}

png_voidp LimitedMalloc(png_structp, png_alloc_size_t size) {
  return size > AllocationLimit ? nullptr : std::malloc(size);
}

void LimitedFree(png_structp, png_voidp memory) { std::free(memory); }

void EndRead() { png_destroy_read_struct(&png, &info, nullptr); }

// The end of a load whose rows are whole: the rest of the file up to its end
// chunk, so that a file cut short after its image data is refused too.
int FinishFile() {
  const int error = WalkToEndChunk();
  if (error != DosError::DiskRead) return error;
  std::snprintf(libpngText, sizeof libpngText, "the file ends early");
  return PngCutShort;
}

// Everything of a load between the open and the close: decodes into
// `staging` and `stagingPalette`.
int DecodePng(DosFile& in) {
  png_byte signature[SignatureBytes];
  const int read = DosRead(in, signature, SignatureBytes);
  // A file shorter than the signature is no PNG; a read that failed is what
  // failed.
  if (read != DosError::None && read != DosError::DiskRead) return read;
  if (read != DosError::None || png_sig_cmp(signature, 0, SignatureBytes) != 0) return PngNotPng;
  const int sized = DosFileSize(in, fileSize);
  if (sized != DosError::None) return sized;
  readFile = &in;
  readError = DosError::None;
  filePosition = SignatureBytes;
  headerLeft = 0;
  chunkLeft = 0;
  rowsStarted = false;
  rowsWhole = false;
  png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, nullptr, LimitedMalloc,
                                 LimitedFree);
  if (!png) return DosError::DiskRead;
  info = png_create_info_struct(png);
  if (!info) {
    EndRead();
    return DosError::DiskRead;
  }
  if (setjmp(png_jmpbuf(png))) {
    EndRead();
    if (!rowsWhole) {
      if (readError == DosError::DiskRead) return PngCutShort;
      return readError != DosError::None ? readError : PngDamaged;
    }
    // Stopped at the end of the rows: the picture is whole.
    libpngText[0] = '\0';
    return FinishFile();
  }
  png_set_sig_bytes(png, static_cast<int>(SignatureBytes));
  png_set_read_fn(png, nullptr, ReadData);
  png_set_chunk_malloc_max(png, ChunkLimit);
  // The compressed image data is taken in small reads, so that what libpng
  // holds and inflates past the last row before its next read, where it is
  // stopped, is small.
  png_set_compression_buffer_size(png, IdatReadBytes);
  // libpng's own size limits would refuse a large picture with its own
  // words; the size is checked below, with the picture's.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(png, info);

  headerWidth = png_get_image_width(png, info);
  headerHeight = png_get_image_height(png, info);
  headerColourType = png_get_color_type(png, info);
  headerBitDepth = png_get_bit_depth(png, info);
  if (headerColourType != PNG_COLOR_TYPE_PALETTE) {
    EndRead();
    return PngNotIndexed;
  }
  if (headerWidth > static_cast<png_uint_32>(ScreenWidth) || headerHeight > static_cast<png_uint_32>(ScreenHeight)) {
    EndRead();
    return PngTooLarge;
  }
  png_colorp fileEntries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &fileEntries, &count) != PNG_INFO_PLTE || count < 0 || count > 256) {
    std::snprintf(libpngText, sizeof libpngText, "no palette");
    EndRead();
    return PngDamaged;
  }
  std::memset(stagingPalette, 0, sizeof stagingPalette);
  stagingEntries = static_cast<uint16_t>(count);
  for (int i = 0; i < count; ++i) {
    stagingPalette[3 * i] = fileEntries[i].red;
    stagingPalette[3 * i + 1] = fileEntries[i].green;
    stagingPalette[3 * i + 2] = fileEntries[i].blue;
  }
  stagingTransparent = TransparentEntryOf(png);

  // Depths below 8 become one byte a pixel, each the index as it stands.
  png_set_packing(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != headerWidth) {
    std::snprintf(libpngText, sizeof libpngText, "rows of an unexpected size");
    EndRead();
    return PngDamaged;
  }
  for (png_uint_32 r = 0; r < headerHeight; ++r) rows[r] = staging + r * ScreenWidth;
  rowsStarted = true;
  png_read_image(png, rows);
  EndRead();
  return FinishFile();
}

void EndWrite() { png_destroy_write_struct(&png, &info); }

// The PNG file of the picture into PngFile.
int Encode(const uint8_t* plane, png_uint_32 width, png_uint_32 height, const uint8_t (&palette)[PngPaletteBytes],
           int transparent) {
  PngFileLength = 0;
  png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return DosError::DiskWrite;
  info = png_create_info_struct(png);
  if (!info) {
    EndWrite();
    return DosError::DiskWrite;
  }
  if (setjmp(png_jmpbuf(png))) {
    EndWrite();
    return DosError::DiskWrite;
  }
  png_set_write_fn(png, nullptr, WriteData, FlushData);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  for (int i = 0; i < 256; ++i) {
    entries[i].red = palette[3 * i];
    entries[i].green = palette[3 * i + 1];
    entries[i].blue = palette[3 * i + 2];
  }
  png_set_PLTE(png, info, entries, 256);
  if (transparent >= 0 && transparent < 256) {
    // libpng writes the chunk between the palette and the image data.
    std::memset(alphas, 255, static_cast<size_t>(transparent));
    alphas[transparent] = 0;
    png_set_tRNS(png, info, alphas, transparent + 1, nullptr);
  }
  png_write_info(png, info);
  // libpng takes the rows as writable pointers; it only reads them.
  for (png_uint_32 r = 0; r < height; ++r) rows[r] = const_cast<uint8_t*>(plane) + r * ScreenWidth;
  png_write_image(png, rows);
  png_write_end(png, info);
  EndWrite();
  return DosError::None;
}

const char* ColourTypeName(int type) {
  switch (type) {
    case PNG_COLOR_TYPE_GRAY: return "greyscale";
    case PNG_COLOR_TYPE_GRAY_ALPHA: return "greyscale with alpha";
    case PNG_COLOR_TYPE_RGB: return "true colour";
    case PNG_COLOR_TYPE_RGB_ALPHA: return "true colour with alpha";
    default: return "of an unknown colour type";
  }
}

}  // namespace

std::string PngMessage(int result) {
  switch (result) {
    case PngNotPng: return "not a PNG file";
    case PngNotIndexed:
      return std::string("not an indexed PNG (it is ") + ColourTypeName(headerColourType) + ", " +
             std::to_string(headerBitDepth) + " bits): reduce it to an indexed PNG of at most 256 colours first";
    case PngTooLarge:
      return "the picture is " + std::to_string(headerWidth) + " by " + std::to_string(headerHeight) +
             " pixels, larger than 320 by 200";
    case PngDamaged: return std::string("a damaged PNG file: ") + libpngText;
    case PngCutShort: return std::string("a damaged PNG file: ") + libpngText;
    case PngNoReader: return "PNG files are not read here";
    case PngNoPixels: return "a picture without pixels";
    default: return DosErrorText(result);
  }
}

int LoadPng(const std::string& name, uint8_t* target, uint8_t (&palette)[PngPaletteBytes]) {
  libpngText[0] = '\0';
  bytesGiven = 0;
  DosFile file;
  const int opened = DosOpen(file, name, 1);
  if (opened != DosError::None) return opened;
  std::memcpy(staging, target, PlaneSize);
  const int error = DecodePng(file);
  readFile = nullptr;
  const int closed = DosClose(file);
  if (error != DosError::None) return error;
  if (closed != DosError::None) return closed;

  std::memcpy(target, staging, PlaneSize);
  std::memcpy(palette, stagingPalette, sizeof palette);
  PngPaletteEntries = stagingEntries;
  PngTransparentEntry = stagingTransparent;
  PicWidth = static_cast<uint16_t>(headerWidth);
  PicHeight = static_cast<uint8_t>(headerHeight);
  return DosError::None;
}

uint32_t PngBytesDecoded() { return bytesGiven; }

int EncodePng(const uint8_t* plane, uint16_t width, uint8_t height, const uint8_t (&palette)[PngPaletteBytes],
              int transparent) {
  libpngText[0] = '\0';
  PngFileLength = 0;
  if (width == 0 || height == 0) return PngNoPixels;
  const png_uint_32 w = width < ScreenWidth ? width : ScreenWidth;
  const png_uint_32 h = height < ScreenHeight ? height : ScreenHeight;
  return Encode(plane, w, h, palette, transparent);
}
