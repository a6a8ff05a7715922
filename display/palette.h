// Palette effects on the DAC, the only copy of the current palette: rotating
// its 256 entries, and fading them to black or to the colours of a palette
// file. A palette file is 768 bytes, red, green and blue for each entry 0 to
// 255 in order; reading one and setting the DAC from it are here too, for the
// fades and the palette files' own load.
#pragma once

#include <cstdint>
#include <string>

constexpr int PaletteEntries = 256;
constexpr int PaletteBytes = PaletteEntries * 3;

// Reads the first 768 bytes of the named file. Returns 0 or the DOS error
// number (100 for a file shorter than 768 bytes); `rgb` is meaningful only on
// success.
int ReadPaletteFile(const std::string& name, uint8_t (&rgb)[PaletteBytes]);
// A palette file of whole entries, at most 256: entry i from bytes 3 i to
// 3 i + 2 of the file's first 768, into `rgb`, whose entries past the
// file's keep what they held. Returns 0 or the DOS error number, 100 for a
// file that holds no whole entry or, shorter than 768 bytes, ends inside
// one; `rgb` is untouched on a failure.
int ReadPaletteEntries(const std::string& name, uint8_t (&rgb)[PaletteBytes]);
// Sets all 256 DAC entries from `rgb`, the values as they stand.
void SetPalette(const uint8_t (&rgb)[PaletteBytes]);
// The 256 DAC entries into `rgb`.
void GetPalette(uint8_t (&rgb)[PaletteBytes]);

// n > 0: n steps forward, each giving entry i the colour of entry i + 1 and
// entry 255 that of entry 0; n < 0: -n steps backward; 0: nothing.
void RotatePalette(int16_t n);

// All entries go in equal steps from their colours to black, 10 ms per step,
// then are set to black exactly. Fewer than 1 step counts as 1.
void FadeOut(int16_t steps);

// All entries go in equal steps from their colours to those of the named
// palette file, 10 ms per step, then the file is loaded exactly. The whole
// file is read first: when it cannot be, the DOS error number comes back and
// the DAC is untouched. Returns 0 on success.
int FadeIn(const std::string& name, int16_t steps);
// The same fade to colours already in memory, ending with them exactly.
void FadeInTo(const uint8_t (&rgb)[PaletteBytes], int16_t steps);

// From now on the hosts show the interface in `rgb`, the interface palette
// (the low 6 bits of each component), whatever the DAC holds, and only the
// picture's pixels and swatches through the DAC (platform.h). The fades
// then take the interface's colours along with the DAC's: FadeOut to black,
// a fade in back to `rgb` from wherever they stand; rotating and loading
// the palette leave them. A reset of the machine ends it.
void KeepInterfaceColours(const uint8_t (&rgb)[PaletteBytes]);
