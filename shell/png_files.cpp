// PNG pictures: their load and save for the file commands, and Print.
#include "shell/png_files.h"

#include <cctype>

#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "formats/png.h"
#include "platform/frame.h"
#include "platform/platform.h"
#include "shell/files.h"
#include "ui/prompt.h"

namespace {

constexpr uint16_t BoxColour = 40;
// The most characters a line of a box shows inside its frame.
constexpr size_t BoxLineLength = 23;

uint8_t filePalette[PngPaletteBytes];
uint8_t dacBlock[PaletteBytes];

// The names this run's Print has written, the oldest given up first when
// there is no room for another.
constexpr int PrintedKept = 16;
std::string printed[PrintedKept];
int printedNext = 0;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

size_t OwnNameStart(const std::string& name) {
  const size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? 0 : cut + 1;
}

bool PrintedThisRun(const std::string& name) {
  const std::string upper = Upper(name);
  for (const std::string& p : printed)
    if (!p.empty() && p == upper) return true;
  return false;
}

void RememberPrinted(const std::string& name) {
  if (PrintedThisRun(name)) return;
  printed[printedNext] = Upper(name);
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

// The box of a whole name: on one line when it fits, else its folder (the
// end of it, when even that is too long) above the file's own name.
void WhereBox(const std::string& name) {
  if (name.size() <= BoxLineLength) {
    MessageBox("Printed to", name, BoxColour);
    return;
  }
  const size_t start = OwnNameStart(name);
  std::string folder = name.substr(0, start);
  if (folder.size() > BoxLineLength) folder = ".." + folder.substr(folder.size() - (BoxLineLength - 2));
  MessageBox(folder, name.substr(start), BoxColour);
}

}  // namespace

bool IsPngName(const std::string& name) {
  const size_t start = OwnNameStart(name);
  return name.size() - start >= 4 && Upper(name.substr(name.size() - 4)) == ".PNG";
}

int LoadPngPicture(const std::string& name, uint8_t mode) {
  const int result = LoadPng(name, PictureBuffer, filePalette);
  if (result != DosError::None || mode == 0) return result;
  // The file's components are 8-bit, the DAC's 6-bit: the top six bits.
  for (int i = 0; i < PaletteBytes; ++i) dacBlock[i] = static_cast<uint8_t>(filePalette[i] >> 2);
  BiosSetDacBlock(0, PaletteEntries, dacBlock);
  return DosError::None;
}

int SavePngPicture(const std::string& name) {
  for (int i = 0; i < PaletteEntries; ++i) {
    uint8_t red = 0, green = 0, blue = 0;
    GetDacEntry(static_cast<uint8_t>(i), red, green, blue);
    filePalette[3 * i] = Widen6To8(red);
    filePalette[3 * i + 1] = Widen6To8(green);
    filePalette[3 * i + 2] = Widen6To8(blue);
  }
  return SavePng(name, filePalette);
}

std::string PrintName(const std::string& picture) {
  const size_t start = OwnNameStart(picture);
  const size_t dot = picture.find_last_of('.');
  const std::string base = dot == std::string::npos || dot < start ? picture : picture.substr(0, dot);
  return base + ".PNG";
}

void ForgetPrinted() {
  for (std::string& p : printed) p.clear();
  printedNext = 0;
}

void PrintPicture() {
  if (!PictureNamed()) {
    MessageBox("Save the picture first:", "it has no name yet.", BoxColour);
    return;
  }
  const std::string name = PrintName(PicFileName);
  if (!PrintedThisRun(name) && FileNameTaken(name)) {
    // A key of no answer is a no.
    PromptAnswer = 0;
    if (!YesNoBox("Replace " + BoxFileName(name) + "?", BoxColour)) return;
  }
  const int result = SavePngPicture(name);
  if (result != DosError::None) {
    FileFailureBox("Can't print ", name, result);
    return;
  }
  RememberPrinted(name);
  WhereBox(WholeName(name));
}
