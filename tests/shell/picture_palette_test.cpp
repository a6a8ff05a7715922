// A DPC or KRX picture's own palette in the PAL file beside it, in whole
// scripted runs: loaded with the picture (F2, the command line), written
// with it by the saves, and the classic program, which reads and writes no
// such file. The runs are in a scratch folder that is drive C: and the
// working folder at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/files.h"
#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct Scratch {
  TempDir dir;
  Scratch() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~Scratch() { unsetenv("PELMORA_DRIVE_C"); }
};

std::string Keys(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += "key " + k + "\nwait 50\n";
  return out;
}
// Empty the name field and type `name`, a key a pass.
std::string Typed(const std::string& name) {
  std::string out = Keys({"Backspace", "Backspace", "Backspace", "Backspace", "Backspace"});
  for (char c : name) out += std::string("key ") + c + "\nwait 50\n";
  return out;
}
const std::string Enter = "key Enter\nwait 50";

// A palette file whose byte k is (k * step) mod 64.
Bytes Palette(int step) {
  Bytes bytes;
  for (int k = 0; k < 768; ++k) bytes.push_back(static_cast<uint8_t>((k * step) % 64));
  return bytes;
}
Bytes Cut(Bytes bytes, size_t n) {
  bytes.resize(n);
  return bytes;
}
// With ten more bytes after the palette.
Bytes Longer(Bytes bytes) {
  bytes.insert(bytes.end(), 10, 1);
  return bytes;
}
// The interface palette as the DAC holds it.
Bytes InterfacePalette() {
  Bytes bytes = ReadFileBytes(DataDir() + "/PELM2.PAL");
  for (uint8_t& b : bytes) b &= 63;
  return bytes;
}

// A 2 by 1 DPC picture of the pixels 7, 8; a 3 by 1 KRX picture of 4, 5, 6.
const Bytes SmallDpc = DpcBytes(1, 0, {7, 8});
const Bytes SmallKrx = {3, 0, 1, 4, 5, 6};

// The picture load of F2: the name typed, then opened (TypedAndOpened), in
// the program that runs when it is called.
std::vector<std::string> LoadNamed(const std::string& name) {
  std::vector<std::string> groups = {"key F2\nwait 300"};
  for (const std::string& g : TypedAndOpened(Typed(name))) groups.push_back(g);
  return groups;
}
std::vector<std::string> LoadA() { return LoadNamed("A.DPC"); }
std::vector<std::string> LoadB() { return LoadNamed("B.DPC"); }
std::vector<std::string> LoadK() { return LoadNamed("K.KRX"); }
// "[" with MY.PAL.
const std::vector<std::string> LoadMine = {"key [", Typed("MY.PAL") + Enter, "wait 100"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(PictureFiles, ThePaletteBesideAPictureIsNamedLikeIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\A.DPC", "C:\\A.PAL"},
      {"C:\\PICS\\CAT.KRX", "C:\\PICS\\CAT.PAL"},
      {"a.dpc", "a.pal"},
      {"pics/a.krx", "pics/a.pal"},
      {"Cat.Dpc", "Cat.Pal"},
      {"x.dPC", "x.pAL"},
      // The dot of a folder is no extension; a name without one gets it.
      {"C:\\OLD.D\\PICDPC", "C:\\OLD.D\\PICDPC.PAL"},
      {"C:\\OLD.D\\picdpc", "C:\\OLD.D\\picdpc.pal"},
      {"AB", "AB.PAL"},
  };
  for (const auto& [picture, palette] : cases) EXPECT_EQ(PaletteBeside(picture), palette) << picture;
}

// After the passes: the screen with the box that may be up, then the DAC
// once the box is gone.
const std::vector<std::string> Look = {"dump screen box.bin", "key q\nwait 50\ndump dac after.dac"};

struct LoadCase {
  const char* what;
  std::vector<std::pair<std::string, Bytes>> files;
  std::vector<std::string> args;
  std::vector<std::string> passes;
  Bytes dac;          // the palette afterwards
  const char* box;    // the box's text, nullptr for none
  std::vector<int> pixels;  // the top row of the picture afterwards
};

void RunLoadCases(const std::vector<LoadCase>& cases) {
  for (const LoadCase& c : cases) {
    Scratch s;
    for (const auto& [name, bytes] : c.files) WriteFileBytes(name, bytes);
    std::vector<std::string> passes = c.passes;
    passes.insert(passes.end(), Look.begin(), Look.end());
    const PassRun run = RunPasses(passes, c.args);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    const Bytes screen = ReadFileBytes("box.bin");
    if (c.box)
      EXPECT_EQ(BoxText(screen), c.box) << c.what;
    else
      EXPECT_FALSE(ShowsYesNoBox(screen)) << c.what << ": " << BoxText(screen);
    EXPECT_EQ(ReadFileBytes("after.dac"), c.dac) << c.what;
    for (size_t x = 0; x < c.pixels.size(); ++x)
      EXPECT_EQ(At(run.picture, static_cast<int>(x), 0), c.pixels[x]) << c.what << " at x " << x;
    EXPECT_EQ(run.state.at("PicWidth"), std::to_string(c.pixels.size())) << c.what;
  }
}

TEST(PlannedPictureFiles, APictureIsLoadedWithThePaletteBesideIt) {
  PlannedProgram planned;
  const Bytes mine = Palette(5), other = Palette(3);
  RunLoadCases({
      {"F2, a DPC picture", {{"A.DPC", SmallDpc}, {"A.PAL", mine}}, {}, LoadA(), mine, nullptr, {7, 8}},
      {"F2, a KRX picture", {{"K.KRX", SmallKrx}, {"K.PAL", mine}}, {}, LoadK(), mine, nullptr, {4, 5, 6}},
      {"the command line", {{"A.DPC", SmallDpc}, {"A.PAL", mine}}, {"A.DPC"}, {}, mine, nullptr, {7, 8}},
      {"the command line, a KRX picture", {{"K.KRX", SmallKrx}, {"K.PAL", mine}}, {"K.KRX"}, {}, mine, nullptr,
       {4, 5, 6}},
      {"the command line, a name in lower case", {{"a.dpc", SmallDpc}, {"a.pal", mine}}, {"a.dpc"}, {}, mine,
       nullptr, {7, 8}},
      // A longer file is read as far as the palette goes.
      {"a palette file longer than a palette", {{"A.DPC", SmallDpc}, {"A.PAL", Longer(mine)}}, {},
       LoadA(), mine, nullptr, {7, 8}},
      // The next picture, without a palette of its own, is in the
      // interface's, not in the one before.
      {"F2, a picture without one after one with one", {{"A.DPC", SmallDpc}, {"A.PAL", mine}, {"B.DPC", SmallDpc}},
       {"A.DPC"}, LoadB(), InterfacePalette(), nullptr, {7, 8}},
      {"F2, a picture with its own after another with its own",
       {{"A.DPC", SmallDpc}, {"A.PAL", other}, {"K.KRX", SmallKrx}, {"K.PAL", mine}}, {"A.DPC"}, LoadK(), mine,
       nullptr, {4, 5, 6}},
      {"F2, a palette file cut short", {{"A.DPC", SmallDpc}, {"A.PAL", Cut(mine, 700)}}, {}, LoadA(),
       InterfacePalette(), "Can't load A.PAL / File is cut short.", {7, 8}},
      {"the command line, a palette file cut short", {{"A.DPC", SmallDpc}, {"A.PAL", Cut(mine, 1)}}, {"A.DPC"}, {},
       InterfacePalette(), "Can't load A.PAL / File is cut short.", {7, 8}},
      // Leaving the load dialog keeps the picture's own palette.
      {"F2 left with Esc", {{"A.DPC", SmallDpc}, {"A.PAL", mine}}, {"A.DPC"}, {"key F2\nwait 300", "key Esc"}, mine,
       nullptr, {7, 8}},
      {"F2 left with Esc after a palette loaded", {{"A.DPC", SmallDpc}, {"MY.PAL", mine}}, {"A.DPC"},
       Join({LoadMine, {"key F2\nwait 300", "key Esc"}}), mine, nullptr, {7, 8}},
  });
}

TEST(PlannedPictureFiles, ThePaletteOfAFolderInThePaletteFilesPlace) {
  PlannedProgram planned;
  Scratch s;
  WriteFileBytes("A.DPC", SmallDpc);
  fs::create_directory("A.PAL");
  const PassRun run = RunPasses(Join({LoadA(), Look}));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  // A folder cannot be read as a palette: the box says so.
  EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "Can't load A.PAL / Access denied.");
  EXPECT_EQ(ReadFileBytes("after.dac"), InterfacePalette());
  EXPECT_EQ(run.state.at("PicFileName"), "C:\\A.DPC");
}

TEST(PictureFiles, APcxPictureKeepsItsOwnPalette) {
  Scratch s;
  WriteFileBytes("TINY.PCX", TinyPcx());
  WriteFileBytes("TINY.PAL", Palette(5));
  const PassRun run = RunPasses(Join({LoadNamed("TINY.PCX"), {"dump dac after.dac"}}));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  // TinyPcx's entry 1 is (1, 254, 4) in 8 bits.
  const Bytes dac = ReadFileBytes("after.dac");
  ASSERT_EQ(dac.size(), 768u);
  EXPECT_EQ(dac[3], 0);
  EXPECT_EQ(dac[4], 63);
  EXPECT_EQ(dac[5], 1);
}

TEST(ClassicPictureFiles, TheClassicProgramReadsNoPaletteBesideAPicture) {
  ClassicProgram classic;
  const Bytes mine = Palette(5);
  RunLoadCases({
      {"F2", {{"A.DPC", SmallDpc}, {"A.PAL", mine}}, {}, LoadA(), InterfacePalette(), nullptr, {7, 8}},
      {"the command line", {{"A.DPC", SmallDpc}, {"A.PAL", Cut(mine, 5)}}, {"A.DPC"}, {}, InterfacePalette(),
       nullptr, {7, 8}},
      // Esc in the load dialog leaves the interface palette, as it always did.
      {"F2 left with Esc after a palette loaded", {{"A.DPC", SmallDpc}, {"MY.PAL", mine}}, {"A.DPC"},
       Join({LoadMine, {"key F2\nwait 300", "key Esc"}}), InterfacePalette(), nullptr, {7, 8}},
  });
}

struct SaveCase {
  const char* what;
  std::vector<std::pair<std::string, Bytes>> files;  // at the start
  std::vector<std::string> args;
  std::vector<std::string> passes;
  const char* box;  // nullptr for none
  std::vector<std::pair<std::string, Bytes>> after;  // files afterwards, empty bytes: none there
  const char* name;  // PicFileName afterwards
  std::vector<std::string> readOnly = {};  // files of `files` that may not be written
  std::vector<std::string> folders = {};   // folders made at the start, which stay
};

void RunSaveCases(const std::vector<SaveCase>& cases) {
  for (const SaveCase& c : cases) {
    Scratch s;
    for (const auto& [name, bytes] : c.files) WriteFileBytes(name, bytes);
    for (const std::string& name : c.readOnly) fs::permissions(name, fs::perms::owner_read | fs::perms::group_read);
    for (const std::string& name : c.folders) fs::create_directory(name);
    std::vector<std::string> passes = c.passes;
    passes.push_back("dump screen box.bin");
    passes.push_back("key q");
    const PassRun run = RunPasses(passes, c.args);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    const Bytes screen = ReadFileBytes("box.bin");
    if (c.box)
      EXPECT_EQ(BoxText(screen), c.box) << c.what;
    else
      EXPECT_FALSE(ShowsYesNoBox(screen)) << c.what << ": " << BoxText(screen);
    for (const auto& [name, bytes] : c.after) {
      if (bytes.empty())
        EXPECT_FALSE(fs::exists(name)) << c.what << ": " << name;
      else
        EXPECT_EQ(ReadFileBytes(name), bytes) << c.what << ": " << name;
    }
    for (const std::string& name : c.folders) EXPECT_TRUE(fs::is_directory(name)) << c.what << ": " << name;
    EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), c.name) << c.what;
  }
}

const Bytes None;

TEST(PlannedPictureFiles, APictureInAPaletteOfItsOwnIsSavedWithIt) {
  PlannedProgram planned;
  const Bytes mine = Palette(5), old = Palette(7);
  const Bytes dpc = DpcBytes(1, 0, {7, 8});
  RunSaveCases({
      {"F3, a DPC name", {{"MY.PAL", mine}, {"A.DPC", dpc}}, {"A.DPC"},
       Join({LoadMine, {"key F3", Typed("NEW.DPC") + Enter}}), nullptr, {{"NEW.DPC", dpc}, {"NEW.PAL", mine}},
       "C:\\NEW.DPC"},
      {"F3, a KRX name", {{"MY.PAL", mine}, {"A.DPC", dpc}}, {"A.DPC"},
       Join({LoadMine, {"key F3", Typed("NEW.KRX") + Enter}}), nullptr,
       {{"NEW.KRX", {2, 0, 1, 7, 8}}, {"NEW.PAL", mine}}, "C:\\NEW.KRX"},
      {"F3 over a picture and its palette", {{"MY.PAL", mine}, {"A.DPC", dpc}, {"OLD.DPC", SmallKrx}, {"OLD.PAL", old}},
       {"A.DPC"}, Join({LoadMine, {"key F3", Typed("OLD.DPC") + Enter}}), nullptr,
       {{"OLD.DPC", dpc}, {"OLD.PAL", mine}}, "C:\\OLD.DPC"},
      {"F4, a picture read with its palette", {{"A.DPC", dpc}, {"A.PAL", old}, {"MY.PAL", mine}}, {"A.DPC"},
       Join({LoadMine, {"key F4"}}), nullptr, {{"A.DPC", dpc}, {"A.PAL", mine}}, "A.DPC"},
      {"F4 on a lower-case name", {{"a.dpc", dpc}, {"MY.PAL", mine}}, {"a.dpc"}, Join({LoadMine, {"key F4"}}),
       nullptr, {{"a.dpc", dpc}, {"a.pal", mine}}, "a.dpc"},
      // In the interface palette: no palette file is made, and one that is
      // there takes the interface palette, so that the old colours do not
      // come back on the next load.
      {"F3 in the interface palette", {{"A.DPC", dpc}}, {"A.DPC"}, {"key F3", Typed("NEW.DPC") + Enter}, nullptr,
       {{"NEW.DPC", dpc}, {"NEW.PAL", None}}, "C:\\NEW.DPC"},
      {"F3 in the interface palette over a picture with a palette", {{"A.DPC", dpc}, {"OLD.PAL", old}}, {"A.DPC"},
       {"key F3", Typed("OLD.DPC") + Enter}, nullptr, {{"OLD.DPC", dpc}, {"OLD.PAL", InterfacePalette()}},
       "C:\\OLD.DPC"},
      // A palette file that may not be written: nothing is saved.
      {"F3 over a read-only palette file", {{"MY.PAL", mine}, {"A.DPC", dpc}, {"RO.PAL", old}}, {"A.DPC"},
       Join({LoadMine, {"key F3", Typed("RO.DPC") + Enter}}), "Can't save RO.PAL / Access denied.",
       {{"RO.DPC", None}, {"RO.PAL", old}}, "A.DPC", {"RO.PAL"}},
      // A folder of the palette file's name refuses the save as well, before
      // the picture is written.
      {"F3 where a folder has the palette file's name", {{"MY.PAL", mine}, {"A.DPC", dpc}}, {"A.DPC"},
       Join({LoadMine, {"key F3", Typed("DIR.DPC") + Enter}}), "Can't save DIR.PAL / Access denied.",
       {{"DIR.DPC", None}}, "A.DPC", {}, {"DIR.PAL"}},
      // The program's own palette file is never replaced by a picture's.
      {"F3 under the interface palette's base name", {{"MY.PAL", mine}, {"A.DPC", dpc}}, {"A.DPC"},
       Join({LoadMine, {"key F3", Typed("PELM2.DPC") + Enter}}), "Can't save PELM2.PAL / It is the program's.",
       {{"PELM2.DPC", dpc}, {"PELM2.PAL", None}}, "C:\\PELM2.DPC"},
      // F1 keeps the palette, and its picture is saved with it. The palette
      // loaded is a change of the picture, so F1 asks first whether to save
      // it: n.
      {"F1, then F3", {{"MY.PAL", mine}}, {},
       Join({LoadMine, {"key F1", "key n", "key y", "type 2\nkey Enter", "type 1\nkey Enter", "key F3",
                        Typed("NEW.DPC") + Enter}}),
       nullptr, {{"NEW.DPC", DpcBytes(1, 0, {0, 0})}, {"NEW.PAL", mine}}, "C:\\NEW.DPC"},
  });
}

TEST(ClassicPictureFiles, TheClassicProgramWritesNoPaletteBesideAPicture) {
  ClassicProgram classic;
  const Bytes mine = Palette(5), old = Palette(7);
  const Bytes dpc = DpcBytes(1, 0, {7, 8});
  RunSaveCases({
      {"F3, a DPC name", {{"MY.PAL", mine}, {"A.DPC", dpc}}, {"A.DPC"},
       Join({LoadMine, {"key F3", Typed("NEW.DPC") + Enter}}), nullptr, {{"NEW.DPC", dpc}, {"NEW.PAL", None}},
       "C:\\NEW.DPC"},
      {"F3 over a picture and its palette", {{"MY.PAL", mine}, {"A.DPC", dpc}, {"OLD.PAL", old}}, {"A.DPC"},
       Join({LoadMine, {"key F3", Typed("OLD.DPC") + Enter}}), nullptr, {{"OLD.DPC", dpc}, {"OLD.PAL", old}},
       "C:\\OLD.DPC"},
  });
}

}  // namespace

namespace {

// "[" is an undo step of its own where the history keeps palettes; the
// classic program's "[" takes no snapshot, and its Z keeps the palette.
TEST(PaletteSteps, APaletteLoadedIsAStepOnlyInThePlannedProgram) {
  for (const bool classic : {false, true}) {
    ProgramFor program(classic);
    Scratch s;
    const Bytes mine = Palette(5);
    WriteFileBytes("MY.PAL", mine);
    const PassRun run = RunPasses(Join({LoadMine, {"state loaded.txt", "key z", "dump dac after.dac"}}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(ReadState("loaded.txt").at("UndoSteps"), classic ? "0" : "1") << classic;
    EXPECT_EQ(fs::exists("UNDO.DAT"), !classic) << classic;
    EXPECT_EQ(ReadFileBytes("after.dac"), classic ? mine : InterfacePalette()) << classic;
  }
}

// Sys Colors ('), answered Y, puts the interface palette back under the
// picture as one step: Z brings the picture's own palette again, Ctrl+Y the
// interface one; answered N it changes nothing and adds no step.
TEST(PlannedPaletteSteps, SysColorsIsAStepWithItsPalette) {
  PlannedProgram planned;
  struct Case {
    const char* answer;
    const char* steps;  // after the palette loaded and Sys Colors
  };
  const Case cases[] = {{"key y", "2"}, {"key n", "1"}};
  for (const Case& c : cases) {
    Scratch s;
    const Bytes mine = Palette(5);
    WriteFileBytes("MY.PAL", mine);
    const PassRun run =
        RunPasses(Join({LoadMine, {"key '", c.answer, "dump dac sys.dac\nstate sys.txt", "key z",
                                   "dump dac back.dac", "key Ctrl-Y", "dump dac again.dac"}}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const bool yes = std::string(c.answer) == "key y";
    EXPECT_EQ(ReadState("sys.txt").at("UndoSteps"), c.steps) << c.answer;
    EXPECT_EQ(ReadFileBytes("sys.dac"), yes ? InterfacePalette() : mine) << c.answer;
    // Z undoes Sys Colors after Y, the palette loaded after N.
    EXPECT_EQ(ReadFileBytes("back.dac"), yes ? mine : InterfacePalette()) << c.answer;
    EXPECT_EQ(ReadFileBytes("again.dac"), yes ? InterfacePalette() : mine) << c.answer;
  }
}

}  // namespace
