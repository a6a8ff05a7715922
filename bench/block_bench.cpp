// What the pasted brush costs: a stamp of a whole 320 by 200 brush into a
// 320 by 200 picture, with one colour in sixteen transparent; the same
// stamp of a brush with no transparent pixel; and the brush shown over a
// window's view at zoom 2, as each pass draws it while the brush is held.
// Compare with BM_Memcpy64000 of the present bench, the copy of one plane.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "picture/block.h"
#include "platform/platform.h"

namespace {

uint8_t brush[PlaneSize];
uint8_t picture[PlaneSize];
uint8_t screen[PlaneSize];

constexpr uint8_t Transparent = 0;

void Fill(bool withTransparent) {
  for (int i = 0; i < PlaneSize; ++i) {
    const uint8_t v = static_cast<uint8_t>(i * 7 + i / 320);
    brush[i] = withTransparent ? static_cast<uint8_t>(v & 0xF0 ? v : Transparent) : static_cast<uint8_t>(v | 1);
    picture[i] = static_cast<uint8_t>(i * 3);
  }
}

void BM_StampBrush320x200(benchmark::State& state) {
  Fill(true);
  for (auto _ : state) {
    DrawBlock(brush, 320, 200, 1, picture, 0, 0, {0, 0, 319, 199}, Transparent);
    benchmark::DoNotOptimize(picture);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_StampBrush320x200);

void BM_StampOpaqueBrush320x200(benchmark::State& state) {
  Fill(false);
  for (auto _ : state) {
    DrawBlock(brush, 320, 200, 1, picture, 0, 0, {0, 0, 319, 199}, Transparent);
    benchmark::DoNotOptimize(picture);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_StampOpaqueBrush320x200);

// The view of a 320 by 200 picture in window 1 at zoom 2: columns 3 to 316,
// rows 40 to 160; the brush's top-left on the view's first pixel.
void BM_ShowBrush320x200Zoom2(benchmark::State& state) {
  Fill(true);
  for (auto _ : state) {
    DrawBlock(brush, 320, 200, 2, screen, 3, 40, {3, 40, 316, 160}, Transparent);
    benchmark::DoNotOptimize(screen);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 314 * 121);
}
BENCHMARK(BM_ShowBrush320x200Zoom2);

}  // namespace
