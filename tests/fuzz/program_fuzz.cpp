// The whole program on any sequence of input: keys (plain and extended),
// pointer moves, buttons and waits, turned into a script for the script host.
// Whatever the sequence, no byte may be read or written outside a plane or a
// store, the program never ends with a run-time error, the picture's size
// stays within the plane, and nothing of the folder is lost or half written.
//
// Input: events of three bytes each, the first choosing the kind (modulo 9):
//   0 key with character code b1      1 extended key with scan code b1
//   2 move to (b1 * 320 / 256, b2 % 200)   3 raw (b1 * 2 + b2 % 2, b2 % 200)
//   4 button b1 % 2 down              5 button b1 % 2 up
//   6 wait b1 * 8 ms                  7 wait b1 ms
//   8 the file b1 % 13 of DroppedFiles dropped on the window
// The data files come from the folder that PELMORA_DATA names. Each run
// starts in a folder holding a few pictures and palettes to open: whole ones
// of each kind, a cut-short one, one under a long host name, and a folder.
// The settings are the defaults at each start, and the Options windows
// write them to a file in that folder, never to the user's.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "fuzz_support.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/options.h"
#include "shell/print.h"
#include "shell/shell.h"

namespace {

// Host paths from the folder (FillTheFolder's files, a folder, a file of no
// picture type and one that is not there).
const char* const DroppedFiles[] = {"CAT.DPC",   "CUT.DPC",      "my long picture.dpc", "SUN.PCX", "SMALL.KRX",
                                    "SUNSET.PAL", "DUSK.KRN",    "PICS/DOG.DPC",        "PICS",    "PIC.PNG",
                                    "RGB.PNG",    "NOTE.TXT",    "GONE.DPC"};
static_assert(sizeof DroppedFiles / sizeof DroppedFiles[0] == 13, "the input's drop event counts 13 files");

// The settings file, in the folder.
const char* const SettingsName = "CONFIG/settings";

std::string ScriptOf(FuzzInput in) {
  std::string script;
  static const char* const buttons[] = {"left", "right"};
  while (in.size > 0) {
    const uint8_t kind = Take8(in) % 9;
    const uint8_t a = Take8(in);
    const uint8_t b = Take8(in);
    switch (kind) {
      case 0: script += "key code:" + std::to_string(a) + "\n"; break;
      case 1: script += "key scan:" + std::to_string(a) + "\n"; break;
      case 2: script += "move " + std::to_string(a * 320 / 256) + " " + std::to_string(b % 200) + "\n"; break;
      case 3: script += "raw " + std::to_string(a * 2 + b % 2) + " " + std::to_string(b % 200) + "\n"; break;
      case 4: script += std::string("down ") + buttons[a % 2] + "\n"; break;
      case 5: script += std::string("up ") + buttons[a % 2] + "\n"; break;
      case 6: script += "wait " + std::to_string(a * 8) + "\n"; break;
      case 7: script += "wait " + std::to_string(a) + "\n"; break;
      case 8: script += std::string("drop ") + DroppedFiles[a % 13] + "\n"; break;
    }
  }
  // At the end the buttons come up, as a user's do: a window closed while a
  // button is held (the palette editor, the help) waits for its release
  // before it reads a key again, and the run ends only once no key waits.
  script += "up left\nup right\nwait 100\n";
  return script;
}

using Bytes = std::vector<uint8_t>;

void Append(Bytes& to, std::initializer_list<int> values) {
  for (int v : values) to.push_back(static_cast<uint8_t>(v));
}

void AppendWord(Bytes& to, int value) { Append(to, {value & 0xFF, (value >> 8) & 0xFF}); }

// A palette of 768 bytes counting through 0 to 63.
Bytes Palette(int first) {
  Bytes p;
  for (int i = 0; i < 768; ++i) p.push_back(static_cast<uint8_t>((first + i) % 64));
  return p;
}

// A DPC picture of width by height pixels in colours counting up from first.
Bytes Dpc(int width, int height, int first) {
  Bytes d;
  AppendWord(d, width - 1);
  AppendWord(d, height - 1);
  for (int i = 0; i < width * height; ++i) AppendWord(d, (first + i) % 256);
  return d;
}

// A 4 by 2 PCX picture: two runs in the first row, four literal bytes in
// the second, and its palette trailer.
Bytes Pcx() {
  Bytes p;
  Append(p, {10, 5, 1, 8});
  AppendWord(p, 0);
  AppendWord(p, 0);
  AppendWord(p, 3);
  AppendWord(p, 1);
  p.resize(65, 0);
  Append(p, {1});
  AppendWord(p, 4);
  p.resize(128, 0);
  Append(p, {194, 7, 194, 9, 9, 9, 7, 7, 12});
  for (int i = 0; i < 768; ++i) p.push_back(static_cast<uint8_t>(255 - i % 256));
  return p;
}

// A 4 by 3 indexed PNG picture, and a true-colour one of 2 by 2 that the
// program refuses.
const Bytes IndexedPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x03, 0x00, 0x00, 0x00, 0x83, 0x2a, 0x5e, 0xf4, 0x00, 0x00, 0x00,
    0x0c, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x9b,
    0xc0, 0x13, 0xdc, 0x00, 0x00, 0x00, 0x17, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x60, 0x64, 0x62,
    0x66, 0x60, 0x66, 0x62, 0x64, 0x60, 0x60, 0x64, 0x64, 0x62, 0x02, 0x00, 0x00, 0x94, 0x00, 0x13, 0x9c, 0x7a,
    0x86, 0x26, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const Bytes RgbPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00,
    0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xc0, 0x00, 0xc2, 0x0c, 0xff, 0x39, 0x39,
    0x39, 0x01, 0x1a, 0x2a, 0x03, 0x19, 0x5a, 0xc4, 0xb1, 0xe5, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44,
    0xae, 0x42, 0x60, 0x82};

// A 5 by 3 KRX picture.
Bytes Krx() {
  Bytes k;
  Append(k, {5, 0, 3});
  for (int i = 0; i < 15; ++i) k.push_back(static_cast<uint8_t>(40 + i));
  return k;
}

// What FillTheFolder wrote, by host path inside the folder.
std::map<std::string, Bytes> Originals;

void Write(const std::string& name, const Bytes& content) {
  Originals[name] = content;
  std::FILE* out = std::fopen((FuzzFolder + "/" + name).c_str(), "wb");
  if (!out || (!content.empty() && std::fwrite(content.data(), 1, content.size(), out) != content.size()) ||
      std::fclose(out) != 0) {
    std::perror(name.c_str());
    std::abort();
  }
}

}  // namespace

// Whatever the input saves, loads or undoes happens in this harness's private
// folder, which is the whole of drive C: and the working folder; the other
// drives are empty. Each input starts with the folder empty.
void EmptyTheFolder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

namespace {

Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether `file` is whole as one of the kinds the program writes: a DPC
// picture (the undo files too), a KRX picture, a palette or a PNG picture
// (from its signature to its end chunk). The user may give any of them any
// name (a palette saved as SUN.PCX, a picture as X.KRN), so the extension
// does not say which.
bool Whole(const Bytes& file) {
  const size_t size = file.size();
  if (size == 768) return true;
  static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static const uint8_t end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  if (size >= sizeof signature + sizeof end && std::equal(signature, signature + sizeof signature, file.begin()))
    return std::equal(end, end + sizeof end, file.end() - sizeof end);
  if (size >= 3 && size == 3 + size_t(file[0] + file[1]) * file[2]) return true;
  if (size < 4) return false;
  const int16_t w = static_cast<int16_t>(file[0] | file[1] << 8);
  const int16_t h = static_cast<int16_t>(file[2] | file[3] << 8);
  const size_t columns = w >= 0 ? size_t(w) + 1 : 0;
  const size_t rows = h >= 0 ? size_t(h) + 1 : 0;
  return size == 4 + 2 * columns * rows;
}

}  // namespace

// After a run nothing of the folder is lost or half written: a file the run
// changed or made (a save's scratch file left behind among them) is whole,
// the settings file every line of it, and no file is gone.
void CheckTheFolder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FuzzFolder, ignored)) {
    if (!entry.is_regular_file(ignored)) continue;
    const std::string name = std::filesystem::relative(entry.path(), FuzzFolder).string();
    const Bytes now = ReadAll(entry.path());
    const auto original = Originals.find(name);
    if (original != Originals.end() && original->second == now) continue;
    Settings read;
    if (name == SettingsName && ParseSettings(reinterpret_cast<const char*>(now.data()), now.size(), read)) continue;
    if (!Whole(now)) FuzzFail("a file the run wrote is not whole");
  }
  for (const auto& original : Originals) {
    // Only a save over it may change a file; none may vanish.
    if (!std::filesystem::exists(FuzzFolder + "/" + original.first, ignored))
      FuzzFail("a file of the folder vanished");
  }
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* data = std::getenv("PELMORA_DATA");
  if (!data || !*data) {
    std::fprintf(stderr, "program harness: set PELMORA_DATA to the folder of the data files\n");
    std::abort();
  }
  DataDirectory = std::filesystem::absolute(data).string();
  WriteFuzzFile(nullptr, 0);
  if (chdir(FuzzFolder.c_str()) != 0) {
    std::perror(FuzzFolder.c_str());
    std::abort();
  }
  setenv("PELMORA_DRIVE_C", FuzzFolder.c_str(), 1);
  for (const char* drive : {"PELMORA_DRIVE_A", "PELMORA_DRIVE_B", "PELMORA_DRIVE_D"}) unsetenv(drive);
  // The undo history's cache in a hidden folder of the fuzz folder, emptied
  // with it, never the user's.
  setenv("PELMORA_CACHE", (FuzzFolder + "/.cache").c_str(), 1);
  std::atexit(EmptyTheFolder);
  return 0;
}

// The files each run finds in its folder.
void FillTheFolder() {
  Originals.clear();
  Bytes cut = Dpc(20, 10, 3);
  cut.resize(cut.size() / 2);
  Write("CAT.DPC", Dpc(12, 9, 1));
  Write("CUT.DPC", cut);
  Write("my long picture.dpc", Dpc(3, 2, 200));
  Write("SUN.PCX", Pcx());
  Write("SMALL.KRX", Krx());
  Write("SUNSET.PAL", Palette(5));
  Write("DUSK.KRN", Palette(40));
  std::filesystem::create_directory(FuzzFolder + "/PICS");
  Write("PICS/DOG.DPC", Dpc(7, 30, 90));
  Write("PIC.PNG", IndexedPng);
  Write("RGB.PNG", RgbPng);
  Write("NOTE.TXT", {'h', 'i', '\n'});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EmptyTheFolder();
  FillTheFolder();
  PlatformReset();
  // Each run starts as a first run of the program: the settings at their
  // defaults, no picture printed yet.
  ProgramSettings = Settings{};
  SettingsPath = FuzzFolder + "/" + SettingsName;
  SettingsPathNamed = true;
  ForgetPrinted();
  std::string error;
  if (!ScriptLoad(ScriptOf(FuzzInput{data, size}), error)) FuzzFail(error.c_str());
  InstallScriptHost();
  // What the program and the host write (the banner, "script ended") is kept
  // out of the fuzzer's log, and shown only with a fault; the sanitizers'
  // reports go to the descriptor as before.
  std::ostringstream said;
  std::streambuf* const coutBuffer = std::cout.rdbuf(said.rdbuf());
  std::streambuf* const cerrBuffer = std::cerr.rdbuf(said.rdbuf());
  int exitCode = 0;
  try {
    RunProgram();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  std::cout.rdbuf(coutBuffer);
  std::cerr.rdbuf(cerrBuffer);
  if (exitCode != 0) {
    std::fprintf(stderr, "%s", said.str().c_str());
    FuzzFail("the program ended with a run-time error");
  }
  if (PicWidth > 320 || PicHeight > 200) FuzzFail("the picture outgrew the plane");
  CheckTheFolder();
  // A run ended by its script keeps its planes, as the program does to its
  // last moment; give them back for the next run.
  if (ScreenBuffer) FreePlane(ScreenBuffer);
  if (PictureBuffer) FreePlane(PictureBuffer);
  return 0;
}
