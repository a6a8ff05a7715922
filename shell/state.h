// The main loop's own state: what it remembers of the pass before, the
// picture's file and the interface palette's, the window being dragged.
// The state that the layers below read is in display/shared.h.
#pragma once

#include <cstdint>
#include <string>

#include "display/shared.h"

// The tool names, indexed by ToolId 0 to 9.
extern const char* const ToolNames[10];

// The tool and the click of the pass before, for the steps that act when
// either changes; LastClickState is the dropper's own memory of the click.
extern ToolId PrevTool;
extern uint8_t PrevClickState;
extern uint8_t LastClickState;

// The picture's file name, as loaded or saved ("" before either).
extern std::string PicFileName;
// The interface palette's data file.
extern std::string UiPaletteFile;

// The picture window being dragged by its title band, 0 for none.
extern uint8_t DragWindow;

// Every variable of this header as at the start of the program: 0 or empty.
void ResetShellState();
