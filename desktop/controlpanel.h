// The control panel at the bottom of the screen, from row PanelY down: the
// base strip with the 256-colour palette strip and the two colour swatches,
// and below it the tool box, the tool-name box and the coordinates box.
#pragma once

#include <cstdint>
#include <string>

// The ToolName last drawn in the tool-name box, so that the next drawing can
// erase a longer old box.
extern std::string ShownToolName;

// A notice the tool-name box shows in place of the tool's name while
// PanelNoticePasses counts down, one a pass of the main loop.
extern std::string PanelNotice;
extern uint8_t PanelNoticePasses;

// Where the panel's parts stand: columns from PanelX, rows from PanelY.
constexpr int PanelRight = 319;   // the panel's last column
constexpr int StripBottom = 23;   // the base strip's last row
constexpr int PanelBoxTop = 24;   // the top row of the three boxes below the strip
// The tool-name box: its left column, its text's first column, and its
// right column before the name's width is added to it.
constexpr int ToolNameBoxLeft = 60;
constexpr int ToolNameTextX = 65;
constexpr int ToolNameBoxRight = 70;
// The palette strip: colour i in column PaletteLeft + i, rows PaletteTop to
// PaletteBottom. A click takes a colour from one row higher, PaletteHitTop.
constexpr int PaletteLeft = 59;
constexpr int PaletteRight = PaletteLeft + 255;
constexpr int PaletteTop = 4;
constexpr int PaletteBottom = 19;
constexpr int PaletteHitTop = 3;

// The row of the three boxes' text: its last row is the one above the
// panel's bottom row.
int PanelTextY();

// Base strip, palette strip (colour i in column PanelX + PaletteLeft + i), swatches.
void DrawControlPanel(uint8_t* target);
// The LeftColour and RightColour swatches only.
void DrawColourSwatches(uint8_t* target);
// The empty frame of the coordinates box; with the picture read-out, the
// read-out in it at once.
void DrawCoordinatesBox(uint8_t* target);
// The tool box with the zoom factor, or the brush preview and size, of
// CurrentTool.
void DrawToolBox(uint8_t* target);
// The tool-name box with ToolName (or the notice while it lasts), after
// erasing the previous one.
void DrawToolNameBox(uint8_t* target);
// MouseX and MouseY in the coordinates box; the numbers of the previous
// pass, at CursorSavedX and CursorSavedY, are erased by drawing them again
// in the box's inside colour. With the picture read-out (display/mode.h),
// instead the picture pixel under the pointer and its colour index, as
// "X,Y" from the box's left and "#INDEX" at its right (the 6-pixel font's
// "319,199" and "#255" fill its eleven cells), the box empty off the
// picture; drawn again, on a fresh inside, only when they change.
void DrawCoordinates(uint8_t* target);
