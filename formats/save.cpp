// Writing a file through a scratch file in its folder.
#include "formats/save.h"

#include "platform/platform.h"

namespace {

const char ScratchFile[] = "PELMSAVE.TMP";
const char SpareScratchFile[] = "PELMSAV2.TMP";

bool SameNameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    if (x != b[i]) return false;
  }
  return i == a.size() && b[i] == '\0';
}

// A fresh scratch file for `name`, created and closed, its name in
// `scratch`: 0 or what failed.
int CreateScratch(const std::string& name, std::string& scratch) {
  // A name that is taken goes to the next. So does one that cannot be
  // reached (a link of the user's that leads nowhere), but when no name can,
  // the folder itself is missing, and that is the answer.
  int unreachable = DosError::None;
  for (int attempt = 0; attempt < ScratchAttempts; ++attempt) {
    scratch = ScratchName(name, attempt);
    DosFile file;
    const int created = DosCreateNew(file, scratch, 1);
    if (created == DosError::FileExists) continue;
    if (created == DosError::PathNotFound) {
      unreachable = created;
      continue;
    }
    if (created != DosError::None) return created;
    const int closed = DosClose(file);
    if (closed != DosError::None) DosErase(scratch);
    return closed;
  }
  return unreachable != DosError::None ? unreachable : DosError::AccessDenied;
}

}  // namespace

std::string ScratchName(const std::string& name, int attempt) {
  const size_t cut = name.find_last_of("\\/:");
  const std::string folder = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
  if (attempt > 0) {
    const char digits[] = {static_cast<char>('0' + attempt / 100 % 10), static_cast<char>('0' + attempt / 10 % 10),
                           static_cast<char>('0' + attempt % 10), '\0'};
    return folder + "PELMS" + digits + ".TMP";
  }
  // Saving under the scratch file's own name must not write over the old
  // file in place.
  return folder + (SameNameIgnoringCase(file, ScratchFile) ? SpareScratchFile : ScratchFile);
}

namespace {

// The new contents of `name` written whole under a fresh scratch name, kept
// in `scratch`: 0, or what failed with no scratch file left.
int WriteScratch(const std::string& name, int (*write)(const std::string& scratch), std::string& scratch) {
  const int created = CreateScratch(name, scratch);
  if (created != DosError::None) return created;
  const int written = write(scratch);
  if (written != DosError::None) DosErase(scratch);
  return written;
}

// The scratch file takes the name; on a failure it goes.
int ReplaceByScratch(const std::string& scratch, const std::string& name) {
  const int renamed = DosRenameReplacing(scratch, name);
  if (renamed != DosError::None) DosErase(scratch);
  return renamed;
}

}  // namespace

int SaveReplacing(const std::string& name, int (*write)(const std::string& scratch)) {
  // A file that may not be written is refused before anything is made.
  if (DosReadOnly(name)) return DosError::AccessDenied;
  std::string scratch;
  const int written = WriteScratch(name, write, scratch);
  if (written != DosError::None) return written;
  return ReplaceByScratch(scratch, name);
}

int SaveReplacingBoth(const std::string& first, int (*writeFirst)(const std::string& scratch),
                      const std::string& second, int (*writeSecond)(const std::string& scratch),
                      bool& firstReplaced) {
  firstReplaced = false;
  if (DosReadOnly(first) || DosReadOnly(second)) return DosError::AccessDenied;
  std::string firstScratch, secondScratch;
  int result = WriteScratch(first, writeFirst, firstScratch);
  if (result != DosError::None) return result;
  // The first scratch file stands in the folder now, so the second one's
  // name is another.
  result = WriteScratch(second, writeSecond, secondScratch);
  if (result != DosError::None) {
    DosErase(firstScratch);
    return result;
  }
  result = ReplaceByScratch(firstScratch, first);
  if (result != DosError::None) {
    DosErase(secondScratch);
    return result;
  }
  firstReplaced = true;
  return ReplaceByScratch(secondScratch, second);
}

int WriteWholeFile(const std::string& name, const void* bytes, uint32_t length) {
  DosFile file;
  const int created = DosCreate(file, name, 1);
  if (created != DosError::None) return created;
  const int written = DosWrite(file, bytes, length);
  const int closed = DosClose(file);
  return written != DosError::None ? written : closed;
}
