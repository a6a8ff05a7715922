// The script parser on any text. ScriptLoad takes the script's text (the host
// reads the file into it), so the input is passed to it as it stands; the
// parsed script is not run, as its commands write files at the paths they
// name.
#include <string>

#include "fuzz_support.h"
#include "platform/host.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!ScriptLoad(text, error) && error.compare(0, 12, "script line ") != 0)
    FuzzFail("a rejected script's error does not name its line");
  return 0;
}
