// DOS drives, names and directory searches on the host's file system: the
// one place where DOS names become host paths and host names become DOS
// names (platform.h tells the rules).
//
// A folder's DOS names are worked out from the whole folder at once: its
// entries are read, sorted by host name, given their names (own, upper-cased
// or alias) in that order, and sorted by DOS name. The same folder content
// thus always gives the same names, whatever order the host returns it in.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/platform.h"

namespace {

// A folder lists at most this many entries (as many as a DOS folder can
// hold); the rest of a larger one is left out.
constexpr size_t MaxFolderEntries = 65536;
constexpr size_t MaxComponent = 255;

struct FolderEntry {
  std::string host;
  std::string dos;
  bool directory = false;
};

// The folder of the search under way, and the folder of the last name
// lookup. Each is refilled in place, so that their storage is reused.
std::vector<FolderEntry> SearchTable;
uint32_t SearchGeneration = 0;
std::vector<FolderEntry> LookupTable;

// The current directories of A:, B:, D: and P: as host folders, each with
// the drive folder it was set under (a remapped drive starts at its root
// again).
struct DriveDir {
  std::string root;
  std::string folder;
};
DriveDir DriveDirs[4];

// The slot of DriveDirs that keeps a drive other than C:'s current directory.
DriveDir& DriveDirOf(char drive) {
  switch (drive) {
    case 'A': return DriveDirs[0];
    case 'B': return DriveDirs[1];
    case 'D': return DriveDirs[2];
    default: return DriveDirs[3];
  }
}

// Whether the shipped palettes are drive P: (DosMapShippedPalettes).
bool shippedPalettesMapped = false;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string Upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = Upper(c);
  return out;
}

// The characters of a DOS 8.3 name.
bool ShortNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// An upper-case 8.3 name: one to eight characters, then optionally a dot
// and one to three more.
bool IsShortName(const std::string& name) {
  const size_t dot = name.find('.');
  const size_t baseLength = dot == std::string::npos ? name.size() : dot;
  if (baseLength < 1 || baseLength > 8) return false;
  if (dot != std::string::npos) {
    const size_t extLength = name.size() - dot - 1;
    if (extLength < 1 || extLength > 3) return false;
  }
  for (size_t i = 0; i < name.size(); ++i)
    if (i != dot && !ShortNameChar(name[i])) return false;
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EntryExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out = real;
  std::free(real);
  return out;
}

// Whether host path `path` (a real path) lies in folder `root` (another).
bool Within(const std::string& path, const std::string& root) {
  if (root == "/") return true;
  return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

std::vector<std::string> Split(const std::string& path, char separator) {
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

// The host path of the first `count` components.
std::string Join(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count && i < parts.size(); ++i) path += "/" + parts[i];
  return path.empty() ? "/" : path;
}

std::string Child(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string HostWorkingDirectory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The real host folder of a drive; false for a drive that is not mapped or
// whose folder is not there.
bool DriveRoot(char drive, std::string& root) {
  const char* setting = nullptr;
  switch (drive) {
    case 'A': setting = std::getenv("PELMORA_DRIVE_A"); break;
    case 'B': setting = std::getenv("PELMORA_DRIVE_B"); break;
    case 'C': setting = std::getenv("PELMORA_DRIVE_C"); break;
    case 'D': setting = std::getenv("PELMORA_DRIVE_D"); break;
    case ShippedPalettesLetter:
      if (!shippedPalettesMapped || DataDirectory.empty()) return false;
      root = RealPath(DataDirectory + "/" + ShippedPalettesFolder);
      return !root.empty() && IsDirectory(root);
    default: return false;
  }
  std::string folder;
  if (setting && *setting) folder = setting;
  else if (drive == 'C') folder = "/";
  else return false;
  root = RealPath(folder);
  return !root.empty() && IsDirectory(root);
}

// ---------------------------------------------------------------- DOS names of a folder

// The alias characters of part of a host name: spaces and dots dropped,
// letters upper-cased, anything else that is not an 8.3 character "_".
std::string AliasChars(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '.') continue;
    const char u = Upper(c);
    out += ShortNameChar(u) ? u : '_';
  }
  return out;
}

struct AliasState {
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, uint32_t> next;  // per base and extension
};

// The first free alias of a host name: its first letters, "~N" and its
// extension cut to three. Empty when no number is left.
std::string MakeAlias(const std::string& host, AliasState& state) {
  const size_t dot = host.rfind('.');
  std::string base = AliasChars(dot == std::string::npos || dot == 0 ? host : host.substr(0, dot));
  std::string ext = dot == std::string::npos || dot == 0 ? std::string() : AliasChars(host.substr(dot + 1));
  if (ext.size() > 3) ext.resize(3);
  if (base.empty()) base = "_";
  if (base.size() > 6) base.resize(6);
  const std::string key = base + "." + ext;
  uint32_t& n = state.next[key];
  if (n == 0) n = 1;
  for (; n < 1000000; ++n) {
    const std::string digits = std::to_string(n);
    const size_t keep = std::min(base.size(), 7 - digits.size());
    std::string alias = base.substr(0, keep) + "~" + digits;
    if (!ext.empty()) alias += "." + ext;
    if (state.taken.insert(alias).second) {
      ++n;
      return alias;
    }
  }
  return {};
}

// The aliases handed out in each folder (by its real path) since the
// program started, by host name. An alias stays with its host entry, and the
// alias of an entry that has gone is given to no other: a name picked from a
// listing opens the entry listed under it or nothing, never another file
// that took its alias when an entry before it vanished. The aliases of
// entries long gone are forgotten only when a folder has seen very many.
using GivenAliases = std::unordered_map<std::string, std::string>;
std::unordered_map<std::string, GivenAliases> AliasesGiven;
constexpr size_t MaxGivenAliases = 4 * MaxFolderEntries;

// Give every entry of host folder `folder` its DOS name, then sort the
// table by DOS name. The `reserved` names are held by host entries that are
// not shown (a pipe, a broken link) but that a DOS name of their spelling
// still reaches.
void AssignDosNames(const std::string& folder, std::vector<FolderEntry>& table,
                    const std::vector<std::string>& reserved) {
  std::sort(table.begin(), table.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.host < b.host; });
  std::string real = RealPath(folder);
  GivenAliases& given = AliasesGiven[real.empty() ? folder : real];
  if (given.size() > MaxGivenAliases) {
    std::unordered_set<std::string> present;
    for (const FolderEntry& e : table) present.insert(e.host);
    for (auto at = given.begin(); at != given.end();) at = present.count(at->first) ? std::next(at) : given.erase(at);
  }
  AliasState state;
  state.taken.reserve((table.size() + given.size()) * 2);
  state.taken.insert(reserved.begin(), reserved.end());
  std::unordered_set<std::string> ownNames;
  for (FolderEntry& e : table)
    if (IsShortName(e.host)) {
      e.dos = e.host;
      state.taken.insert(e.dos);
      ownNames.insert(e.dos);
    }
  for (const auto& [host, alias] : given) state.taken.insert(alias);
  // An entry keeps the alias it was given, unless a host entry of that very
  // name has come since; also when its upper-case spelling has come free
  // (its holder gone), for that spelling was listed for the entry now gone.
  for (FolderEntry& e : table) {
    if (!e.dos.empty()) continue;
    const auto at = given.find(e.host);
    if (at != given.end() && !ownNames.count(at->second)) e.dos = at->second;
  }
  for (FolderEntry& e : table) {
    if (!e.dos.empty()) continue;
    const std::string upper = Upper(e.host);
    if (IsShortName(upper) && state.taken.insert(upper).second) e.dos = upper;
  }
  for (FolderEntry& e : table)
    if (e.dos.empty()) {
      e.dos = MakeAlias(e.host, state);
      if (!e.dos.empty()) given[e.host] = e.dos;
    }
  table.erase(std::remove_if(table.begin(), table.end(), [](const FolderEntry& e) { return e.dos.empty(); }),
              table.end());
  std::sort(table.begin(), table.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.dos < b.dos; });
}

// Read a folder's entries and their DOS names into `table`. The entries
// shown: files and folders, and links to them that stay in `root`. False
// when the folder cannot be read (the table is then empty).
bool ReadFolder(const std::string& folder, const std::string& root, std::vector<FolderEntry>& table) {
  table.clear();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  std::vector<std::string> reserved;
  while (dirent* entry = readdir(dir)) {
    if (table.size() >= MaxFolderEntries) break;
    const char* name = entry->d_name;
    if (name[0] == '.') continue;
    bool directory = false;
    bool shown = true;
    if (entry->d_type == DT_DIR) {
      directory = true;
    } else if (entry->d_type == DT_REG) {
      directory = false;
    } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      const std::string path = Child(folder, name);
      struct stat link, target;
      if (lstat(path.c_str(), &link) != 0) continue;  // gone since
      shown = stat(path.c_str(), &target) == 0 && (S_ISDIR(target.st_mode) || S_ISREG(target.st_mode)) &&
              (!S_ISLNK(link.st_mode) || root == "/" || Within(RealPath(path), root));
      directory = shown && S_ISDIR(target.st_mode);
    } else {
      shown = false;  // a pipe, socket or device
    }
    if (shown) table.push_back(FolderEntry{name, std::string(), directory});
    else if (IsShortName(name)) reserved.push_back(name);
  }
  closedir(dir);
  AssignDosNames(folder, table, reserved);
  return true;
}

const FolderEntry* FindDosName(const std::vector<FolderEntry>& table, const std::string& dos) {
  auto at = std::lower_bound(table.begin(), table.end(), dos,
                             [](const FolderEntry& e, const std::string& d) { return e.dos < d; });
  return at != table.end() && at->dos == dos ? &*at : nullptr;
}

// The DOS name of host entry `host` of `folder`; its upper-case form for an
// entry that has none (a hidden folder that is the working directory).
std::string DosNameOf(const std::string& folder, const std::string& host, const std::string& root) {
  ReadFolder(folder, root, LookupTable);
  for (const FolderEntry& e : LookupTable)
    if (e.host == host) return e.dos;
  return Upper(host);
}

// The host entry of `folder` that DOS name component `part` stands for (see
// platform.h for the order); `part` itself when there is none.
std::string HostComponent(const std::string& folder, const std::string& part, const std::string& root) {
  if (EntryExists(Child(folder, part))) return part;
  const std::string upper = Upper(part);
  if (upper != part && IsShortName(upper) && EntryExists(Child(folder, upper))) return upper;
  const bool listed = ReadFolder(folder, root, LookupTable);
  if (listed) {
    if (const FolderEntry* e = FindDosName(LookupTable, upper)) return e->host;
  }
  // An 8.3 name is a DOS name: one that no entry holds reaches no entry
  // listed under another name, as a file listed under it that has gone
  // would otherwise open one that differs from it only in case.
  const bool dosName = listed && IsShortName(upper);
  std::string found;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (strcasecmp(entry->d_name, part.c_str()) == 0 && (found.empty() || found > entry->d_name) &&
          !(dosName && std::any_of(LookupTable.begin(), LookupTable.end(),
                                   [&](const FolderEntry& e) { return e.host == entry->d_name; })))
        found = entry->d_name;
    closedir(dir);
  }
  return found.empty() ? part : found;
}

// A component of folder `folder` that may reach the host: none of
// / * ? : < > | ", not three or more dots, at most 255 bytes; and no control
// characters, but in the name of an entry that is there under that very
// name: a host name given as it stands (a newline in a name on the command
// line, say), for no DOS name holds one. A NUL byte never.
bool LegalComponent(const std::string& folder, const std::string& part) {
  if (part.empty() || part.size() > MaxComponent) return false;
  if (part.find_first_not_of('.') == std::string::npos) return false;
  bool control = false;
  for (char c : part) {
    if (c == '\0' || std::strchr("/*?:<>|\"", c)) return false;
    if (static_cast<unsigned char>(c) < 32) control = true;
  }
  return !control || EntryExists(Child(folder, part));
}

// The host folder a relative name starts from: for a name without drive
// letter the host's working directory; else the drive's current directory.
std::string CurrentFolder(char drive, const std::string& root, bool noDrive) {
  if (drive == 'C') {
    const std::string cwd = HostWorkingDirectory();
    return noDrive || Within(cwd, root) ? cwd : root;
  }
  const DriveDir& d = DriveDirOf(drive);
  if (d.root == root && !d.folder.empty() && Within(d.folder, root) && IsDirectory(d.folder)) return d.folder;
  return root;
}

// Whether host path `path` stays in real folder `bound`, links followed: the
// entry itself when it is there, else its folder.
bool StaysWithin(const std::string& path, const std::string& bound) {
  if (bound == "/") return true;
  if (EntryExists(path)) {
    const std::string real = RealPath(path);
    return !real.empty() && Within(real, bound);
  }
  const size_t slash = path.find_last_of('/');
  const std::string real = RealPath(slash == 0 ? "/" : path.substr(0, slash));
  return real.empty() || Within(real, bound);
}

struct Resolved {
  std::string host;
  char drive = 'C';
  std::string root;
  bool atRoot = false;  // no ".." leads further up
};

int Resolve(const std::string& name, Resolved& out) {
  std::string rest = name;
  const bool noDrive = !(rest.size() >= 2 && rest[1] == ':');
  out.drive = 'C';
  if (!noDrive) {
    out.drive = Upper(rest[0]);
    rest.erase(0, 2);
  }
  if (!DriveRoot(out.drive, out.root)) return DosError::PathNotFound;
  const std::vector<std::string> rootParts = Split(out.root, '/');
  std::vector<std::string> folder;
  size_t floor = 0;
  if (!rest.empty() && rest[0] == '\\') {
    folder = rootParts;
    floor = rootParts.size();
  } else {
    const std::string base = CurrentFolder(out.drive, out.root, noDrive);
    folder = Split(base, '/');
    floor = Within(base, out.root) ? rootParts.size() : folder.size();
  }
  for (const std::string& part : Split(rest, '\\')) {
    if (part == ".") continue;
    if (part == "..") {
      if (folder.size() <= floor) return DosError::PathNotFound;
      folder.pop_back();
      continue;
    }
    const std::string here = Join(folder, folder.size());
    if (!LegalComponent(here, part)) return DosError::PathNotFound;
    folder.push_back(HostComponent(here, part, out.root));
  }
  out.host = Join(folder, folder.size());
  out.atRoot = folder.size() == floor;
  if (!StaysWithin(out.host, Join(folder, floor))) return DosError::PathNotFound;
  return DosError::None;
}

// The DOS path of host folder `folder` on a drive whose real folder is root.
std::string DosPathOf(char drive, const std::string& root, const std::string& folder) {
  std::string path = std::string(1, drive) + ":";
  const std::vector<std::string> rootParts = Split(root, '/');
  const std::vector<std::string> parts = Split(folder, '/');
  if (!Within(folder, root) || parts.size() <= rootParts.size()) return path + "\\";
  for (size_t i = rootParts.size(); i < parts.size(); ++i)
    path += "\\" + DosNameOf(Join(parts, i), parts[i], root);
  return path;
}

// ---------------------------------------------------------------- searches

// A name or mask as DOS compares them: 8 characters of name and 3 of
// extension, blank-padded, upper case; "*" fills the rest of its field with
// "?". "." and ".." stand as they are.
void PatternOf(const std::string& text, char out[11]) {
  std::memset(out, ' ', 11);
  if (text == "." || text == "..") {
    std::memcpy(out, text.data(), text.size());
    return;
  }
  size_t i = 0;
  for (int field = 0; field < 2; ++field) {
    const int start = field == 0 ? 0 : 8, width = field == 0 ? 8 : 3;
    int n = 0;
    while (i < text.size() && text[i] != '.') {
      if (text[i] == '*') {
        while (n < width) out[start + n++] = '?';
      } else if (n < width) {
        out[start + n++] = Upper(text[i]);
      }
      ++i;
    }
    if (i < text.size()) ++i;  // the dot between the fields
  }
}

bool Matches(const char pattern[11], const std::string& name) {
  char padded[11];
  PatternOf(name, padded);
  for (int i = 0; i < 11; ++i)
    if (pattern[i] != '?' && pattern[i] != padded[i]) return false;
  return true;
}

bool LegalPattern(const std::string& pattern) {
  if (pattern.empty() || pattern.size() > MaxComponent) return false;
  for (char c : pattern)
    if (static_cast<unsigned char>(c) < 32 || std::strchr("/:<>|\"\\", c)) return false;
  return true;
}

void PackDateTime(time_t when, uint16_t& date, uint16_t& time) {
  struct tm t;
  if (!localtime_r(&when, &t) || t.tm_year < 80) {
    date = 1 << 5 | 1;  // 1 January 1980, the earliest DOS date
    time = 0;
    return;
  }
  const int year = std::min(t.tm_year - 80, 127);
  date = static_cast<uint16_t>(year << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
  time = static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
}

// Fill the found-entry fields of `s` from host entry `path`; false when it
// is gone or is neither a file nor a folder.
bool Describe(const std::string& path, const std::string& name, DosSearch& s) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) return false;
  s.name = name;
  s.attribute = S_ISDIR(info.st_mode) ? DosAttribute::Directory : DosAttribute::Archive;
  if (!(info.st_mode & S_IWUSR)) s.attribute |= DosAttribute::ReadOnly;
  const unsigned long long size = S_ISDIR(info.st_mode) ? 0 : static_cast<unsigned long long>(info.st_size);
  s.size = size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
  PackDateTime(info.st_mtime, s.date, s.time);
  return true;
}

// Whether the attribute mask lets an entry through: hidden, system and
// directory entries only when their bits are in it.
bool Allowed(uint8_t attribute, uint8_t mask) {
  const uint8_t special = DosAttribute::Hidden | DosAttribute::System | DosAttribute::Directory;
  return (attribute & special & ~mask) == 0;
}

// The next matching entry of a search: the work of DosFindNext.
int NextEntry(DosSearch& s) {
  if (s.folder.empty()) return DosError::NoMoreFiles;
  while (s.dots > 0) {
    const bool self = s.dots == 2;
    --s.dots;
    const std::string name = self ? "." : "..";
    if (!Matches(s.pattern, name) || !Allowed(DosAttribute::Directory, s.attributes)) continue;
    const size_t slash = s.folder.find_last_of('/');
    const std::string where = self ? s.folder : (slash == 0 ? "/" : s.folder.substr(0, slash));
    if (Describe(where, name, s)) return DosError::None;
  }
  if (s.generation != SearchGeneration) {
    // Another search has used the table since: read this one's folder again
    // and go on after the last name given.
    ReadFolder(s.folder, s.root, SearchTable);
    s.generation = ++SearchGeneration;
  }
  auto at = std::upper_bound(SearchTable.begin(), SearchTable.end(), s.last,
                             [](const std::string& d, const FolderEntry& e) { return d < e.dos; });
  for (; at != SearchTable.end(); ++at) {
    s.last = at->dos;
    if (!Matches(s.pattern, at->dos)) continue;
    if (!Allowed(at->directory ? DosAttribute::Directory : 0, s.attributes)) continue;
    if (!Describe(Child(s.folder, at->host), at->dos, s)) continue;  // gone since
    if (s.readOnly) s.attribute |= DosAttribute::ReadOnly;
    if (!Allowed(s.attribute, s.attributes)) continue;
    return DosError::None;
  }
  return DosError::NoMoreFiles;
}

}  // namespace

int DosResolveName(const std::string& name, std::string& hostPath) {
  if (name.find('/') != std::string::npos) return DosError::PathNotFound;
  Resolved r;
  const int error = Resolve(name, r);
  if (error == DosError::None) hostPath = r.host;
  return error;
}

bool DosHostPath(const std::string& name, std::string& hostPath) {
  if (name.find('/') != std::string::npos) {
    hostPath = name;
    return true;
  }
  return DosResolveName(name, hostPath) == DosError::None;
}

std::string DosCurrentDirOf(char drive) {
  drive = Upper(drive);
  if ((drive < 'A' || drive > 'D') && drive != ShippedPalettesLetter) return {};
  std::string root;
  if (!DriveRoot(drive, root)) return {};
  return DosPathOf(drive, root, CurrentFolder(drive, root, false));
}

std::string DosCurrentDir() { return DosCurrentDirOf('C'); }

int DosSetCurrentDir(const std::string& name) {
  if (name.find('/') != std::string::npos) return DosError::PathNotFound;
  Resolved r;
  if (const int error = Resolve(name, r)) return error;
  if (!IsDirectory(r.host)) return DosError::PathNotFound;
  if (r.drive == 'C') {
    if (chdir(r.host.c_str()) != 0) return errno == EACCES ? DosError::AccessDenied : DosError::PathNotFound;
    return DosError::None;
  }
  if (access(r.host.c_str(), X_OK) != 0) return DosError::AccessDenied;
  DriveDirOf(r.drive) = DriveDir{r.root, r.host};
  return DosError::None;
}

void DosMapShippedPalettes(bool on) { shippedPalettesMapped = on; }

bool DosOnReadOnlyDrive(const std::string& name) {
  if (name.find('/') != std::string::npos || name.size() < 2 || name[1] != ':') return false;
  if (Upper(name[0]) != ShippedPalettesLetter) return false;
  std::string root;
  return DriveRoot(ShippedPalettesLetter, root);
}

void DosResetDirs() {
  for (DriveDir& d : DriveDirs) d = DriveDir{};
  SearchTable.clear();
  LookupTable.clear();
  AliasesGiven.clear();
}

int DosFindFirst(const std::string& mask, uint8_t attributes, DosSearch& s) {
  s = DosSearch{};
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosFindFirst")) return fault == DosFaultShort ? DosError::DiskWrite : fault;
  if (mask.find('/') != std::string::npos) return DosError::PathNotFound;
  size_t split = mask.find_last_of('\\');
  if (split == std::string::npos && mask.size() >= 2 && mask[1] == ':') split = 1;
  const std::string folderName = split == std::string::npos ? std::string() : mask.substr(0, split + 1);
  const std::string pattern = split == std::string::npos ? mask : mask.substr(split + 1);
  Resolved r;
  if (const int error = Resolve(folderName, r)) return error;
  if (!IsDirectory(r.host)) return DosError::PathNotFound;
  if (!LegalPattern(pattern)) return pattern.empty() ? DosError::NoMoreFiles : DosError::PathNotFound;
  s.folder = r.host;
  s.root = r.root;
  PatternOf(pattern, s.pattern);
  s.attributes = attributes;
  s.dots = r.atRoot ? 0 : 2;
  s.readOnly = r.drive == ShippedPalettesLetter;
  ReadFolder(s.folder, s.root, SearchTable);
  s.generation = ++SearchGeneration;
  return NextEntry(s);
}

int DosFindNext(DosSearch& s) {
  if (DosFaultArmed)
    if (const int fault = DosFaultHit("DosFindNext")) return fault == DosFaultShort ? DosError::DiskWrite : fault;
  return NextEntry(s);
}
