// The start of a run: host options are taken off the command line, the host
// they choose is installed, and the program runs until it ends.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/hosts/record.h"

namespace {

constexpr int UsageError = 64;
// A run whose recording could not be written to the end.
constexpr int CannotWrite = 74;

void PrintUsage(std::ostream& out) {
  out << "Usage: pelmora [options] [PICTURE]\n"
         "A paint program for one 256-colour picture of up to 320 by 200 pixels.\n"
         "PICTURE is a DPC, KRX, PCX or (but with --classic) PNG picture to open.\n\n"
         "Options:\n"
         "  --scale N      window scale (default: the largest that fits the screen)\n"
         "  --aspect       show 4:3 pixels, as a VGA monitor did\n"
         "  --fullscreen   start in full screen (Alt+Enter toggles)\n"
         "  --renderer R   how the window is drawn: auto (the GPU where there is\n"
         "                 one, else the window's surface), surface, accelerated\n"
         "  --script FILE  run without a window, driven by the script FILE (- for\n"
         "                 standard input)\n"
         "  --record FILE  write every input of the run in the window to FILE, as a\n"
         "                 script that --script FILE replays\n"
         "  --settings FILE  read and write the settings in FILE (default in the\n"
         "                 window: $XDG_CONFIG_HOME/pelmora/settings; a script run\n"
         "                 reads none without it)\n"
         "  --classic      the program exactly as it was: the tools, menu entries\n"
         "                 and strokes added since left out\n"
         "  --planned      the planned program even when the settings say classic\n"
         "                 (so that Other Opts can turn classic off again)\n"
         "  --help         show this help\n"
         "  --version      show the version\n";
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The program's own file, as the kernel has it; argv[0] when it cannot say.
std::string ProgramPath(const char* argv0) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  return length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string(argv0);
}

// The script's text; false with the reason in `why`.
bool ReadScript(const std::string& name, std::string& text, std::string& why) {
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  if (IsDirectory(name)) {
    why = "it is a folder";
    return false;
  }
  std::FILE* in = std::fopen(name.c_str(), "rb");
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  char chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) text.append(chunk, got);
  const bool failed = std::ferror(in) != 0;
  const int error = errno;
  std::fclose(in);
  if (failed) {
    why = std::strerror(error);
    return false;
  }
  return true;
}

// The recording's file, opened for writing; null with the reason in `why`.
std::FILE* OpenRecording(const std::string& name, std::string& why) {
  if (IsDirectory(name)) {
    why = "it is a folder";
    return nullptr;
  }
  std::FILE* out = std::fopen(name.c_str(), "w");
  if (!out) why = std::strerror(errno);
  return out;
}

// True when `a` and `b` name the same existing file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The settings that change what the program finds on its drives, as they
// are set now.
std::vector<std::string> DriveSettings() {
  std::vector<std::string> settings;
  for (const char* name : {"PELMORA_DRIVE_A", "PELMORA_DRIVE_B", "PELMORA_DRIVE_C", "PELMORA_DRIVE_D"})
    if (const char* value = std::getenv(name)) settings.push_back(std::string(name) + "=" + value);
  return settings;
}

}  // namespace

int HostMain(int argc, char** argv, void (*program)(), void (*readSettings)(HostStartSettings&)) {
  std::string scriptName, recordName, settingsName;
  bool scripted = false, recording = false, classic = false, planned = false, settingsNamed = false;
  bool scaleGiven = false, aspectGiven = false, fullscreenGiven = false;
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
      aspectGiven = true;
    } else if (arg == "--classic") {
      classic = true;
    } else if (arg == "--planned") {
      planned = true;
    } else if (arg == "--fullscreen") {
      window.fullscreen = true;
      fullscreenGiven = true;
    } else if (arg == "--scale" || arg == "--script" || arg == "--record" || arg == "--renderer" ||
               arg == "--settings") {
      if (i + 1 >= argc) {
        std::cerr << "pelmora: " << arg << " needs a value\n";
        return UsageError;
      }
      const std::string value = argv[++i];
      if (arg == "--script") {
        scripted = true;
        scriptName = value;
      } else if (arg == "--settings") {
        if (value.empty() || IsDirectory(value)) {
          std::cerr << "pelmora: --settings needs the name of a file\n";
          return UsageError;
        }
        settingsNamed = true;
        settingsName = value;
      } else if (arg == "--record") {
        if (value.empty() || value == "-") {
          std::cerr << "pelmora: --record needs the name of a file to write\n";
          return UsageError;
        }
        recording = true;
        recordName = value;
      } else if (arg == "--renderer") {
        if (value == "auto") {
          window.renderer = WindowRenderer::Automatic;
        } else if (value == "surface") {
          window.renderer = WindowRenderer::Surface;
        } else if (value == "accelerated") {
          window.renderer = WindowRenderer::Accelerated;
        } else {
          std::cerr << "pelmora: --renderer needs auto, surface or accelerated\n";
          return UsageError;
        }
      } else {
        char* end = nullptr;
        const long scale = std::strtol(value.c_str(), &end, 10);
        if (*end || scale < 1 || scale > 16) {
          std::cerr << "pelmora: --scale needs a whole number from 1 to 16\n";
          return UsageError;
        }
        window.scale = static_cast<int>(scale);
        scaleGiven = true;
      }
    } else {
      std::cerr << "pelmora: unknown option " << arg << "\n";
      PrintUsage(std::cerr);
      return UsageError;
    }
  }

  if (classic && planned) {
    std::cerr << "pelmora: --classic and --planned ask for two programs; give one\n";
    return UsageError;
  }
  if (recording && scripted) {
    std::cerr << "pelmora: --record records a run in the window; a scripted run has its script\n";
    return UsageError;
  }
  if (recording && !arguments.empty() && SameFile(recordName, arguments[0])) {
    std::cerr << "pelmora: the recording " << recordName << " would replace the picture " << arguments[0] << "\n";
    return UsageError;
  }

  PlatformReset();
  ProgramArguments = arguments;
  DataDirectory = FindDataDirectory(ProgramPath(argv[0]));
  // A scripted run gives the same result on every machine: it reads the
  // user's settings only when told to.
  SettingsPathNamed = settingsNamed;
  SettingsPath = settingsNamed ? settingsName : scripted ? std::string() : DefaultSettingsPath();
  // A path of the host's, as the file calls take it ("./" before a bare
  // name, so that it is never read as a DOS name).
  if (!SettingsPath.empty() && SettingsPath.find('/') == std::string::npos) SettingsPath = "./" + SettingsPath;
  if (readSettings && !SettingsPath.empty()) {
    HostStartSettings chosen;
    readSettings(chosen);
    if (!scaleGiven) window.scale = chosen.scale;
    if (!aspectGiven) window.aspect = chosen.aspect;
    if (!fullscreenGiven) window.fullscreen = chosen.fullscreen;
    // The settings' classic program, unless this run asks for the planned
    // one: the classic program has no Options to turn it off again.
    if (chosen.classic && !planned) classic = true;
  }
  HostClassic = classic;

  if (scripted) {
    std::string text, error, why;
    if (!ReadScript(scriptName, text, why)) {
      std::cerr << "pelmora: cannot read the script " << scriptName << ": " << why << "\n";
      return UsageError;
    }
    if (!ScriptLoad(text, error)) {
      std::cerr << error << "\n";
      return UsageError;
    }
    InstallScriptHost();
  } else {
    std::FILE* record = nullptr;
    if (recording) {
      std::string why;
      record = OpenRecording(recordName, why);
      if (!record) {
        std::cerr << "pelmora: cannot write the recording " << recordName << ": " << why << "\n";
        return UsageError;
      }
    }
    std::string error;
    if (!InstallWindowHost(window, error)) {
      if (record) std::fclose(record);
      std::cerr << "pelmora: " << error << "\n";
      return 1;
    }
    if (record)
      RunRecorder.Start(record, RecordingHeader(std::vector<std::string>(argv, argv + argc), DriveSettings(),
                                                recordName, arguments));
  }

  int exitCode = 0;
  try {
    program();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  if (!scripted) CloseWindowHost();
  std::cout << std::flush;
  // The recording ends with the run, however it ended: its last lines are
  // written out before the process goes.
  if (RunRecorder.active() && !RunRecorder.Finish(exitCode)) {
    std::cerr << "pelmora: cannot write the recording " << recordName << ": " << std::strerror(RunRecorder.error())
              << "\n";
    if (exitCode == 0) exitCode = CannotWrite;
  }
  return exitCode;
}
