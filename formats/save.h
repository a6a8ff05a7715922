// Saving without ever destroying the file being replaced: the new contents go
// to a scratch file in the folder of the file (of the file a link leads to),
// which is renamed over the old file in one step only once it has been
// written, closed and flushed whole. Two files saved together (a picture and
// the palette beside it) are one commit: a small record naming both renames
// is written and flushed before either, and whatever a stop in the middle
// leaves, the next save in that folder, the next start in it or the next
// load of a picture from it finishes: both files are old or both new, each
// whole.
#pragma once

#include <cstdint>
#include <string>

// What a save gives besides the DOS error numbers: no scratch file could be
// made in the folder because the folder may not be written, or because the
// disk is full.
constexpr int SaveFolderNotWritable = 1110;
constexpr int SaveDiskFull = 1111;
// The words for what a save gave, for a line of text: those two, or the
// DOS error's text ("access denied", ...).
const char* SaveErrorText(int result);

// Every scratch file and record of a save is a hidden host entry of its
// folder whose name begins with this, so that no listing of the program
// shows it and no file of the user's is ever one.
extern const char* const ScratchPrefix;
// The host path of scratch file `number` of this run in host folder
// `folder`: "FOLDER/.pelmora-save-PID-NUMBER.tmp".
std::string ScratchName(const std::string& folder, uint32_t number);

// Creates a scratch file in the folder of the file `name` leads to, under a
// name that no entry there has (DosCreateNew: nothing that is there is ever
// opened), then calls `write` with that name; when it returns 0 the scratch
// file is flushed to the disk and replaces `name` (DosRenameReplacing: a
// link is followed, the file's permissions are kept, a read-only file is
// refused with 5). Returns 0 or what failed: a DOS error number, or
// SaveFolderNotWritable or SaveDiskFull when the scratch file could not be
// made. On any failure the scratch file is erased and the file called
// `name`, if there was one, is as it was. A writer returns 0 or a DOS error
// number, and must have closed its file before it returns. First, what
// earlier saves that were stopped left in that folder is finished
// (FinishSavesIn).
//
// Every save of a whole file goes through this, for example a picture's:
// SaveDpc(name) is SaveReplacing(name, WriteDpc), where WriteDpc(scratch)
// writes the file straight under the scratch name.
int SaveReplacing(const std::string& name, int (*write)(const std::string& scratch));

// Two files saved together, for example a picture and the palette beside it:
// each is written whole under a scratch name of its own in its folder; then
// a record naming the two renames is written and flushed in each folder that
// holds one of the scratch files; then `first` is replaced, then `second`,
// and the record is removed. Any failure up to and including the first
// rename leaves both files as they were and no scratch file (as far as an
// erase can), with `firstReplaced` false. When the second rename fails (and
// fails again when tried once more), `first` is new and `second` as it was,
// `firstReplaced` says so, and the record and the second scratch file stay
// for the next save, start or load in that folder to finish. Returns 0 or
// what failed, as SaveReplacing does. A file of either name that is a folder
// or may not be written is refused with 5 before anything is made.
int SaveReplacingBoth(const std::string& first, int (*writeFirst)(const std::string& scratch),
                      const std::string& second, int (*writeSecond)(const std::string& scratch),
                      bool& firstReplaced);

// What saves that were stopped part way (the program killed, the machine
// gone) left in host folder `folder`: a whole record is carried out (the
// renames whose scratch files are still there are done, so both files of
// the pair end new), a record cut short is removed, and the scratch files
// of runs that are no longer running (or that are older than an hour) are
// erased. A save of another program running now is left alone. Every failure
// is let be: what is left is tried again the next time.
void FinishSavesIn(const std::string& folder);
// The same for the folder in which a save of `name` makes its scratch file
// (the folder of the file it leads to); for a name of a folder, that folder
// itself.
void FinishSavesFor(const std::string& name);

// A file written straight under `name` (no scratch file): created, the
// `length` bytes written, closed. Returns 0 or the DOS error number of the
// first call that failed (the close is made after a failed write too).
int WriteWholeFile(const std::string& name, const void* bytes, uint32_t length);
