// The FX/Fill tool.
#include "shell/filler.h"

#include "desktop/picwindow.h"
#include "display/mode.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/fill.h"
#include "shell/tools.h"
#include "shell/undo.h"

void FillStep() {
  if (!PlannedTools() || CurrentTool != Tool::Fill || !FreshPress()) return;
  for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) {
    if (!InPaintArea(i) || PicWindows[i].Zoom == 0) continue;
    int32_t px = 0, py = 0;
    ScreenToPicture(i, ViewLeft, ViewTop, px, py);
    const uint8_t colour = ClickState == Click::Left ? LeftColour : RightColour;
    if (px < 0 || py < 0 || px >= PicWidth || py >= PicHeight || px >= ScreenWidth || py >= ScreenHeight) return;
    if (PictureBuffer[py * ScreenWidth + px] == colour) return;
    SaveUndoSnapshot(SnapshotFor::Stroke);
    FloodFill(PictureBuffer, PicWidth, PicHeight, px, py, colour);
    RedrawWindows(i, ScreenBuffer);
    return;
  }
}
