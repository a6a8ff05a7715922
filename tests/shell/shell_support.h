// Whole runs of the program through the script host, for the shell's tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

// The start-up notice and fades end at 1030 ms of program time; then the
// three start boxes each take one key. The main loop starts at 1200 ms.
constexpr const char* PastStartScreen =
    "wait 1100\nkey Enter\nwait 10\nkey Enter\nwait 10\nkey Enter\nwait 80\n";

// A 2 by 2 PCX picture of the pixels 5, 6 / 7, 8 whose palette gives entry
// i the components (i, 255 - i, 4 i mod 256); `version` 5 is a 256-colour
// file, any other is refused.
std::vector<uint8_t> TinyPcx(uint8_t version = 5);

// The lines of a `state` file as a table.
std::map<std::string, std::string> ReadState(const std::string& path);

// The data files in a folder of their own, for tests that break one of them;
// the program is pointed at it while the object lives.
struct DataCopy {
  DataCopy();
  ~DataCopy();
  std::string path;
};

// Runs of the built program side by side, each in a folder of its own that is
// its working folder and drive C:. The script is given on standard input;
// its outputs are best named "../NAME", beside the folder, so that the
// folder holds only what the program wrote there; its cache (PELMORA_CACHE)
// is "../cache". `fault` is the setting
// PELMORA_FAULT for the run, none when empty. The runs are of the classic
// program (--classic) while HostClassic is set, as RunPelmora's are.
struct FolderRun {
  std::string folder;
  std::string script;
  std::vector<std::string> args;
  std::string fault;
  RunResult result;
};
void RunInFolders(std::vector<FolderRun>& runs);

// A name typed into the load dialog (`typing`: the keys that empty the
// name field and type it), then Enter: the planned program opens the file
// so named; the classic one takes a typed name as a mask, so there a second
// Enter picks the file it lists. Two groups of RunPasses either way, for the
// program that runs now.
std::vector<std::string> TypedAndOpened(const std::string& typing);

// The text of the box on a dumped screen, read back with the glyphs of the
// program's font file (PELM.PMF in the data folder), for lines in `colour`:
// the yes/no question's line, or else the message's two lines as
// "LINE 1 / LINE 2". The boxes centre a line of N characters at x 160 - 3 N;
// a line that no such start and the font's glyphs explain reads as "?". A
// "~" drawn as a blank reads as " ". A question that shows the keys that
// answer it (AnswerKeysLine on its second line) reads as its question.
std::string BoxText(const std::vector<uint8_t>& screen, uint8_t colour = 40);

// The text of `cells` font cells side by side from (x, y) on a dumped
// screen, read back with the glyphs of the program's font file: ink is every
// pixel that is not `ground`. A blank cell reads as " ", one that no glyph
// explains as "?".
std::string CellText(const std::vector<uint8_t>& screen, int x, int y, int cells, uint8_t ground);
// The box's lines as they stand, the keys line of a question included.
std::string BoxLines(const std::vector<uint8_t>& screen, uint8_t colour = 40);
// The text of `cells` characters drawn in `colour` from (x, y) of a dumped
// screen, read back with the glyphs of the program's font; "#" for a cell
// that no glyph explains.
std::string TextAt(const std::vector<uint8_t>& screen, int x, int y, uint8_t colour, int cells);
