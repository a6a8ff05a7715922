// The settings of the planned program: read at start (before the window
// opens), applied, changed through the Options windows, and written back to
// the settings file.
#pragma once

#include <string>

#include "formats/settings.h"
#include "platform/host.h"

// The settings in use.
extern Settings ProgramSettings;

// For HostMain: reads the settings file SettingsPath names into
// ProgramSettings and gives the host its part of them. A file that cannot be
// read gives the defaults and is reported after the start screen (a missing
// file only when --settings named it: at the default place it is the first
// run's).
void ReadStartSettings(HostStartSettings& host);
// ProgramSettings into the mode's choices, before the mode is chosen.
void ApplySettings();
// The transparent colour in use, the settings' (which a PNG picture loaded
// with one wholly transparent entry also sets): its index, or
// TransparentNone, always in the classic program.
int TransparentColour();
// The settings' transparent colour becomes `entry` (0 to 255) for the rest of
// the run, and in the settings file when the Options are next kept.
void SetTransparentColour(int entry);
// The picture the settings open at start, empty for none (or in the
// classic program).
std::string StartFilePicture();
// After the start screen: the box about a settings file that could not be
// read.
void ReportSettings();

// The Options' keys of the pass: ' Sys Colors, : Start File, L Controls,
// K Other Opts; and F10, the Options page.
void OptionsKeys();
void OptionsPage();
