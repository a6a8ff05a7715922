// The whole screen drawn anew.
#include "desktop/controlpanel.h"
#include "desktop/menubar.h"
#include "desktop/picwindow.h"
#include "display/video.h"
#include "shell/shell.h"

void RedrawScreen() {
  DrawMenuBar(ScreenBuffer);
  DrawAllWindows(ScreenBuffer);
  DrawControlPanel(ScreenBuffer);
  DrawCoordinatesBox(ScreenBuffer);
  DrawToolBox(ScreenBuffer);
  DrawToolNameBox(ScreenBuffer);
}
