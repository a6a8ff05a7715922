// The program's mode, chosen once at the start of a run.
#include "shell/mode.h"

#include "desktop/menu.h"
#include "display/font.h"
#include "filedialog/dialog.h"
#include "filedialog/listing.h"
#include "platform/platform.h"

Mode ProgramMode = Mode::Planned;
std::string SettingsFileName;

void ChooseMode() {
  ProgramMode = HostClassic ? Mode::Classic : Mode::Planned;
  // What the layers below the shell do differently, each by its question.
  SaveEntryKey = SaveDialogCancels() ? Scan::F4 : Scan::F3;
  MaskGivesWayToTyping = TypingReplacesMask();
  FolderEntriesWhole = LongFolderNamesShown();
  TildeGlyphShown = TildeDrawn();
  NameFieldTakesTilde = TildeDrawn();
}

const char* ModeName() { return ProgramMode == Mode::Classic ? "classic" : "planned"; }
