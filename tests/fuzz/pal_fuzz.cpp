// LoadPal on any file: the whole input is the file.
#include <cstring>

#include "display/mode.h"
#include "formats/pal.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

// The DAC carries over from one input to the next, so its state is copied before each load; a
// refused load is compared with this copy.
uint8_t before[256][3];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteFuzzFile(data, size);
  std::memcpy(before, DacTable, sizeof DacTable);
  const int error = LoadPal(path);

  // A short file of whole entries sets those entries where short palettes
  // do; any other file shorter than 768 bytes is refused.
  const bool shortWhole = ShortPalettesSetTheirEntries() && size >= 3 && size < 768 && size % 3 == 0;
  if (size < 768 && !shortWhole) {
    if (error != DosError::DiskRead) FuzzFail("a file shorter than 768 bytes, not of whole entries, did not give 100");
    if (std::memcmp(before, DacTable, sizeof DacTable) != 0) FuzzFail("a failed load changed the DAC");
    return 0;
  }
  if (error != DosError::None) FuzzFail("a file of whole entries did not load");
  const size_t entries = size < 768 ? size / 3 : 256;
  for (size_t i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) {
      const uint8_t want = i < entries ? static_cast<uint8_t>(data[3 * i + c] & 63) : before[i][c];
      if (DacTable[i][c] != want) FuzzFail("a DAC entry differs from its file bytes, or one past them changed");
    }
  return 0;
}
