// PNG files made without a compression library: the rows go into the zlib
// stream as stored (uncompressed) deflate blocks, which every PNG reader
// takes. Larger than a compressed file, the same pixels. The page, which
// has no libpng, writes its screenshots and its pictures with this.
#pragma once

#include <cstdint>

// The length of the file StoredPng makes of `rawBytes` bytes of rows, with
// a palette of `paletteEntries` entries (0: none) and, with a `transparent`
// entry (0 to 255; -1: none), its transparency chunk.
uint32_t StoredPngSize(uint32_t rawBytes, uint16_t paletteEntries, int transparent = -1);

// Writes into `out` a PNG file: the signature, the header (`width` by
// `height`, 8 bits a component or index, `colourType` as PNG numbers it: 2
// RGB, 3 indexed), a palette chunk of `paletteEntries` entries of red, green
// and blue from `palette` when there are any, with a `transparent` entry of
// an indexed file (0 to 255; -1: none) a transparency chunk of `transparent`
// + 1 alphas (that entry's 0, those before it 255), one image data chunk
// holding `raw` (each row its filter byte, then its pixels) and the end
// chunk. Returns the file's length, or 0 when `capacity` is too small for it.
uint32_t StoredPng(uint32_t width, uint32_t height, uint8_t colourType, const uint8_t* palette,
                   uint16_t paletteEntries, const uint8_t* raw, uint32_t rawBytes, uint8_t* out, uint32_t capacity,
                   int transparent = -1);
