// The whole program on any sequence of input: keys (plain and extended),
// pointer moves, buttons and waits, turned into a script for the script host.
// Whatever the sequence, no byte may be read or written outside a plane or a
// store, and the picture's size stays within the plane.
//
// Input: events of three bytes each, the first choosing the kind:
//   0 key with character code b1      1 extended key with scan code b1
//   2 move to (b1 * 320 / 256, b2 % 200)   3 raw (b1 * 2 + b2 % 2, b2 % 200)
//   4 button b1 % 2 down              5 button b1 % 2 up
//   6 wait b1 * 8 ms                  7 wait b1 ms
// The data files come from the folder that PELMORA_DATA names.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "display/shared.h"
#include "display/video.h"
#include "fuzz_support.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

std::string ScriptOf(FuzzInput in) {
  std::string script;
  static const char* const buttons[] = {"left", "right"};
  while (in.size > 0) {
    const uint8_t kind = Take8(in) % 8;
    const uint8_t a = Take8(in);
    const uint8_t b = Take8(in);
    switch (kind) {
      case 0: script += "key code:" + std::to_string(a) + "\n"; break;
      case 1: script += "key scan:" + std::to_string(a) + "\n"; break;
      case 2: script += "move " + std::to_string(a * 320 / 256) + " " + std::to_string(b % 200) + "\n"; break;
      case 3: script += "raw " + std::to_string(a * 2 + b % 2) + " " + std::to_string(b % 200) + "\n"; break;
      case 4: script += std::string("down ") + buttons[a % 2] + "\n"; break;
      case 5: script += std::string("up ") + buttons[a % 2] + "\n"; break;
      case 6: script += "wait " + std::to_string(a * 8) + "\n"; break;
      case 7: script += "wait " + std::to_string(a) + "\n"; break;
    }
  }
  return script;
}

}  // namespace

// Whatever the input saves, loads or undoes happens in this harness's private
// folder, which is the whole of drive C: and the working folder; the other
// drives are empty. Each input starts with the folder empty.
void EmptyTheFolder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* data = std::getenv("PELMORA_DATA");
  if (!data || !*data) {
    std::fprintf(stderr, "program harness: set PELMORA_DATA to the folder of the data files\n");
    std::abort();
  }
  DataDirectory = std::filesystem::absolute(data).string();
  WriteFuzzFile(nullptr, 0);
  if (chdir(FuzzFolder.c_str()) != 0) {
    std::perror(FuzzFolder.c_str());
    std::abort();
  }
  setenv("PELMORA_DRIVE_C", FuzzFolder.c_str(), 1);
  for (const char* drive : {"PELMORA_DRIVE_A", "PELMORA_DRIVE_B", "PELMORA_DRIVE_D"}) unsetenv(drive);
  std::atexit(EmptyTheFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EmptyTheFolder();
  PlatformReset();
  std::string error;
  if (!ScriptLoad(ScriptOf(FuzzInput{data, size}), error)) FuzzFail(error.c_str());
  InstallScriptHost();
  try {
    RunProgram();
  } catch (const ProgramEnd& end) {
    if (end.exitCode != 0) FuzzFail("the program ended with a run-time error");
  }
  if (PicWidth > 320 || PicHeight > 200) FuzzFail("the picture outgrew the plane");
  // A run ended by its script keeps its planes, as the program does to its
  // last moment; give them back for the next run.
  if (ScreenBuffer) FreePlane(ScreenBuffer);
  if (PictureBuffer) FreePlane(PictureBuffer);
  return 0;
}
