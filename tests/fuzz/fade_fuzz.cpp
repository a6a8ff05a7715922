// The fade's read of a palette file: FadeIn of any file, in any number of
// steps, from any DAC. A file that cannot be read whole leaves the DAC as it
// was; one that can ends with every entry the file's bytes (their low 6
// bits), whatever the steps on the way. Input: the number of steps (a signed
// byte, so that 0 and negative counts come up), the DAC to start from (768
// bytes, low 6 bits kept), then the file.
#include <cstring>

#include "display/palette.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

uint8_t before[256][3];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const int16_t steps = static_cast<int8_t>(Take8(in));
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) DacTable[i][c] = static_cast<uint8_t>(Take8(in) & 63);
  const std::string& path = WriteFuzzFile(in.data, in.size);
  std::memcpy(before, DacTable, sizeof DacTable);

  const int error = FadeIn(path, steps);
  if (in.size < 768) {
    if (error != DosError::DiskRead) FuzzFail("a file shorter than 768 bytes did not give 100");
    if (std::memcmp(before, DacTable, sizeof DacTable) != 0) FuzzFail("a failed fade changed the DAC");
    return 0;
  }
  if (error != DosError::None) FuzzFail("a file of 768 bytes or more did not fade in");
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      if (DacTable[i][c] != (in.data[3 * i + c] & 63)) FuzzFail("a DAC entry differs from its file bytes");
  return 0;
}
