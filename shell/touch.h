// What the page asks of the program for a finger on a touch screen (the
// planned program, FingerLists): where a finger lands, so that a stroke can
// start as the finger goes down and the small targets can be offered as
// the page's own lists; and those lists, each entry with what choosing it
// sends the program. The classic program answers nothing.
#pragma once

#include <cstdint>
#include <string>

// True while the main loop waits between its passes: then the main loop,
// and no box or window of its own, takes the next click.
extern bool MainLoopWaits;

// What a finger at screen pixel (x, y) lands on, while the main loop waits
// and no box waits: a menu title (FingerOnMenuTitle + the menu's number),
// the palette strip, or a picture window's view under a tool that paints
// (the marker, the rollers, the text tool, the shaper, the fill, or the
// selecter holding a pasted brush); FingerOnOther for anything else.
constexpr int FingerOnOther = 0;
constexpr int FingerOnPaletteStrip = 1;
constexpr int FingerPaints = 2;
constexpr int FingerOnMenuTitle = 10;
int FingerTarget(int x, int y);

// The open menu as lines of tab-separated fields: first its number, its
// title and the point beside its entries where a click closes it; then
// each entry's point and text ("X\tY\tTEXT"). Empty when no menu is open.
std::string OpenMenuList();

// The file dialog's list as lines of tab-separated fields: first its
// listing's number (FileDialogListing), the type button's point, the close
// cross's point and the folder; then each entry the window shows, "INDEX\tNAME".
// Empty while no dialog window is up.
std::string FileDialogList();

// The screen pixel where a click on the palette strip takes colour `index`.
void PaletteStripPoint(uint8_t index, int& x, int& y);
