// What a step of undo costs with a full-size picture, 320 by 200: a snapshot
// and Z, with the planned program's history (one DPC write and renames a
// step, whatever the history holds) and with the classic program's one swap
// of UNDO.DAT; beside them one SaveDpc of the same picture and a plain
// memcpy of the 64000 bytes. Z redraws the whole screen, as it does in the
// program. The files are written in a scratch folder, the working folder
// while the benchmarks run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/controlpanel.h"
#include "desktop/menubar.h"
#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "formats/dpc.h"
#include "platform/platform.h"
#include "shell/undo.h"

namespace {

uint8_t screen[PlaneSize];
uint8_t picture[PlaneSize];
uint8_t copy[PlaneSize];
std::string folder;

void RemoveFiles() {
  for (int slot = 0; slot <= HistoryNames; ++slot) std::remove((folder + "/" + HistoryFileName(slot)).c_str());
  std::remove((folder + "/" + UndoScratchName).c_str());
  std::remove((folder + "/BENCH.DPC").c_str());
  rmdir(folder.c_str());
}

// The desktop as the program starts it, with a full-size picture, the
// scratch folder the working folder, and the mode asked for.
void SetUp(bool classic) {
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    DataDirectory = PELMORA_DATA_DIR;
    char pattern[] = "/tmp/pelmora-bench-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
    folder = pattern;
    std::atexit(RemoveFiles);
    ResetShared();
    ScreenBuffer = screen;
    PictureBuffer = picture;
    PanelColour = 144;
    MenuBarColour = PanelColour;
    MenuTitleColour = PanelColour;
    DesktopColour = 107;
    PanelY = 164;
    CurrentTool = 3;
    ClickState = 1;
    WindowCount = 1;
    ToolName = "MARKER";
    LoadFont(DataFileName("PELM.PMF"));
    LoadCursorSpriteFiles();
    LoadMenuBarLogos();
    SetStartWindow("BENCH.DPC");
  }
  ScreenBuffer = screen;
  PictureBuffer = picture;
  for (int i = 0; i < PlaneSize; ++i) picture[i] = static_cast<uint8_t>(i * 7 + i / 320);
  PicWidth = ScreenWidth;
  PicHeight = ScreenHeight;
  HostClassic = classic;
  ChooseMode();
  ResetUndo();
}

// Snapshot and Z: the picture stays, the history holds as many steps after
// as before. Run with the history empty and with 31 steps before it.
void BM_HistoryStep(benchmark::State& state) {
  SetUp(false);
  for (int64_t i = 0; i < state.range(0); ++i) SaveUndoSnapshot(SnapshotFor::Edit);
  for (auto _ : state) {
    if (!SaveUndoSnapshot(SnapshotFor::Edit)) state.SkipWithError("the snapshot failed");
    UndoKeyCommands('z');
    benchmark::ClobberMemory();
  }
  state.counters["steps_back"] = UndoSteps();
  EndUndoHistory();
}
BENCHMARK(BM_HistoryStep)->Arg(0)->Arg(31);

// A snapshot alone, as a stroke takes it, with the history full: the oldest
// step goes at each.
void BM_HistorySnapshot(benchmark::State& state) {
  SetUp(false);
  for (int i = 0; i < HistoryDepth; ++i) SaveUndoSnapshot(SnapshotFor::Edit);
  for (auto _ : state) {
    if (!SaveUndoSnapshot(SnapshotFor::Stroke)) state.SkipWithError("the snapshot failed");
  }
  state.counters["steps_back"] = UndoSteps();
  EndUndoHistory();
}
BENCHMARK(BM_HistorySnapshot);

void BM_ClassicStep(benchmark::State& state) {
  SetUp(true);
  for (auto _ : state) {
    if (!SaveUndoSnapshot(SnapshotFor::Edit)) state.SkipWithError("the snapshot failed");
    UndoKeyCommands('z');
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClassicStep);

void BM_SaveDpcFullPicture(benchmark::State& state) {
  SetUp(false);
  for (auto _ : state) {
    if (SaveDpc("BENCH.DPC") != 0) state.SkipWithError("SaveDpc failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (4 + 2 * PlaneSize));
}
BENCHMARK(BM_SaveDpcFullPicture);

void BM_MemcpyPlane(benchmark::State& state) {
  SetUp(false);
  for (auto _ : state) {
    std::memcpy(copy, picture, PlaneSize);
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PlaneSize);
}
BENCHMARK(BM_MemcpyPlane);

}  // namespace
