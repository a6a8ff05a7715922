// Print (F9, File's Print): the picture as a PNG beside its own file.
#pragma once

#include <string>

// The name Print writes for a picture called `picture`: the same folder and
// base name, the extension PNG ("C:\ART\CAT.DPC" gives "C:\ART\CAT.PNG").
std::string PrintName(const std::string& picture);

// Print (F9, File's Print): the picture as a PNG under PrintName of its own
// name. A picture with no name of its own yet is not printed: a box says
// to save it first. A file of that name that no Print of this run wrote is
// replaced only after "Replace NAME?" is answered yes. A box then says
// where the file went, by its whole DOS name, or what failed.
void PrintPicture();
// Forget the names Print has written, as at the program's start (a run of
// the program after another in one process prints as a new run would).
void ForgetPrinted();
