// The end of the program: the undo history put away, the fade, the banner.
#include "display/palette.h"
#include "display/video.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "shell/undo.h"

const char* const BannerLine = "Pelmora Studio R2 version 4.01 - thank you for painting with us.";

void ShutDown() {
  EndUndoHistory();
  FadeOut(75);
  BiosSetVideoMode(VideoModeText);
  WriteLine(BannerLine);
  ProgramInspection = Inspection{};
  FreePlane(ScreenBuffer);
  FreePlane(PictureBuffer);
  EndProgram(0);
}
