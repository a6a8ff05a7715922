// The DOS name layer on any folder content. The input is a list of host
// names separated by "/" or NUL (the two bytes a host name cannot hold); a
// name whose first byte is 1 is made a folder, any other a file that holds
// its own host name. They are made in a private folder mapped as drive D:,
// which is then listed through the DOS directory search. Every DOS name must
// be a valid upper-case 8.3 name, unique, the same at a second listing, and
// open its own host entry; entries beginning with "." must not be listed.
// Each input name is also resolved as a DOS name on D:, which must be
// refused or stay inside the drive's folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

constexpr size_t MaxNames = 64;
std::string Drive;  // the host folder of D:

void RemoveDriveContent() {
  DIR* dir = opendir(Drive.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(dir))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  closedir(dir);
  for (const std::string& n : names) {
    const std::string path = Drive + "/" + n;
    if (unlink(path.c_str()) != 0) rmdir(path.c_str());
  }
}

void RemoveAll() {
  RemoveDriveContent();
  rmdir(Drive.c_str());
  rmdir(FuzzFolder.c_str());
}

// An upper-case 8.3 name, checked here on its own terms.
bool ValidShortName(const std::string& name) {
  static const std::string extra = "!#$%&'()-@^_`{}~";
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (const std::string& part : {base, ext})
    for (char c : part)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c != 0 && extra.find(c) != std::string::npos)))
        return false;
  return true;
}

struct Listed {
  std::string name;
  uint8_t attribute;
  bool operator==(const Listed& o) const { return name == o.name && attribute == o.attribute; }
};

std::vector<Listed> ListDrive() {
  std::vector<Listed> all;
  DosSearch s;
  for (int e = DosFindFirst("D:\\*.*", DosAttribute::AnyEntry, s); e == 0; e = DosFindNext(s))
    all.push_back({s.name, s.attribute});
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelmora-names-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  FuzzFolder = pattern;
  Drive = pattern + "/drive";
  if (mkdir(Drive.c_str(), 0755) != 0) {
    std::perror("mkdir");
    std::abort();
  }
  setenv("PELMORA_DRIVE_D", Drive.c_str(), 1);
  std::atexit(RemoveAll);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RemoveDriveContent();
  std::vector<std::string> inputs;
  std::string part;
  for (size_t i = 0; i <= size && inputs.size() < MaxNames; ++i) {
    if (i == size || data[i] == '/' || data[i] == 0) {
      if (!part.empty()) inputs.push_back(part);
      part.clear();
    } else {
      part += static_cast<char>(data[i]);
    }
  }

  // Make the entries; what the host refuses (too long, a duplicate) is left out.
  std::map<std::string, bool> made;  // host name -> is a folder
  for (const std::string& input : inputs) {
    const bool folder = input[0] == 1 && input.size() > 1;
    const std::string name = folder ? input.substr(1) : input;
    if (name == "." || name == ".." || name.size() > 255 || made.count(name)) continue;
    const std::string path = Drive + "/" + name;
    if (folder) {
      if (mkdir(path.c_str(), 0755) != 0) continue;
    } else {
      const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
      if (fd < 0) continue;
      const bool whole = write(fd, name.data(), name.size()) == static_cast<ssize_t>(name.size());
      close(fd);
      if (!whole) FuzzFail("a host file could not be written");
    }
    made[name] = folder;
  }
  size_t visible = 0;
  for (const auto& m : made) visible += m.first[0] != '.';

  const std::vector<Listed> first = ListDrive();
  if (ListDrive() != first) FuzzFail("a second listing of an unchanged folder differs");
  if (first.size() != visible) FuzzFail("the listing does not hold every entry not beginning with a dot");

  std::set<std::string> names, opened;
  for (const Listed& entry : first) {
    if (!ValidShortName(entry.name)) FuzzFail("a DOS name is not a valid upper-case 8.3 name");
    if (!names.insert(entry.name).second) FuzzFail("a DOS name is not unique in its folder");
    std::string host;
    if (DosResolveName("D:\\" + entry.name, host) != 0) FuzzFail("a listed name does not resolve");
    if (host.compare(0, Drive.size() + 1, Drive + "/") != 0) FuzzFail("a listed name resolves outside its folder");
    const std::string hostName = host.substr(Drive.size() + 1);
    auto m = made.find(hostName);
    if (m == made.end()) FuzzFail("a listed name resolves to an entry that was not made");
    if (!opened.insert(hostName).second) FuzzFail("two DOS names resolve to one host entry");
    if (entry.attribute != (m->second ? DosAttribute::Directory : DosAttribute::Archive))
      FuzzFail("a listed entry has the wrong attribute byte");
    if (m->second) continue;
    DosFile f;
    if (DosOpen(f, "d:\\" + entry.name, 1) != 0) FuzzFail("a listed file does not open");
    uint32_t length = 0;
    DosFileSize(f, length);
    std::string content(length, '\0');
    if (length != hostName.size() || DosRead(f, content.data(), length) != 0 || content != hostName)
      FuzzFail("a DOS name opens another file than its own");
    DosClose(f);
  }

  // Any text as a DOS name on D: is refused or stays in the drive's folder.
  for (const std::string& input : inputs) {
    std::string host;
    if (DosResolveName("D:\\" + input, host) != 0) continue;
    if (host != Drive && host.compare(0, Drive.size() + 1, Drive + "/") != 0)
      FuzzFail("a DOS name resolved outside its drive's folder");
    if (host.find("/../") != std::string::npos ||
        (host.size() >= 3 && host.compare(host.size() - 3, 3, "/..") == 0))
      FuzzFail("a resolved host path climbs with ..");
  }
  return 0;
}
