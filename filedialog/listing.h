// The directory listing of the file dialog: the table of the names of one
// folder (its folders first, between angle brackets, then the files that
// match the dialog's mask, each group sorted by name), and its drawing in
// columns into a box of a plane, scrolled to the selected entry and with
// that entry highlighted.
#pragma once

#include <cstdint>
#include <string>

constexpr int FileListSize = 1024;      // entries 0 to 1023
constexpr int FileListNameLength = 12;  // characters an entry holds
// A folder listed whole: "<", a name of up to 12 characters, ">".
constexpr int FileListFolderLength = FileListNameLength + 2;

// The list's layout on the screen, which the dialog's hit test shares: a
// column's width in cells (a name's 12 and the blank cell after it); the
// first row of names, this many rows below the top of the box the list is
// drawn into; and the scroll, by columns of FileListColumnEntries entries
// once the selected entry is beyond FileListScrollFrom.
constexpr int FileListColumnCells = FileListNameLength + 1;
constexpr int FileListFirstRow = 10;
constexpr int FileListColumnEntries = 10;
constexpr int FileListScrollFrom = 30;

// One entry: a length-prefixed string of at most 12 characters, or 14 for a
// folder listed whole.
struct FileListEntry {
  uint8_t length = 0;
  char text[FileListFolderLength] = {};
};

// In the planned program (LongFolderNamesShown) a folder's entry keeps its
// whole name between the angle brackets, so that a folder of 11 or 12
// characters can be entered from the list; otherwise it is cut to 12
// characters like every entry.

// The folder the dialog lists, a DOS path ending in "\\" once the dialog has
// run; the working folder at start-up.
extern std::string CurrentDir;

extern FileListEntry FileList[FileListSize];
// Folders occupy entries 0 to DirCount - 1, files DirCount to EntryCount - 1.
extern int16_t DirCount;
extern int16_t EntryCount;
// The highlighted entry; the dialog keeps it, the listing reads it.
extern int16_t SelectedEntry;

// The text of an entry; empty for an index outside the table.
std::string FileListName(int index);
// Store a text in an entry, cut to `longest` characters (12, or at most 14
// for a folder listed whole); an index outside the table is ignored.
void SetFileListName(int index, const std::string& text, int longest = FileListNameLength);

// A folder entry of the dialog's own, such as "<P:>" for a drive it
// offers, listed in every scan while it is set, right after "." and ".."
// (first in a drive's root); empty for none.
extern std::string ExtraFolderEntry;

// Refill the table from the folder CurrentDir and the files of `path`
// (CurrentDir followed by a mask): the folders of CurrentDir, "." first and
// ".." (except in a drive's root) bare, the others as "<NAME>" (cut to 12
// characters unless LongFolderNamesShown); then the files that match. Both
// groups are sorted; ExtraFolderEntry, when set, stands after the dots. A
// folder of more entries than the table holds lists the first 1024 (folders
// first); a folder that cannot be read lists nothing.
void ScanDirectory(const std::string& path);

// Sort entries lo to hi in place: byte by byte, a prefix before the longer
// text. A range of fewer than two entries stays as it is.
void SortEntries(int16_t lo, int16_t hi);

// Blank the previous entries and ScanDirectory(path): the listing's read.
void ListFolder(const std::string& path);

// Draw the list as it stands into the box (left, top, right, bottom) of
// `target` in `colour`, reading no folder: columns 13
// characters wide, rows FontHeight apart from top + 10, an entry that would
// reach the right edge left out, the list scrolled by columns of 10 when
// `selected` is beyond 30, and entry `selected` drawn in colour 0 on a bar
// of `colour`. Outside a drive's root the "." entry is not shown. A folder
// listed whole shows its first 13 characters, the 13th in the blank cell
// between the columns, which the right-edge test does not count.
void DrawFileList(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t selected, uint8_t colour,
                  uint8_t* target);
