// The menu bar across rows 0 to 25, and the desktop below it.
#pragma once

#include <cstdint>

// The menu titles, drawn from (4, 15); with the 6-pixel font File covers x
// 10 to 33 and Help x 286 to 309.
extern const char* const MenuTitles;

// Paint the whole target: the bar's bevel in shades of MenuBarColour, its
// upper band in MenuBandColour with the two logos and the "R2" mark, the
// titles in MenuTitleColour, and rows 26 to 199 in DesktopColour. The logos
// come from memory, as LoadMenuBarLogos kept them; before it has run the bar
// has no logos.
void DrawMenuBar(uint8_t* target);

// Read the two logo files, "PMA2.DPX" (centred on (65, 7)) and "PI4.DPX"
// (centred on (7, 7)), and keep the part of each that falls on the screen.
// Called once at start-up: a logo that cannot be opened or is too short ends
// the program with the run-time report naming it.
void LoadMenuBarLogos();
