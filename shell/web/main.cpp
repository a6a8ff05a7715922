// The web build's program: the run as in a window, and the page told when it
// has ended; and what the page asks of the program for a finger on a touch
// screen (shell/touch.h), called by the page while the program waits.
#include <emscripten.h>

#include <string>

#include "display/shared.h"
#include "filedialog/dialog.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "shell/touch.h"

int main(int argc, char** argv) {
  const int exitCode = HostMain(argc, argv, RunProgram, ReadStartSettings);
  WebProgramEnded(exitCode);
  return exitCode;
}

namespace {
// The last list handed to the page, kept until its next question.
std::string listForPage;
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int PelmoraFingerAt(int x, int y) { return FingerTarget(x, y); }

EMSCRIPTEN_KEEPALIVE const char* PelmoraMenuList() {
  listForPage = OpenMenuList();
  return listForPage.c_str();
}

// The number of the open menu, 0 for none.
EMSCRIPTEN_KEEPALIVE int PelmoraMenuOpen() { return MenuNumber; }

EMSCRIPTEN_KEEPALIVE int PelmoraFileListing() { return static_cast<int>(FileDialogListing()); }

EMSCRIPTEN_KEEPALIVE const char* PelmoraFileList() {
  listForPage = FileDialogList();
  return listForPage.c_str();
}

EMSCRIPTEN_KEEPALIVE void PelmoraChooseFile(int index) { ChooseFileListEntry(index); }

// The 768 bytes of the DAC (red, green, blue of entries 0 to 255, 6 bits
// each), where they are in the program's memory.
EMSCRIPTEN_KEEPALIVE const uint8_t* PelmoraDac() { return &DacTable[0][0]; }

// LeftColour, and RightColour times 256; and where a click on the palette
// strip takes colour `index`, y times 320 plus x.
EMSCRIPTEN_KEEPALIVE int PelmoraColours() { return LeftColour | RightColour << 8; }

EMSCRIPTEN_KEEPALIVE int PelmoraStripPoint(int index) {
  int x = 0, y = 0;
  PaletteStripPoint(static_cast<uint8_t>(index), x, y);
  return y * ScreenWidth + x;
}

}  // extern "C"
