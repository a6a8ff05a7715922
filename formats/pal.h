// PAL and KRN palette files, one layout under two extensions: 768 bytes, the
// red, green and blue components (0 to 63) of each DAC entry 0 to 255 in
// order. Bytes after the 768th are not read.
#pragma once

#include <cstdint>
#include <string>

// The palette the named file gives, into `rgb`: all 256 entries from its
// first 768 bytes (100 for a shorter file); where short palettes set only
// their entries (ShortPalettesSetTheirEntries), the file's whole entries
// over the DAC's, so that a file of fewer than 256 entries (3 to 765 bytes,
// ending after a whole entry) leaves the others as they are. Returns 0 or
// the DOS error number.
int ReadPal(const std::string& name, uint8_t (&rgb)[768]);
// Sets the DAC entries from the named file as ReadPal reads it, the bytes
// as they stand (the DAC keeps their low 6 bits). Returns 0 or the DOS
// error number; on a failure the DAC is untouched.
int LoadPal(const std::string& name);

// Writes the 256 DAC entries to the named file. The old file of that name is
// replaced only once the new one is whole (through a scratch file in the same
// folder, see save.h): a failed save leaves it as it was. Returns 0 or the
// DOS error number.
int SavePal(const std::string& name);
// The same file written straight under `name`, created or truncated: the
// writer SavePal hands to the save through a scratch file, for saves that
// write it together with another file. Returns 0 or the DOS error number.
int WritePal(const std::string& name);
