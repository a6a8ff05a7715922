// Saving without ever destroying the file being replaced: the new contents go
// to a scratch file in the same folder, which is renamed over the old file in
// one step only once it has been written and closed whole.
#pragma once

#include <string>

// The scratch file's name: the folder part of `name` (everything up to its
// last "\", "/" or drive colon) followed by "PELMSAVE.TMP", or "PELMSAV2.TMP"
// when `name` itself is called PELMSAVE.TMP.
std::string ScratchName(const std::string& name);

// Calls `write` with the scratch name; when it returns 0 the scratch file
// replaces `name` (DosRenameReplacing). Returns 0 or the DOS error number of
// the write or of the rename. On any failure the scratch file is erased and
// the file called `name`, if there was one, is as it was. A writer returns 0
// or a DOS error number, and must have closed its file before it returns.
//
// Any writer of a whole file can go through this, for example a picture's
// save: SaveReplacing(name, WriteDpcFile), where WriteDpcFile(scratch) does
// what the save did to `name`.
int SaveReplacing(const std::string& name, int (*write)(const std::string& scratch));
