// The help window: the index of topics, the key and mouse table, the about
// page and the written topics, in a panel of the program's own that scrolls.
// It runs a loop of its own until it is closed, then gives the screen back
// as it found it.
#pragma once

#include <cstdint>

#include "ui/help_text.h"

// The key and mouse table that the Keys page lists, filled by the program
// before the window is first opened: the strings live for the whole run.
constexpr int HelpKeyCapacity = 96;
void ClearHelpKeys();
// One row; rows past HelpKeyCapacity are left out.
void AddHelpKey(const char* key, const char* text);
int HelpKeyCount();

// Where the window stands, its text and its scroll bar.
constexpr int HelpLeft = 10;
constexpr int HelpTop = 10;
constexpr int HelpRight = 309;
constexpr int HelpBottom = 189;
constexpr int HelpTextLeft = HelpLeft + 6;   // the first column of a line
constexpr int HelpTextTop = HelpTop + 16;    // the top row of the first line shown
constexpr int HelpLineHeight = 9;
constexpr int HelpVisibleLines = 18;
constexpr int HelpWrapCells = 46;            // characters a line holds
constexpr int HelpKeyCells = 8;              // the Keys page's texts start this many cells in
constexpr int HelpBarX = HelpRight - 12;     // the scroll bar's column of glyphs
constexpr int HelpUpY = HelpTop + 14;
constexpr int HelpDownY = HelpBottom - 11;
constexpr int HelpCrossX = HelpRight - 10;   // the close cross in the title band
constexpr int HelpBackX = HelpRight - 20;    // the way back to the index, on other pages
constexpr int HelpButtonY = HelpTop + 2;

// The colours of its text.
constexpr uint8_t HelpTextColour = 150;
constexpr uint8_t HelpHeadingColour = 40;
constexpr uint8_t HelpKeyColour = 120;
constexpr uint8_t HelpHighlight = 85;

// Show the window on `page` (HelpPageIndex, HelpPageKeys, HelpPageAbout or a
// topic) at 20 passes a second with the cursor, until Esc or the close cross
// (once the buttons are up again). A click on a topic in the index opens it;
// Backspace or the back button returns to the index. The arrow keys, PgUp,
// PgDn, Home and End scroll, as do the scroll bar's buttons, a click in its
// track and a drag of its thumb. The ScreenBuffer is given back as it was,
// ClickState too; KeyChar is "~" afterwards.
void HelpWindow(uint8_t page);
