// LoadPal on any file: the whole input is the file.
#include <cstring>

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

  if (size < 768) {
    if (error != DosError::DiskRead) FuzzFail("a file shorter than 768 bytes did not give 100");
    if (std::memcmp(before, DacTable, sizeof DacTable) != 0) FuzzFail("a failed load changed the DAC");
    return 0;
  }
  if (error != DosError::None) FuzzFail("a file of 768 bytes or more did not load");
  // Entry i takes bytes 3 * i to 3 * i + 2, and the low six bits count: 255 loads as 63, 64 as 0.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      if (DacTable[i][c] != (data[3 * i + c] & 63)) FuzzFail("a DAC entry differs from its file bytes");
  return 0;
}
