// The directory listing: the file table, its scan from the DOS directory
// search, its sort and its drawing.
#include "filedialog/listing.h"

#include <algorithm>
#include <cstring>

#include "display/font.h"
#include "display/mode.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"

std::string CurrentDir;
FileListEntry FileList[FileListSize];
int16_t DirCount = 0;
int16_t EntryCount = 0;
int16_t SelectedEntry = 0;
std::string ExtraFolderEntry;

namespace {

// Attribute bytes of the entries each pass takes: a folder, with any of
// read-only, hidden and system but neither archive nor volume label; a file,
// with or without read-only, hidden, system and archive.
bool IsListedFolder(uint8_t attribute) { return attribute >= 16 && attribute <= 23; }
bool IsListedFile(uint8_t attribute) { return attribute <= 7 || (attribute >= 32 && attribute <= 39); }

// The cells of an entry drawn at most: a column's 12 and the blank cell
// between two columns.
constexpr int ShownCells = FileListNameLength + 1;

// The selected entry's bar is this many rows high whatever the font.
constexpr int HighlightRows = 8;

// A drive's root is a path of at most three characters ("C:\").
bool CurrentDirIsRoot() { return CurrentDir.size() <= 3; }

// Entry a before entry b: byte by byte by their 8-bit codes, a prefix first.
bool Before(const FileListEntry& a, const FileListEntry& b) {
  const int n = std::min(a.length, b.length);
  const int c = std::memcmp(a.text, b.text, static_cast<size_t>(n));
  return c < 0 || (c == 0 && a.length < b.length);
}

// The dialog's own folder entry after the dots that lead off the folder
// group; the entries after it move one on, and in a full table the last
// entry goes.
void InsertFolderEntry(const std::string& text) {
  int at = 0;
  while (at < DirCount && FileList[at].length > 0 && FileList[at].text[0] == '.') ++at;
  const int last = std::min<int>(EntryCount, FileListSize - 1);
  for (int i = last; i > at; --i) FileList[i] = FileList[i - 1];
  SetFileListName(at, text, FileListFolderLength);
  if (DirCount < FileListSize) ++DirCount;
  if (EntryCount < FileListSize) ++EntryCount;
}

}  // namespace

std::string FileListName(int index) {
  if (index < 0 || index >= FileListSize) return {};
  return std::string(FileList[index].text, FileList[index].length);
}

void SetFileListName(int index, const std::string& text, int longest) {
  if (index < 0 || index >= FileListSize) return;
  const int room = std::min(std::max(longest, 0), FileListFolderLength);
  const size_t n = std::min(text.size(), static_cast<size_t>(room));
  FileList[index].length = static_cast<uint8_t>(n);
  std::memcpy(FileList[index].text, text.data(), n);
}

void ScanDirectory(const std::string& path) {
  EntryCount = 0;
  DirCount = 0;
  DosSearch s;
  for (int error = DosFindFirst(CurrentDir + "*.*", DosAttribute::AnyEntry, s);
       error == DosError::None && DirCount < FileListSize; error = DosFindNext(s)) {
    if (!IsListedFolder(s.attribute)) continue;
    if (s.name == ".." && CurrentDirIsRoot()) continue;
    if (s.name[0] == '.')
      SetFileListName(DirCount, s.name);
    else
      SetFileListName(DirCount, "<" + s.name + ">", LongFolderNamesShown() ? FileListFolderLength : FileListNameLength);
    ++DirCount;
  }
  EntryCount = DirCount;
  for (int error = DosFindFirst(path, DosAttribute::AnyEntry, s);
       error == DosError::None && EntryCount < FileListSize; error = DosFindNext(s)) {
    if (!IsListedFile(s.attribute)) continue;
    SetFileListName(EntryCount, s.name);
    ++EntryCount;
  }
  SortEntries(0, static_cast<int16_t>(DirCount - 1));
  SortEntries(DirCount, static_cast<int16_t>(EntryCount - 1));
  if (!ExtraFolderEntry.empty()) InsertFolderEntry(ExtraFolderEntry);
}

void SortEntries(int16_t lo, int16_t hi) {
  lo = std::max<int16_t>(lo, 0);
  hi = std::min<int16_t>(hi, FileListSize - 1);
  if (hi <= lo) return;
  int i = lo, j = hi;
  const FileListEntry pivot = FileList[(lo + hi) / 2];
  do {
    while (Before(FileList[i], pivot)) ++i;
    while (Before(pivot, FileList[j])) --j;
    if (i <= j) {
      std::swap(FileList[i], FileList[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) SortEntries(lo, static_cast<int16_t>(j));
  if (i < hi) SortEntries(static_cast<int16_t>(i), hi);
}

void ListFolder(const std::string& path) {
  for (int i = 1; i <= EntryCount; ++i) SetFileListName(i, " ");
  ScanDirectory(path);
}

void DrawFileList(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t selected, uint8_t colour,
                  uint8_t* target) {
  const int fontWidth = FontWidth, fontHeight = FontHeight;
  int y = top + FileListFirstRow - fontHeight;
  int x = left;
  int first = 0;
  const int start = CurrentDirIsRoot() ? -1 : 0;
  if (selected - FileListScrollFrom > 0)
    first = (selected / FileListColumnEntries) * FileListColumnEntries - FileListColumnEntries;
  // A box too low for one row would start column after column for ever.
  const bool rowFits = top + FileListFirstRow + fontHeight <= bottom + 1;

  for (int k = start; k <= EntryCount - 2; ++k) {
    const int e = first + k + 1;
    y += fontHeight;
    while (y + fontHeight > bottom + 1) {
      if (!rowFits) return;
      y = top + FileListFirstRow;
      x += FileListColumnCells * fontWidth;
    }
    std::string text = FileListName(e);
    // A folder listed whole may run one cell past the 12 of a column, into
    // the blank cell before the next: that cell is drawn but not measured,
    // and a 14th cell, which would reach into the next column, is not drawn.
    if (text.size() > static_cast<size_t>(ShownCells)) text.resize(ShownCells);
    const int measured = std::min(static_cast<int>(text.size()), static_cast<int>(FileListNameLength));
    const int width = static_cast<int>(text.size()) * fontWidth;
    if (x + measured * fontWidth >= right) continue;
    if (e == selected) {
      FillBox(target, x - 1, y, x + width - 1, y + HighlightRows - 1, colour);
      DrawText(static_cast<uint16_t>(x), static_cast<uint16_t>(y), text, 0, target);
    } else {
      DrawText(static_cast<uint16_t>(x), static_cast<uint16_t>(y), text, colour, target);
    }
  }
}
