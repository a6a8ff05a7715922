#include "ui/help_text.h"

const HelpText HelpPages[HelpPageCount] = {
    {HelpPageIndex, "Help", nullptr},
    {HelpPagePainting, "Painting and tools",
     "One picture of up to 320 by 200 pixels in 256 colours, shown in a window on the desktop.\n"
     "The left button paints with the left colour, the right button with the right colour; Enter and Space "
     "click where the pointer stands, as the left and right buttons.\n"
     "\n"
     "# Tools\n"
     "1 Pointer: drag a window by its title band, press the screen buttons.\n"
     "2 Zoom: the left button zooms in, up to 8 times, the right button out, centred on the pointer.\n"
     "3 Marker: a square brush of the brush size.\n"
     "4 and 5 Rollers: a stroke of the brush size across or down.\n"
     "6 Text: asks for a text and stamps it in the left colour.\n"
     "7 Dropper: takes the colour under the pointer.\n"
     "8 Shaper: drag out a line, box, filled box, oval or filled oval; 8 again, or a click on the tool box, "
     "for the next kind; the other button or Esc cancels.\n"
     "9 Selecter: drag a rectangle on the picture; C copies it, X cuts it, V pastes the clipboard as a brush.\n"
     "0 FX/Fill: fills the area of one colour under the pointer.\n"
     "\n"
     "Both buttons at once step through the tools. + and - change the brush size, 1 to 127. A click on the "
     "palette strip takes that colour with any tool; F5 to F8 step the colours.\n"
     "\n"
     "# Undo\n"
     "Z takes the last change back, up to 32 steps; Ctrl+Y goes forward again. The Edit menu flips, mirrors, "
     "turns and resizes the picture (F, D, S, A)."},
    {HelpPageKeys, "Keys and mouse", nullptr},
    {HelpPageFiles, "Files and dialogs",
     "F1 starts a new picture, asking for its size. F2 loads a picture and F3 saves it through the file "
     "dialog; F4 saves it under its own name without the dialog.\n"
     "Pictures are DPC and KRX files; PCX pictures of 256 colours can be loaded too.\n"
     "\n"
     "# The file dialog\n"
     "Type a name of up to 12 characters, or pick an entry with the arrow keys or the mouse, and press Enter. "
     "A double click opens an entry, \"..\" goes up, a folder between angle brackets goes down, A: to D: "
     "change the drive, and the small triangle changes the file type.\n"
     "The name field starts with the mask: the first character typed replaces it, and Backspace clears it. "
     "In the load dialog a typed text filters the list.\n"
     "Esc or the cross cancels the dialog: nothing is loaded or saved. A failed load or save says what "
     "failed in a box, and the picture stays as it was."},
    {HelpPagePalette, "Palette",
     "The palette strip shows the 256 colours; the swatches show the left and the right colour.\n"
     "[ loads a palette and ] saves one through the file dialog, as PAL or KRN files. \\ and | rotate the "
     "palette one step.\n"
     "The Palette menu's Pal Editor (P) edits the colours one by one."},
    {HelpPageFilters, "Filters",
     "Each filter works on the selection when there is one, else on the whole picture, and is one undo step.\n"
     "I inverts the colours. T TransColor: the left colour becomes the right colour. G MagicColor: each "
     "pixel's brightness picks a colour from the left colour to the right colour. H FreakColor shuffles the "
     "colours in use. J ColorMatch loads a palette and gives the whole picture its nearest colours. "
     "M MeltImage lets the columns slide down. < Smudge blends each pixel with its neighbours. "
     "> Explosion lets the pixels fly out from the centre.\n"
     "The filters use only the 256 palette colours and give the same result every time."},
    {HelpPageOptions, "Options",
     "The Options menu: Sys Colors puts the interface's colours back under the picture; Start File chooses "
     "the picture opened at start; Controls sets smooth strokes, the pointer between passes, the double-click "
     "time and key repeat; Other Opts sets the scale, 4:3, full screen at start, sound and the classic "
     "program.\n"
     "The options are kept in a settings file; one that cannot be read gives the defaults."},
    {HelpPageAbout, "About", nullptr},
};

const HelpText& HelpPageText(uint8_t page) {
  for (const HelpText& text : HelpPages)
    if (text.page == page) return text;
  return HelpPages[0];
}
