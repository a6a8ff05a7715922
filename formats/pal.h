// PAL and KRN palette files, one layout under two extensions: 768 bytes, the
// red, green and blue components (0 to 63) of each DAC entry 0 to 255 in
// order. Bytes after the 768th are not read.
#pragma once

#include <string>

// Sets all 256 DAC entries from the named file, the bytes as they stand (the
// DAC keeps their low 6 bits). Returns 0 or the DOS error number, 100 for a
// file shorter than 768 bytes; on a failure the DAC is untouched.
int LoadPal(const std::string& name);

// Writes the 256 DAC entries to the named file, created or truncated.
// Returns 0 or the DOS error number.
int SavePal(const std::string& name);
