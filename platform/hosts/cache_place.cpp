// Where the program keeps on the host what belongs to no picture: the undo
// history's older steps and the record of a run to recover.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

std::string Absolute(const char* setting) {
  if (!setting || setting[0] != '/') return {};
  std::string folder = setting;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The folders that lead to `folder` and it, made as far as they are
// missing, for the user alone; false when one cannot be made.
bool MakeFolders(const std::string& folder) {
  for (size_t next = 1; next <= folder.size(); ++next) {
    if (next < folder.size() && folder[next] != '/') continue;
    const std::string part = folder.substr(0, next);
    struct stat info;
    if (stat(part.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return false;
      continue;
    }
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// The real path of the host's working directory, empty when it cannot be
// had.
std::string WorkingFolder() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  char* real = realpath(buffer.data(), nullptr);
  if (!real) return buffer.data();
  std::string path = real;
  std::free(real);
  return path;
}

}  // namespace

std::string CacheRoot() {
  std::string root = Absolute(std::getenv("PELMORA_CACHE"));
  if (!root.empty()) return root;
  root = Absolute(std::getenv("XDG_CACHE_HOME"));
  if (!root.empty()) return root == "/" ? "/pelmora" : root + "/pelmora";
  const std::string home = Absolute(std::getenv("HOME"));
  if (home.empty()) return {};
  return (home == "/" ? std::string() : home) + "/.cache/pelmora";
}

std::string CacheFolderName(const std::string& folder) {
  // The folder's own name, as far as it is made of plain characters, then
  // a hash of its whole path (64-bit FNV-1a), so that each folder has one
  // name and a long path gives a short one.
  const size_t slash = folder.find_last_of('/');
  const std::string own = slash == std::string::npos ? folder : folder.substr(slash + 1);
  std::string name;
  for (char c : own) {
    if (name.size() == 32) break;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || (c == '.' && !name.empty());
    name += plain ? c : '_';
  }
  if (name.empty()) name = "root";
  uint64_t hash = 14695981039346656037ull;
  for (char c : folder) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  static const char digits[] = "0123456789abcdef";
  name += '-';
  for (int shift = 60; shift >= 0; shift -= 4) name += digits[(hash >> shift) & 15];
  return name;
}

std::string WorkingFolderCache() {
  const std::string root = CacheRoot();
  const std::string working = WorkingFolder();
  if (root.empty() || working.empty()) return {};
  const std::string folder = root + "/" + CacheFolderName(working);
  return MakeFolders(folder) ? folder : std::string();
}
