// Saving without ever destroying the file being replaced: the new contents go
// to a scratch file in the same folder, which is renamed over the old file in
// one step only once it has been written and closed whole.
#pragma once

#include <cstdint>
#include <string>

// The scratch file's name for try `attempt`: the folder part of `name`
// (everything up to its last "\", "/" or drive colon) followed by
// "PELMSAVE.TMP" (or "PELMSAV2.TMP" when `name` itself is called
// PELMSAVE.TMP) at try 0, and "PELMS001.TMP" to "PELMS999.TMP" at tries 1 to
// 999.
std::string ScratchName(const std::string& name, int attempt = 0);
constexpr int ScratchAttempts = 1000;

// Creates the scratch file under the first of its names that no entry of the
// folder has (DosCreateNew: a file of the user's that happens to bear one is
// never opened), then calls `write` with that name; when it returns 0 the
// scratch file replaces `name` (DosRenameReplacing: a link is followed, the
// file's permissions are kept, a read-only file is refused with 5). Returns 0
// or the DOS error number of what failed. On any failure the scratch file is
// erased and the file called `name`, if there was one, is as it was. A writer
// returns 0 or a DOS error number, and must have closed its file before it
// returns.
//
// Every save of a whole file goes through this, for example a picture's:
// SaveDpc(name) is SaveReplacing(name, WriteDpc), where WriteDpc(scratch)
// writes the file straight under the scratch name.
int SaveReplacing(const std::string& name, int (*write)(const std::string& scratch));

// Two files saved together, for example a picture and the palette beside it:
// each is written whole under a scratch name of its own in its folder before
// either replaces its file, and then `first` is replaced, then `second`. Any
// failure up to and including the first rename leaves both files as they
// were and no scratch file (as far as an erase can), with `firstReplaced`
// false. Only when the second rename fails is `first` new and `second` as it
// was; `firstReplaced` then says so. Returns 0 or the DOS error number of
// what failed.
int SaveReplacingBoth(const std::string& first, int (*writeFirst)(const std::string& scratch),
                      const std::string& second, int (*writeSecond)(const std::string& scratch),
                      bool& firstReplaced);

// A file written straight under `name` (no scratch file): created, the
// `length` bytes written, closed. Returns 0 or the DOS error number of the
// first call that failed (the close is made after a failed write too).
int WriteWholeFile(const std::string& name, const void* bytes, uint32_t length);
