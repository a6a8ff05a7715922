// The window host of a build made without SDL2: there is no window, only the
// scripted run.
#include "platform/host.h"

bool InstallWindowHost(const WindowOptions&, std::string& error) {
  error = "built without a window; run with --script FILE";
  return false;
}

void CloseWindowHost() {}
