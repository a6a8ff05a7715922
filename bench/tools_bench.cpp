// What the planned program's tools cost: the flood fill of a whole 320 by 200
// picture of one colour and of a spiral maze one pixel wide that takes every
// other pixel, beside a memset of the plane's 64000 bytes; a filled oval of
// the whole picture put into it, and a shape shown over the view of a window
// at zoom 2 with the window's redraw, beside the memcpy of the plane
// (BM_Memcpy64000 in the present bench); a polygon of 50 corners across the
// whole picture, outlined and filled, at thickness 1 and 8, and a curve
// across it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "desktop/picwindow.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/fill.h"
#include "picture/shapes.h"

namespace {

uint8_t plane[PlaneSize];
uint8_t screen[PlaneSize];

void BM_Memset64000(benchmark::State& state) {
  uint8_t colour = 1;
  for (auto _ : state) {
    std::memset(plane, colour, PlaneSize);
    colour ^= 3;
    benchmark::DoNotOptimize(plane);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_Memset64000);

void BM_FloodFillPlainPicture(benchmark::State& state) {
  std::memset(plane, 1, PlaneSize);
  uint8_t colour = 2;
  for (auto _ : state) {
    FloodFill(plane, ScreenWidth, ScreenHeight, 160, 100, colour);
    colour ^= 3;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_FloodFillPlainPicture);

// Walls of colour 1 and a corridor of colour 0 that winds inwards from the
// top-left corner, each turn two pixels inside the last: rows and columns
// of corridor and wall take turns.
void SpiralMaze() {
  std::memset(plane, 1, PlaneSize);
  int left = 0, right = ScreenWidth - 1, top = 0, bottom = ScreenHeight - 1;
  int x = 0, y = 0;
  while (left <= right && top <= bottom) {
    for (; x <= right; ++x) plane[y * ScreenWidth + x] = 0;
    --x;
    top += 2;
    if (top > bottom) break;
    for (; y <= bottom; ++y) plane[y * ScreenWidth + x] = 0;
    --y;
    right -= 2;
    if (left > right) break;
    for (; x >= left; --x) plane[y * ScreenWidth + x] = 0;
    ++x;
    bottom -= 2;
    if (top > bottom) break;
    for (; y >= top; --y) plane[y * ScreenWidth + x] = 0;
    ++y;
    left += 2;
  }
}

void BM_FloodFillSpiralMaze(benchmark::State& state) {
  SpiralMaze();
  int corridor = 0;
  for (int i = 0; i < PlaneSize; ++i) corridor += plane[i] == 0;
  uint8_t colour = 2;
  uint8_t now = 0;
  for (auto _ : state) {
    FloodFill(plane, ScreenWidth, ScreenHeight, 0, 0, colour);
    const uint8_t was = now;
    now = colour;
    colour = was;
    benchmark::ClobberMemory();
  }
  state.counters["corridor_pixels"] = corridor;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_FloodFillSpiralMaze);

void BM_FilledOvalWholePicture(benchmark::State& state) {
  PicWidth = ScreenWidth;
  PicHeight = ScreenHeight;
  uint8_t colour = 1;
  for (auto _ : state) {
    ShapeFilledOval(PictureTarget(plane), 0, 0, ScreenWidth - 1, ScreenHeight - 1, SquareBrush(1), colour);
    colour ^= 3;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_FilledOvalWholePicture);

// A pass of a shape being dragged: window 1 at zoom 2 redrawn over a 160 by
// 80 picture, and a filled oval of the view's size over it.
void BM_ShapeOverTheViewAtZoom2(benchmark::State& state) {
  ResetShared();
  ScreenBuffer = screen;
  PictureBuffer = plane;
  for (int i = 0; i < PlaneSize; ++i) plane[i] = static_cast<uint8_t>(i * 7 + i / ScreenWidth);
  PicWidth = 156;
  PicHeight = 72;
  PanelColour = 144;
  PanelY = 164;
  WindowCount = 1;
  SetStartWindow("BENCH.DPC");
  const PicWindow& w = PicWindows[1];
  const ShapeTarget view{ScreenBuffer, PicWidth, PicHeight, w.Left + 3, w.Top + 14, 2, w.Left + 3, w.Top + 14,
                         ScreenWidth - 3, PanelY - 3};
  for (auto _ : state) {
    DrawPicWindow(1, ScreenBuffer);
    ShapeFilledOval(view, 0, 0, PicWidth - 1, PicHeight - 1, SquareBrush(1), 150);
    benchmark::ClobberMemory();
  }
  ScreenBuffer = nullptr;
  PictureBuffer = nullptr;
}
BENCHMARK(BM_ShapeOverTheViewAtZoom2);

// A star of 25 points round the picture's middle: 50 corners, by turns 95
// and 40 pixels out, so that the polygon is concave all round.
void StarCorners(ShapePoint (&corners)[50]) {
  for (int i = 0; i < 50; ++i) {
    const double angle = i * 2 * 3.14159265358979 / 50;
    const double radius = i % 2 == 0 ? 95 : 40;
    corners[i] = ShapePoint{160 + static_cast<int>(std::lround(radius * 1.6 * std::cos(angle))),
                            100 + static_cast<int>(std::lround(radius * std::sin(angle)))};
  }
}

void BM_Polygon50Corners(benchmark::State& state) {
  PicWidth = ScreenWidth;
  PicHeight = ScreenHeight;
  ShapePoint corners[50];
  StarCorners(corners);
  const bool filled = state.range(0) != 0;
  const Brush brush = SquareBrush(static_cast<int>(state.range(1)));
  uint8_t colour = 1;
  for (auto _ : state) {
    if (filled)
      ShapeFilledPolygon(PictureTarget(plane), corners, 50, brush, colour);
    else
      ShapePolygon(PictureTarget(plane), corners, 50, brush, colour);
    colour ^= 3;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Polygon50Corners)->ArgNames({"filled", "size"})->Args({0, 1})->Args({1, 1})->Args({0, 8})->Args({1, 8});

void BM_CurveAcrossThePicture(benchmark::State& state) {
  PicWidth = ScreenWidth;
  PicHeight = ScreenHeight;
  const Brush brush = SquareBrush(static_cast<int>(state.range(0)));
  uint8_t colour = 1;
  for (auto _ : state) {
    ShapeCurve(PictureTarget(plane), 0, 199, 160, -199, 319, 199, brush, colour);
    colour ^= 3;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CurveAcrossThePicture)->ArgName("size")->Arg(1)->Arg(8);

}  // namespace
