// DOS files on the host's file system: open, create, records, erase and
// rename. Names reach the host through DosHostPath (dirs.cpp), the one
// place where DOS names become host paths.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/platform.h"

std::string DataDirectory;

namespace {

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A pipe or socket is never opened: the open of a pipe would wait for ever
// for its other end.
bool IsPipe(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A file that DOS would refuse to write: its read-only bit (no write
// permission for its owner) is set, or this user may not write it.
bool ReadOnly(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return !(info.st_mode & S_IWUSR) || access(path.c_str(), W_OK) != 0;
}

// The file that `path` leads to: itself, or the end of the chain of links
// that starts there, also where that end does not exist yet (a new file is
// then created there). A chain that loops or runs too long ends at the last
// link reached, which a rename then replaces like a file.
std::string LinkTarget(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    char buffer[4096];
    const ssize_t length = readlink(at.c_str(), buffer, sizeof buffer - 1);
    if (length <= 0) return at;
    const std::string next(buffer, static_cast<size_t>(length));
    if (next[0] == '/') {
      at = next;
    } else {
      const size_t slash = at.find_last_of('/');
      at = slash == std::string::npos ? next : at.substr(0, slash + 1) + next;
    }
  }
  return at;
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
    case ELOOP:
      return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::TooManyOpenFiles;
    // No room for the entry or its first bytes: DOS says so as a failed
    // write, not as a refusal.
    case ENOSPC:
    case EDQUOT:
      return DosError::DiskWrite;
    // EACCES, EPERM and EROFS among them: the folder or the file may not be
    // written.
    default:
      return DosError::AccessDenied;
  }
}

// The error that a call failed on purpose gives (platform.h, failing file
// calls): a short call gives `shortError`.
int FaultError(int fault, int shortError = DosError::DiskWrite) {
  return fault == DosFaultShort ? shortError : fault;
}

// A rename to another file system, which the host cannot make in one step:
// the file is copied to a scratch file beside the target, which then
// replaces the target in one rename, and only then is the source removed.
// 0, or the DOS error of what failed; on a failure the target and the
// source are as they were (the scratch file gone).
int MoveAcross(const std::string& fromPath, const std::string& target, mode_t mode) {
  const size_t slash = target.find_last_of('/');
  std::string scratch = (slash == std::string::npos ? std::string(".") : target.substr(0, slash ? slash : 1)) +
                        "/.pelmora-move-XXXXXX";
  const int out = mkstemp(scratch.data());
  if (out < 0) return DosError::AccessDenied;
  const int in = open(fromPath.c_str(), O_RDONLY | O_CLOEXEC);
  bool whole = in >= 0;
  char buffer[65536];
  while (whole) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      whole = errno == EINTR;
      continue;
    }
    for (ssize_t put = 0; put < got && whole;) {
      const ssize_t n = write(out, buffer + put, static_cast<size_t>(got - put));
      if (n < 0 && errno != EINTR) whole = false;
      if (n > 0) put += n;
    }
  }
  if (in >= 0) close(in);
  whole = fchmod(out, mode & 07777) == 0 && close(out) == 0 && whole;
  if (!whole || std::rename(scratch.c_str(), target.c_str()) != 0) {
    unlink(scratch.c_str());
    return in < 0 ? DosError::AccessDenied : DosError::DiskWrite;
  }
  unlink(fromPath.c_str());
  return DosError::None;
}

// Close a handle; true when the close failed.
bool CloseHandle(DosFile& file) {
  const bool failed = std::fclose(file.handle) != 0;
  file.handle = nullptr;
  return failed;
}

}  // namespace

const char* DosErrorText(int error) {
  switch (error) {
    case DosError::FileNotFound: return "file not found";
    case DosError::PathNotFound: return "path not found";
    case DosError::TooManyOpenFiles: return "too many open files";
    case DosError::AccessDenied: return "access denied";
    case DosError::NoMoreFiles: return "no more files";
    case DosError::FileExists: return "file exists";
    case DosError::DiskRead: return "disk read error";
    case DosError::DiskWrite: return "disk write error";
    case DosError::FileNotOpen: return "file not open";
    default: return "file error";
  }
}

std::string DataFileName(const std::string& bareName) {
  std::string hostPath;
  if (DosHostPath(bareName, hostPath) && Exists(hostPath) && !IsDirectory(hostPath)) return bareName;
  if (DataDirectory.empty()) return bareName;
  return DataDirectory + "/" + bareName;
}

namespace {

int OpenWith(DosFile& file, const std::string& name, uint16_t recordSize, const char* mode,
             bool writable) {
  if (file.handle) CloseHandle(file);
  std::string hostPath;
  if (!DosHostPath(name, hostPath)) return DosError::PathNotFound;
  if (IsDirectory(hostPath) || IsPipe(hostPath)) return DosError::AccessDenied;
  if (writable && (ReadOnly(hostPath) || DosOnReadOnlyDrive(name))) return DosError::AccessDenied;
  std::FILE* handle = std::fopen(hostPath.c_str(), mode);
  if (!handle) return OpenError(errno, hostPath);
  file.handle = handle;
  file.recordSize = recordSize ? recordSize : 1;
  file.writable = writable;
  return DosError::None;
}

}  // namespace

int DosOpen(DosFile& file, const std::string& name, uint16_t recordSize) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosOpen", &name)) return FaultError(fault);
  return OpenWith(file, name, recordSize, "rb", false);
}

int DosCreate(DosFile& file, const std::string& name, uint16_t recordSize) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosCreate", &name)) return FaultError(fault);
  return OpenWith(file, name, recordSize, "w+b", true);
}

int DosCreateNew(DosFile& file, const std::string& name, uint16_t recordSize) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosCreateNew", &name)) return FaultError(fault);
  if (file.handle) CloseHandle(file);
  std::string hostPath;
  if (!DosHostPath(name, hostPath)) return DosError::PathNotFound;
  if (DosOnReadOnlyDrive(name)) return DosError::AccessDenied;
  // O_EXCL fails on any entry of the name, a dangling link among them.
  const int fd = open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? DosError::FileExists : OpenError(errno, hostPath);
  std::FILE* handle = fdopen(fd, "w+b");
  if (!handle) {
    close(fd);
    unlink(hostPath.c_str());
    return DosError::TooManyOpenFiles;
  }
  file.handle = handle;
  file.recordSize = recordSize ? recordSize : 1;
  file.writable = true;
  return DosError::None;
}

int DosRead(DosFile& file, void* records, uint32_t count) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosRead")) {
      // Cut short: the first half of what was asked for.
      if (fault == DosFaultShort && file.handle)
        (void)std::fread(records, 1, size_t{count} * file.recordSize / 2, file.handle);
      return FaultError(fault, DosError::DiskRead);
    }
  if (!file.handle) return DosError::FileNotOpen;
  const size_t want = size_t{count} * file.recordSize;
  if (want == 0) return DosError::None;
  const size_t got = std::fread(records, 1, want, file.handle);
  return got == want ? DosError::None : DosError::DiskRead;
}

int DosWrite(DosFile& file, const void* records, uint32_t count) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosWrite")) {
      // A full disk: the first half of the bytes go down.
      if (fault == DosFaultShort && file.handle && file.writable)
        (void)std::fwrite(records, 1, size_t{count} * file.recordSize / 2, file.handle);
      return FaultError(fault);
    }
  if (!file.handle) return DosError::FileNotOpen;
  if (!file.writable) return DosError::AccessDenied;
  const size_t want = size_t{count} * file.recordSize;
  if (want == 0) return DosError::None;
  const size_t put = std::fwrite(records, 1, want, file.handle);
  return put == want ? DosError::None : DosError::DiskWrite;
}

int DosSeek(DosFile& file, uint32_t record) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosSeek")) return FaultError(fault);
  if (!file.handle) return DosError::FileNotOpen;
  const long offset = static_cast<long>(record) * file.recordSize;
  return std::fseek(file.handle, offset, SEEK_SET) == 0 ? DosError::None : DosError::DiskRead;
}

int DosFileSize(DosFile& file, uint32_t& records) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosFileSize")) return FaultError(fault);
  if (!file.handle) return DosError::FileNotOpen;
  if (std::fflush(file.handle) != 0) return DosError::DiskWrite;
  struct stat info;
  if (fstat(fileno(file.handle), &info) != 0) return DosError::DiskRead;
  const unsigned long long size = static_cast<unsigned long long>(info.st_size) / file.recordSize;
  records = size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
  return DosError::None;
}

int DosClose(DosFile& file) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosClose")) {
      if (!file.handle) return FaultError(fault);
      // The handle goes all the same; of a file written through it only the
      // first half reached the disk.
      struct stat info;
      if (file.writable && std::fflush(file.handle) == 0 && fstat(fileno(file.handle), &info) == 0)
        (void)ftruncate(fileno(file.handle), info.st_size / 2);
      CloseHandle(file);
      return FaultError(fault);
    }
  if (!file.handle) return DosError::FileNotOpen;
  const bool failed = CloseHandle(file);
  return failed && file.writable ? DosError::DiskWrite : DosError::None;
}

int DosErase(const std::string& name) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosErase")) return FaultError(fault);
  std::string hostPath;
  if (!DosHostPath(name, hostPath)) return DosError::PathNotFound;
  if (IsDirectory(hostPath) || DosOnReadOnlyDrive(name)) return DosError::AccessDenied;
  if (unlink(hostPath.c_str()) == 0) return DosError::None;
  return OpenError(errno, hostPath);
}

int DosRename(const std::string& from, const std::string& to) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosRename")) return FaultError(fault);
  std::string fromPath, toPath;
  if (!DosHostPath(from, fromPath) || !DosHostPath(to, toPath)) return DosError::PathNotFound;
  if (!Exists(fromPath)) return OpenError(ENOENT, fromPath);
  // DOS renames only to a name that is free.
  if (Exists(toPath) || DosOnReadOnlyDrive(from) || DosOnReadOnlyDrive(to)) return DosError::AccessDenied;
  if (std::rename(fromPath.c_str(), toPath.c_str()) == 0) return DosError::None;
  return OpenError(errno, toPath);
}

int DosRenameReplacing(const std::string& from, const std::string& to) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosRenameReplacing")) return FaultError(fault);
  std::string fromPath, toPath;
  if (!DosHostPath(from, fromPath) || !DosHostPath(to, toPath)) return DosError::PathNotFound;
  if (!Exists(fromPath)) return OpenError(ENOENT, fromPath);
  const std::string target = LinkTarget(toPath);
  if (IsDirectory(fromPath) || IsDirectory(target) || ReadOnly(target) || DosOnReadOnlyDrive(from) ||
      DosOnReadOnlyDrive(to))
    return DosError::AccessDenied;
  struct stat old;
  if (stat(target.c_str(), &old) == 0) {
    // The owner first: a change of owner may clear the set-id bits, which
    // the mode then puts back. An owner the user may not give is left, and
    // so is a group the user is not in.
    if (chown(fromPath.c_str(), old.st_uid, old.st_gid) != 0) (void)chown(fromPath.c_str(), static_cast<uid_t>(-1), old.st_gid);
    if (chmod(fromPath.c_str(), old.st_mode & 07777) != 0) return OpenError(errno, fromPath);
  }
  if (std::rename(fromPath.c_str(), target.c_str()) == 0) return DosError::None;
  if (errno == EXDEV) {
    struct stat source;
    if (stat(fromPath.c_str(), &source) != 0) return OpenError(errno, fromPath);
    return MoveAcross(fromPath, target, source.st_mode);
  }
  return OpenError(errno, target);
}

bool DosReadOnly(const std::string& name) {
  std::string hostPath;
  return DosHostPath(name, hostPath) && (ReadOnly(LinkTarget(hostPath)) || DosOnReadOnlyDrive(name));
}

bool DosFileExists(const std::string& name) {
  std::string hostPath;
  struct stat info;
  return DosHostPath(name, hostPath) && stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DosIsFolder(const std::string& name) {
  std::string hostPath;
  return DosHostPath(name, hostPath) && IsDirectory(hostPath);
}

namespace {

// The folder part of a host path: everything before its last "/" ("/" for
// a file at the root, "." for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// An fsync that a file system without it (a pipe, some network and
// in-memory systems) refuses is no failure: there is nothing to flush.
bool SyncRefused(int error) { return error == EINVAL || error == EROFS || error == ENOTSUP; }

}  // namespace

int DosCommit(const std::string& name) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosCommit")) return FaultError(fault);
  std::string hostPath;
  if (!DosHostPath(name, hostPath)) return DosError::PathNotFound;
  if (IsDirectory(hostPath) || IsPipe(hostPath)) return DosError::AccessDenied;
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return OpenError(errno, hostPath);
  const bool failed = fsync(fd) != 0 && !SyncRefused(errno);
  close(fd);
  return failed ? DosError::DiskWrite : DosError::None;
}

int DosCommitFolder(const std::string& folder) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosCommitFolder")) return FaultError(fault);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return OpenError(errno, folder + "/.");
  const bool failed = fsync(fd) != 0 && !SyncRefused(errno);
  close(fd);
  return failed ? DosError::DiskWrite : DosError::None;
}

bool DosFullHostPath(const std::string& name, std::string& hostPath) {
  if (!DosHostPath(name, hostPath)) return false;
  if (!hostPath.empty() && hostPath[0] == '/') return true;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return false;
  const std::string base = cwd;
  std::string rest = hostPath;
  while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
  hostPath = base == "/" ? "/" + rest : base + "/" + rest;
  return true;
}

bool DosSaveFolder(const std::string& name, std::string& hostFolder) {
  std::string hostPath;
  if (!DosFullHostPath(name, hostPath)) return false;
  // The folder as the host knows it, every link and ".." of its path
  // followed, when it is there.
  hostFolder = FolderOf(LinkTarget(hostPath));
  char real[PATH_MAX];
  if (realpath(hostFolder.c_str(), real)) hostFolder = real;
  return true;
}

int DosListHostEntries(const std::string& folder, const std::string& prefix, std::vector<DosHostEntry>& entries) {
  entries.clear();
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosListHostEntries")) return FaultError(fault);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return DosError::PathNotFound;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    DosHostEntry e;
    e.name = entry->d_name;
    struct stat info;
    const std::string path = folder + "/" + e.name;
    if (lstat(path.c_str(), &info) == 0) {
      e.ownFile = S_ISREG(info.st_mode) && info.st_uid == geteuid();
      e.ageSeconds = info.st_mtime < now ? static_cast<uint32_t>(now - info.st_mtime) : 0;
    }
    entries.push_back(e);
  }
  closedir(dir);
  return DosError::None;
}

bool DosOwnHostFile(const std::string& hostPath) {
  struct stat info;
  return lstat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

uint32_t HostProcessId() { return static_cast<uint32_t>(getpid()); }

bool HostProcessRunning(uint32_t id) {
  if (id == 0 || id > 0x7FFFFFFFu) return false;
  // Another user's process answers EPERM: it is there all the same.
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}
