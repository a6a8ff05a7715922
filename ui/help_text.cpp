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
     "8 Shaper: drag out a line, box, filled box, oval or filled oval; 8 again, or a click on the tool box "
     "or the tool name, for the next kind; the other button or Esc cancels.\n"
     "9 Selecter: drag a rectangle on the picture; C copies it, X cuts it, V pastes the clipboard as a brush.\n"
     "0 FX/Fill: fills the area of one colour under the pointer.\n"
     "\n"
     "Both buttons at once step through the tools. + and - change the brush size, 1 to 127. A click on the "
     "palette strip takes that colour with any tool; F5 to F8 step the colours.\n"
     "\n"
     "# Where you are\n"
     "The box at the right of the control panel shows the picture pixel under the pointer, the one a click "
     "there paints, as X,Y, and its colour index after #; it is empty off the picture. The arrow keys scroll "
     "the view 8 pixels. A picture opens at zoom 2 when the window shows it whole there, else at zoom 1.\n"
     "\n"
     "# Views and grid\n"
     "W opens another view of the picture beside the top one, up to five, each with its own place, zoom and "
     "scroll; every change shows in all of them and the tools work in any. A view's cross closes it; the last "
     "one stays. # shows or hides a grid every 8 picture pixels (the step is set in Controls) at zoom 3 and more; "
     "while it shows, the shaper's points and the selecter's corners snap to it.\n"
     "\n"
     "# Undo\n"
     "Z takes the last change back, up to 32 steps, with the palette for the steps that change it; Ctrl+Y "
     "goes forward again. The Edit menu flips, mirrors, turns and resizes the picture (F, D, S, A)."},
    {HelpPageKeys, "Keys and mouse", nullptr},
    {HelpPageFiles, "Files and dialogs",
     "F1 starts a new picture, asking for its size. F2 loads a picture and F3 saves it through the file "
     "dialog; F4 saves it under its own name without the dialog.\n"
     "Pictures are DPC and KRX files, and indexed PNG files of at most 320 by 200 (not in the web page); "
     "PCX pictures of 256 colours can be loaded too. A DPC or KRX picture keeps its colours in the PAL file "
     "beside it (A.DPC in A.PAL), read with the picture and written when it is saved in a palette of its "
     "own.\n"
     "F9 prints: the picture as an indexed PNG beside its file, under the same name.\n"
     "A file dropped on the window opens as F2 opens it; a PAL or KRN file loads as [ loads it.\n"
     "\n"
     "# The file dialog\n"
     "Type a name of up to 12 characters, or pick an entry with the arrow keys or the mouse, and press Enter. "
     "A double click opens an entry, \"..\" goes up, a folder between angle brackets goes down, A: to D: "
     "change the drive, and the small triangle changes the file type (DPC, All Files, KRX, PCX, PNG; "
     "in the save dialog DPC, KRX, PNG).\n"
     "The name field starts with the mask: the first character typed replaces it, and Backspace clears it. "
     "In the load dialog a typed text filters the list.\n"
     "Esc or the cross cancels the dialog: nothing is loaded or saved. A failed load or save says what "
     "failed in a box, and the picture stays as it was."},
    {HelpPagePalette, "Palette",
     "The palette strip shows the 256 colours; the swatches show the left and the right colour.\n"
     "[ loads a palette and ] saves one through the file dialog, as PAL or KRN files. \\ and | rotate the "
     "palette one step. A palette loaded is one undo step.\n"
     "\n"
     "# Pal Editor\n"
     "P, or the Palette menu's Pal Editor, shows the 256 colours as swatches. Click one to choose it; set "
     "its red, green and blue, 0 to 63, with the sliders, or with R, G or B and then + and -. The arrows "
     "move the choice, left and right by one, up and down by 16. A right click on a swatch, the Spread "
     "button and then a click, or S, the arrows and S again spread an even ramp between two entries.\n"
     "Every change shows at once. Enter or OK keeps the palette as one undo step; Esc, Cancel or the cross "
     "puts all 256 colours back."},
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
     "program. F10, or the File menu's Settings, opens a page that leads to them all.\n"
     "In these windows Up and Down choose a row, Space turns a switch, Left and Right or - and + step a "
     "number, Enter keeps, Esc or the cross leaves everything as it was. Those marked * take effect at the "
     "next start.\n"
     "The options are kept in the settings file (~/.config/pelmora/settings; in the web page, the "
     "browser's storage); one that cannot be read gives the defaults, and a box says so."},
    {HelpPageAbout, "About", nullptr},
};

const HelpText& HelpPageText(uint8_t page) {
  for (const HelpText& text : HelpPages)
    if (text.page == page) return text;
  return HelpPages[0];
}
