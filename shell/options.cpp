// The settings: read, applied, changed and written back.
#include "shell/options.h"

#include "display/mode.h"
#include "display/palette.h"
#include "display/video.h"
#include "display/shared.h"
#include "filedialog/dialog.h"
#include "filedialog/listing.h"
#include "platform/platform.h"
#include "shell/files.h"
#include "shell/shell.h"
#include "shell/tools.h"
#include "shell/undo.h"
#include "ui/options.h"
#include "ui/prompt.h"

Settings ProgramSettings;

namespace {

constexpr uint16_t BoxColour = 40;

// The settings file named could not be read, or not all of it.
bool settingsUnread = false;

// The settings in use written to the settings file; a box when that fails
// (the file that was there stays whole). Without a settings file (a script
// run without --settings) they last for this run only.
void KeepSettings() {
  ApplySettings();
  FollowGridStep();
  TellHostsChoices();
  if (SettingsPath.empty()) return;
  int result = MakeSettingsFolders(SettingsPath);
  if (result == DosError::None) result = WriteSettingsFile(SettingsPath, ProgramSettings);
  if (result != DosError::None) MessageBox("Settings not saved;", "kept for this run.", BoxColour);
}

void EditSettings(SettingsPage page) {
  Settings edited = ProgramSettings;
  if (SettingsWindow(page, edited)) {
    ProgramSettings = edited;
    KeepSettings();
  }
  RedrawScreen();
}

// The interface's colours back in the DAC, under the picture, once asked.
void SysColors() {
  // One undo step, which Z takes back with the picture's palette.
  if (QuestionBox("Use the Sys Colors?", BoxColour) && SaveUndoSnapshot(SnapshotFor::Palette)) SetPalette(UiPalette);
  RedrawScreen();
}

// The picture to open at start, picked in the file dialog (or typed into
// its name field); Esc offers to open none.
void StartFile() {
  uint8_t before[PaletteBytes];
  for (int i = 0; i < PaletteEntries; ++i)
    GetDacEntry(static_cast<uint8_t>(i), before[3 * i], before[3 * i + 1], before[3 * i + 2]);
  FadeInTo(UiPalette, 20);
  FileDialog(DialogLoadPicture);
  bool changed = false;
  if (DialogFileName != "EXIT") {
    const std::string name = CurrentDir + DialogFileName;
    if (name.size() > StartFileMaxLength) {
      MessageBox("Start file not kept:", "its name is too long.", BoxColour);
    } else {
      ProgramSettings.startFile = name;
      changed = true;
    }
  } else if (!ProgramSettings.startFile.empty()) {
    if (QuestionBox("Open no file at start?", BoxColour)) {
      ProgramSettings.startFile.clear();
      changed = true;
    }
  }
  DialogFileName = "*.*";
  SetPalette(before);
  if (changed) KeepSettings();
  ClickState = Click::Up;
  RedrawScreen();
}

}  // namespace

void ReadStartSettings(HostStartSettings& host) {
  bool understood = false;
  const int result = ReadSettingsFile(SettingsPath, ProgramSettings, understood);
  // No file there (nor, at the default place, its folder) is a first run's.
  const bool missing = result == DosError::FileNotFound || result == DosError::PathNotFound;
  settingsUnread = missing ? SettingsPathNamed : result != DosError::None || !understood;
  SettingsFileName = SettingsPath;
  host.scale = ProgramSettings.scale;
  host.aspect = ProgramSettings.aspect;
  host.fullscreen = ProgramSettings.fullScreen;
  host.classic = ProgramSettings.classic;
}

void ApplySettings() {
  const Settings& s = ProgramSettings;
  Chosen.smoothStrokes = s.smoothStrokes;
  Chosen.pointerBetweenPasses = s.pointerBetweenPasses;
  Chosen.doubleClickPasses = static_cast<uint8_t>((s.doubleClickMs + 25) / 50);
  Chosen.sound = s.sound;
  Chosen.keyRepeat = s.keyRepeat;
  Chosen.repeatDelayMs = s.repeatDelayMs;
  Chosen.repeatPeriodMs = static_cast<uint16_t>(1000 / (s.repeatRate > 0 ? s.repeatRate : 1));
  Chosen.gridStep = static_cast<uint8_t>(s.gridStep);
}

int TransparentColour() {
  const int entry = ProgramSettings.transparent;
  if (!TransparentColourUsed() || entry < 0 || entry > TransparentMax) return TransparentNone;
  return entry;
}

void SetTransparentColour(int entry) {
  if (TransparentColourUsed() && entry >= 0 && entry <= TransparentMax)
    ProgramSettings.transparent = static_cast<int16_t>(entry);
}

std::string StartFilePicture() { return OptionsWork() ? ProgramSettings.startFile : std::string(); }

void ReportSettings() {
  if (settingsUnread && OptionsWork()) MessageBox("Settings unreadable;", "defaults used.", BoxColour);
}

void OptionsKeys() {
  if (!OptionsWork()) return;
  switch (KeyChar) {
    case '\'': SysColors(); break;
    case ':': StartFile(); break;
    case 'L': case 'l': EditSettings(SettingsPage::Controls); break;
    case 'K': case 'k': EditSettings(SettingsPage::OtherOpts); break;
    default: return;
  }
  KeyChar = KeyNone;
}

void OptionsPage() {
  if (!OptionsWork()) return;
  const char key = OptionsPageWindow();
  RedrawScreen();
  if (key == 0) return;
  KeyChar = key;
  OptionsKeys();
}
