// The PNG reader in this process: what a file can make it take
// in memory. A chunk's length comes from the file; a few bytes that claim a
// chunk of 2 GB must not have 2 GB taken for it. And what it inflates: a file
// of a few megabytes whose compressed chunks inflate to gigabytes has only
// the bytes of its picture decoded.
#include "formats/png.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// The signature, a 2 by 1 header of 8-bit palette indices and a palette of
// red and blue, each chunk with its checksum.
const std::vector<uint8_t> Start = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00,
    0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x6c, 0xa1, 0xfd, 0x8e};
// The image data (the pixels 0 and 1) and the end chunk.
const std::vector<uint8_t> Rest = {0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60,
                                   0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0xbf, 0x7a, 0x3f, 0x4a, 0x00,
                                   0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The process's peak of address space, in kB.
long PeakKb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmPeak: %ld kB", &kb) == 1) break;
  std::fclose(status);
  return kb;
}

struct Load {
  int result = -1;
  long peakBeforeKb = -1;  // the peak of address space before the load
  long grownKb = -1;       // how far it rose
  uint16_t width = 0;
  uint8_t pixels[2] = {0, 0};
};

// LoadPng of `name` in a child process, whose peak of address space starts
// at what it holds when forked.
Load LoadInAChild(const std::string& name) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    Load load;
    load.peakBeforeKb = PeakKb();
    uint8_t palette[PngPaletteBytes];
    load.result = LoadPng(name, PictureBuffer, palette);
    load.grownKb = PeakKb() - load.peakBeforeKb;
    load.width = PicWidth;
    load.pixels[0] = PictureBuffer[0];
    load.pixels[1] = PictureBuffer[1];
    const bool whole = write(pipeEnds[1], &load, sizeof load) == static_cast<ssize_t>(sizeof load);
    _exit(whole ? 0 : 1);
  }
  close(pipeEnds[1]);
  Load load;
  const bool whole = read(pipeEnds[0], &load, sizeof load) == static_cast<ssize_t>(sizeof load);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return whole ? load : Load{};
}

TEST(PngMemoryTest, AChunkClaimingGigabytesTakesNoGigabytes) {
  TempDir dir;
  PlatformReset();
  PictureBuffer = AllocatePlane();
  std::memset(PictureBuffer, 7, PlaneSize);
  PicWidth = 5;
  struct Case {
    const char* what;
    std::vector<uint8_t> after;  // what follows the header and palette
    int result;
    uint16_t width;
    uint8_t first, second;
  };
  // 2,000,000,000 bytes claimed (4,194,305 in the last but one: one byte more
  // than the 4 MB that one allocation of libpng's may take while reading),
  // and the file ends after the chunk's type.
  const std::vector<Case> cases = {
      {"a compressed text", {0x77, 0x35, 0x94, 0x00, 'z', 'T', 'X', 't'}, PngCutShort, 5, 7, 7},
      {"a text", {0x77, 0x35, 0x94, 0x00, 't', 'E', 'X', 't'}, PngCutShort, 5, 7, 7},
      {"an international text", {0x77, 0x35, 0x94, 0x00, 'i', 'T', 'X', 't'}, PngCutShort, 5, 7, 7},
      {"a colour profile", {0x77, 0x35, 0x94, 0x00, 'i', 'C', 'C', 'P'}, PngCutShort, 5, 7, 7},
      {"a text one byte over the cap", {0x00, 0x40, 0x00, 0x01, 't', 'E', 'X', 't'}, PngCutShort, 5, 7, 7},
      {"nothing: the whole picture", Rest, 0, 2, 0, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = Start;
    file.insert(file.end(), c.after.begin(), c.after.end());
    WriteFileBytes("CLAIM.PNG", file);
    const Load load = LoadInAChild("CLAIM.PNG");
    EXPECT_EQ(load.result, c.result) << c.what;
    // The peak was read; a chunk claiming more than one allocation may take
    // has nothing taken for it, so the peak rose by less than that cap.
    ASSERT_GT(load.peakBeforeKb, 0) << c.what << ": no VmPeak in /proc/self/status";
    EXPECT_LT(load.grownKb, 4 * 1024) << c.what << ": the address space grew by " << load.grownKb << " kB";
    EXPECT_EQ(load.width, c.width) << c.what;
    EXPECT_EQ(load.pixels[0], c.first) << c.what;
    EXPECT_EQ(load.pixels[1], c.second) << c.what;
  }
  FreePlane(PictureBuffer);
  PictureBuffer = nullptr;
}

// A PNG file built in the test: chunks with their checksums.
void PutWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutWord(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutWord(out, static_cast<uint32_t>(crc32(0, &out[typeAt], static_cast<uInt>(data.size() + 4))));
}

constexpr uint32_t MiB = 1 << 20;

// A zlib stream of `raw` followed by `zeroMiB` mebibytes of zeros. The zeros
// are one mebibyte compressed after a full flush (so that it refers to
// nothing before it) and repeated: a stream of gigabytes in a few megabytes,
// made in a moment, whose checksum is set for all it holds.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw, uint32_t zeroMiB) {
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 9), Z_OK);
  std::vector<uint8_t> out;
  uint8_t buffer[1 << 16];
  auto Put = [&](const uint8_t* in, size_t n, int flush) {
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(n);
    do {
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    } while (z.avail_out == 0);
  };
  Put(raw.data(), raw.size(), Z_FULL_FLUSH);
  uLong adler = adler32(adler32(0, nullptr, 0), raw.data(), static_cast<uInt>(raw.size()));
  if (zeroMiB > 0) {
    const std::vector<uint8_t> zeros(MiB, 0);
    const size_t segmentAt = out.size();
    Put(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    const std::vector<uint8_t> segment(out.begin() + static_cast<long>(segmentAt), out.end());
    const uLong zerosAdler = adler32(adler32(0, nullptr, 0), zeros.data(), MiB);
    adler = adler32_combine(adler, zerosAdler, MiB);
    for (uint32_t k = 1; k < zeroMiB; ++k) {
      out.insert(out.end(), segment.begin(), segment.end());
      adler = adler32_combine(adler, zerosAdler, MiB);
    }
  }
  Put(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  for (int k = 0; k < 4; ++k) out[out.size() - 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(adler >> (24 - 8 * k));
  return out;
}

// A 320 by 200 picture of 8 by 8 blocks, 40 by 25 pixels each: the block in
// column i and row j has colour i + 8 j. As rows of image data (filter 0),
// plain or in the seven interlaced passes.
std::vector<uint8_t> BlockRows(bool interlaced) {
  struct Pass {
    int x0, y0, dx, dy;
  };
  const Pass plain[] = {{0, 0, 1, 1}};
  const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::vector<uint8_t> raw;
  for (const Pass& p : interlaced ? std::vector<Pass>(adam7, adam7 + 7) : std::vector<Pass>(plain, plain + 1))
    for (int y = p.y0; y < 200; y += p.dy) {
      raw.push_back(0);
      for (int x = p.x0; x < 320; x += p.dx) raw.push_back(static_cast<uint8_t>(x / 40 + 8 * (y / 25)));
    }
  return raw;
}

// Where a bomb's chunks go in a file of the block picture: the compressed
// zeros after the rows in the image data itself, or a run of ancillary
// chunks, each with a mebibyte of compressed zeros, before or after it.
enum class Bomb { ImageDataTail, TextsBefore, ProfilesBefore, TextsAfter };

std::vector<uint8_t> BombFile(Bomb bomb, uint32_t zeroMiB, bool interlaced, bool withEnd) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  std::vector<uint8_t> header;
  PutWord(header, 320);
  PutWord(header, 200);
  header.insert(header.end(), {8, 3, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
  PutChunk(file, "IHDR", header);
  std::vector<uint8_t> palette(768);
  for (size_t k = 0; k < palette.size(); ++k) palette[k] = static_cast<uint8_t>(k);
  PutChunk(file, "PLTE", palette);
  // Each ancillary chunk: a keyword or profile name, its end, the method
  // (0, deflate) and a mebibyte of zeros compressed.
  std::vector<uint8_t> ancillary;
  const char* ancillaryType = bomb == Bomb::ProfilesBefore ? "iCCP" : "zTXt";
  if (bomb != Bomb::ImageDataTail) {
    const char* name = bomb == Bomb::ProfilesBefore ? "ICC profile" : "Comment";
    ancillary.assign(name, name + std::strlen(name));
    ancillary.push_back(0);
    ancillary.push_back(0);
    const std::vector<uint8_t> zeros = Deflate({}, 1);
    ancillary.insert(ancillary.end(), zeros.begin(), zeros.end());
  }
  const bool before = bomb == Bomb::TextsBefore || bomb == Bomb::ProfilesBefore;
  if (before)
    for (uint32_t k = 0; k < zeroMiB; ++k) PutChunk(file, ancillaryType, ancillary);
  // The image data in chunks of 64 KiB, as encoders split it.
  const std::vector<uint8_t> data = Deflate(BlockRows(interlaced), bomb == Bomb::ImageDataTail ? zeroMiB : 0);
  for (size_t at = 0; at < data.size(); at += 1 << 16)
    PutChunk(file, "IDAT",
             std::vector<uint8_t>(data.begin() + static_cast<long>(at),
                                  data.begin() + static_cast<long>(std::min(data.size(), at + (1 << 16)))));
  if (bomb == Bomb::TextsAfter)
    for (uint32_t k = 0; k < zeroMiB; ++k) PutChunk(file, ancillaryType, ancillary);
  if (withEnd) PutChunk(file, "IEND", {});
  return file;
}

TEST(PngBombTest, CompressedChunksOfGigabytesHaveOnlyThePictureDecoded) {
  TempDir dir;
  PlatformReset();
  PictureBuffer = AllocatePlane();
  struct Case {
    const char* what;
    Bomb bomb;
    bool interlaced, withEnd;
    int result;
  };
  // 2 GiB of zeros each: 2048 chunks of one mebibyte, or 2048 mebibytes in
  // the image data after the last row.
  const Case cases[] = {
      {"2 GiB of image data past the rows", Bomb::ImageDataTail, false, true, 0},
      {"2 GiB past the rows of an interlaced picture", Bomb::ImageDataTail, true, true, 0},
      {"2 GiB past the rows, the file cut short there", Bomb::ImageDataTail, false, false, PngCutShort},
      {"compressed texts before the image data", Bomb::TextsBefore, false, true, 0},
      {"colour profiles before the image data", Bomb::ProfilesBefore, false, true, 0},
      {"compressed texts after the image data", Bomb::TextsAfter, false, true, 0},
      {"compressed texts after, the file cut short there", Bomb::TextsAfter, false, false, PngCutShort},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> file = BombFile(c.bomb, 2048, c.interlaced, c.withEnd);
    ASSERT_GT(file.size(), 1u * MiB) << c.what;
    ASSERT_LT(file.size(), 16u * MiB) << c.what;
    WriteFileBytes("BOMB.PNG", file);
    std::memset(PictureBuffer, 99, PlaneSize);
    PicWidth = 5;
    PicHeight = 7;
    uint8_t palette[PngPaletteBytes] = {};
    EXPECT_EQ(LoadPng("BOMB.PNG", PictureBuffer, palette), c.result) << c.what << ": " << PngMessage(c.result);
    // The header, the palette and the compressed rows (a few kilobytes),
    // and at most one small read of image data past the rows.
    EXPECT_LT(PngBytesDecoded(), 8u * 1024) << c.what << ": of a file of " << file.size() << " bytes";
    struct Pixel {
      int x, y;
      uint8_t colour;
    };
    const Pixel opened[] = {{0, 0, 0},      {39, 0, 0},     {40, 0, 1},      {319, 0, 7},   {0, 24, 0},
                            {0, 25, 8},     {123, 77, 27},  {160, 100, 36}, {0, 199, 56},  {319, 199, 63}};
    const Pixel refused[] = {{0, 0, 99}, {319, 199, 99}};
    if (c.result == 0) {
      EXPECT_EQ(PicWidth, 320) << c.what;
      EXPECT_EQ(PicHeight, 200) << c.what;
      for (const Pixel& p : opened)
        EXPECT_EQ(PictureBuffer[p.y * ScreenWidth + p.x], p.colour) << c.what << " at " << p.x << "," << p.y;
      EXPECT_EQ(palette[3 * 200 + 1], 89) << c.what;
    } else {
      EXPECT_EQ(PicWidth, 5) << c.what;
      EXPECT_EQ(PicHeight, 7) << c.what;
      for (const Pixel& p : refused) EXPECT_EQ(PictureBuffer[p.y * ScreenWidth + p.x], p.colour) << c.what;
    }
  }
  FreePlane(PictureBuffer);
  PictureBuffer = nullptr;
}

using Bytes = std::vector<uint8_t>;

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Chunk(const char* type, const Bytes& data) {
  Bytes out;
  PutChunk(out, type, data);
  return out;
}

// The transparent entry a load finds: the one entry whose alpha is 0 while
// every other is 255; none for any other chunk, one libpng drops (out of
// place, longer than the palette of two entries, of a wrong checksum) or
// one after the image data. The 2 by 1 picture loads all the same. A load
// that fails leaves what the last one found.
TEST(PngTransparency, TheOneWhollyTransparentEntryIsFound) {
  TempDir dir;
  PlatformReset();
  PictureBuffer = AllocatePlane();
  Bytes badChecksum = Chunk("tRNS", {0});
  badChecksum.back() ^= 1;
  struct Case {
    const char* what;
    Bytes file;
    int transparent;
  };
  const Case cases[] = {
      {"no chunk", Joined({Start, Rest}), PngNoTransparent},
      {"entry 0", Joined({Start, Chunk("tRNS", {0}), Rest}), 0},
      {"entry 1", Joined({Start, Chunk("tRNS", {255, 0}), Rest}), 1},
      {"entry 0, entry 1 opaque", Joined({Start, Chunk("tRNS", {0, 255}), Rest}), 0},
      {"both transparent", Joined({Start, Chunk("tRNS", {0, 0}), Rest}), PngNoTransparent},
      {"entry 0 partly transparent", Joined({Start, Chunk("tRNS", {128}), Rest}), PngNoTransparent},
      {"entry 1 transparent, entry 0 partly", Joined({Start, Chunk("tRNS", {254, 0}), Rest}), PngNoTransparent},
      {"both opaque", Joined({Start, Chunk("tRNS", {255, 255}), Rest}), PngNoTransparent},
      {"an empty chunk", Joined({Start, Chunk("tRNS", {}), Rest}), PngNoTransparent},
      {"longer than the palette", Joined({Start, Chunk("tRNS", {255, 255, 0}), Rest}), PngNoTransparent},
      {"before the palette",
       Joined({Bytes(Start.begin(), Start.begin() + 33), Chunk("tRNS", {0}), Bytes(Start.begin() + 33, Start.end()),
               Rest}),
       PngNoTransparent},
      {"a wrong checksum", Joined({Start, badChecksum, Rest}), PngNoTransparent},
      {"after the image data", Joined({Start, Bytes(Rest.begin(), Rest.end() - 12), Chunk("tRNS", {0}),
                                       Bytes(Rest.end() - 12, Rest.end())}),
       PngNoTransparent},
  };
  for (const Case& c : cases) {
    WriteFileBytes("T.PNG", c.file);
    PngTransparentEntry = 77;
    uint8_t palette[PngPaletteBytes] = {};
    const int result = LoadPng("T.PNG", PictureBuffer, palette);
    ASSERT_EQ(result, 0) << c.what << ": " << PngMessage(result);
    EXPECT_EQ(PngTransparentEntry, c.transparent) << c.what;
    EXPECT_EQ(PicWidth, 2) << c.what;
    EXPECT_EQ(PictureBuffer[1], 1) << c.what;
  }
  WriteFileBytes("T.PNG", Joined({Start, Chunk("tRNS", {255, 0}), Bytes(Rest.begin(), Rest.begin() + 15)}));
  uint8_t palette[PngPaletteBytes] = {};
  PngTransparentEntry = 77;
  EXPECT_EQ(LoadPng("T.PNG", PictureBuffer, palette), PngCutShort);
  EXPECT_EQ(PngTransparentEntry, 77) << "a load cut short";
  FreePlane(PictureBuffer);
  PictureBuffer = nullptr;
}

// A transparent entry adds its chunk right after the palette, whose chunk
// ends at byte 813 (the signature, the header's 25 bytes, the palette's
// 780): that entry's alpha 0 and those before it 255, its checksum written
// out; the rest of the file is byte for byte the file without it. No entry
// (or one past 255) adds nothing.
TEST(PngEncode, ATransparentEntryAddsItsChunkAfterThePaletteAndNothingElse) {
  uint8_t plane[PlaneSize] = {};
  const uint8_t pixels[] = {5, 6, 7, 200, 201, 255};
  std::memcpy(plane, pixels, 3);
  std::memcpy(plane + ScreenWidth, pixels + 3, 3);
  uint8_t palette[PngPaletteBytes];
  for (int i = 0; i < PngPaletteBytes; ++i) palette[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(EncodePng(plane, 3, 2, palette), 0);
  const Bytes plain(PngFile, PngFile + PngFileLength);
  ASSERT_GT(plain.size(), 830u);
  EXPECT_EQ(Bytes(plain.begin() + 817, plain.begin() + 821), (Bytes{'I', 'D', 'A', 'T'}));
  Bytes all255(255, 0xFF);
  all255.push_back(0);
  struct Case {
    int transparent;
    Bytes chunk;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 1, 't', 'R', 'N', 'S', 0, 0x40, 0xE6, 0xD8, 0x66}},
      {3, {0, 0, 0, 4, 't', 'R', 'N', 'S', 255, 255, 255, 0, 0x40, 0x2A, 0xA9, 0xF4}},
      {255, Joined({{0, 0, 1, 0, 't', 'R', 'N', 'S'}, all255, {0x53, 0xF7, 0x07, 0x25}})},
      {PngNoTransparent, {}},
      {256, {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(EncodePng(plane, 3, 2, palette, c.transparent), 0) << c.transparent;
    const Bytes file(PngFile, PngFile + PngFileLength);
    EXPECT_EQ(file, Joined({Bytes(plain.begin(), plain.begin() + 813), c.chunk, Bytes(plain.begin() + 813, plain.end())}))
        << c.transparent;
  }
}

TEST(PngBombTest, TheEndChunkWalkedToIsStillChecked) {
  TempDir dir;
  PlatformReset();
  PictureBuffer = AllocatePlane();
  const std::vector<uint8_t> whole = BombFile(Bomb::TextsAfter, 3, false, true);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int result;
  };
  std::vector<uint8_t> badChecksum = whole;
  badChecksum.back() ^= 1;
  std::vector<uint8_t> trailing = whole;
  trailing.insert(trailing.end(), {'m', 'o', 'r', 'e'});
  const Case cases[] = {
      {"whole", whole, 0},
      {"bytes after the end chunk", trailing, 0},
      {"the end chunk's checksum wrong", badChecksum, PngDamaged},
      {"the end chunk's checksum cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 2), PngCutShort},
      {"the end chunk's type cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 6), PngCutShort},
      {"a text after the image data cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 100), PngCutShort},
  };
  for (const Case& c : cases) {
    WriteFileBytes("END.PNG", c.file);
    std::memset(PictureBuffer, 99, PlaneSize);
    PicWidth = 5;
    uint8_t palette[PngPaletteBytes] = {};
    EXPECT_EQ(LoadPng("END.PNG", PictureBuffer, palette), c.result) << c.what << ": " << PngMessage(c.result);
    EXPECT_EQ(PicWidth, c.result == 0 ? 320 : 5) << c.what;
    EXPECT_EQ(PictureBuffer[199 * ScreenWidth + 319], c.result == 0 ? 63 : 99) << c.what;
  }
  FreePlane(PictureBuffer);
  PictureBuffer = nullptr;
}

}  // namespace
