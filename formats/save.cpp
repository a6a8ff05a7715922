// Writing a file through a scratch file in its folder, two files as one
// commit, and finishing what a stopped save left.
#include "formats/save.h"

#include <cstring>
#include <vector>

#include "platform/platform.h"

const char* const ScratchPrefix = ".pelmora-save-";

namespace {

const char ScratchExtension[] = ".tmp";
const char RecordExtension[] = ".rec";
const char RecordHeading[] = "pelmora save record\n";
// A record names two renames of paths of at most 4096 bytes each.
constexpr uint32_t RecordLimit = 4 * 4110 + 64;
// A scratch file older than this is let go even when a process of its
// number runs (another one, given the number of a run long gone).
constexpr uint32_t StaleSeconds = 3600;
// Tries of a free scratch name before the save gives up: only another
// program's file of exactly that name takes one.
constexpr uint32_t NameTries = 100;

// The number of this run's next scratch file or record.
uint32_t nextNumber = 1;

std::string Number(uint32_t n) { return std::to_string(n); }

std::string EntryName(uint32_t number, const char* extension) {
  return std::string(ScratchPrefix) + Number(HostProcessId()) + "-" + Number(number) + extension;
}

// The host path of entry `name` of host folder `folder`.
std::string InFolder(const std::string& folder, const std::string& name) {
  return (folder == "/" ? std::string() : folder) + "/" + name;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string OwnNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The decimal number of at most `most` digits at `at` of `text`, `at`
// moved past it: false when there is no digit there.
bool ReadDigits(const std::string& text, size_t& at, size_t most, uint64_t& value) {
  const size_t start = at;
  value = 0;
  while (at < text.size() && at - start < most && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + static_cast<uint64_t>(text[at++] - '0');
  return at > start;
}

// A name of ours, "PREFIX<pid>-<number><extension>": the process number in
// `pid` and the extension's kind in `record`. False for any other name.
bool ParseEntryName(const std::string& name, uint32_t& pid, bool& record) {
  const size_t prefix = std::strlen(ScratchPrefix);
  if (name.compare(0, prefix, ScratchPrefix) != 0) return false;
  size_t at = prefix;
  uint64_t process = 0, number = 0;
  if (!ReadDigits(name, at, 10, process) || process > 0xFFFFFFFFu || at >= name.size() || name[at++] != '-' ||
      !ReadDigits(name, at, 10, number) || number > 0xFFFFFFFFu)
    return false;
  pid = static_cast<uint32_t>(process);
  const std::string rest = name.substr(at);
  if (rest == ScratchExtension) {
    record = false;
    return true;
  }
  if (rest == RecordExtension) {
    record = true;
    return true;
  }
  return false;
}

// Left by a save that is no longer under way: of this run (whose saves
// run one at a time and not now), of a process that has ended, or too old.
bool Stale(uint32_t pid, const DosHostEntry& entry) {
  return pid == HostProcessId() || !HostProcessRunning(pid) || entry.ageSeconds > StaleSeconds;
}

// A fresh scratch file in host folder `folder`, created and closed, its name
// in `scratch`: 0 or what failed.
int CreateScratch(const std::string& folder, std::string& scratch) {
  for (uint32_t tries = 0; tries < NameTries; ++tries) {
    scratch = ScratchName(folder, nextNumber++);
    DosFile file;
    const int created = DosCreateNew(file, scratch, 1);
    if (created == DosError::FileExists) continue;
    // The folder is there but no file can be made in it: say why.
    if (created == DosError::AccessDenied) return SaveFolderNotWritable;
    if (created == DosError::DiskWrite) return SaveDiskFull;
    if (created != DosError::None) return created;
    const int closed = DosClose(file);
    if (closed != DosError::None) DosErase(scratch);
    return closed;
  }
  return DosError::AccessDenied;
}

// The new contents of a file written whole and flushed under a fresh
// scratch name in `folder`, kept in `scratch`: 0, or what failed with no
// scratch file left.
int WriteScratch(const std::string& folder, int (*write)(const std::string& scratch), std::string& scratch) {
  const int created = CreateScratch(folder, scratch);
  if (created != DosError::None) return created;
  int written = write(scratch);
  if (written == DosError::None) written = DosCommit(scratch);
  if (written != DosError::None) DosErase(scratch);
  return written;
}

// The scratch file takes the name; on a failure it goes.
int ReplaceByScratch(const std::string& scratch, const std::string& name) {
  const int renamed = DosRenameReplacing(scratch, name);
  if (renamed != DosError::None) DosErase(scratch);
  return renamed;
}

// ---------------------------------------------------------------- the record

// FNV-1a over the record's text, so that a record cut anywhere, or written
// over by anything, does not read as whole.
uint32_t Checksum(const std::string& text) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

std::string Hex(uint32_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = digits[value & 15];
  return out;
}

// Two renames, each from a scratch file to the host path of the file it
// replaces, in the order they are made.
struct Renames {
  std::string from[2];
  std::string to[2];
};

// The heading, then each path as its length in decimal, a line end, its
// bytes and a line end; then the checksum of all that as a line of its own.
std::string RecordText(const Renames& r) {
  std::string text = RecordHeading;
  for (int i = 0; i < 2; ++i)
    for (const std::string* path : {&r.from[i], &r.to[i]})
      text += Number(static_cast<uint32_t>(path->size())) + "\n" + *path + "\n";
  return text + Hex(Checksum(text)) + "\n";
}

// The renames of a whole record's text: false for a text cut short or that
// is not a record.
bool ParseRecord(const std::string& text, Renames& r) {
  const size_t heading = std::strlen(RecordHeading);
  if (text.size() < heading + 9 || text.compare(0, heading, RecordHeading) != 0) return false;
  const std::string body = text.substr(0, text.size() - 9);
  if (text.back() != '\n' || text.substr(text.size() - 9, 8) != Hex(Checksum(body))) return false;
  size_t at = heading;
  auto path = [&](std::string& out) {
    uint64_t length = 0;
    if (!ReadDigits(body, at, 5, length) || length == 0 || at >= body.size() || body[at++] != '\n' ||
        body.size() - at < length + 1)
      return false;
    out = body.substr(at, length);
    at += length;
    return body[at++] == '\n';
  };
  for (int i = 0; i < 2; ++i)
    if (!path(r.from[i]) || !path(r.to[i])) return false;
  return at == body.size();
}

// The record written whole and flushed, with its folder, under `name`: 0, or
// what failed with no record left (as far as an erase can).
int WriteRecord(const std::string& name, const std::string& text) {
  DosFile file;
  const int created = DosCreateNew(file, name, 1);
  if (created != DosError::None) return created;
  int result = DosWrite(file, text.data(), static_cast<uint32_t>(text.size()));
  const int closed = DosClose(file);
  if (result == DosError::None) result = closed;
  if (result == DosError::None) result = DosCommit(name);
  if (result == DosError::None) result = DosCommitFolder(FolderOf(name));
  if (result != DosError::None) DosErase(name);
  return result;
}

// The text of the file `name`, at most RecordLimit bytes (one more tells a
// file that is larger): 0 or what failed.
int ReadRecord(const std::string& name, std::string& text) {
  DosFile file;
  const int opened = DosOpen(file, name, 1);
  if (opened != DosError::None) return opened;
  uint32_t size = 0;
  int result = DosFileSize(file, size);
  if (result == DosError::None) {
    text.assign(size > RecordLimit ? RecordLimit + 1 : size, '\0');
    if (!text.empty()) result = DosRead(file, &text[0], static_cast<uint32_t>(text.size()));
  }
  const int closed = DosClose(file);
  return result != DosError::None ? result : closed;
}

// A source named by a record that is one of our own scratch files, there
// now: a plain file of this user's, of the record's run, in the folder of
// the file it is to replace. Anything else a record names is not touched,
// whatever the record says, so a record that is not ours renames nothing.
bool ScratchThere(const std::string& from, const std::string& to, uint32_t pid) {
  uint32_t fromPid = 0;
  bool record = true;
  if (!ParseEntryName(OwnNameOf(from), fromPid, record) || record || fromPid != pid) return false;
  std::string folder;
  return DosSaveFolder(to, folder) && folder == FolderOf(from) && DosOwnHostFile(from);
}

enum class Outcome { Done, Pending };

// The record's renames carried out: each one whose scratch file is still
// there, in order. The first is made before the second, so a first scratch
// file still there beside a second one gone means a save stopped before its
// renames whose second scratch file has since been cleared away: the first
// goes too, and both files stay old. Pending when a rename failed (the
// record is kept, to be tried again). The scratch files it renamed, erased
// or still needs go into `handled`.
Outcome CarryOut(const Renames& r, uint32_t pid, std::vector<std::string>& handled) {
  bool there[2];
  for (int i = 0; i < 2; ++i) there[i] = ScratchThere(r.from[i], r.to[i], pid);
  if (there[0] && !there[1]) {
    DosErase(r.from[0]);
    handled.push_back(r.from[0]);
    return Outcome::Done;
  }
  for (int i = 0; i < 2; ++i) {
    if (!there[i]) continue;
    handled.push_back(r.from[i]);
    if (DosRenameReplacing(r.from[i], r.to[i]) != DosError::None) {
      if (i == 0) handled.push_back(r.from[1]);
      return Outcome::Pending;
    }
  }
  for (int i = 0; i < 2; ++i)
    if (there[i] && (i == 0 || FolderOf(r.from[1]) != FolderOf(r.from[0]))) DosCommitFolder(FolderOf(r.from[i]));
  return Outcome::Done;
}

// An erase that fails is tried once more: a record or scratch file left
// behind would otherwise wait for the next save.
void EraseLeft(const std::string& name) {
  if (DosErase(name) != DosError::None) DosErase(name);
}

}  // namespace

const char* SaveErrorText(int result) {
  switch (result) {
    case SaveFolderNotWritable: return "the folder is not writable";
    case SaveDiskFull: return "the disk is full";
    default: return DosErrorText(result);
  }
}

std::string ScratchName(const std::string& folder, uint32_t number) {
  return InFolder(folder, EntryName(number, ScratchExtension));
}

void FinishSavesIn(const std::string& folder) {
  std::vector<DosHostEntry> entries;
  if (DosListHostEntries(folder, ScratchPrefix, entries) != DosError::None) return;
  // The records first, so that no scratch file a record still needs is
  // cleared away.
  std::vector<std::string> handled;
  bool keepScratch = false;
  for (const DosHostEntry& e : entries) {
    uint32_t pid = 0;
    bool record = false;
    if (!e.ownFile || !ParseEntryName(e.name, pid, record) || !record || !Stale(pid, e)) continue;
    const std::string path = InFolder(folder, e.name);
    std::string text;
    if (ReadRecord(path, text) != DosError::None) {
      // Not read this time: what it names may still be needed.
      keepScratch = true;
      continue;
    }
    Renames r;
    // A record cut short was stopped before its renames: it goes, and so
    // do its scratch files, as any others of a run that has ended.
    if (ParseRecord(text, r) && CarryOut(r, pid, handled) == Outcome::Pending) {
      keepScratch = true;
      continue;
    }
    EraseLeft(path);
  }
  if (keepScratch) return;
  for (const DosHostEntry& e : entries) {
    uint32_t pid = 0;
    bool record = true;
    if (!e.ownFile || !ParseEntryName(e.name, pid, record) || record || !Stale(pid, e)) continue;
    const std::string path = InFolder(folder, e.name);
    bool done = false;
    for (const std::string& h : handled) done = done || h == path;
    if (!done) DosErase(path);
  }
}

void FinishSavesFor(const std::string& name) {
  std::string folder;
  if (DosIsFolder(name) ? DosFullHostPath(name, folder) : DosSaveFolder(name, folder)) FinishSavesIn(folder);
}

int SaveReplacing(const std::string& name, int (*write)(const std::string& scratch)) {
  // A file that may not be written is refused before anything is made.
  if (DosReadOnly(name)) return DosError::AccessDenied;
  std::string folder;
  if (!DosSaveFolder(name, folder)) return DosError::PathNotFound;
  FinishSavesIn(folder);
  std::string scratch;
  const int written = WriteScratch(folder, write, scratch);
  if (written != DosError::None) return written;
  return ReplaceByScratch(scratch, name);
}

int SaveReplacingBoth(const std::string& first, int (*writeFirst)(const std::string& scratch),
                      const std::string& second, int (*writeSecond)(const std::string& scratch),
                      bool& firstReplaced) {
  firstReplaced = false;
  if (DosReadOnly(first) || DosReadOnly(second) || DosIsFolder(first) || DosIsFolder(second))
    return DosError::AccessDenied;
  Renames r;
  std::string folders[2];
  if (!DosSaveFolder(first, folders[0]) || !DosSaveFolder(second, folders[1]) || !DosFullHostPath(first, r.to[0]) ||
      !DosFullHostPath(second, r.to[1]))
    return DosError::PathNotFound;
  const bool twoFolders = folders[1] != folders[0];
  FinishSavesIn(folders[0]);
  if (twoFolders) FinishSavesIn(folders[1]);
  int result = WriteScratch(folders[0], writeFirst, r.from[0]);
  if (result != DosError::None) return result;
  result = WriteScratch(folders[1], writeSecond, r.from[1]);
  if (result != DosError::None) {
    DosErase(r.from[0]);
    return result;
  }
  // The record goes into each folder that holds a scratch file of the pair,
  // so that clearing either folder first carries it out.
  const std::string text = RecordText(r);
  const uint32_t number = nextNumber++;
  const std::string records[2] = {InFolder(folders[0], EntryName(number, RecordExtension)),
                                  InFolder(folders[1], EntryName(number, RecordExtension))};
  result = WriteRecord(records[0], text);
  if (result == DosError::None && twoFolders) {
    result = WriteRecord(records[1], text);
    if (result != DosError::None) DosErase(records[0]);
  }
  if (result != DosError::None) {
    DosErase(r.from[0]);
    DosErase(r.from[1]);
    return result;
  }
  result = DosRenameReplacing(r.from[0], first);
  if (result != DosError::None) {
    // Nothing is replaced: the records go first, so that what is left
    // if an erase fails is never carried out by half.
    DosErase(records[0]);
    if (twoFolders) DosErase(records[1]);
    DosErase(r.from[0]);
    DosErase(r.from[1]);
    return result;
  }
  firstReplaced = true;
  result = DosRenameReplacing(r.from[1], second);
  if (result != DosError::None) result = DosRenameReplacing(r.from[1], second);
  // Still not: the records and the second scratch file stay, and the next
  // save, start or load in either folder makes the rename.
  if (result != DosError::None) return result;
  // The renames reach the disk before the records go.
  DosCommitFolder(folders[0]);
  if (twoFolders) DosCommitFolder(folders[1]);
  EraseLeft(records[0]);
  if (twoFolders) EraseLeft(records[1]);
  return DosError::None;
}

int WriteWholeFile(const std::string& name, const void* bytes, uint32_t length) {
  DosFile file;
  const int created = DosCreate(file, name, 1);
  if (created != DosError::None) return created;
  const int written = DosWrite(file, bytes, length);
  const int closed = DosClose(file);
  return written != DosError::None ? written : closed;
}
