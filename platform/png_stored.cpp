// PNG files of stored deflate blocks.
#include "platform/png_stored.h"

#include <cstring>

namespace {

constexpr uint32_t BlockLimit = 65535;  // a stored block's largest length
constexpr uint32_t SignatureBytes = 8;
constexpr uint32_t ChunkFrame = 12;  // length, type and CRC around a chunk's data
constexpr uint32_t HeaderBytes = 13;

uint32_t crcTable[256];

void MakeCrcTable() {
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    crcTable[n] = c;
  }
}

uint32_t Crc(uint32_t crc, const uint8_t* bytes, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void PutBig(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

uint32_t IdatBytes(uint32_t rawBytes) {
  const uint32_t blocks = rawBytes == 0 ? 1 : (rawBytes + BlockLimit - 1) / BlockLimit;
  // zlib header, the blocks with their 5 header bytes each, Adler-32.
  return 2 + blocks * 5 + rawBytes + 4;
}

// A chunk's length and type at `at`, its data already behind them; the CRC
// of type and data after the data. The chunk's whole length.
uint32_t CloseChunk(uint8_t* at, const char* type, uint32_t size) {
  PutBig(at, size);
  std::memcpy(at + 4, type, 4);
  PutBig(at + 8 + size, Crc(0xFFFFFFFFu, at + 4, size + 4) ^ 0xFFFFFFFFu);
  return ChunkFrame + size;
}

}  // namespace

uint32_t StoredPngSize(uint32_t rawBytes, uint16_t paletteEntries, int transparent) {
  const uint32_t palette = paletteEntries > 0 ? ChunkFrame + 3u * paletteEntries : 0;
  const uint32_t alphas =
      transparent >= 0 && transparent < 256 ? ChunkFrame + static_cast<uint32_t>(transparent) + 1 : 0;
  return SignatureBytes + ChunkFrame + HeaderBytes + palette + alphas + ChunkFrame + IdatBytes(rawBytes) + ChunkFrame;
}

uint32_t StoredPng(uint32_t width, uint32_t height, uint8_t colourType, const uint8_t* palette,
                   uint16_t paletteEntries, const uint8_t* raw, uint32_t rawBytes, uint8_t* out, uint32_t capacity,
                   int transparent) {
  if (transparent > 255) transparent = -1;
  if (capacity < StoredPngSize(rawBytes, paletteEntries, transparent)) return 0;
  if (crcTable[1] == 0) MakeCrcTable();
  static const uint8_t signature[SignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t* at = out;
  std::memcpy(at, signature, SignatureBytes);
  at += SignatureBytes;

  uint8_t* header = at + 8;
  PutBig(header, width);
  PutBig(header + 4, height);
  header[8] = 8;           // bits per component or index
  header[9] = colourType;  // 2 RGB, 3 indexed
  header[10] = 0;          // deflate
  header[11] = 0;          // adaptive filtering (every row has filter 0, none)
  header[12] = 0;          // not interlaced
  at += CloseChunk(at, "IHDR", HeaderBytes);

  if (paletteEntries > 0) {
    std::memcpy(at + 8, palette, 3u * paletteEntries);
    at += CloseChunk(at, "PLTE", 3u * paletteEntries);
  }

  if (transparent >= 0) {
    const uint32_t count = static_cast<uint32_t>(transparent) + 1;
    std::memset(at + 8, 255, count - 1);
    at[8 + transparent] = 0;
    at += CloseChunk(at, "tRNS", count);
  }

  uint8_t* data = at + 8;
  *data++ = 0x78;  // deflate, 32 KB window
  *data++ = 0x01;  // no dictionary, fastest level; 0x7801 is a multiple of 31
  uint32_t a = 1, b = 0;
  uint32_t done = 0;
  do {
    const uint32_t size = rawBytes - done < BlockLimit ? rawBytes - done : BlockLimit;
    *data++ = done + size == rawBytes ? 1 : 0;  // the last block says so
    *data++ = static_cast<uint8_t>(size);
    *data++ = static_cast<uint8_t>(size >> 8);
    *data++ = static_cast<uint8_t>(~size);
    *data++ = static_cast<uint8_t>(~size >> 8);
    std::memcpy(data, raw + done, size);
    for (uint32_t i = 0; i < size; ++i) {
      a = (a + raw[done + i]) % 65521;
      b = (b + a) % 65521;
    }
    data += size;
    done += size;
  } while (done < rawBytes);
  PutBig(data, b << 16 | a);
  at += CloseChunk(at, "IDAT", IdatBytes(rawBytes));

  at += CloseChunk(at, "IEND", 0);
  return static_cast<uint32_t>(at - out);
}
