// What a PNG picture costs at full size, 320 by 200, beside the PCX picture
// of the same pixels: LoadPng of the program's indexed PNG (as SavePng
// writes it) beside LoadPcx of the run-length encoded file; and the PNG
// encoded in memory by libpng (EncodePng) beside the page's stored deflate
// blocks (StoredPng), and SavePng through its scratch file.
#include <benchmark/benchmark.h>
#include <unistd.h>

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

void RemoveFiles() {
  std::remove(PcxName().c_str());
  std::remove(PngName().c_str());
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
