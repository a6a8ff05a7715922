#include "platform/host.h"
#include "shell/options.h"
#include "shell/shell.h"

int main(int argc, char** argv) { return HostMain(argc, argv, RunProgram, ReadStartSettings); }
