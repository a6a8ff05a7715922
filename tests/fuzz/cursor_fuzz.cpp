// The cursor's sprite reader and its drawing on any sprite file: the file is
// read as MOUSE.DPX with the start-up read of every sprite file (the other
// ten are sound 1 by 1 sprites), copied into the three slots (tool 0 shows
// MOUSE.DPX in each), then drawn,
// saved and restored at any position of a plane, in any click state, as any
// tool. Input: x and y (16-bit little-endian), the click state, the tool,
// then the file.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

uint8_t before[PlaneSize];

const char* const OtherSpriteFiles[] = {"CLICK.DPX",   "MAG.DPX",  "MAGC.DPX", "MAGB.DPX", "MARKER.DPX",
                                        "ROLLER1.DPX", "ROLLER2.DPX", "TEXT.DPX", "DROP.DPX", "DROPC.DPX"};

void WriteOneByOne(const char* name) {
  const uint8_t sprite[] = {0, 0, 0, 0, 9, 0};
  std::FILE* out = std::fopen(name, "wb");
  if (!out || std::fwrite(sprite, 1, sizeof sprite, out) != sizeof sprite || std::fclose(out) != 0) {
    std::perror(name);
    std::abort();
  }
}

void WriteSpriteFile(const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen("MOUSE.DPX", "wb");
  if (!out || (size > 0 && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0) {
    std::perror("MOUSE.DPX");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  ScreenBuffer = AllocatePlane();
  // The sprite files are looked up in the working folder first: the
  // harness's private one.
  WriteFuzzFile(nullptr, 0);
  if (chdir(FuzzFolder.c_str()) != 0) {
    std::perror(FuzzFolder.c_str());
    std::abort();
  }
  for (const char* name : OtherSpriteFiles) WriteOneByOne(name);
  std::atexit([] {
    unlink((FuzzFolder + "/MOUSE.DPX").c_str());
    for (const char* name : OtherSpriteFiles) unlink((FuzzFolder + "/" + name).c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const int16_t x = static_cast<int16_t>(Take16(in));
  const int16_t y = static_cast<int16_t>(Take16(in));
  const uint8_t clickState = Take8(in);
  const ToolId tool = static_cast<ToolId>(Take8(in) % 11);
  WriteSpriteFile(in.data, in.size);

  ClearCursorStores();
  try {
    LoadCursorSpriteFiles();
    LoadCursorSprites(0);
  } catch (const ProgramEnd& end) {
    if (end.exitCode != DosError::DiskRead) FuzzFail("an existing sprite file failed with an error other than 100");
    return 0;
  }

  CurrentTool = tool;
  LeftColour = 150;
  RightColour = 253;
  CycleColour = 230;
  std::memset(ScreenBuffer, 107, PlaneSize);
  SaveCursorBackground(x, y, ScreenBuffer);
  std::memcpy(before, ScreenBuffer, PlaneSize);
  DrawCursor(x, y, clickState, ScreenBuffer);
  RestoreCursorBackground(x, y, ScreenBuffer);
  if (std::memcmp(before, ScreenBuffer, PlaneSize) != 0) FuzzFail("the restore left a trail of the cursor");
  return 0;
}
