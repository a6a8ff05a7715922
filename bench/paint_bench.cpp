// What a painting pass costs: the marker's largest square at zoom 1 and a
// stamp of the text tool, each with the redraw of its window. Nothing is
// allocated per pass; compare with the plane's memcpy of the present bench.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "ui/prompt.h"
#include "display/video.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/tools.h"

namespace {

uint8_t screen[PlaneSize];
uint8_t picture[PlaneSize];

// A host that answers the text tool's prompt: the first key test after a
// wait finds Enter.
bool armed = false;
void AnswerSync(PlatformCall call) {
  if (call == PlatformCall::KeyTest && armed) {
    armed = false;
    KeyboardPut(13, 28);
  }
}
void AnswerWait(uint32_t) { armed = true; }
void NoKey() {}
void NoTone(uint16_t, uint16_t) {}

void SetUp(ToolId tool, int8_t size, uint8_t zoom) {
  DataDirectory = PELMORA_DATA_DIR;
  ResetShared();
  ActiveHost = Host{AnswerSync, AnswerWait, NoKey, NoTone};
  ScreenBuffer = screen;
  PictureBuffer = picture;
  for (int i = 0; i < PlaneSize; ++i) picture[i] = static_cast<uint8_t>(i * 7 + i / 320);
  PicWidth = 320;
  PicHeight = 200;
  LeftColour = 150;
  PanelColour = 144;
  DesktopColour = 107;
  PanelY = 164;
  WindowCount = 1;
  LoadFont(DataFileName("PELM.PMF"));
  SetStartWindow("BENCH.DPC");
  PicWindows[1].Zoom = zoom;
  DrawPicWindow(1, ScreenBuffer);
  CurrentTool = tool;
  BrushSize = size;
  PromptText = "PELMORA PAINTS A LINE   ";
}

void BM_MarkerSize127Zoom1(benchmark::State& state) {
  SetUp(3, 127, 1);
  uint16_t x = 60;
  for (auto _ : state) {
    MouseX = x = static_cast<uint16_t>(x == 250 ? 60 : x + 1);
    MouseY = 100;
    ClickState = 2;
    PaintTools(1);
    benchmark::DoNotOptimize(picture);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 127 * 127);
}
BENCHMARK(BM_MarkerSize127Zoom1);

void BM_TextStamp(benchmark::State& state) {
  SetUp(6, 1, 2);
  for (auto _ : state) {
    MouseX = 100;
    MouseY = 100;
    ClickState = 2;
    PaintTools(1);
    benchmark::DoNotOptimize(picture);
  }
  InstallNullHost();
}
BENCHMARK(BM_TextStamp);

}  // namespace
