// The program's mode, chosen once at the start of a run.
#include "display/mode.h"

#include "platform/keys.h"
#include "platform/platform.h"

Mode ProgramMode = Mode::Planned;
std::string SettingsFileName;
ModeChoices Chosen;

void ChooseMode() {
  ProgramMode = HostClassic ? Mode::Classic : Mode::Planned;
  TellHostsChoices();
  MouseDriverLatchClicks(ClicksLatched());
  HostEndWaitOnPress(PressesEndWaits());
  HostAcceptDrops(OpensDroppedFiles());
  DosMapShippedPalettes(ShippedPalettesDrive());
}

void TellHostsChoices() {
  HostDrawPointerBetweenPasses(PointerBetweenPasses());
  HostSoundOn(SoundOn());
  // The keyboard's own repeat in the classic program.
  const ModeChoices keyboard;
  const ModeChoices& repeat = Planned() ? Chosen : keyboard;
  TypematicSetting(repeat.keyRepeat, repeat.repeatDelayMs, repeat.repeatPeriodMs);
}

const char* ModeName() { return ProgramMode == Mode::Classic ? "classic" : "planned"; }
