// The edit commands F, D, S, I and A, each one undo step.
#include "shell/edit.h"

#include <cctype>
#include <cstdint>

#include "desktop/picwindow.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/picture.h"
#include "platform/platform.h"
#include "shell/selecter.h"
#include "shell/shell.h"
#include "shell/tools.h"
#include "shell/undo.h"
#include "ui/prompt.h"

namespace {

constexpr uint16_t BoxColour = 40;

}  // namespace

void ResizePicture() {
  InputBox("New Horiz Width", BoxColour);
  const int32_t width = PromptedSize();
  InputBox("New Vert Length", BoxColour);
  const int32_t height = PromptedSize();
  if (width < 1 || width > ScreenWidth || height < 1 || height > ScreenHeight) {
    MessageBox("Width must be 1-320", "and height 1-200.", BoxColour);
    return;
  }
  ResizePictureTo(static_cast<uint16_t>(width), static_cast<uint8_t>(height));
  OpenPictureView();
}

void TurnCommand(char command) {
  if (!SelecterTurns(static_cast<char>(std::toupper(static_cast<unsigned char>(command))))) EditCommand(command);
}

void EditCommand(char key) {
  const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  if (command != 'F' && command != 'D' && command != 'S' && command != 'I' && command != 'A') return;
  if (!SaveUndoSnapshot(SnapshotFor::Edit)) return;
  switch (command) {
    case 'F': FlipPicture(); DrawAllWindows(ScreenBuffer); break;
    case 'D': MirrorPicture(); DrawAllWindows(ScreenBuffer); break;
    case 'S':
      // The snapshot just written is what the turn reads back; a read that
      // fails half-way leaves the picture part turned, so it is put back.
      KeepPicture();
      if (RotatePicture() != DosError::None) {
        PutPictureBack();
        MessageBox("Cannot read UNDO.DAT", "Nothing was changed.", BoxColour);
      }
      RedrawScreen();
      break;
    case 'I': InvertPicture(); DrawAllWindows(ScreenBuffer); break;
    case 'A': ResizePicture(); RedrawScreen(); break;
  }
}
