// The program's bitmap font and its text drawing. The font is one cell per
// character code 32 to 127, loaded once from a PMF file: a byte of cell width
// W, a byte of cell height H, then 96 glyphs of W * H bytes, column by column,
// each column from the top row down, 1 marking ink. Text is drawn into any
// 320 by 200 plane, clipped at its right and bottom edges.
#pragma once

#include <cstdint>
#include <string>

constexpr int FontFirstCode = 32;   // the code of the first cell
constexpr int FontCellCount = 96;   // codes 32 to 127
constexpr int FontMaxWidth = 10;    // columns a cell can hold
constexpr int FontMaxHeight = 12;   // rows a cell can hold

// Width of a cell (also the pen's advance per character) and its height.
extern uint8_t FontWidth;
extern uint8_t FontHeight;
// FontTable[code - 32][column][row]: 1 where the glyph has ink, else 0. Only
// the top-left FontWidth by FontHeight corner of a cell is used.
extern uint8_t FontTable[FontCellCount][FontMaxWidth][FontMaxHeight];

// LoadFont's answer for a file whose cell is wider than 10 or taller than 12.
constexpr int FontCellTooLarge = -1;

// Text colour codes: below 300 a palette index (low 8 bits), 300 draws
// nothing, above 300 a gradient whose glyph row r gets (code - 300 - r) & 255.
constexpr uint16_t TextColourNone = 300;

// Reads the named font file into the font store. Returns 0, a DOS error
// number (the open's error; 100 for a file too short for its cells), or
// FontCellTooLarge. On any failure the store keeps the font it had.
int LoadFont(const std::string& name);

// Draws at most the first 255 characters of `text` with the top-left corner
// of the first cell at (x, y). Codes 32 to 125 use their own glyph, 126 its
// own in the planned program (TildeDrawn) when that cell has ink, every other code the glyph
// of 32. Ink pixels beyond x 319 or y 199 are skipped; blank ones leave the
// plane as it is. The pen moves on by FontWidth per character, kept to 16
// bits.
void DrawText(uint16_t x, uint16_t y, const std::string& text, uint16_t colour, uint8_t* target);

// The text over its shadow one pixel lower; the shadow's colour code is
// colour - 8 (colour - 12 for 150), in 16-bit arithmetic.
void DrawShadowText(uint16_t x, uint16_t y, const std::string& text, uint16_t colour, uint8_t* target);

// The mark that stands for the characters FitText leaves out of a text.
constexpr const char* FitMark = "...";
// `text` in at most `room` characters: whole when it fits; else its start
// and its end with FitMark between them for the middle left out, the end
// keeping the extension of the last part of a name (".DPC") whole when
// there is room for a character on each side of the mark as well. So a name
// too long for its place shows as SHO...TA.PNG, never as the whole of
// another name. A room smaller than the mark gives as much of the mark.
std::string FitText(const std::string& text, size_t room);
// FitText into `fitted`, whose storage is reused: a caller that keeps it
// allocates nothing once it has grown to its longest text.
void FitTextInto(const std::string& text, size_t room, std::string& fitted);
