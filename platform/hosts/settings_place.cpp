// Where the settings file lives on the host.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

std::string SettingsPath;
bool SettingsPathNamed = false;

std::string DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    folder = std::string(home) + "/.config";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/pelmora/settings";
}

int MakeSettingsFolders(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  if (cut == std::string::npos || cut == 0) return DosError::None;
  const std::string folder = path.substr(0, cut);
  for (size_t next = 1; next <= folder.size(); ++next) {
    if (next < folder.size() && folder[next] != '/') continue;
    const std::string part = folder.substr(0, next);
    struct stat info;
    if (stat(part.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return DosError::PathNotFound;
      continue;
    }
    // The user's own configuration: a folder only they may read.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return DosError::PathNotFound;
  }
  return DosError::None;
}
