// DOS files on the host's file system. DOS names (drive letter, backslashes,
// any case) are turned into host paths here and nowhere else: drive C: is the
// host's root, a name is matched without regard to case against the entries
// of its host folder, and a name that does not exist keeps the spelling it
// was given, so that a file created under it has that name.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

// Carries out DOS file calls on C streams and host file functions, and gives each outcome as a
// DosError number. DosOpen and DosCreate fill a DosFile through OpenWith; reads, writes, seeks and
// size queries then work on its handle, counted in records of its recordSize, until DosClose.
// While DosFaultArmed is set, each of these calls, and erase and rename too, asks DosFaultHit
// before its own checks. DataFileName uses this folder as the second place to look for a file.
std::string DataDirectory;

namespace {

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Links are followed, so a link whose target is gone counts as absent.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string HostWorkingDirectory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The entry of `folder` whose name equals `name` without regard to case;
// the name as given when there is none.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  const std::string exact = folder == "/" ? "/" + name : folder + "/" + name;
  if (Exists(exact)) return name;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::vector<std::string> SplitComponents(const std::string& path, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == separator) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// An errno of a failed open as the DOS error number.
int OpenError(int error, const std::string& hostPath) {
  switch (error) {
    case ENOENT: {
      const size_t slash = hostPath.find_last_of('/');
      const std::string parent = slash == std::string::npos ? "." : hostPath.substr(0, slash ? slash : 1);
      return IsDirectory(parent) ? DosError::FileNotFound : DosError::PathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
      return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::TooManyOpenFiles;
    default:
      return DosError::AccessDenied;
  }
}

}  // namespace

const char* DosErrorText(int error) {
  switch (error) {
    case DosError::FileNotFound: return "file not found";
    case DosError::PathNotFound: return "path not found";
    case DosError::TooManyOpenFiles: return "too many open files";
    case DosError::AccessDenied: return "access denied";
    case DosError::DiskRead: return "disk read error";
    case DosError::DiskWrite: return "disk write error";
    case DosError::FileNotOpen: return "file not open";
    default: return "file error";
  }
}

std::string DosCurrentDir() {
  std::string dir = "C:";
  const std::vector<std::string> parts = SplitComponents(HostWorkingDirectory(), '/');
  if (parts.empty()) return dir + "\\";
  for (const std::string& part : parts) {
    dir += '\\';
    for (char c : part) dir += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return dir;
}

bool DosHostPath(const std::string& name, std::string& hostPath) {
  if (name.find('/') != std::string::npos) {
    hostPath = name;
    return true;
  }
  std::string rest = name;
  std::vector<std::string> folder;  // host components from the root
  bool relative = true;
  if (rest.size() >= 2 && rest[1] == ':') {
    const char drive = static_cast<char>(rest[0] & ~0x20);
    if (drive != 'C') return false;
    rest.erase(0, 2);
    // A drive without a path means the current directory of that drive.
  }
  if (!rest.empty() && rest[0] == '\\') relative = false;
  if (relative) folder = SplitComponents(HostWorkingDirectory(), '/');

  const std::vector<std::string> parts = SplitComponents(rest, '\\');
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      if (!folder.empty()) folder.pop_back();
      continue;
    }
    std::string here = "/";
    for (size_t k = 0; k < folder.size(); ++k) here += (k ? "/" : "") + folder[k];
    folder.push_back(MatchEntry(here, part));
  }
  hostPath = "/";
  for (size_t k = 0; k < folder.size(); ++k) hostPath += (k ? "/" : "") + folder[k];
  return true;
}

std::string DataFileName(const std::string& bareName) {
  std::string hostPath;
  // The name itself is returned, not the host path, since the later open resolves it again. The
  // fallback below contains a "/", which DosHostPath passes through as a host path.
  if (DosHostPath(bareName, hostPath) && Exists(hostPath) && !IsDirectory(hostPath)) return bareName;
  if (DataDirectory.empty()) return bareName;
  return DataDirectory + "/" + bareName;
}

namespace {

int OpenWith(DosFile& file, const std::string& name, uint16_t recordSize, const char* mode,
             bool writable) {
  if (file.handle) DosClose(file);
  std::string hostPath;
  if (!DosHostPath(name, hostPath)) return DosError::PathNotFound;
  if (IsDirectory(hostPath)) return DosError::AccessDenied;
  std::FILE* handle = std::fopen(hostPath.c_str(), mode);
  if (!handle) return OpenError(errno, hostPath);
  file.handle = handle;
  file.recordSize = recordSize ? recordSize : 1;
  file.writable = writable;
  return DosError::None;
}

}  // namespace

int DosOpen(DosFile& file, const std::string& name, uint16_t recordSize) {
  return OpenWith(file, name, recordSize, "rb", false);
}

int DosCreate(DosFile& file, const std::string& name, uint16_t recordSize) {
  return OpenWith(file, name, recordSize, "w+b", true);
}

int DosRead(DosFile& file, void* records, uint32_t count) {
  if (!file.handle) return DosError::FileNotOpen;
  const size_t want = size_t{count} * file.recordSize;
  if (want == 0) return DosError::None;
  const size_t got = std::fread(records, 1, want, file.handle);
  return got == want ? DosError::None : DosError::DiskRead;
}

int DosWrite(DosFile& file, const void* records, uint32_t count) {
  if (!file.handle) return DosError::FileNotOpen;
  if (!file.writable) return DosError::AccessDenied;
  const size_t want = size_t{count} * file.recordSize;
  if (want == 0) return DosError::None;
  const size_t put = std::fwrite(records, 1, want, file.handle);
  return put == want ? DosError::None : DosError::DiskWrite;
}

int DosSeek(DosFile& file, uint32_t record) {
  if (!file.handle) return DosError::FileNotOpen;
  const long offset = static_cast<long>(record) * file.recordSize;
  return std::fseek(file.handle, offset, SEEK_SET) == 0 ? DosError::None : DosError::DiskRead;
}

int DosFileSize(DosFile& file, uint32_t& records) {
  if (!file.handle) return DosError::FileNotOpen;
  if (std::fflush(file.handle) != 0) return DosError::DiskWrite;
  struct stat info;
  if (fstat(fileno(file.handle), &info) != 0) return DosError::DiskRead;
  const unsigned long long size = static_cast<unsigned long long>(info.st_size) / file.recordSize;
  records = size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
  return DosError::None;
}

int DosClose(DosFile& file) {
  if (!file.handle) return DosError::FileNotOpen;
  const bool failed = std::fclose(file.handle) != 0;
  file.handle = nullptr;
  return failed && file.writable ? DosError::DiskWrite : DosError::None;
}

int DosErase(const std::string& name) {
  std::string hostPath;
  if (!DosHostPath(name, hostPath)) return DosError::PathNotFound;
  if (IsDirectory(hostPath)) return DosError::AccessDenied;
  if (unlink(hostPath.c_str()) == 0) return DosError::None;
  return OpenError(errno, hostPath);
}

int DosRename(const std::string& from, const std::string& to) {
  std::string fromPath, toPath;
  if (!DosHostPath(from, fromPath) || !DosHostPath(to, toPath)) return DosError::PathNotFound;
  if (!Exists(fromPath)) return OpenError(ENOENT, fromPath);
  // DOS renames only to a name that is free.
  if (Exists(toPath)) return DosError::AccessDenied;
  if (std::rename(fromPath.c_str(), toPath.c_str()) == 0) return DosError::None;
  return OpenError(errno, toPath);
}

int DosRenameReplacing(const std::string& from, const std::string& to) {
  std::string fromPath, toPath;
  if (!DosHostPath(from, fromPath) || !DosHostPath(to, toPath)) return DosError::PathNotFound;
  if (!Exists(fromPath)) return OpenError(ENOENT, fromPath);
  if (IsDirectory(fromPath) || IsDirectory(toPath)) return DosError::AccessDenied;
  if (std::rename(fromPath.c_str(), toPath.c_str()) == 0) return DosError::None;
  return OpenError(errno, toPath);
}
