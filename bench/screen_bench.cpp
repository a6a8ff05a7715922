// The cost of composing the screen: what every pass draws (the cursor's
// save, draw and restore, and the three small boxes of the control panel),
// one picture window at several zooms, the sprites set again at every press
// and the whole-screen redraw.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "desktop/controlpanel.h"
#include "desktop/menubar.h"
#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

uint8_t screen[PlaneSize];
uint8_t picture[PlaneSize];

// The start-up settings, the real data files and a full-size picture.
void SetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  DataDirectory = PELMORA_DATA_DIR;
  ResetShared();
  ScreenBuffer = screen;
  PictureBuffer = picture;
  for (int i = 0; i < PlaneSize; ++i) picture[i] = static_cast<uint8_t>(i * 7 + i / 320);
  PicWidth = 320;
  PicHeight = 200;
  LeftColour = 150;
  PanelColour = 144;
  MenuBarColour = PanelColour;
  MenuTitleColour = PanelColour;
  DesktopColour = 107;
  CycleColour = 230;
  PanelY = 164;
  BrushSize = 5;
  CurrentTool = 3;
  ClickState = 1;
  WindowCount = 1;
  ToolName = "MARKER";
  LoadFont(DataFileName("PELM.PMF"));
  LoadCursorSpriteFiles();
  LoadMenuBarLogos();
  LoadCursorSprites(CurrentTool);
  SetStartWindow("BENCH.DPC");
}

void BM_PassDrawing(benchmark::State& state) {
  SetUp();
  uint16_t x = 0;
  for (auto _ : state) {
    SaveUnderCursor();
    DrawCursorAtMouse();
    benchmark::ClobberMemory();
    MouseX = x = static_cast<uint16_t>((x + 7) % 320);
    MouseY = static_cast<uint8_t>(x % 200);
    RestoreCursorBackground(CursorSavedX, CursorSavedY, ScreenBuffer);
    DrawCoordinates(ScreenBuffer);
    DrawToolBox(ScreenBuffer);
    DrawToolNameBox(ScreenBuffer);
    benchmark::DoNotOptimize(screen);
  }
}
BENCHMARK(BM_PassDrawing);

void BM_DrawPicWindow(benchmark::State& state) {
  SetUp();
  PicWindows[1].Zoom = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) {
    DrawPicWindow(1, ScreenBuffer);
    benchmark::DoNotOptimize(screen);
  }
  PicWindows[1].Zoom = 2;
}
BENCHMARK(BM_DrawPicWindow)->Arg(1)->Arg(2)->Arg(8);

void BM_LoadCursorSprites(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    ClearCursorStores();
    LoadCursorSprites(CurrentTool);
    benchmark::DoNotOptimize(CursorSprite);
  }
}
BENCHMARK(BM_LoadCursorSprites);

void BM_RedrawScreen(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    RedrawScreen();
    benchmark::DoNotOptimize(screen);
  }
}
BENCHMARK(BM_RedrawScreen);

}  // namespace

