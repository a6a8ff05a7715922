// The picture named on the command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/shell_support.h"

namespace {

// A w by h DPC picture whose pixel (x, y) is 1 + x + 10 y (low byte).
std::vector<uint8_t> Picture(int w, int h) {
  std::vector<uint16_t> words;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) words.push_back(static_cast<uint16_t>((1 + x + 10 * y) & 0xFF));
  return DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), words);
}

struct Outcome {
  RunResult run;
  std::map<std::string, std::string> state;
  std::vector<uint8_t> picture;
};

Outcome Open(const std::string& name) {
  Outcome o;
  o.run = RunPelmora("wait 1000\nstate s.txt\ndump picture p.bin\nwait 100\nkey Enter\n", {name, "ignored.dpc"});
  if (FileExists("s.txt")) o.state = ReadState("s.txt");
  o.picture = ReadFileBytes("p.bin");
  return o;
}

TEST(CommandLine, ADpcPictureIsReadWithItsSize) {
  TempDir dir;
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

TEST(CommandLine, AnOversizedPictureIsClippedAndItsSizeLimited) {
  TempDir dir;
  WriteFileBytes("BIG.DPC", Picture(330, 210));
  const Outcome o = Open("BIG.DPC");
  EXPECT_EQ(o.state.at("PicWidth"), "320");
  EXPECT_EQ(o.state.at("PicHeight"), "200");
  EXPECT_EQ(o.picture[319], (1 + 319) & 0xFF);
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
  for (const char* name : {"NOTES.TXT", "AB"}) {
    const Outcome o = Open(name);
    EXPECT_EQ(o.state.at("PicWidth"), "31") << name;
    EXPECT_EQ(o.state.at("Window1.Title"), name);
    EXPECT_EQ(o.picture, std::vector<uint8_t>(64000, 0)) << name;
  }
}

TEST(CommandLine, APictureThatCannotBeReadGivesTheRunTimeReport) {
  TempDir dir;
  WriteFileBytes("SHORT.DPC", DpcBytes(9, 9, {1, 2, 3}));
  struct Case {
    const char* name;
    int exitCode;
    const char* line;
  };
  const Case cases[] = {
      {"MISSING.DPC", 2, "Runtime error 2: file not found: MISSING.DPC\n"},
      {"NOFOLDER\\MISSING.DPC", 3, "Runtime error 3: path not found: NOFOLDER\\MISSING.DPC\n"},
      {"SHORT.DPC", 100, "Runtime error 100: disk read error: SHORT.DPC\n"},
  };
  for (const Case& c : cases) {
    const Outcome o = Open(c.name);
    EXPECT_EQ(o.run.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(o.run.out, c.line);
    EXPECT_FALSE(FileExists("s.txt")) << c.name;
  }
}

}  // namespace
