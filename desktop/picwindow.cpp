#include "desktop/picwindow.h"

#include "display/shared.h"

PicWindow PicWindows[MaxWindows + 1];

void SetStartWindow(const std::string& title) {
  PicWindow& w = PicWindows[1];
  w.Left = 0;
  w.Top = 26;
  w.Right = 318;
  w.Bottom = 198;
  w.ScrollX = 0;
  w.ScrollY = 0;
  w.Kind = 2;
  w.HasCloseButton = 1;
  w.CloseButtonSlot = 2;
  w.FrameColour = PanelColour;
  w.TitleBarColour = 0;
  w.ClientColour = 127;
  w.TitleColour = 150;
  w.OverlayColour = 150;
  w.Zoom = 2;
  w.Title = title;
  w.Overlay = " ";
}
