// The screen as a PNG without a compression library: the rows go into the
// zlib stream as stored (uncompressed) deflate blocks, which every PNG reader
// takes. Larger than libpng's file, the same pixels.
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/frame.h"
#include "platform/platform.h"
#include "platform/screen_png.h"

namespace {

constexpr uint32_t RowBytes = 1 + ScreenWidth * 3;  // filter byte, then RGB
constexpr uint32_t RawBytes = RowBytes * ScreenHeight;
constexpr uint32_t BlockLimit = 65535;  // a stored block's largest length
constexpr uint32_t BlockCount = (RawBytes + BlockLimit - 1) / BlockLimit;
// The IDAT chunk's data: zlib header, the stored blocks (5 header bytes
// each), Adler-32.
constexpr uint32_t IdatBytes = 2 + BlockCount * 5 + RawBytes + 4;

uint8_t raw[RawBytes];
uint8_t idat[IdatBytes];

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

// One chunk: length, type, data, CRC of type and data.
bool WriteChunk(std::FILE* file, const char* type, const uint8_t* data, uint32_t size) {
  uint8_t head[8];
  PutBig(head, size);
  std::memcpy(head + 4, type, 4);
  uint32_t crc = Crc(0xFFFFFFFFu, head + 4, 4);
  crc = Crc(crc, data, size) ^ 0xFFFFFFFFu;
  uint8_t tail[4];
  PutBig(tail, crc);
  return std::fwrite(head, 1, 8, file) == 8 && (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(tail, 1, 4, file) == 4;
}

}  // namespace

bool WriteScreenPng(std::FILE* file, int& error) {
  if (crcTable[1] == 0) MakeCrcTable();
  for (int y = 0; y < ScreenHeight; ++y) {
    uint8_t* row = raw + y * RowBytes;
    row[0] = 0;
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint8_t* entry = DacTable[VideoMemory[y * ScreenWidth + x]];
      for (int c = 0; c < 3; ++c) row[1 + 3 * x + c] = Widen6To8(entry[c]);
    }
  }
  uint8_t* out = idat;
  *out++ = 0x78;  // deflate, 32 KB window
  *out++ = 0x01;  // no dictionary, fastest level; 0x7801 is a multiple of 31
  uint32_t a = 1, b = 0;
  for (uint32_t done = 0; done < RawBytes;) {
    const uint32_t size = RawBytes - done < BlockLimit ? RawBytes - done : BlockLimit;
    *out++ = done + size == RawBytes ? 1 : 0;  // the last block says so
    *out++ = static_cast<uint8_t>(size);
    *out++ = static_cast<uint8_t>(size >> 8);
    *out++ = static_cast<uint8_t>(~size);
    *out++ = static_cast<uint8_t>(~size >> 8);
    std::memcpy(out, raw + done, size);
    for (uint32_t i = 0; i < size; ++i) {
      a = (a + raw[done + i]) % 65521;
      b = (b + a) % 65521;
    }
    out += size;
    done += size;
  }
  PutBig(out, b << 16 | a);

  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t header[13];
  PutBig(header, ScreenWidth);
  PutBig(header + 4, ScreenHeight);
  header[8] = 8;   // bits per component
  header[9] = 2;   // RGB
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filtering (every row has filter 0, none)
  header[12] = 0;  // not interlaced
  errno = 0;
  if (std::fwrite(signature, 1, 8, file) == 8 && WriteChunk(file, "IHDR", header, sizeof header) &&
      WriteChunk(file, "IDAT", idat, IdatBytes) && WriteChunk(file, "IEND", nullptr, 0))
    return true;
  error = errno;
  return false;
}
