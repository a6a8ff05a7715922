// The settings file: the user's choices for the planned program, kept as a
// small text file of `name = value` lines ("#" starts a comment line).
//
//   smooth_strokes = on
//   double_click = 250
//   start_file = C:\ART\HARBOUR.DPC
//   transparent = none
//   grid_step = 8
//
// The reader takes any bytes. What it cannot read (a line without "=", a
// name it does not know, a value that is no value of its setting, a last
// line with no end) keeps that setting's default, and the file is marked as
// not understood, so that the program can say so; a number outside its
// setting's range is brought into it. A file larger than its size limit is
// not read at all: all the defaults, not understood.
//
// The writer writes the settings over the file that is there: each line of
// a setting is rewritten where it stands, every other line (comments, blank
// lines, lines of settings it does not know, lines it could not read) stays
// as it is, and the settings that had no line are added at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Settings {
  bool smoothStrokes = true;         // the marker and rollers paint along the line
  bool pointerBetweenPasses = true;  // the cursor follows the pointer between passes
  uint16_t doubleClickMs = 250;      // the file dialog's double click
  bool keyRepeat = true;             // a held key repeats
  uint16_t repeatDelayMs = 500;      // before the first repeat
  uint16_t repeatRate = 10;          // repeats a second
  uint8_t scale = 0;                 // the window's scale, 0 the largest that fits
  bool aspect = false;               // 4:3 pixels
  bool fullScreen = false;           // full screen at start
  bool sound = true;                 // the speaker sounds
  bool classic = false;              // the program exactly as it was
  std::string startFile;             // the picture opened at start, empty for none
  int16_t transparent = -1;          // the transparent colour's index, TransparentNone for none
  uint16_t gridStep = 8;             // the grid's step in picture pixels
};

// The transparent colour of none (`transparent = none` in the file).
constexpr int16_t TransparentNone = -1;
constexpr int16_t TransparentMax = 255;

// The ranges of the numbers.
constexpr uint16_t DoubleClickMinMs = 100, DoubleClickMaxMs = 1000;
constexpr uint16_t RepeatDelayMinMs = 250, RepeatDelayMaxMs = 1000;
constexpr uint16_t RepeatRateMin = 2, RepeatRateMax = 30;
constexpr uint8_t ScaleMax = 16;
constexpr uint16_t GridStepMin = 2, GridStepMax = 64;
// The longest start file name kept.
constexpr size_t StartFileMaxLength = 79;
// The largest file the reader reads; a larger one is refused whole.
constexpr size_t SettingsFileLimit = 1 << 20;
// WriteSettingsFile's refusal of a file that is there but larger than the
// limit (which it does not replace), above every DOS error number.
constexpr int SettingsTooLarge = 1301;

// `settings` from the text of a file: the defaults, then each line that can
// be read. True when every line could be read.
bool ParseSettings(const char* text, size_t size, Settings& settings);

// The file's text for `settings`: every setting, one line each, in a fixed
// order, after a comment line; the reader gives `settings` back from it.
std::string SettingsText(const Settings& settings);

// The text of `settings` written over `old`, the `size` bytes of the file
// that is there (see above): the reader gives `settings` back from it. Of an
// empty file, SettingsText.
std::string SettingsTextOver(const char* old, size_t size, const Settings& settings);

// Reads the settings file `name` (a host path or a DOS name) through the DOS
// file calls. 0 with `understood` telling whether all of it could be read;
// or the DOS error number of the call that failed, with the defaults in
// `settings` (a missing file gives 2).
int ReadSettingsFile(const std::string& name, Settings& settings, bool& understood);

// Writes `settings` as the file `name` through a scratch file beside it, so
// that a file that was there stays whole when anything fails: over the file
// that is there (SettingsTextOver), or SettingsText where there is none. A
// file that is there but cannot be read is left as it is. 0, the DOS error
// number of what failed, or SettingsTooLarge.
int WriteSettingsFile(const std::string& name, const Settings& settings);
