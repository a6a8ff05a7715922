// What the Filters cost on a whole 320 by 200 picture of varied colours,
// beside a memcpy of the plane's 64000 bytes: each filter's pixel work, with
// a palette of 256 distinct colours. Each iteration starts from the same
// picture (the copy back is part of what is timed, as it is of the memcpy).
// The Explosion keeps where the pixels of an area of one size land, so a
// second run on an area of that size costs less than the first: both are
// measured.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "picture/filters.h"
#include "platform/platform.h"

namespace {

uint8_t start[PlaneSize];
uint8_t plane[PlaneSize];
uint8_t dac[768];
uint8_t otherDac[768];

const FilterArea WholePicture{0, 0, ScreenWidth - 1, ScreenHeight - 1};

void Setup() {
  for (int i = 0; i < PlaneSize; ++i) start[i] = static_cast<uint8_t>((i % ScreenWidth) ^ (i / ScreenWidth * 3));
  for (int i = 0; i < 256; ++i) {
    dac[i * 3] = static_cast<uint8_t>(i & 63);
    dac[i * 3 + 1] = static_cast<uint8_t>((i >> 2) & 63);
    dac[i * 3 + 2] = static_cast<uint8_t>((i * 7) & 63);
    otherDac[i * 3] = static_cast<uint8_t>((i * 5) & 63);
    otherDac[i * 3 + 1] = static_cast<uint8_t>((i * 3) & 63);
    otherDac[i * 3 + 2] = static_cast<uint8_t>((255 - i) & 63);
  }
}

template <typename Run>
void Filter(benchmark::State& state, Run run) {
  Setup();
  for (auto _ : state) {
    std::memcpy(plane, start, PlaneSize);
    run();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}

void BM_FilterMemcpy64000(benchmark::State& state) { Filter(state, [] {}); }
BENCHMARK(BM_FilterMemcpy64000);

void BM_FilterInvert(benchmark::State& state) { Filter(state, [] { InvertArea(plane, WholePicture); }); }
BENCHMARK(BM_FilterInvert);

void BM_FilterTransColor(benchmark::State& state) {
  Filter(state, [] { TransColorArea(plane, WholePicture, 7, 9); });
}
BENCHMARK(BM_FilterTransColor);

void BM_FilterMagicColor(benchmark::State& state) {
  Filter(state, [] { MagicColorArea(plane, WholePicture, dac, 16, 31); });
}
BENCHMARK(BM_FilterMagicColor);

void BM_FilterFreakColor(benchmark::State& state) { Filter(state, [] { FreakColorArea(plane, WholePicture); }); }
BENCHMARK(BM_FilterFreakColor);

// FreakColor on a picture of 251 of the colours, none of its runs of eight
// alike: every pixel is looked at to find the colours in use.
void BM_FilterFreakColor251Colours(benchmark::State& state) {
  Setup();
  for (int i = 0; i < PlaneSize; ++i) start[i] = static_cast<uint8_t>(start[i] % 251);
  for (auto _ : state) {
    std::memcpy(plane, start, PlaneSize);
    FreakColorArea(plane, WholePicture);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_FilterFreakColor251Colours);

void BM_FilterMeltImage(benchmark::State& state) { Filter(state, [] { MeltImageArea(plane, WholePicture, 0); }); }
BENCHMARK(BM_FilterMeltImage);

void BM_FilterExplosion(benchmark::State& state) { Filter(state, [] { ExplosionArea(plane, WholePicture, 0); }); }
BENCHMARK(BM_FilterExplosion);

// The Explosion on an area of a size other than the run before it: two
// sizes in turn, so that each run works out where every pixel lands.
void BM_FilterExplosionNewSize(benchmark::State& state) {
  const FilterArea OneNarrower{0, 0, ScreenWidth - 2, ScreenHeight - 1};
  bool narrower = false;
  Filter(state, [&narrower, OneNarrower] {
    ExplosionArea(plane, narrower ? OneNarrower : WholePicture, 0);
    narrower = !narrower;
  });
}
BENCHMARK(BM_FilterExplosionNewSize);

void BM_FilterSmudge(benchmark::State& state) { Filter(state, [] { SmudgeArea(plane, WholePicture, dac); }); }
BENCHMARK(BM_FilterSmudge)->Unit(benchmark::kMillisecond);

// ColorMatch: the map from the old palette to the new, and the picture
// through it.
void BM_FilterColorMatch(benchmark::State& state) {
  Filter(state, [] {
    uint8_t map[256];
    NearestIndices(dac, otherDac, map);
    MapArea(plane, WholePicture, map);
  });
}
BENCHMARK(BM_FilterColorMatch)->Unit(benchmark::kMillisecond);

}  // namespace
