// What a PNG picture costs at full size, 320 by 200, beside the PCX picture
// of the same pixels: LoadPng of the program's indexed PNG (as SavePng
// writes it) beside LoadPcx of the run-length encoded file; and the PNG
// encoded in memory by libpng (EncodePng) beside the page's stored deflate
// blocks (StoredPng), and SavePng through its scratch file. And LoadPng of
// a file of about 2 MB whose image data go on past the rows with 2 GiB of
// compressed zeros, or that holds 2048 compressed texts of a mebibyte each:
// it opens in the time of an ordinary picture.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "formats/pcx.h"
#include "formats/png.h"
#include "platform/platform.h"
#include "platform/png_stored.h"

namespace {

uint8_t picture[PlaneSize];
uint8_t target[PlaneSize];
uint8_t palette[PngPaletteBytes];
uint8_t loadedPalette[PngPaletteBytes];
uint8_t raw[(1 + ScreenWidth) * ScreenHeight];
uint8_t stored[(1 + ScreenWidth) * ScreenHeight + 2048];

std::string folder;
std::string PcxName() { return folder + "/BENCH.PCX"; }
std::string PngName() { return folder + "/BENCH.PNG"; }
size_t pcxSize = 0;
uint32_t pngSize = 0;

std::string TailBombName() { return folder + "/TAIL.PNG"; }
std::string TextBombName() { return folder + "/TEXTS.PNG"; }
size_t tailBombSize = 0;
size_t textBombSize = 0;

void RemoveFiles() {
  std::remove(PcxName().c_str());
  std::remove(PngName().c_str());
  std::remove(TailBombName().c_str());
  std::remove(TextBombName().c_str());
  rmdir(folder.c_str());
}

// Horizontal runs of varied length and colour with single pixels between
// them, as a painted picture has (the picture of format_bench.cpp).
void MakePicture() {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const int band = (x / (3 + y % 17)) % 9;
      picture[y * ScreenWidth + x] = static_cast<uint8_t>(band == 0 ? (x * 31 + y) : (y * 5 + band * 20));
    }
  for (int k = 0; k < PngPaletteBytes; ++k) palette[k] = static_cast<uint8_t>(k * 7);
}

std::vector<uint8_t> PcxFileBytes() {
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 10, bytes[1] = 5, bytes[2] = 1, bytes[3] = 8;
  bytes[8] = (ScreenWidth - 1) & 0xFF, bytes[9] = (ScreenWidth - 1) >> 8;
  bytes[10] = ScreenHeight - 1;
  bytes[65] = 1;
  bytes[66] = ScreenWidth & 0xFF, bytes[67] = ScreenWidth >> 8;
  for (int y = 0; y < ScreenHeight; ++y) {
    const uint8_t* row = picture + y * ScreenWidth;
    for (int x = 0; x < ScreenWidth;) {
      int n = 1;
      while (x + n < ScreenWidth && n < 63 && row[x + n] == row[x]) ++n;
      if (n > 1 || row[x] >= 192) bytes.push_back(static_cast<uint8_t>(192 + n));
      bytes.push_back(row[x]);
      x += n;
    }
  }
  bytes.push_back(12);
  bytes.insert(bytes.end(), palette, palette + PngPaletteBytes);
  return bytes;
}

void PutWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length) {
  PutWord(out, static_cast<uint32_t>(length));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + length);
  PutWord(out, static_cast<uint32_t>(crc32(0, &out[typeAt], static_cast<uInt>(length + 4))));
}

// A zlib stream of `rows` and then `zeroMiB` mebibytes of zeros: one
// mebibyte compressed after a full flush, repeated, with the checksum of the
// whole.
std::vector<uint8_t> Deflate(const uint8_t* rows, size_t length, uint32_t zeroMiB) {
  constexpr uint32_t MiB = 1 << 20;
  static uint8_t zeros[MiB];
  static uint8_t buffer[1 << 16];
  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK) std::abort();
  std::vector<uint8_t> out;
  auto put = [&](const uint8_t* in, size_t n, int flush) {
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(n);
    do {
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    } while (z.avail_out == 0);
  };
  put(rows, length, Z_FULL_FLUSH);
  uLong adler = adler32(adler32(0, nullptr, 0), rows, static_cast<uInt>(length));
  if (zeroMiB > 0) {
    const size_t at = out.size();
    put(zeros, MiB, Z_FULL_FLUSH);
    const std::vector<uint8_t> segment(out.begin() + static_cast<long>(at), out.end());
    const uLong zerosAdler = adler32(adler32(0, nullptr, 0), zeros, MiB);
    adler = adler32_combine(adler, zerosAdler, MiB);
    for (uint32_t k = 1; k < zeroMiB; ++k) {
      out.insert(out.end(), segment.begin(), segment.end());
      adler = adler32_combine(adler, zerosAdler, MiB);
    }
  }
  put(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  for (int k = 0; k < 4; ++k) out[out.size() - 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(adler >> (24 - 8 * k));
  return out;
}

// The bench picture as an indexed PNG whose image data go on with
// `tailMiB` mebibytes of zeros past the rows, and with `texts` compressed
// texts of a mebibyte of zeros each before them.
size_t WriteBomb(const std::string& name, uint32_t tailMiB, uint32_t texts) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  std::vector<uint8_t> header;
  PutWord(header, ScreenWidth);
  PutWord(header, ScreenHeight);
  header.insert(header.end(), {8, 3, 0, 0, 0});
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "PLTE", palette, PngPaletteBytes);
  std::vector<uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  const std::vector<uint8_t> zeros = Deflate(nullptr, 0, 1);
  text.insert(text.end(), zeros.begin(), zeros.end());
  for (uint32_t k = 0; k < texts; ++k) PutChunk(file, "zTXt", text.data(), text.size());
  for (int y = 0; y < ScreenHeight; ++y) {
    raw[y * (1 + ScreenWidth)] = 0;
    for (int x = 0; x < ScreenWidth; ++x) raw[y * (1 + ScreenWidth) + 1 + x] = picture[y * ScreenWidth + x];
  }
  const std::vector<uint8_t> data = Deflate(raw, sizeof raw, tailMiB);
  for (size_t at = 0; at < data.size(); at += 1 << 16)
    PutChunk(file, "IDAT", data.data() + at, std::min<size_t>(1 << 16, data.size() - at));
  PutChunk(file, "IEND", nullptr, 0);
  std::FILE* out = std::fopen(name.c_str(), "wb");
  if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) std::abort();
  return file.size();
}

void SetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  char pattern[] = "/tmp/pelmora-png-bench-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  folder = pattern;
  std::atexit(RemoveFiles);
  ResetShared();
  PictureBuffer = picture;
  MakePicture();
  PicWidth = ScreenWidth;
  PicHeight = ScreenHeight;
  const std::vector<uint8_t> pcx = PcxFileBytes();
  pcxSize = pcx.size();
  std::FILE* out = std::fopen(PcxName().c_str(), "wb");
  if (!out || std::fwrite(pcx.data(), 1, pcx.size(), out) != pcx.size() || std::fclose(out) != 0) std::abort();
  if (SavePng(PngName(), palette) != 0) std::abort();
  pngSize = PngFileLength;
  tailBombSize = WriteBomb(TailBombName(), 2048, 0);
  textBombSize = WriteBomb(TextBombName(), 0, 2048);
}

void BM_LoadPng(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    if (LoadPng(PngName(), target, loadedPalette) != 0) state.SkipWithError("LoadPng failed");
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  }
  state.counters["file_bytes"] = static_cast<double>(pngSize);
}
BENCHMARK(BM_LoadPng);

void LoadBomb(benchmark::State& state, const std::string& name, size_t size) {
  SetUp();
  for (auto _ : state) {
    if (LoadPng(name, target, loadedPalette) != 0) state.SkipWithError("LoadPng failed");
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  }
  state.counters["file_bytes"] = static_cast<double>(size);
  state.counters["decoded_bytes"] = static_cast<double>(PngBytesDecoded());
}

void BM_LoadPngWith2GiBPastTheRows(benchmark::State& state) { LoadBomb(state, TailBombName(), tailBombSize); }
BENCHMARK(BM_LoadPngWith2GiBPastTheRows)->Unit(benchmark::kMillisecond);

void BM_LoadPngWith2GiBOfCompressedTexts(benchmark::State& state) { LoadBomb(state, TextBombName(), textBombSize); }
BENCHMARK(BM_LoadPngWith2GiBOfCompressedTexts)->Unit(benchmark::kMillisecond);

void BM_LoadPcxOfTheSamePicture(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    if (LoadPcx(PcxName(), 1, target) != 0) state.SkipWithError("LoadPcx failed");
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  }
  state.counters["file_bytes"] = static_cast<double>(pcxSize);
}
BENCHMARK(BM_LoadPcxOfTheSamePicture);

void BM_EncodePng(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    if (EncodePng(picture, ScreenWidth, ScreenHeight, palette) != 0) state.SkipWithError("EncodePng failed");
    benchmark::DoNotOptimize(PngFile);
  }
  state.counters["file_bytes"] = static_cast<double>(PngFileLength);
}
BENCHMARK(BM_EncodePng);

void BM_StoredPng(benchmark::State& state) {
  SetUp();
  uint32_t size = 0;
  for (auto _ : state) {
    for (int y = 0; y < ScreenHeight; ++y) {
      raw[y * (1 + ScreenWidth)] = 0;
      for (int x = 0; x < ScreenWidth; ++x) raw[y * (1 + ScreenWidth) + 1 + x] = picture[y * ScreenWidth + x];
    }
    size = StoredPng(ScreenWidth, ScreenHeight, 3, palette, 256, raw, sizeof raw, stored, sizeof stored);
    if (size == 0) state.SkipWithError("StoredPng failed");
    benchmark::DoNotOptimize(stored);
  }
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_StoredPng);

void BM_SavePng(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    if (SavePng(PngName(), palette) != 0) state.SkipWithError("SavePng failed");
  }
  state.counters["file_bytes"] = static_cast<double>(PngFileLength);
}
BENCHMARK(BM_SavePng);

}  // namespace
