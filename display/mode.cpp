// The program's mode, chosen once at the start of a run.
#include "display/mode.h"

#include "platform/platform.h"

Mode ProgramMode = Mode::Planned;
std::string SettingsFileName;

void ChooseMode() {
  ProgramMode = HostClassic ? Mode::Classic : Mode::Planned;
  HostDrawPointerBetweenPasses(PointerBetweenPasses());
  MouseDriverLatchClicks(ClicksLatched());
  HostEndWaitOnPress(PressesEndWaits());
  HostAcceptDrops(OpensDroppedFiles());
}

const char* ModeName() { return ProgramMode == Mode::Classic ? "classic" : "planned"; }
