// The cost of a presentation in the window host, on a 1600 by 1000 window
// (scale 5): finding what changed, then scaling it into the window's
// pixels. A whole new frame and a change the size of the cursor, each beside
// a plain memcpy of the bytes it writes; and a presentation that finds
// nothing to do, as most of them do. CopyBuffer of a whole plane is what the
// main loop does in every pass (to the screen with the roles beside it),
// beside a memcpy of its 64000 bytes. The
// cursor moved to the pointer between passes: a presentation at each move,
// and one while the pointer rests off the place the program drew it at.
// Every presentation composes the two palettes, as the planned program's
// does: a picture window's view in the picture's colours (the DAC), the rest
// in the interface's own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "display/video.h"
#include "platform/frame.h"
#include "platform/platform.h"
#include "platform/pointer.h"

namespace {

constexpr int AreaWidth = 1600, AreaHeight = 1000;
constexpr int CursorSize = 20;

uint8_t shownPlane[PlaneSize];
uint8_t plane[PlaneSize];
uint8_t roles[PlaneSize];
uint8_t targetPlane[PlaneSize];
uint8_t dac[256][3];
uint8_t interfaceDac[256][3];
uint32_t colour[2][256];
std::vector<uint32_t> area(static_cast<size_t>(AreaWidth) * AreaHeight);
std::vector<uint32_t> copyOfArea(area.size());
ScreenChanges changes;

// A plane that uses every colour and a DAC of distinct entries, so that
// neither the table nor the pixels are trivially regular.
// The view of window 1 as the program starts: columns 3 to 316, rows 40
// to 160, in the picture's colours.
void Fill() {
  for (int i = 0; i < PlaneSize; ++i) {
    plane[i] = shownPlane[i] = static_cast<uint8_t>(i * 7 + i / 320);
    const int x = i % ScreenWidth, y = i / ScreenWidth;
    roles[i] = x >= 3 && x <= 316 && y >= 40 && y <= 160 ? ColourRole::Picture : ColourRole::Interface;
  }
  for (int i = 0; i < 256; ++i) {
    dac[i][0] = static_cast<uint8_t>(i & 63);
    dac[i][1] = static_cast<uint8_t>((i >> 2) & 63);
    dac[i][2] = static_cast<uint8_t>(63 - (i & 63));
    interfaceDac[i][0] = static_cast<uint8_t>(63 - (i & 63));
    interfaceDac[i][1] = static_cast<uint8_t>(i & 63);
    interfaceDac[i][2] = static_cast<uint8_t>((i >> 2) & 63);
  }
  DacColours(interfaceDac, colour[ColourRole::Interface]);
  DacColours(dac, colour[ColourRole::Picture]);
}

ShownScreen Screen(const uint8_t* pixels) {
  ShownScreen screen;
  screen.plane = pixels;
  screen.roles = roles;
  screen.colours[ColourRole::Interface] = interfaceDac;
  screen.colours[ColourRole::Picture] = dac;
  return screen;
}

// Find the changes of `plane` against `shownPlane` and draw them.
void Present(const Placement& place) {
  FindChanges(Screen(shownPlane), Screen(plane), changes);
  for (int i = 0; i < changes.count; ++i)
    DrawScaled(plane, roles, colour, changes.rects[i], place, area.data(), AreaWidth);
}

void BM_PresentWholeFrame(benchmark::State& state) {
  Fill();
  for (int i = 0; i < PlaneSize; ++i) plane[i] = static_cast<uint8_t>(shownPlane[i] + 1);
  const Placement place = PlaceScreen(AreaWidth, AreaHeight, false);
  for (auto _ : state) {
    Present(place);
    benchmark::DoNotOptimize(area.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * AreaWidth * AreaHeight * 4);
}
BENCHMARK(BM_PresentWholeFrame);

void BM_MemcpyWholeFrameBytes(benchmark::State& state) {
  for (auto _ : state) {
    std::memcpy(copyOfArea.data(), area.data(), area.size() * 4);
    benchmark::DoNotOptimize(copyOfArea.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * AreaWidth * AreaHeight * 4);
}
BENCHMARK(BM_MemcpyWholeFrameBytes);

void BM_PresentCursorChange(benchmark::State& state) {
  Fill();
  for (int y = 90; y < 90 + CursorSize; ++y)
    for (int x = 150; x < 150 + CursorSize; ++x) plane[y * ScreenWidth + x] ^= 0x55;
  const Placement place = PlaceScreen(AreaWidth, AreaHeight, false);
  for (auto _ : state) {
    Present(place);
    benchmark::DoNotOptimize(area.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * CursorSize * CursorSize * 25 * 4);
}
BENCHMARK(BM_PresentCursorChange);

void BM_MemcpyCursorChangeBytes(benchmark::State& state) {
  constexpr size_t bytes = CursorSize * CursorSize * 25 * 4;
  for (auto _ : state) {
    std::memcpy(copyOfArea.data(), area.data(), bytes);
    benchmark::DoNotOptimize(copyOfArea.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_MemcpyCursorChangeBytes);

void BM_PresentNothingChanged(benchmark::State& state) {
  Fill();
  const Placement place = PlaceScreen(AreaWidth, AreaHeight, false);
  for (auto _ : state) {
    Present(place);
    benchmark::DoNotOptimize(changes.count);
  }
}
BENCHMARK(BM_PresentNothingChanged);

// VideoMemory is `plane` with a cursor of 20 by 20 drawn at (100, 90), the
// window showing it; the pointer is then set by `moves`.
void PresentMovedCursor(benchmark::State& state, bool moves) {
  Fill();
  HostDrawPointerBetweenPasses(true);
  std::memcpy(VideoMemory, plane, PlaneSize);
  LastCursor.drawn = true;
  LastCursor.x = 100;
  LastCursor.y = 90;
  LastCursor.pointerX = 200;
  LastCursor.pointerY = 90;
  for (int i = 0; i < DrawnCursorPixels; ++i) {
    const int at = (90 + i / CursorSize) * ScreenWidth + 100 + i % CursorSize;
    LastCursor.opaque[i] = i % 3 != 0;
    LastCursor.sprite[i] = static_cast<uint8_t>(i);
    LastCursor.under[i] = VideoMemory[at];
    if (LastCursor.opaque[i]) VideoMemory[at] = LastCursor.sprite[i];
  }
  std::memcpy(shownPlane, VideoMemory, PlaneSize);
  const Placement place = PlaceScreen(AreaWidth, AreaHeight, false);
  ScreenRect moved[2];
  int movedCount = 0;
  MouseDriverSet(400, 90, 0);
  uint16_t x = 400;
  for (auto _ : state) {
    if (moves) {
      x = x == 400 ? 500 : 400;
      MouseDriverSet(x, 90, 0);
    }
    const uint8_t* frame = FrameWithPointer(moved, movedCount);
    FindChangesApart(Screen(shownPlane), Screen(frame), moved, movedCount, changes);
    for (int i = 0; i < changes.count; ++i)
      DrawScaled(frame, roles, colour, changes.rects[i], place, area.data(), AreaWidth);
    if (changes.count > 0) std::memcpy(shownPlane, frame, PlaneSize);
    benchmark::DoNotOptimize(area.data());
    benchmark::ClobberMemory();
  }
  HostDrawPointerBetweenPasses(false);
}

void BM_PresentCursorMovedBetweenPasses(benchmark::State& state) { PresentMovedCursor(state, true); }
BENCHMARK(BM_PresentCursorMovedBetweenPasses);

void BM_PresentMovedCursorResting(benchmark::State& state) { PresentMovedCursor(state, false); }
BENCHMARK(BM_PresentMovedCursorResting);

void BM_CopyBuffer(benchmark::State& state) {
  Fill();
  for (auto _ : state) {
    CopyBuffer(plane, targetPlane, 0);
    benchmark::DoNotOptimize(targetPlane);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_CopyBuffer);

// The main loop's copy, the ScreenBuffer to VideoMemory, the roles beside
// them going along.
void BM_CopyBufferToTheScreen(benchmark::State& state) {
  Fill();
  uint8_t* kept = ScreenBuffer;
  ScreenBuffer = plane;
  for (auto _ : state) {
    CopyBuffer(ScreenBuffer, VideoMemory, 0);
    benchmark::DoNotOptimize(VideoMemory);
    benchmark::ClobberMemory();
  }
  ScreenBuffer = kept;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_CopyBufferToTheScreen);

void BM_Memcpy64000(benchmark::State& state) {
  Fill();
  for (auto _ : state) {
    std::memcpy(targetPlane, plane, PlaneSize);
    benchmark::DoNotOptimize(targetPlane);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_Memcpy64000);

}  // namespace

BENCHMARK_MAIN();
