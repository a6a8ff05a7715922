#include "shell/paleditor_cmd.h"

#include <cctype>
#include <cstring>

#include "display/mode.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "shell/shell.h"
#include "shell/undo.h"
#include "ui/paleditor.h"

void PaletteEditorKey() {
  if (!PaletteEditorOpens()) return;
  if (std::toupper(static_cast<unsigned char>(KeyChar)) != 'P') return;
  static uint8_t before[PaletteBytes];
  static uint8_t after[PaletteBytes];
  GetPalette(before);
  // The palette the window leaves in the DAC is the picture's own palette.
  if (RunPalEditor(LeftColour)) {
    GetPalette(after);
    // A kept change is one undo step, which Z takes back with its palette:
    // the step is taken of the palette as it was, and the new one is set
    // only when the step could be written (as for a palette loaded).
    if (std::memcmp(before, after, PaletteBytes) != 0) {
      SetPalette(before);
      if (SaveUndoSnapshot(SnapshotFor::Palette)) SetPalette(after);
    }
  }
  RedrawScreen();
}
