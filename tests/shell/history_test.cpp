// Work that is never lost, in whole scripted runs: loads and new pictures as
// steps of the undo history, the classic program's question before its one
// swap's picture replaces another file, steps that change nothing, undo on a
// full disk, the picture's changes since its file, the questions before a
// picture is given up, the history's folder and the recovery of a run that
// did not end normally. The folder of each test is drive C: and the working
// folder at once. A dab of the marker at screen (4, 41) paints picture pixel
// (0, 0) in colour 150.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
using Groups = std::vector<std::string>;

struct Scratch {
  Scratch() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~Scratch() { unsetenv("PELMORA_DRIVE_C"); }
  TempDir dir;
};

Groups Then(Groups groups, const Groups& more) {
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

// Each key in its own pass of the dialog.
std::string Keys(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += "key " + k + "\nwait 50\n";
  return out;
}
// The name field emptied and `name` typed, then Enter.
std::string Typed(const std::string& name) {
  std::string out = Keys({"Backspace", "Backspace", "Backspace", "Backspace", "Backspace"});
  for (char c : name) out += std::string("key ") + c + "\nwait 50\n";
  return out + "key Enter";
}
// What opens a name typed and taken with Enter: Enter again in the classic
// program; the planned one has opened it.
std::string OpenTyped() { return HostClassic ? "key Enter" : "wait 50"; }
// F2 and the picture `name` chosen in its dialog: the name typed, Enter
// takes it (and opens it in the planned program), Enter again loads it in
// the classic one.
Groups Load(const std::string& name) { return {"key F2\nwait 300", Typed(name), OpenTyped(), "wait 200"}; }
// The same for a picture that has changed since its file: F2 asks first
// whether to save it, answered n.
Groups LoadGivingUp(const std::string& name) {
  return {"key F2", "key n\nwait 300", Typed(name), OpenTyped(), "wait 200"};
}

const Groups Dab = {"key 3\nmove 4 41", "down left", "up left"};

// The start picture as a DPC file.
Bytes StartDpc() {
  std::vector<uint16_t> words;
  const Bytes start = StartPicture();
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 31; ++x) words.push_back(At(start, x, y));
  return DpcBytes(30, 30, words);
}

// A w by h picture of one colour.
Bytes Plain(int w, int h, uint16_t colour) {
  return DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1),
                  std::vector<uint16_t>(static_cast<size_t>(w * h), colour));
}
// `plain` with its first pixel in colour 150: the dab.
Bytes Dabbed(int w, int h, uint16_t colour) {
  std::vector<uint16_t> words(static_cast<size_t>(w * h), colour);
  words[0] = 150;
  return DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), words);
}
// A palette file of 6-bit components, entry i (i * step mod 64, 63 - i mod
// 64, step), which is also how the DAC dumps it.
Bytes Palette(int step) {
  Bytes pal;
  for (int i = 0; i < 256; ++i) {
    pal.push_back(static_cast<uint8_t>(i * step % 64));
    pal.push_back(static_cast<uint8_t>(63 - i % 64));
    pal.push_back(static_cast<uint8_t>(step));
  }
  return pal;
}

// The picture plane of a w by h picture of one colour, its first pixel as given.
Bytes PlanePicture(int w, int h, uint8_t colour, uint8_t first) {
  Bytes plane(64000, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(plane, x, y, colour);
  Put(plane, 0, 0, first);
  return plane;
}

// ---------------------------------------------------------------- loads and new pictures as steps

// A.DPC (4 by 3 of colour 7, its palette A.PAL beside it) on the command
// line, a dab, then B.DPC (5 by 2 of colour 9, B.PAL) loaded: Z brings A
// back with the dab, its names, title and palette; F4 then saves it to
// A.DPC, and B.DPC is not touched; Ctrl+Y brings B back as it was loaded.
TEST(UndoAcrossLoads, ZBringsTheEarlierPictureBackWithItsNameAndFile) {
  PlannedProgram planned;
  Scratch s;
  WriteFileBytes("A.DPC", Plain(4, 3, 7));
  WriteFileBytes("A.PAL", Palette(3));
  WriteFileBytes("B.DPC", Plain(5, 2, 9));
  WriteFileBytes("B.PAL", Palette(5));
  Groups groups = Then(Then(Dab, LoadGivingUp("B.DPC")), {"state loaded.txt\ndump dac loaded.dac", "key z",
                                                  "state back.txt\ndump picture back.bin\ndump dac back.dac",
                                                  "key F4", "key Ctrl-Y", "state forward.txt\ndump dac forward.dac",
                                                  "key F4"});
  const PassRun run = RunPasses(groups, {"A.DPC"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
  const auto loaded = ReadState("loaded.txt");
  EXPECT_EQ(loaded.at("PicFileName"), "C:\\B.DPC");
  EXPECT_EQ(loaded.at("UndoSteps"), "2");
  EXPECT_EQ(ReadFileBytes("loaded.dac"), Palette(5));
  const auto back = ReadState("back.txt");
  EXPECT_EQ(back.at("PicFileName"), "A.DPC");
  EXPECT_EQ(back.at("PrevFileName"), "A.DPC");
  EXPECT_EQ(back.at("Window1.Title"), "A.DPC");
  EXPECT_EQ(back.at("PicWidth"), "4");
  EXPECT_EQ(back.at("PicHeight"), "3");
  EXPECT_EQ(back.at("UndoSteps"), "1");
  EXPECT_EQ(back.at("RedoSteps"), "1");
  EXPECT_EQ(PlaneDifference(ReadFileBytes("back.bin"), PlanePicture(4, 3, 7, 150)), "");
  EXPECT_EQ(ReadFileBytes("back.dac"), Palette(3));
  const auto forward = ReadState("forward.txt");
  EXPECT_EQ(forward.at("PicFileName"), "C:\\B.DPC");
  EXPECT_EQ(forward.at("PrevFileName"), "A.DPC");
  EXPECT_EQ(forward.at("Window1.Title"), "B.DPC");
  EXPECT_EQ(forward.at("PicWidth"), "5");
  EXPECT_EQ(forward.at("PicHeight"), "2");
  EXPECT_EQ(ReadFileBytes("forward.dac"), Palette(5));
  // Each picture saved to its own file.
  EXPECT_EQ(ReadFileBytes("A.DPC"), Dabbed(4, 3, 7));
  EXPECT_EQ(ReadFileBytes("A.PAL"), Palette(3));
  EXPECT_EQ(ReadFileBytes("B.DPC"), Plain(5, 2, 9));
  EXPECT_EQ(ReadFileBytes("B.PAL"), Palette(5));
}

// A new picture (F1) is a step too: Z gives back the picture before it
// with its title, and its file holds it again, so F4 asks nothing.
TEST(UndoAcrossLoads, ZAfterANewPictureBringsTheNamedPictureBack) {
  PlannedProgram planned;
  Scratch s;
  WriteFileBytes("A.DPC", Plain(4, 3, 7));
  const Groups groups = {"key F1", "key y", "type 2\nkey Enter", "type 1\nkey Enter",
                         "state new.txt", "key z", "state back.txt", "key i", "key F4",
                         "dump screen box.bin", "wait 100"};
  const PassRun run = RunPasses(groups, {"A.DPC"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
  EXPECT_EQ(ReadState("new.txt").at("Window1.Title"), "UNSAVED");
  const auto back = ReadState("back.txt");
  EXPECT_EQ(back.at("Window1.Title"), "A.DPC");
  EXPECT_EQ(back.at("PicWidth"), "4");
  EXPECT_EQ(back.at("RedoSteps"), "1");
  EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << BoxText(ReadFileBytes("box.bin"));
  EXPECT_EQ(ReadFileBytes("A.DPC"), Plain(4, 3, 248));
}

// A load or a new picture whose step cannot be written is not made: the
// picture it would replace could not come back.
TEST(UndoAcrossLoads, ALoadWithoutItsStepIsNotMade) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups command;
  };
  const Case cases[] = {
      {"a load", Load("B.DPC")},
      {"a new picture", {"key F1", "key y", "type 2\nkey Enter", "type 1\nkey Enter"}},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("A.DPC", Plain(4, 3, 7));
    WriteFileBytes("B.DPC", Plain(5, 2, 9));
    fs::create_directory("UNDO.DAT");
    const PassRun run = RunPasses(Then(c.command, {"dump screen box.bin\nkey x"}), {"A.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.out << run.result.err;
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "Cannot write UNDO.DAT / Nothing was changed.") << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), "A.DPC") << c.what;
    EXPECT_EQ(run.state.at("Window1.Title"), "A.DPC") << c.what;
    EXPECT_EQ(run.state.at("PicWidth"), "4") << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, PlanePicture(4, 3, 7, 7)), "") << c.what;
  }
}

// The classic program's one swap: the picture it brings back from before a
// load no longer belongs to the file named, so saving it under that name
// (the save dialog left with Esc) asks first; swapped back, the loaded
// picture is saved at once again. B.DPC has two bytes after its pixels,
// which a save does not write back.
TEST(UndoAcrossLoads, TheClassicSwapAsksBeforeItsPictureReplacesAnotherFile) {
  ClassicProgram classic;
  Bytes b = Plain(5, 2, 9);
  b.insert(b.end(), {9, 9});
  struct Case {
    const char* what;
    Groups swaps;
    const char* answer;  // the key for the question; nullptr: none is asked
    const char* question;
    Bytes b;  // B.DPC afterwards
  };
  const Case cases[] = {
      // The dab's snapshot is A as it was read.
      {"the picture from before the load, answered n", {"key z"}, "n", "Replace B.DPC?", b},
      {"the picture from before the load, answered y", {"key z"}, "y", "Replace B.DPC?", Plain(4, 3, 7)},
      {"swapped back to the loaded picture", {"key z", "key z"}, nullptr, nullptr, Plain(5, 2, 9)},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("A.DPC", Plain(4, 3, 7));
    WriteFileBytes("B.DPC", b);
    Groups groups = Then(Then(Then(Dab, Load("B.DPC")), c.swaps), {"key F3", "key Esc", "dump screen box.bin"});
    if (c.answer) groups.push_back(std::string("key ") + c.answer);
    groups.push_back("wait 100");
    const PassRun run = RunPasses(groups, {"A.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.out << run.result.err;
    const Bytes box = ReadFileBytes("box.bin");
    if (c.question)
      EXPECT_EQ(BoxText(box), c.question) << c.what;
    else
      EXPECT_FALSE(ShowsYesNoBox(box)) << c.what << ": " << BoxText(box);
    EXPECT_EQ(ReadFileBytes("B.DPC"), c.b) << c.what;
    EXPECT_EQ(ReadFileBytes("A.DPC"), Plain(4, 3, 7)) << c.what;
  }
}

// ---------------------------------------------------------------- steps that change nothing

// A press that changes nothing takes no step, so Z after a dab that follows
// it undoes the dab. The palette strip's colour 41 is at (100, 175); the
// File menu's title at (20, 18); the desktop at (200, 100).
TEST(EmptySteps, AreNoSteps) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups groups;
  };
  const Case cases[] = {
      {"a click on the palette strip", {"key 3\nmove 100 175", "down left", "up left"}},
      {"a click on the desktop", {"key 3\nmove 200 100", "down left", "up left"}},
      {"a menu closed by a click outside it",
       {"key 3\nmove 20 18", "down left", "up left", "move 200 100", "down left", "up left"}},
      {"the right button on the desktop", {"key 3\nmove 200 100", "down right", "up right"}},
      // No pixel of the start picture has the left colour, 150.
      {"a filter that changes nothing", {"key t"}},
  };
  for (const Case& c : cases) {
    Scratch s;
    const PassRun run = RunPasses(Then(Then(c.groups, {"state none.txt"}), Then(Dab, {"key z"})));
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.out << run.result.err;
    EXPECT_EQ(ReadState("none.txt").at("UndoSteps"), "0") << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.what;
    EXPECT_EQ(run.state.at("UndoSteps"), "0") << c.what;
    EXPECT_EQ(run.state.at("RedoSteps"), "1") << c.what;
  }
}

// A press that changes nothing after Z keeps the step forward, and one
// after a full history keeps its oldest step.
TEST(EmptySteps, TakeNothingAway) {
  PlannedProgram planned;
  Scratch s;
  Groups dabs = {"key 3"};
  // 33 dabs, 15 a row on the even pixels of rows 0, 2 and 4.
  for (int i = 0; i < 33; ++i) {
    const int x = 2 * (i % 15), y = 2 * (i / 15);
    dabs = Then(dabs, {"move " + std::to_string(4 + 2 * x) + " " + std::to_string(41 + 2 * y), "down left", "up left"});
  }
  const Groups click = {"move 200 100", "down left", "up left"};
  Groups groups = Then(Then(Then(dabs, click), {"state full.txt", "key z"}), click);
  groups = Then(groups, {"state back.txt", "key Ctrl-Y", "dump picture forward.bin"});
  for (int i = 0; i < 32; ++i) groups.push_back("key z");
  const PassRun run = RunPasses(groups);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
  const auto full = ReadState("full.txt");
  EXPECT_EQ(full.at("UndoSteps"), "32");
  const auto back = ReadState("back.txt");
  EXPECT_EQ(back.at("UndoSteps"), "31");
  EXPECT_EQ(back.at("RedoSteps"), "1");
  // Ctrl+Y took the last dab forward again.
  EXPECT_EQ(At(ReadFileBytes("forward.bin"), 4, 4), 150);
  // 32 steps back: the picture before the second dab, the first one's
  // pixel painted.
  std::vector<uint8_t> first = StartPicture();
  Put(first, 0, 0, 150);
  EXPECT_EQ(PlaneDifference(run.picture, first), "");
  EXPECT_EQ(run.state.at("UndoSteps"), "0");
}

// ---------------------------------------------------------------- undo on a full disk

// The start picture with the first n of the dabs along row 0 (the even
// pixels from 0 on) in colour 150.
Bytes RowDabbed(int n) {
  Bytes plane = StartPicture();
  for (int i = 0; i < n; ++i) Put(plane, 2 * i, 0, 150);
  return plane;
}

// Ten dabs, ten steps; then the disk is full. Each Z still goes back, the
// first saying that it cannot keep the step forward, and Ctrl+Y then has
// nothing to go to.
TEST(FullDisk, ZStillGoesBackWithoutRedo) {
  PlannedProgram planned;
  Scratch s;
  Groups groups = {"key 3"};
  for (int i = 0; i < 10; ++i) groups = Then(groups, {"move " + std::to_string(4 + 4 * i) + " 41", "down left", "up left"});
  groups = Then(groups, {"state painted.txt\nfault 1 full\nkey z", "dump screen box1.bin\nkey x",
                         "state back1.txt\ndump picture back1.bin", "key z", "dump screen box2.bin",
                         "dump picture back2.bin\nkey Ctrl-Y", "dump screen box3.bin\ndump picture forward.bin"});
  const PassRun run = RunPasses(groups);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
  EXPECT_EQ(ReadState("painted.txt").at("UndoSteps"), "10");
  EXPECT_EQ(BoxText(ReadFileBytes("box1.bin")), "Cannot write UNDO2.DAT / Undone without redo.");
  const auto back1 = ReadState("back1.txt");
  EXPECT_EQ(back1.at("UndoSteps"), "9");
  EXPECT_EQ(back1.at("RedoSteps"), "0");
  EXPECT_EQ(PlaneDifference(ReadFileBytes("back1.bin"), RowDabbed(9)), "");
  EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("box2.bin"))) << BoxText(ReadFileBytes("box2.bin"));
  EXPECT_EQ(PlaneDifference(ReadFileBytes("back2.bin"), RowDabbed(8)), "");
  EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("box3.bin"))) << BoxText(ReadFileBytes("box3.bin"));
  EXPECT_EQ(PlaneDifference(ReadFileBytes("forward.bin"), RowDabbed(8)), "");
  EXPECT_EQ(run.state.at("UndoSteps"), "8");
  EXPECT_EQ(run.state.at("RedoSteps"), "0");
  EXPECT_NE(run.state.at("FileFaults"), "0");
  EXPECT_FALSE(FileExists("UNDO2.DAT"));
}

// ---------------------------------------------------------------- the picture's changes since its file

// Window 1's title as drawn in the ScreenBuffer: nine cells from (3, 28)
// in colour 150, blanks cut off at the end.
std::string ShownTitle(const Bytes& buffer) {
  std::string text = TextAt(buffer, 3, 28, 150, 9);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A 40 by 10 picture A.DPC of colour 7 with its palette beside it, a dab
// at (0, 0). Modified, and the title's mark, after each step.
TEST(Modified, FollowsThePictureAndItsFile) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups groups;
    const char* modified;
    const char* title;
  };
  const Groups f1 = {"key F1", "key y", "type 40\nkey Enter", "type 10\nkey Enter"};
  const Case cases[] = {
      {"as loaded at the start", {""}, "0", "A.DPC"},
      {"a dab", Dab, "1", "A.DPC*"},
      {"a dab, then Z back to the file's picture", Then(Dab, {"key z"}), "0", "A.DPC"},
      {"a dab, Z and Ctrl+Y", Then(Dab, {"key z", "key Ctrl-Y"}), "1", "A.DPC*"},
      {"a dab, then saved (F4)", Then(Dab, {"key F4"}), "0", "A.DPC"},
      {"a dab saved, then Z", Then(Dab, {"key F4", "key z"}), "1", "A.DPC*"},
      {"a dab, then B.DPC loaded", Then(Dab, LoadGivingUp("B.DPC")), "0", "B.DPC"},
      {"a dab, B.DPC loaded, Z", Then(Then(Dab, LoadGivingUp("B.DPC")), {"key z"}), "1", "A.DPC*"},
      {"B.DPC loaded, Z", Then(Load("B.DPC"), {"key z"}), "0", "A.DPC"},
      {"B.DPC loaded, Z, Ctrl+Y", Then(Load("B.DPC"), {"key z", "key Ctrl-Y"}), "0", "B.DPC"},
      {"the palette turned", {"key \\"}, "1", "A.DPC*"},
      {"the palette turned and back", {"key \\", "key |"}, "0", "A.DPC"},
      {"a new picture", f1, "0", "UNSAVED"},
      {"a new picture, a dab", Then(f1, Dab), "1", "UNSAVED*"},
      {"saved under a new name (F3)", Then(Dab, {"key F3", Typed("C.DPC"), "wait 100"}), "0", "C.DPC"},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("A.DPC", Plain(40, 10, 7));
    WriteFileBytes("A.PAL", Palette(3));
    WriteFileBytes("B.DPC", Plain(40, 10, 9));
    const PassRun run = RunPasses(c.groups, {"A.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.out << run.result.err;
    EXPECT_EQ(run.state.at("Modified"), c.modified) << c.what;
    EXPECT_EQ(ShownTitle(run.buffer), c.title) << c.what;
  }
}

// The classic program works out Modified too, but its titles carry no mark.
TEST(Modified, TheClassicProgramShowsNoMark) {
  ClassicProgram classic;
  Scratch s;
  WriteFileBytes("A.DPC", Plain(40, 10, 7));
  const PassRun run = RunPasses(Then(Dab, {"state dabbed.txt\ndump buffer dabbed.bin", "key z"}), {"A.DPC"});
  EXPECT_EQ(ReadState("dabbed.txt").at("Modified"), "1");
  EXPECT_EQ(ShownTitle(ReadFileBytes("dabbed.bin")), "A.DPC");
  EXPECT_EQ(run.state.at("Modified"), "0");
}

// A title too long for its window is shortened in its middle so that the mark stands before the
// close button: the start's 31 by 31 picture, its window 64 pixels wide.
TEST(Modified, TheMarkStandsBeforeTheCloseButton) {
  PlannedProgram planned;
  Scratch s;
  const PassRun run = RunPasses(Dab);
  EXPECT_EQ(ShownTitle(run.buffer), "NON...PC*");
  // The close button still stands at (57, 28).
  EXPECT_EQ(run.state.at("Button2.X"), "57");
}

// ---------------------------------------------------------------- the questions before a picture is given up

// A.DPC (40 by 10 of colour 7) on the command line, a dab, then a command
// that would give the picture up: "Save changes to / A.DPC?" first, and
// what the answer does. The dab's picture is Dabbed(40, 10, 7).
TEST(SaveChanges, AskedBeforeThePictureIsGivenUp) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups before;  // before the command
    Groups command;
    const char* answer;  // nullptr: no question
    Groups after;
    const char* name;   // PicFileName at the end
    Bytes a;            // A.DPC at the end
    const char* modified;
  };
  const Bytes plain = Plain(40, 10, 7), dabbed = Dabbed(40, 10, 7);
  const Groups pickB = {"wait 300\n" + Typed("B.DPC"), OpenTyped(), "wait 200"};
  const Groups newPicture = {"key y", "type 2\nkey Enter", "type 1\nkey Enter"};
  const Case cases[] = {
      {"F2, n: loaded without saving", Dab, {"key F2"}, "n", pickB, "C:\\B.DPC", plain, "0"},
      {"F2, y: saved, then loaded", Dab, {"key F2"}, "y", pickB, "C:\\B.DPC", dabbed, "0"},
      {"F2, Enter: saved, then loaded", Dab, {"key F2"}, "Enter", pickB, "C:\\B.DPC", dabbed, "0"},
      {"F2, Esc: nothing", Dab, {"key F2"}, "Esc", {"wait 300"}, "A.DPC", plain, "1"},
      {"F2, another key: nothing", Dab, {"key F2"}, "Space", {"wait 300"}, "A.DPC", plain, "1"},
      {"F2 unchanged: no question", {}, {"key F2"}, nullptr, pickB, "C:\\B.DPC", plain, "0"},
      {"F1, n", Dab, {"key F1"}, "n", newPicture, "A.DPC", plain, "0"},
      {"F1, y", Dab, {"key F1"}, "y", newPicture, "A.DPC", dabbed, "0"},
      {"F1, Esc: nothing", Dab, {"key F1"}, "Esc", {"wait 100"}, "A.DPC", plain, "1"},
      {"a dropped picture, n", Dab, {"drop B.DPC"}, "n", {"wait 300"}, "./B.DPC", plain, "0"},
      {"a dropped picture, Esc: nothing", Dab, {"drop B.DPC"}, "Esc", {"wait 300"}, "A.DPC", plain, "1"},
      // A dropped palette gives nothing up: no question.
      {"a dropped palette", Dab, {"drop B.PAL"}, nullptr, {"wait 100"}, "A.DPC", plain, "1"},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("A.DPC", Plain(40, 10, 7));
    WriteFileBytes("B.DPC", Plain(40, 10, 9));
    WriteFileBytes("B.PAL", Palette(5));
    Groups groups = Then(c.before, c.command);
    groups.push_back("dump screen asked.bin");
    if (c.answer) groups.push_back(std::string("key ") + c.answer);
    groups = Then(groups, c.after);
    const PassRun run = RunPasses(groups, {"A.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.out << run.result.err;
    const Bytes asked = ReadFileBytes("asked.bin");
    if (c.answer)
      EXPECT_EQ(BoxText(asked), "Save changes to / A.DPC?") << c.what;
    else
      EXPECT_NE(BoxText(asked), "Save changes to / A.DPC?") << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), c.name) << c.what;
    EXPECT_EQ(ReadFileBytes("A.DPC"), c.a) << c.what;
    EXPECT_EQ(run.state.at("Modified"), c.modified) << c.what;
    EXPECT_EQ(ReadFileBytes("B.DPC"), Plain(40, 10, 9)) << c.what;
  }
}

// A picture without a name of its own: Y opens the save dialog, and when
// that is left (Esc) nothing is saved and the command does not go on.
TEST(SaveChanges, ASaveThatIsNotMadeStays) {
  PlannedProgram planned;
  Scratch s;
  WriteFileBytes("B.DPC", Plain(40, 10, 9));
  const PassRun run = RunPasses(Then(Dab, {"key F2", "key y", "wait 100\nstate dialog.txt", "key Esc", "wait 300"}));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
  // The save dialog, not the load dialog.
  EXPECT_EQ(ReadState("dialog.txt").at("FileMask"), "*.DPC");
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
  EXPECT_EQ(run.state.at("Modified"), "1");
  EXPECT_FALSE(FileExists("NONAME.DPC"));
}

// Leaving the program with changes not saved asks the one question in place
// of "Really Exit?"; without changes "Really Exit?" as ever. Esc, and the
// exit button released with the pointer tool at (308, 3).
TEST(SaveChanges, AskedInPlaceOfReallyExit) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups before;
    Groups leave;
    const char* question;
    const char* answer;
    bool ends;
    Bytes a;
  };
  const Bytes plain = Plain(40, 10, 7), dabbed = Dabbed(40, 10, 7);
  const Groups button = {"key 1\nmove 308 3", "down left", "up left"};
  const Case cases[] = {
      {"Esc, n: ends without saving", Dab, {"key Esc"}, "Save changes to / A.DPC?", "n", true, plain},
      {"Esc, y: saves and ends", Dab, {"key Esc"}, "Save changes to / A.DPC?", "y", true, dabbed},
      {"Esc, Esc: stays", Dab, {"key Esc"}, "Save changes to / A.DPC?", "Esc", false, plain},
      {"Esc unchanged: Really Exit?", {}, {"key Esc"}, "Really Exit?", "y", true, plain},
      {"the exit button, Esc: stays", Dab, button, "Save changes to / A.DPC?", "Esc", false, plain},
      {"the exit button, y: saves and ends", Dab, button, "Save changes to / A.DPC?", "y", true, dabbed},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("A.DPC", Plain(40, 10, 7));
    Groups groups = Then(Then(c.before, c.leave), {"dump screen asked.bin", std::string("key ") + c.answer});
    groups.push_back("wait 2000");
    const PassRun run = RunPasses(groups, {"A.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.out << run.result.err;
    EXPECT_EQ(BoxText(ReadFileBytes("asked.bin")), c.question) << c.what;
    EXPECT_EQ(run.result.out.find("Pelmora Studio R2") != std::string::npos, c.ends) << c.what;
    EXPECT_EQ(ReadFileBytes("A.DPC"), c.a) << c.what;
  }
}

// After F4 (and F3) the tool-name box says for a moment that the picture
// was saved, then the tool's name again (the box is drawn at the start of a
// pass, before its key is read). The box's text stands at (65, 190).
TEST(SaveChanges, ThePanelSaysThePictureWasSaved) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups save;
    const char* said;
  };
  const Case cases[] = {
      {"F4", {"key F4"}, "SAVED A.DPC"},
      {"F3", {"key F3", Typed("C.DPC"), "wait 100"}, "SAVED C.DPC"},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("A.DPC", Plain(40, 10, 7));
    const PassRun run =
        RunPasses(Then(Then(Dab, c.save), {"wait 50\ndump buffer saved.bin", "wait 2100\ndump buffer later.bin"}), {"A.DPC"});
    const uint8_t ink = static_cast<uint8_t>(std::stoi(run.state.at("DialogTextColour")));
    EXPECT_EQ(TextAt(ReadFileBytes("saved.bin"), 65, 190, ink, 11), c.said) << c.what;
    EXPECT_EQ(TextAt(ReadFileBytes("later.bin"), 65, 190, ink, 11), "MARKER     ") << c.what;
  }
}

// ---------------------------------------------------------------- the history's folder

// The steps before the newest stand in the cache's folder of the working
// folder, never among the pictures; where there is no cache (PELMORA_CACHE
// names a file), beside UNDO.DAT. The newest is UNDO.DAT in the working
// folder either way.
TEST(HistoryFolder, TheOlderStepsLiveInTheCache) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    bool cacheFails;
  };
  for (const Case& c : {Case{"in the cache", false}, Case{"no cache to be had", true}}) {
    Scratch s;
    const char* was = std::getenv("PELMORA_CACHE");
    const std::string saved = was ? was : "";
    const std::string cache = CacheOfWorkingFolder();
    if (c.cacheFails) {
      WriteFileText("../" + fs::path(s.dir.path).filename().string() + "-cache", "a file");
      setenv("PELMORA_CACHE", (s.dir.path + "-cache").c_str(), 1);
    }
    const PassRun run = RunPasses(Then(Dab, {"move 8 41", "down left", "up left", "state two.txt"}));
    setenv("PELMORA_CACHE", saved.c_str(), 1);
    EXPECT_EQ(ReadState("two.txt").at("UndoSteps"), "2") << c.what;
    EXPECT_TRUE(FileExists("UNDO.DAT")) << c.what;
    EXPECT_EQ(FileExists("UNDO01.DAT"), c.cacheFails) << c.what;
    EXPECT_EQ(FileExists(cache + "/UNDO01.DAT"), !c.cacheFails) << c.what;
    // The picture before the first dab.
    EXPECT_EQ(ReadFileBytes(c.cacheFails ? "UNDO01.DAT" : cache + "/UNDO01.DAT"), StartDpc()) << c.what;
    if (c.cacheFails) fs::remove(s.dir.path + "-cache");
  }
}

// The classic program keeps its one step and touches no cache.
TEST(HistoryFolder, TheClassicProgramHasNone) {
  ClassicProgram classic;
  Scratch s;
  RunPasses(Then(Dab, {"move 8 41", "down left", "up left"}));
  EXPECT_TRUE(FileExists("UNDO.DAT"));
  EXPECT_FALSE(fs::exists(CacheOfWorkingFolder()));
}

// A normal end removes every history name in the cache's folder, the last
// one (UNDO33.DAT) too, also files of them that an earlier run that ended
// at once left; it keeps UNDO.DAT and what is no history name. Ctrl-B ends
// at once and removes nothing.
TEST(HistoryFolder, ANormalEndRemovesEveryStrayStep) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups end;
    bool removed;
  };
  const Case cases[] = {
      {"Esc, y", {"key Esc", "key y", "wait 2000"}, true},
      {"the exit button", {"key 1\nmove 308 3", "down left", "up left", "wait 2000"}, true},
      {"Ctrl-B", {"key Ctrl-B"}, false},
  };
  for (const Case& c : cases) {
    Scratch s;
    const std::string cache = CacheOfWorkingFolder();
    fs::create_directories(cache);
    for (const char* name : {"UNDO01.DAT", "UNDO32.DAT", "UNDO33.DAT", "UNDO34.DAT", "NOTES.TXT"})
      WriteFileBytes(cache + "/" + name, {1, 2, 3});
    const PassRun run = RunPasses(c.end);
    EXPECT_EQ(run.result.out.find("Pelmora Studio R2") != std::string::npos, c.removed) << c.what;
    for (const char* name : {"UNDO01.DAT", "UNDO32.DAT", "UNDO33.DAT"})
      EXPECT_EQ(FileExists(cache + "/" + name), !c.removed) << c.what << ": " << name;
    for (const char* name : {"UNDO34.DAT", "NOTES.TXT"}) EXPECT_TRUE(FileExists(cache + "/" + name)) << c.what;
  }
}

// A picture loaded with F2, then saved with F4: no question, the file
// rewritten with the picture (B.DPC's two bytes after its pixels, which a
// save does not write, tell a rewritten file from the old one).
TEST(QuickSave, APictureLoadedWithF2IsSavedOverItsFile) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups change;
    Bytes saved;
  };
  const Case cases[] = {
      {"unchanged", {}, Plain(5, 2, 9)},
      {"inverted", {"key i"}, Plain(5, 2, 246)},
  };
  for (const Case& c : cases) {
    Scratch s;
    Bytes b = Plain(5, 2, 9);
    b.insert(b.end(), {9, 9});
    WriteFileBytes("B.DPC", b);
    const PassRun run =
        RunPasses(Then(Then(Load("B.DPC"), c.change), {"key F4", "dump screen box.bin", "wait 100"}));
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.out << run.result.err;
    EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << c.what << ": " << BoxText(ReadFileBytes("box.bin"));
    EXPECT_EQ(ReadFileBytes("B.DPC"), c.saved) << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), "C:\\B.DPC") << c.what;
    EXPECT_EQ(run.state.at("Modified"), "0") << c.what;
  }
}

// ---------------------------------------------------------------- recovery of a run that did not end normally

// The first run on A.DPC (40 by 10 of colour 7, A.PAL beside it): two dabs,
// at (0, 0) and (2, 0), then how it ends. The run after it starts on A.DPC
// too, and looks at the screen after the start boxes.
const Groups TwoDabs = {"key 3\nmove 4 41", "down left", "up left", "move 8 41", "down left", "up left"};

struct Recovery {
  std::string before;  // the first run's end as the second run finds it
  PassRun second;
  Bytes screen;  // after the start boxes of the second run
};
Recovery RunTwice(const Groups& first, const Groups& second) {
  WriteFileBytes("A.DPC", Plain(40, 10, 7));
  WriteFileBytes("A.PAL", Palette(3));
  RunPasses(first, {"A.DPC"});
  Recovery r;
  r.second = RunPasses(Then({"dump screen asked.bin"}, second), {"A.DPC"});
  r.screen = ReadFileBytes("asked.bin");
  return r;
}

// After an end at once (Ctrl-B) the next start asks; Y opens the newest
// snapshot of that run (the picture before its last change: the first
// dab), changed since its file, under its name and in its palette.
TEST(Recovery, YOpensThePictureOfTheLastRun) {
  PlannedProgram planned;
  Scratch s;
  const Recovery r = RunTwice(Then(Then(TwoDabs, {"key \\"}), {"move 12 41", "down left", "up left", "key Ctrl-B"}),
                              {"key y", "dump dac recovered.dac\nstate recovered.txt", "key F4"});
  ASSERT_EQ(r.second.result.exitCode, 0) << r.second.result.out << r.second.result.err;
  EXPECT_EQ(BoxText(r.screen), "Recover the picture / of the last run?");
  const auto recovered = ReadState("recovered.txt");
  EXPECT_EQ(recovered.at("PicFileName"), "A.DPC");
  EXPECT_EQ(recovered.at("Window1.Title"), "A.DPC");
  EXPECT_EQ(recovered.at("Modified"), "1");
  EXPECT_EQ(recovered.at("UndoSteps"), "0");
  // The palette the picture had at that step: A.PAL turned one step by "\\".
  const Bytes turned = ReadFileBytes("recovered.dac");
  const Bytes pal = Palette(3);
  ASSERT_EQ(turned.size(), 768u);
  EXPECT_NE(turned, pal);
  // F4 saved it to its own file: both dabs, the third stroke lost with the run.
  Bytes saved = Dabbed(40, 10, 7);
  saved[4 + 2 * 2] = 150;
  EXPECT_EQ(ReadFileBytes("A.DPC"), saved);
  EXPECT_EQ(r.second.state.at("Modified"), "0");
}

TEST(Recovery, WhenItIsOffered) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups first;
    bool offered;
  };
  const Case cases[] = {
      {"an end at once with changes", Then(TwoDabs, {"key Ctrl-B"}), true},
      // The newest snapshot is the picture as read: nothing to give back.
      {"an end at once after one dab", Then(Dab, {"key Ctrl-B"}), false},
      {"an end at once without changes", {"key Ctrl-B"}, false},
      {"a normal end with the changes given up", Then(TwoDabs, {"key Esc", "key n", "wait 2000"}), false},
      {"a normal end after a save", Then(TwoDabs, {"key F4", "key Esc", "key y", "wait 2000"}), false},
      // A scripted run that has run out of script ends as it was meant to.
      {"the script's end", TwoDabs, false},
      // The picture before a load is the newest snapshot, under its name.
      {"an end at once after a load", Then(Then(TwoDabs, LoadGivingUp("B.DPC")), {"key Ctrl-B"}), true},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("B.DPC", Plain(5, 2, 9));
    const Recovery r = RunTwice(c.first, {"key n"});
    ASSERT_EQ(r.second.result.exitCode, 0) << c.what << r.second.result.out << r.second.result.err;
    EXPECT_EQ(BoxText(r.screen) == "Recover the picture / of the last run?", c.offered)
        << c.what << ": " << BoxText(r.screen);
    // N discards it, and the start's picture stays.
    EXPECT_EQ(r.second.state.at("PicFileName"), "A.DPC") << c.what;
    EXPECT_EQ(r.second.state.at("Modified"), "0") << c.what;
    EXPECT_FALSE(FileExists(CacheOfWorkingFolder() + "/RECOVER.TXT")) << c.what;
  }
}

// The picture before a load comes back with the names it had; N discards
// it for good; a key of no answer asks again.
TEST(Recovery, TheAnswers) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Groups answers;
    const char* name;
    const char* modified;
    bool again;  // a third start asks again
  };
  const Case cases[] = {
      {"y", {"key y"}, "A.DPC", "1", false},
      {"Enter", {"key Enter"}, "A.DPC", "1", false},
      {"n", {"key n"}, "C:\\B.DPC", "0", false},
      {"x, then y", {"key x", "dump screen again.bin\nkey y"}, "A.DPC", "1", false},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("B.DPC", Plain(5, 2, 9));
    // The second run starts on B.DPC.
    WriteFileBytes("A.DPC", Plain(40, 10, 7));
    RunPasses(Then(Then(TwoDabs, LoadGivingUp("B.DPC")), {"key Ctrl-B"}), {"A.DPC"});
    const PassRun second = RunPasses(Then({"dump screen asked.bin"}, c.answers), {"C:\\B.DPC"});
    EXPECT_EQ(BoxText(ReadFileBytes("asked.bin")), "Recover the picture / of the last run?") << c.what;
    if (c.answers.size() > 1) {
      EXPECT_EQ(BoxText(ReadFileBytes("again.bin")), "Recover the picture / of the last run?") << c.what;
    }
    EXPECT_EQ(second.state.at("PicFileName"), c.name) << c.what;
    EXPECT_EQ(second.state.at("Modified"), c.modified) << c.what;
    if (std::string(c.modified) == "1") {
      EXPECT_EQ(second.state.at("PicWidth"), "40") << c.what;
      EXPECT_EQ(At(second.picture, 2, 0), 150) << c.what;
    }
    // Its normal end leaves nothing to recover.
    const PassRun third = RunPasses({"dump screen third.bin"}, {"A.DPC"});
    EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("third.bin"))) << c.what;
  }
}

// The classic program neither asks nor leaves a record.
TEST(Recovery, TheClassicProgramHasNone) {
  ClassicProgram classic;
  Scratch s;
  WriteFileBytes("A.DPC", Plain(40, 10, 7));
  RunPasses(Then(TwoDabs, {"key Ctrl-B"}), {"A.DPC"});
  EXPECT_FALSE(fs::exists(CacheOfWorkingFolder()));
  const PassRun run = RunPasses({"dump screen asked.bin"}, {"A.DPC"});
  EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("asked.bin")));
}

}  // namespace
