// The control panel at the bottom of the screen, from row PanelY down: the
// base strip with the 256-colour palette strip and the two colour swatches,
// and below it the tool box, the tool-name box and the coordinates box.
#pragma once

#include <cstdint>
#include <string>

// The ToolName last drawn in the tool-name box, so that the next drawing can
// erase a longer old box.
extern std::string ShownToolName;

// The row of the three boxes' text: its last row is the one above the
// panel's bottom row.
int PanelTextY();

// Base strip, palette strip (colour i in column PanelX + 59 + i), swatches.
void DrawControlPanel(uint8_t* target);
// The LeftColour and RightColour swatches only.
void DrawColourSwatches(uint8_t* target);
// The empty frame of the coordinates box.
void DrawCoordinatesBox(uint8_t* target);
// The tool box with the zoom factor, or the brush preview and size, of
// CurrentTool.
void DrawToolBox(uint8_t* target);
// The tool-name box with ToolName, after erasing the previous one.
void DrawToolNameBox(uint8_t* target);
// MouseX and MouseY in the coordinates box; the numbers of the previous
// pass, at CursorSavedX and CursorSavedY, are erased by drawing them again
// in the box's inside colour.
void DrawCoordinates(uint8_t* target);
