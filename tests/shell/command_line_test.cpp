// The picture named on the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/shell_support.h"

namespace {

// A w by h DPC picture whose pixel (x, y) is 1 + x + 10 y (low byte).
std::vector<uint8_t> Picture(int w, int h) {
  std::vector<uint16_t> words;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) words.push_back(static_cast<uint16_t>((1 + x + 10 * y) & 0xFF));
  // The DPC header holds the largest x and y, not the width and height: Picture(3, 2) writes 2 and
  // 1, and the program is expected to report 3 by 2.
  return DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), words);
}

struct Outcome {
  RunResult run;
  std::map<std::string, std::string> state;
  std::vector<uint8_t> picture;
};

// Runs the program in the working folder, where the script's dumps land, so the caller must
// already hold a TempDir. The second argument must have no effect: the tests expect the first
// name's picture and title.
Outcome Open(const std::string& name) {
  Outcome o;
  o.run = RunPelmora("wait 1000\nstate s.txt\ndump picture p.bin\nwait 100\nkey Enter\n", {name, "ignored.dpc"});
  if (FileExists("s.txt")) o.state = ReadState("s.txt");
  o.picture = ReadFileBytes("p.bin");
  return o;
}

TEST(CommandLine, ADpcPictureIsReadWithItsSize) {
  TempDir dir;
  // The file is in upper case and the argument in lower case: the lookup must ignore case, while
  // the state and the title keep the name as it was given.
  WriteFileBytes("CAT.DPC", Picture(3, 2));
  const Outcome o = Open("cat.dpc");
  EXPECT_EQ(o.run.exitCode, 0) << o.run.out;
  EXPECT_EQ(o.state.at("PicWidth"), "3");
  EXPECT_EQ(o.state.at("PicHeight"), "2");
  EXPECT_EQ(o.state.at("PicFileName"), "cat.dpc");
  EXPECT_EQ(o.state.at("PrevFileName"), "cat.dpc");
  EXPECT_EQ(o.state.at("Window1.Title"), "cat.dpc");
  ASSERT_EQ(o.picture.size(), 64000u);
  EXPECT_EQ(o.picture[0], 1);
  EXPECT_EQ(o.picture[2], 3);
  EXPECT_EQ(o.picture[320 + 1], 12);
  EXPECT_EQ(o.picture[3], 0) << "the rest of the plane is cleared";
  EXPECT_EQ(o.picture[2 * 320], 0);
}

TEST(CommandLine, AHostPathWorksToo) {
  TempDir dir;
  std::filesystem::create_directory("art");
  WriteFileBytes("art/Dog.dpc", Picture(5, 4));
  const Outcome o = Open("art/Dog.dpc");
  EXPECT_EQ(o.state.at("PicWidth"), "5");
  EXPECT_EQ(o.state.at("Window1.Title"), "art/Dog.dpc");
}

TEST(CommandLine, AHostNameWithControlCharactersOpensAndItsStateStaysOneLineEach) {
  struct Case {
    const char* what;
    std::string file, given, written;
  };
  const Case cases[] = {
      {"a newline in the working folder", "A\nB.DPC", "A\nB.DPC", "A\\x0AB.DPC"},
      {"a tab, from the root", "tab\there.dpc", "C:\\tab\there.dpc", "C:\\tab\\x09here.dpc"},
      {"a DOS name whose backslash reads as an escape", "X41.DPC", "C:\\x41.dpc", "C:\\x5Cx41.dpc"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    setenv("PELMORA_DRIVE_C", dir.path.c_str(), 1);
    WriteFileBytes(c.file, Picture(4, 3));
    const Outcome o = Open(c.given);
    unsetenv("PELMORA_DRIVE_C");
    EXPECT_EQ(o.run.exitCode, 0) << c.what << o.run.out;
    ASSERT_FALSE(o.state.empty()) << c.what;
    EXPECT_EQ(o.state.at("PicWidth"), "4") << c.what;
    EXPECT_EQ(o.state.at("PicHeight"), "3") << c.what;
    EXPECT_EQ(o.state.at("PicFileName"), c.written) << c.what;
    EXPECT_EQ(o.state.at("Window1.Title"), c.written) << c.what;
    ASSERT_EQ(o.picture.size(), 64000u) << c.what;
    EXPECT_EQ(o.picture[0], 1) << c.what;
    EXPECT_EQ(o.picture[3], 4) << c.what;
    EXPECT_EQ(o.picture[2 * 320 + 3], 24) << c.what;
    // Every line of the state is a NAME=VALUE line.
    const std::string text = ReadFileText("s.txt");
    size_t lines = 0, named = 0;
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      ++lines;
      if (line.find('=') != std::string::npos) ++named;
      at = end == std::string::npos ? text.size() : end + 1;
    }
    EXPECT_EQ(named, lines) << c.what;
  }
}

TEST(CommandLine, AnOversizedPictureIsClippedAndItsSizeLimited) {
  TempDir dir;
  WriteFileBytes("BIG.DPC", Picture(330, 210));
  const Outcome o = Open("BIG.DPC");
  EXPECT_EQ(o.state.at("PicWidth"), "320");
  EXPECT_EQ(o.state.at("PicHeight"), "200");
  EXPECT_EQ(o.picture[319], (1 + 319) & 0xFF);
  // Row 199 begins with 1991, low byte 199. It comes out right only if the ten clipped words at
  // the end of each file row are stepped over; reading 320 words a row would give 193 here.
  EXPECT_EQ(o.picture[199 * 320], (1 + 1990) & 0xFF);
}

TEST(CommandLine, ANegativeHeaderReadsNoPixels) {
  TempDir dir;
  WriteFileBytes("NEG.DPC", DpcBytes(-3, 4, {}));
  const Outcome o = Open("NEG.DPC");
  EXPECT_EQ(o.run.exitCode, 0);
  EXPECT_EQ(o.state.at("PicWidth"), "0");
  EXPECT_EQ(o.picture, std::vector<uint8_t>(64000, 0));
}

TEST(CommandLine, ANameOfNoPictureTypeGivesAnEmptyPicture) {
  TempDir dir;
  WriteFileText("NOTES.TXT", "hello");
  // AB is too short to hold an extension, and no such file exists; NOTES.TXT exists but has an
  // extension of no picture type.
  for (const char* name : {"NOTES.TXT", "AB"}) {
    const Outcome o = Open(name);
    EXPECT_EQ(o.state.at("PicWidth"), "31") << name;
    EXPECT_EQ(o.state.at("Window1.Title"), name);
    EXPECT_EQ(o.picture, std::vector<uint8_t>(64000, 0)) << name;
  }
}

// The start screen's three boxes, then a look at what the screen shows.
const char* const PastStartBoxes =
    "wait 1100\nkey Enter\nwait 10\nkey Enter\nwait 10\nkey Enter\nwait 10\n"
    "dump screen box.bin\nstate s.txt\ndump picture p.bin\nkey Enter\nwait 100\n";

// True when two pixels, (89, 84) and (160, 86), have the box's colours. The size is tested first,
// so that an empty or short dump gives false and is not indexed.
bool ShowsBox(const std::vector<uint8_t>& screen) {
  return screen.size() == 64000 && screen[84 * 320 + 89] == 148 && screen[86 * 320 + 160] == 143;
}

// The box after the start screen says what became of the picture named: a
// name that is not there yet starts a new picture of that name, anything
// else that cannot be read says why, in words that fit the case.
TEST(CommandLine, APictureThatCannotBeReadStartsTheProgramUnderItsName) {
  TempDir dir;
  WriteFileBytes("SHORT.DPC", DpcBytes(9, 9, {1, 2, 3}));
  std::filesystem::create_directory("FOLDER.DPC");
  std::filesystem::create_directory("PICS");
  WriteFileBytes("BAD.KRX", {5, 0, 5, 1, 2});
  WriteFileText("foo.txt", "notes");
  struct Case {
    const char* name;
    const char* box;
  };
  const Case cases[] = {
      {"MISSING.DPC", "Starting MISSING.DPC / as a new picture."},
      {"NOFOLDER\\MISSING.DPC", "Can't load MISSING.DPC / Path not found."},
      {"SHORT.DPC", "Can't load SHORT.DPC / File is cut short."},
      {"FOLDER.DPC", "Can't load FOLDER.DPC / It is a folder."},
      {"PICS", "Can't load PICS / It is a folder."},
      {"BAD.KRX", "Can't load BAD.KRX / Not a KRX picture."},
      {"foo.txt", TestsInClassic() ? "Can't load foo.txt / Not a DPC, PCX or KRX."
                                   : "Can't load foo.txt / Not DPC/PCX/KRX/PNG."},
  };
  for (const Case& c : cases) {
    const char* name = c.name;
    const RunResult run = RunPelmora(PastStartBoxes, {name});
    EXPECT_EQ(run.exitCode, 0) << name << run.out;
    EXPECT_EQ(run.out.find("Runtime error"), std::string::npos) << name << run.out;
    EXPECT_TRUE(ShowsBox(ReadFileBytes("box.bin"))) << name;
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), c.box);
    const auto state = ReadState("s.txt");
    EXPECT_EQ(state.at("PicFileName"), name);
    EXPECT_EQ(state.at("Window1.Title"), name);
    EXPECT_EQ(state.at("PicWidth"), "31") << name;
    EXPECT_EQ(ReadFileBytes("p.bin"), std::vector<uint8_t>(64000, 0)) << name;
  }
}

// A name longer than the box's line has room for shows its start and its
// end, extension and all, with "..." for the middle: never the end of the
// name cut from its front, which reads as another name. "Can't load "
// leaves 12 characters of the 23 a line shows, "Starting " 14.
TEST(CommandLine, ANameTooLongForTheBoxIsShortenedInItsMiddle) {
  TempDir dir;
  std::filesystem::create_directory("sub");
  const std::vector<uint8_t> cut = DpcBytes(9, 9, {1, 2, 3});
  for (const char* name : {"ABCDEFGH.DPC", "shortdata.dpc", "averyverylongpicturename.dpc",
                           "sub/averyverylongpicturename.dpc", "MYLONG~1.DPC", "averylongname.backup1"})
    WriteFileBytes(name, cut);
  struct Case {
    const char* name;
    const char* box;
  };
  const Case cases[] = {
      {"SHORT.DPC", "Starting SHORT.DPC / as a new picture."},
      {"ABCDEFGH.DPC", "Can't load ABCDEFGH.DPC / File is cut short."},
      {"shortdata.dpc", "Can't load sho...ta.dpc / File is cut short."},
      {"averyverylongpicturename.dpc", "Can't load ave...me.dpc / File is cut short."},
      {"sub/averyverylongpicturename.dpc", "Can't load ave...me.dpc / File is cut short."},
      {"MYLONG~1.DPC", TestsInClassic() ? "Can't load MYLONG 1.DPC / File is cut short."
                                        : "Can't load MYLONG~1.DPC / File is cut short."},
      {"averylongname.backup1", TestsInClassic() ? "Can't load avery...kup1 / Not a DPC, PCX or KRX."
                                                 : "Can't load avery...kup1 / Not DPC/PCX/KRX/PNG."},
      {"MISSINGPIC.DPC", "Starting MISSINGPIC.DPC / as a new picture."},
      {"MISSINGPICT.DPC", "Starting MISS...ICT.DPC / as a new picture."},
      {"sub/missingpicturename.dpc", "Starting miss...ame.dpc / as a new picture."},
      {"nofolder/missingpicturename.dpc", "Can't load mis...me.dpc / Path not found."},
  };
  for (const Case& c : cases) {
    const RunResult run = RunPelmora(PastStartBoxes, {c.name});
    EXPECT_EQ(run.exitCode, 0) << c.name << run.out;
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), c.box) << c.name;
    // The picture keeps its whole name.
    EXPECT_EQ(ReadState("s.txt").at("PicFileName"), c.name);
  }
}

TEST(CommandLine, APictureThatCanBeReadShowsNoBox) {
  TempDir dir;
  WriteFileBytes("CAT.DPC", Picture(3, 2));
  // The same keys and waits as for the names that fail, so the box looked for there must be absent
  // here at the same moment.
  RunPelmora(PastStartBoxes, {"CAT.DPC"});
  EXPECT_FALSE(ShowsBox(ReadFileBytes("box.bin")));
}


TEST(CommandLine, APcxPictureIsReadWithItsPaletteOnceTheInterfaceHasFadedIn) {
  TempDir dir;
  WriteFileBytes("TINY.PCX", TinyPcx());
  const RunResult run = RunPelmora(std::string(PastStartBoxes) + "dump dac d.bin\n", {"TINY.PCX"});
  EXPECT_EQ(run.exitCode, 0);
  const auto state = ReadState("s.txt");
  EXPECT_EQ(state.at("PicWidth"), "2");
  EXPECT_EQ(state.at("PicHeight"), "2");
  const std::vector<uint8_t> picture = ReadFileBytes("p.bin");
  EXPECT_EQ(picture[0], 5);
  EXPECT_EQ(picture[1], 6);
  EXPECT_EQ(picture[320], 7);
  EXPECT_EQ(picture[321], 8);
  const std::vector<uint8_t> dac = ReadFileBytes("d.bin");
  ASSERT_EQ(dac.size(), 768u);
  // Entry 100: (100, 155, 144) in eight bits, (25, 38, 36) in the DAC's six.
  EXPECT_EQ(dac[300], 25);
  // 155 / 4 is 38.75: the remainder is dropped, not rounded up.
  EXPECT_EQ(dac[301], 38);
  EXPECT_EQ(dac[302], 36);
}

TEST(CommandLine, APcxPictureWhosePaletteCannotBeReadAfterTheFadeStartsEmpty) {
  // From the picture's open: its first read (1 to 9), the interface palette
  // (10 to 13), the picture read again with its palette (14 on).
  struct Case {
    // The call to fail, how (an error code or a short transfer) and, after the @, the file from
    // whose open the calls are counted.
    const char* fault;
    const char* first;
  };
  // Call 14 opens the picture for the second read. Call 19 is the sixth of that read, after open,
  // size, header, seek and marker: the palette itself.
  const Case cases[] = {{"14:5@TINY.PCX", "14 DosOpen"}, {"19:short@TINY.PCX", "19 DosRead"}};
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes("TINY.PCX", TinyPcx());
    // The reference: a picture that does not exist leaves the palette the faulted run must end
    // with. It runs before the fault is set.
    RunPelmora(std::string(PastStartBoxes) + "dump dac missing.bin\n", {"GONE.PCX"});
    setenv("PELMORA_FAULT", c.fault, 1);
    const RunResult run = RunPelmora(std::string(PastStartBoxes) + "dump dac d.bin\ndump buffer b.bin\n", {"TINY.PCX"});
    // Cleared right after the run, as the environment would carry the fault into later runs.
    unsetenv("PELMORA_FAULT");
    EXPECT_EQ(run.exitCode, 0) << c.fault << run.out;
    const auto state = ReadState("s.txt");
    EXPECT_EQ(state.at("FirstFault"), c.first) << c.fault;
    EXPECT_TRUE(ShowsBox(ReadFileBytes("box.bin"))) << c.fault;
    EXPECT_EQ(state.at("PicWidth"), "31") << c.fault;
    EXPECT_EQ(state.at("PicHeight"), "31") << c.fault;
    EXPECT_EQ(ReadFileBytes("p.bin"), std::vector<uint8_t>(64000, 0)) << c.fault;
    EXPECT_EQ(ReadFileBytes("d.bin"), ReadFileBytes("missing.bin")) << c.fault;
    // The window shows the empty picture: its pixel (0, 0) lies under (5, 41).
    EXPECT_EQ(ReadFileBytes("b.bin").at(41 * 320 + 5), 0) << c.fault;
  }
}

TEST(CommandLine, APcxPictureOfTheWrongKindIsRefusedOnceWithItsMessage) {
  TempDir dir;
  WriteFileBytes("OLD.PCX", TinyPcx(3));
  const RunResult run = RunPelmora(PastStartBoxes, {"OLD.PCX"});
  EXPECT_EQ(run.exitCode, 0);
  // The whole output is compared, so the message may come once only, although a PCX picture is
  // otherwise read twice.
  EXPECT_EQ(run.out, "Not a 256 color PCX File.\n");
  EXPECT_TRUE(ShowsBox(ReadFileBytes("box.bin")));
}

TEST(CommandLine, AKrxPictureIsReadBack) {
  TempDir dir;
  // Width 2 in two bytes, low first, height 1 in one, then the pixels 9 and 4.
  WriteFileBytes("TWO.KRX", {2, 0, 1, 9, 4});
  RunPelmora(PastStartBoxes, {"two.krx"});
  const auto state = ReadState("s.txt");
  EXPECT_EQ(state.at("PicWidth"), "2");
  EXPECT_EQ(state.at("PicHeight"), "1");
  const std::vector<uint8_t> picture = ReadFileBytes("p.bin");
  EXPECT_EQ(picture[0], 9);
  EXPECT_EQ(picture[1], 4);
}

}  // namespace
