// Where the run-time data files are found when the working directory does
// not have them.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/host.h"

#ifndef PELMORA_DATA_DIR
#define PELMORA_DATA_DIR ""
#endif

namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// A setting first; then the folder beside the program, so that a copied or
// installed program finds its own files before the build's it came from.
std::string FindDataDirectory(const std::string& programPath) {
  if (const char* setting = std::getenv("PELMORA_DATA"); setting && *setting) return setting;
  const size_t slash = programPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : programPath.substr(0, slash);
  for (const std::string& candidate : {folder + "/data", folder + "/../share/pelmora"})
    if (IsFolder(candidate)) return candidate;
  if (IsFolder(PELMORA_DATA_DIR)) return PELMORA_DATA_DIR;
  return {};
}
