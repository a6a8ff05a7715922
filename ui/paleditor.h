// The palette editor: a modal window over the right part of the desktop,
// between the menu bar and the control panel, with the 256 entries of the
// palette as a grid of swatches and the chosen entry's red, green and blue
// (0 to 63) as three sliders. Every change goes to the DAC at once, so the
// picture and the panels around the window show it while it is open.
//
// Mouse: a left click (or a drag) on the swatches chooses an entry; a left
// click or drag on a slider sets its component from the pointer's column; a
// right click on a swatch spreads from the chosen entry to that one. The
// Spread button, then a left click on a swatch, spreads too. OK keeps the
// palette, Cancel and the cross put it back.
// Keys: R, G, B choose the slider that + and - move by one; the arrows move
// the chosen entry (left and right by one, up and down by a row of 16); S
// marks the chosen entry as the start of a spread, and S again spreads from
// there to the entry then chosen; Enter keeps the palette, Esc puts back all
// 256 entries as they were when the window opened.
//
// Below the buttons the window shows how many pixels of the picture use the
// chosen entry ("Used N"; "Spread from N" in its place while a spread waits
// for its second end), and each swatch of an entry that no pixel uses has a
// 2 by 2 dot in its middle, in the interface's black on a light swatch and
// its white on a dark one. The pixels are counted when the window opens and
// again after any change of the picture, never per pass.
#pragma once

#include <cstdint>

#include "display/palette.h"

// The window's place: inclusive corners, inside the desktop's rows 26 to 163.
constexpr int PalEditorLeft = 96;
constexpr int PalEditorTop = 27;
constexpr int PalEditorRight = 317;
constexpr int PalEditorBottom = 162;

// The swatch grid: 16 rows of 16 cells, cell pitch 7 pixels, entry
// 16 * row + column; each cell is its 6 by 6 swatch and the one-pixel gap
// to its right and below it, in colour 0.
constexpr int SwatchGridX = PalEditorLeft + 4;
constexpr int SwatchGridY = PalEditorTop + 15;
constexpr int SwatchPitch = 7;
constexpr int SwatchSize = 6;

// The sliders: component value v is shown at column SliderTrackX + v of its
// row; slider c (0 red, 1 green, 2 blue) has its knob on rows SliderY(c) to
// SliderY(c) + 7.
constexpr int SliderTrackX = 230;
constexpr int SliderFirstY = 76;
constexpr int SliderPitch = 14;
constexpr int ComponentMax = 63;
inline int SliderY(int component) { return SliderFirstY + SliderPitch * component; }

// The window's buttons, and what a click hits.
enum class PalHit : uint8_t { None, Swatch, Slider, Spread, Ok, Cancel, Close };

// How the window was left.
enum class PalEnd : uint8_t { Open, Kept, PutBack };

// The editor's state while it is open.
struct PalEditorState {
  uint8_t work[PaletteBytes];   // the palette as the DAC holds it now
  uint8_t saved[PaletteBytes];  // the palette when the window opened
  uint8_t chosen;               // the entry the sliders show
  uint8_t component;            // the slider that + and - move: 0 red, 1 green, 2 blue
  bool spreadPending;           // a spread waits for its second end
  uint8_t spreadFrom;           // its first end
  int8_t dragSlider;            // the slider the held left button drags, or -1
  bool dragSwatches;            // the held left button chooses swatches
  PalEnd end;
  uint32_t use[PaletteEntries];  // how many of the picture's pixels use each entry
};
extern PalEditorState PalEditor;

// The entries from a to b (in either order) become an even ramp from the
// colour of the lower-numbered end to that of the higher: entry lo + i of
// the n = hi - lo steps gets, in each component, c_lo + (c_hi - c_lo) * i / n
// rounded to the nearest integer, halves up (the value is never negative, so
// that is the program's rule of halves away from zero). Both ends keep their
// colours, and the order of a and b does not matter. Only `rgb` changes.
void SpreadRamp(uint8_t (&rgb)[PaletteBytes], uint8_t a, uint8_t b);

// The component value for a pointer at column x on a slider: x -
// SliderTrackX, kept to 0 to 63.
uint8_t SliderValueAt(int x);

// The entry whose cell holds the pixel (x, y), or -1 beside the grid.
int SwatchAt(int x, int y);

// The slider (0, 1, 2) whose row band, from two columns before the track to
// two after it, holds (x, y), or -1.
int SliderAt(int x, int y);

// What a click at (x, y) hits.
PalHit PalHitAt(int x, int y);

// Take the DAC's 256 entries as the palette to edit and to put back; choose
// `entry`, the red slider, no spread, nothing dragged; count the picture's
// pixels of each entry.
void OpenPalEditor(uint8_t entry);

// The picture's pixels counted again into PalEditor.use: at the opening,
// and after each change of the picture while the window is open.
void CountPalEditorUse();

// Draw the whole window, from PalEditor, into the plane.
void DrawPalEditor(uint8_t* plane);

// One component of the chosen entry set to `value` (kept to 0 to 63), in
// the working palette and the DAC.
void SetChosenComponent(int component, int value);
// The spread from `a` to `b`: the ramp in the working palette and every
// entry of it in the DAC; b becomes the chosen entry.
void SpreadEntries(uint8_t a, uint8_t b);
// All 256 entries as they were when the window opened, in the DAC too.
void PutPaletteBack();

// Run the window in the ScreenBuffer, 20 passes a second, until Enter, Esc,
// OK, Cancel or the cross; it returns only once no mouse button is down, so
// that the click that closed it does not reach the caller. The cursor shows
// the pointer's arrow while the window is open; the tool's own sprites are
// back afterwards, with CurrentTool and ClickState as they were. KeyChar is
// "~" afterwards. The window is left in the ScreenBuffer for the caller to
// draw over. Returns true when the palette was kept.
bool RunPalEditor(uint8_t entry);
