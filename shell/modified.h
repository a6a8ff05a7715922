// Whether the picture has changed since its file was last read or written:
// a copy of the picture, its size and its palette as they were then is kept
// in memory and compared when something may have changed (after a pass
// with input, before a question that depends on it), never at every pass.
#pragma once

#include <cstdint>

#include "display/palette.h"

// 1 once the picture differs from what its file holds (for a new picture:
// from the picture as it was made), as last compared; the state shows it,
// and window titles carry a mark for it where ModifiedMarked().
extern uint8_t Modified;

// The picture, its size and the palette as they are now are what the file
// holds (a load, a save, a new picture, the start): Modified 0. With
// `palette` false the palette kept stays as it was (a picture saved
// without its palette file).
void KeepSavedPicture(bool palette = true);
// What the file holds is not known (the picture brought back by undo from
// before a load, which was changed then): Modified stays 1 until the next
// load or save.
void ForgetSavedPicture();
// Whether `picture` (a whole plane) of `width` by `height` pixels in
// `palette` differs from what the file holds.
bool DiffersFromSaved(const uint8_t* picture, uint16_t width, uint8_t height, const uint8_t (&palette)[PaletteBytes]);
// The picture as it is now compared, Modified set; window titles drawn
// again where their mark changed (unless a menu or a drag is on the
// screen, whose end redraws them). Gives Modified.
uint8_t UpdateModified();
