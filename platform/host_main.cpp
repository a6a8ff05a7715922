// The start of a run: host options are taken off the command line, the host
// they choose is installed, and the program runs until it ends.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/host.h"
#include "platform/platform.h"

#ifndef PELMORA_DATA_DIR
#define PELMORA_DATA_DIR ""
#endif

namespace {

constexpr int UsageError = 64;

void PrintUsage(std::ostream& out) {
  out << "Usage: pelmora [options] [PICTURE]\n"
         "A paint program for one 256-colour picture of up to 320 by 200 pixels.\n"
         "PICTURE is a DPC or PCX picture to open.\n\n"
         "Options:\n"
         "  --scale N      window scale (default: the largest that fits, at least 2)\n"
         "  --aspect       show 4:3 pixels, as a VGA monitor did\n"
         "  --fullscreen   start in full screen (Alt+Enter toggles)\n"
         "  --script FILE  run without a window, driven by the script FILE (- for\n"
         "                 standard input)\n"
         "  --help         show this help\n"
         "  --version      show the version\n";
}

bool IsDirectory(const std::string& path) {
  // A path that does not exist counts as no folder, so the callers go on to fopen and report its
  // error instead.
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder of the data files: a setting, the build's folder, or the one
// installed beside the program.
std::string FindDataDirectory(const char* argv0) {
  if (const char* setting = std::getenv("PELMORA_DATA")) return setting;
  if (IsDirectory(PELMORA_DATA_DIR)) return PELMORA_DATA_DIR;
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string exe = length > 0 ? std::string(self, static_cast<size_t>(length)) : argv0;
  const size_t slash = exe.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : exe.substr(0, slash);
  for (const std::string& candidate : {folder + "/data", folder + "/../share/pelmora"})
    if (IsDirectory(candidate)) return candidate;
  return {};
}

bool ReadScript(const std::string& name, std::string& text) {
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::stringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

}  // namespace

int HostMain(int argc, char** argv, void (*program)()) {
  std::string scriptName;
  bool scripted = false;
  WindowOptions window;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) {
      arguments.push_back(arg);
      continue;
    }
    if (arg == "--help") {
      PrintUsage(std::cout);
      return 0;
    }
    if (arg == "--version") {
      std::cout << ProgramTitle << " version " << ProgramVersion << '\n';
      return 0;
    }
    if (arg == "--aspect") {
      window.aspect = true;
    } else if (arg == "--fullscreen") {
      window.fullscreen = true;
    } else if (arg == "--scale" || arg == "--script") {
      if (i + 1 >= argc) {
        std::cerr << "pelmora: " << arg << " needs a value\n";
        return UsageError;
      }
      const std::string value = argv[++i];
      if (arg == "--script") {
        scripted = true;
        scriptName = value;
      } else {
        char* end = nullptr;
        const long scale = std::strtol(value.c_str(), &end, 10);
        if (*end || scale < 1 || scale > 16) {
          std::cerr << "pelmora: --scale needs a whole number from 1 to 16\n";
          return UsageError;
        }
        window.scale = static_cast<int>(scale);
      }
    } else {
      std::cerr << "pelmora: unknown option " << arg << "\n";
      PrintUsage(std::cerr);
      return UsageError;
    }
  }

  PlatformReset();
  ProgramArguments = arguments;
  DataDirectory = FindDataDirectory(argv[0]);

  if (scripted) {
    std::string text, error;
    if (!ReadScript(scriptName, text)) {
      std::cerr << "pelmora: cannot read the script " << scriptName << "\n";
      return UsageError;
    }
    if (!ScriptLoad(text, error)) {
      std::cerr << error << "\n";
      return UsageError;
    }
    InstallScriptHost();
  } else {
    std::string error;
    if (!InstallWindowHost(window, error)) {
      std::cerr << "pelmora: " << error << "\n";
      return 1;
    }
  }

  int exitCode = 0;
  try {
    program();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  if (!scripted) CloseWindowHost();
  std::cout << std::flush;
  return exitCode;
}
