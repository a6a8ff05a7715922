// The Options windows of the planned program: the page that leads to the
// others (File's Settings, F10), Controls (L) and Other Opts (K). Each is a
// panel in the middle of the screen with its own loop at 20 passes a second,
// as the file dialog has: a row is chosen with the mouse or Up and Down; a
// click on a switch, or Space, turns it; a click on an arrow, or Left and
// Right (or - and +), steps a number (the transparent colour steps from
// NONE, below 0, through 0 to 255); Enter keeps, Esc or the cross leaves
// everything as it was. The windows draw into the ScreenBuffer; the caller
// redraws the screen afterwards.
#pragma once

#include <cstdint>

#include "formats/settings.h"

enum class SettingsPage : uint8_t { Controls, OtherOpts };

// The rows of the windows, top to bottom.
namespace ControlsRow {
constexpr int SmoothStrokes = 0, PointerBetweenPasses = 1, DoubleClick = 2, KeyRepeat = 3, RepeatDelay = 4,
              RepeatRate = 5, Transparent = 6, GridStep = 7;
}
namespace OtherOptsRow {
constexpr int Scale = 0, Aspect = 1, FullScreen = 2, Sound = 3, Classic = 4;
}

// The window's place, and its rows': row N's glyph has its top-left pixel
// at (OptionsLeft + 6, OptionsRowY(N)); a number's arrows stand at
// OptionsRight - 62 (down) and OptionsRight - 14 (up) on its row.
constexpr int16_t OptionsLeft = 40, OptionsTop = 45, OptionsRight = 280, OptionsBottom = 172;
constexpr int OptionsRowY(int row) { return OptionsTop + 16 + 12 * row; }

// Edits `settings` in the window of `page`. True when left with Enter, with
// `settings` as edited; false when left with Esc or the cross, with
// `settings` as it came.
bool SettingsWindow(SettingsPage page, Settings& settings);

// The Options page: rows Controls, Other Opts, Start File and Sys Colors.
// Gives the key of the row chosen ('L', 'K', ':' or '\''), or 0 when left
// with Esc or the cross.
char OptionsPageWindow();
