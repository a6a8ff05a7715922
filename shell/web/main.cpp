// The web build's program: the run as in a window, and the page told when it
// has ended.
#include "platform/host.h"
#include "shell/options.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const int exitCode = HostMain(argc, argv, RunProgram, ReadStartSettings);
  WebProgramEnded(exitCode);
  return exitCode;
}
