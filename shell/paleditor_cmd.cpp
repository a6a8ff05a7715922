#include "shell/paleditor_cmd.h"

#include <cctype>

#include "display/mode.h"
#include "display/shared.h"
#include "shell/shell.h"
#include "ui/paleditor.h"

void PaletteEditorKey() {
  if (!PaletteEditorOpens()) return;
  if (std::toupper(static_cast<unsigned char>(KeyChar)) != 'P') return;
  // The palette the window leaves in the DAC is the picture's own palette.
  RunPalEditor(LeftColour);
  RedrawScreen();
}
