// Print: the picture as a PNG beside its own file.
#include "shell/print.h"

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "shell/files.h"
#include "shell/png_files.h"
#include "shell/state.h"
#include "ui/prompt.h"

namespace {

constexpr uint16_t BoxColour = 40;

// The names this run's Print has written, the oldest given up first when
// there is no room for another.
constexpr int PrintedKept = 16;
std::string printed[PrintedKept];
int printedNext = 0;

bool PrintedThisRun(const std::string& name) {
  const std::string upper = UpperName(name);
  for (const std::string& p : printed)
    if (!p.empty() && p == upper) return true;
  return false;
}

void RememberPrinted(const std::string& name) {
  if (PrintedThisRun(name)) return;
  printed[printedNext] = UpperName(name);
  printedNext = (printedNext + 1) % PrintedKept;
}

// A name as DOS gives it whole: a bare name, or one from the current folder
// of drive C:, with that folder in front.
std::string WholeName(const std::string& name) {
  if (name.find(':') != std::string::npos || (!name.empty() && (name[0] == '\\' || name[0] == '/'))) return name;
  std::string folder = DosCurrentDir();
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + name;
}

// The box of a whole name: on one line when it fits, else its folder above
// the file's own name, each shortened in its middle when even that is too
// long.
void WhereBox(const std::string& name) {
  if (name.size() <= BoxLineLength) {
    MessageBox("Printed to", name, BoxColour);
    return;
  }
  const size_t start = OwnNameStart(name);
  MessageBox(BoxLine("", name.substr(0, start)), BoxLine("", name.substr(start)), BoxColour);
}

}  // namespace

std::string PrintName(const std::string& picture) {
  const size_t start = OwnNameStart(picture);
  const size_t dot = picture.find_last_of('.');
  const std::string base = dot == std::string::npos || dot < start ? picture : picture.substr(0, dot);
  return base + ".PNG";
}

void PrintPicture() {
  if (!PictureNamed()) {
    MessageBox("Save the picture first:", "it has no name yet.", BoxColour);
    return;
  }
  const std::string name = PrintName(PicFileName);
  if (!PrintedThisRun(name) && FileNameTaken(name)) {
    // A key of no answer is a no; the answer stays the question's own.
    if (!QuestionBox(BoxLine("Replace ", name.substr(OwnNameStart(name)), "?"), BoxColour)) return;
  }
  const int result = SavePngPicture(name);
  if (result != DosError::None) {
    FileFailureBox("Can't print ", name, result);
    return;
  }
  RememberPrinted(name);
  WhereBox(WholeName(name));
}

void ForgetPrinted() {
  for (std::string& p : printed) p.clear();
  printedNext = 0;
}
