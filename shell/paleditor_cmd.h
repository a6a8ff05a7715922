// The palette editor's command.
#pragma once

// Once the pass's key is read: P (either case) opens the palette editor on
// LeftColour's entry in the planned program, and the whole screen is drawn
// again when it closes, the palette kept (Enter, OK) or put back (Esc,
// Cancel, the cross). The key becomes "~". Nothing in the classic program.
void PaletteEditorKey();
