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

}  // namespace

std::string ScratchName(const std::string& name) {
  const size_t cut = name.find_last_of("\\/:");
  const std::string folder = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
  // Saving under the scratch file's own name must not write over the old
  // file in place.
  return folder + (SameNameIgnoringCase(file, ScratchFile) ? SpareScratchFile : ScratchFile);
}

int SaveReplacing(const std::string& name, int (*write)(const std::string& scratch)) {
  const std::string scratch = ScratchName(name);
  const int written = write(scratch);
  if (written != DosError::None) {
    // Whatever the writer left of the scratch goes; a scratch name taken by
    // a folder is refused by the erase and stays.
    DosErase(scratch);
    return written;
  }
  const int renamed = DosRenameReplacing(scratch, name);
  if (renamed != DosError::None) {
    DosErase(scratch);
    return renamed;
  }
  return DosError::None;
}
