// The cost of one frame on its way to the window: the conversion of the
// plane through the DAC into true colour (what the window host does at each
// presentation) and CopyBuffer of a whole plane (what the main loop does in
// every pass), with a plain copy of the same 64000 bytes as the yardstick.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "display/video.h"
#include "platform/frame.h"
#include "platform/platform.h"

namespace {

uint8_t sourcePlane[PlaneSize];
uint8_t targetPlane[PlaneSize];
uint8_t dac[256][3];
uint32_t frame[PlaneSize];

// A plane that uses every colour and a DAC of distinct entries, so that
// neither the table nor the pixels are trivially regular.
void Fill() {
  for (int i = 0; i < PlaneSize; ++i) sourcePlane[i] = static_cast<uint8_t>(i * 7 + i / 320);
  for (int i = 0; i < 256; ++i) {
    dac[i][0] = static_cast<uint8_t>(i & 63);
    dac[i][1] = static_cast<uint8_t>((i >> 2) & 63);
    dac[i][2] = static_cast<uint8_t>(63 - (i & 63));
  }
}

void BM_ConvertFrame(benchmark::State& state) {
  Fill();
  for (auto _ : state) {
    ConvertFrame(sourcePlane, dac, frame);
    benchmark::DoNotOptimize(frame);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_ConvertFrame);

void BM_CopyBuffer(benchmark::State& state) {
  Fill();
  for (auto _ : state) {
    CopyBuffer(sourcePlane, targetPlane, 0);
    benchmark::DoNotOptimize(targetPlane);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_CopyBuffer);

void BM_Memcpy64000(benchmark::State& state) {
  Fill();
  for (auto _ : state) {
    std::memcpy(targetPlane, sourcePlane, PlaneSize);
    benchmark::DoNotOptimize(targetPlane);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_Memcpy64000);

}  // namespace

BENCHMARK_MAIN();
