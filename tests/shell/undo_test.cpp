// Undo through "UNDO.DAT" and the edit keys, through whole scripted runs. A
// dab of the marker at (10, 50) paints picture pixel (3, 5) in colour 150.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

// The tool is chosen and the pointer placed in the first group, so the press in the next group
// already finds both. The release has a group of its own, which lets a test put more moves between
// the two.
const std::vector<std::string> Dab = {"key 3\nmove 10 50", "down left", "up left"};

// The first list is taken by value, so the shared Dab is never altered and calls can be nested, as
// the edit key test does to join three parts.
std::vector<std::string> Then(std::vector<std::string> groups, const std::vector<std::string>& more) {
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

std::vector<uint8_t> StartWithDab() {
  std::vector<uint8_t> plane = StartPicture();
  Put(plane, 3, 5, 150);
  return plane;
}

// The DPC file of the top-left w by h pixels of a plane.
std::vector<uint8_t> DpcOf(const std::vector<uint8_t>& plane, int w, int h) {
  // Rows go in from the top, each from left to right, and each pixel takes a 16-bit word although
  // the plane holds bytes.
  std::vector<uint16_t> words;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) words.push_back(At(plane, x, y));
  // The header holds the last column and row, not the counts, so a 31 by 31 picture gets 30 and
  // 30, followed by 961 words.
  return DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), words);
}

TEST(ClassicUndo, ZUndoesTheStrokeAndZAgainRedoesIt) {
  ClassicProgram classic;  // with the history Z again goes a step further back
  TempDir dir;
  const PassRun run = RunPasses(Then(Dab, {"dump picture stroke.bin", "key z", "dump picture undone.bin", "key Z"}));
  EXPECT_EQ(PlaneDifference(ReadFileBytes("stroke.bin"), StartWithDab()), "");
  EXPECT_EQ(PlaneDifference(ReadFileBytes("undone.bin"), StartPicture()), "");
  EXPECT_EQ(PlaneDifference(run.picture, StartWithDab()), "");
  // The picture before the redo is the snapshot now, and nothing else is left.
  EXPECT_EQ(ReadFileBytes("UNDO.DAT"), DpcOf(StartPicture(), 31, 31));
  EXPECT_FALSE(FileExists("UNDO2.DAT"));
}

// Every written case expects the untouched start picture. In the stroke over several passes, a
// snapshot taken again at a later move would already hold the dab at (3, 5) and fail the
// comparison.
TEST(Undo, TheSnapshotIsTakenOnceAtThePressOfAPaintingTool) {
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    bool written;
  };
  const Case cases[] = {
      {"a held stroke keeps the picture of its press", Then(Dab, {}), true},
      {"a stroke over several passes", {"key 3\nmove 10 50", "down left", "move 14 50", "move 14 56", "up left"}, true},
      {"a press outside every window", {"key 3\nmove 200 100", "down left", "up left"}, true},
      {"each roller and the text tool", {"key 4\nmove 200 100", "down left", "up left"}, true},
      {"the pointer takes none", {"move 10 50", "down left", "up left"}, false},
      {"the zoom tool takes none", {"key 2\nmove 10 50", "down left", "up left"}, false},
      {"the dropper takes none", {"key 7\nmove 10 50", "down left", "up left"}, false},
  };
  // Each case gets its own folder, so an UNDO.DAT from one case cannot meet the check that the
  // next case writes none.
  for (const Case& c : cases) {
    TempDir dir;
    RunPasses(c.groups);
    if (c.written)
      EXPECT_EQ(ReadFileBytes("UNDO.DAT"), DpcOf(StartPicture(), 31, 31)) << c.what;
    else
      EXPECT_FALSE(FileExists("UNDO.DAT")) << c.what;
  }
}

TEST(Undo, APressOutsideTheWindowsIsWhatZGoesBackTo) {
  ClassicProgram classic;  // the planned program takes back a step that changes nothing
  TempDir dir;
  const PassRun run = RunPasses(Then(Dab, {"move 200 100", "down left", "up left", "key z"}));
  EXPECT_EQ(PlaneDifference(run.picture, StartWithDab()), "");
}

// The screen is dumped between the two presses to show that a missing snapshot is passed over
// without a box, unlike a damaged one, which is reported.
TEST(Undo, ZWithoutASnapshotChangesNothing) {
  TempDir dir;
  const PassRun run = RunPasses({"key z", "dump screen screen.bin", "key z"});
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
  EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("screen.bin")));
  EXPECT_FALSE(FileExists("UNDO.DAT"));
  EXPECT_FALSE(FileExists("UNDO2.DAT"));
}

struct EditCase {
  const char* what;
  std::vector<std::string> keys;
  int width, height;
  // A pixel of the edited picture: the dab's new place and colour.
  int x, y;
  uint8_t colour;
};

TEST(EditKeys, EachActsAndZGivesThePictureBack) {
  // The dab starts at (3, 5) in a picture whose last column and row are 30. A flip takes row 5 to
  // 30 - 5 = 25, and a mirror takes column 3 to 27. A clockwise turn makes the new column 30 - 5 =
  // 25 and the new row 3. Inverting gives 255 - 150 = 105. Centring in 64 by 40 adds (64 - 31) / 2
  // = 16 columns and (40 - 31) / 2 = 4 rows, rounded down, hence (19, 9).
  const EditCase cases[] = {
      {"F flips", {"key f"}, 31, 31, 3, 25, 150},
      {"D mirrors", {"key D"}, 31, 31, 27, 5, 150},
      {"S rotates a quarter turn clockwise", {"key s"}, 31, 31, 25, 3, 150},
      {"I inverts", {"key i"}, 31, 31, 3, 5, 105},
      {"A resizes to 64 by 40, centred", {"key a", "type 64\nkey Enter", "type 40\nkey Enter"}, 64, 40, 19, 9, 150},
  };
  for (const EditCase& c : cases) {
    TempDir dir;
    // The state and picture are saved in a group before the undo, because run.state and
    // run.picture show only the end of the run.
    const PassRun run = RunPasses(Then(Then(Dab, c.keys), {"state edited.txt\ndump picture edited.bin", "key z"}));
    const auto edited = ReadState("edited.txt");
    EXPECT_EQ(edited.at("PicWidth"), std::to_string(c.width)) << c.what;
    EXPECT_EQ(edited.at("PicHeight"), std::to_string(c.height)) << c.what;
    EXPECT_EQ(At(ReadFileBytes("edited.bin"), c.x, c.y), c.colour) << c.what;
    // The size has to come back along with the pixels, which matters most for the resize, the one
    // case here that changes it.
    EXPECT_EQ(run.state.at("PicWidth"), "31") << c.what;
    EXPECT_EQ(run.state.at("PicHeight"), "31") << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, StartWithDab()), "") << c.what;
  }
}

TEST(EditKeys, FourQuarterTurnsGiveThePictureBack) {
  TempDir dir;
  // A 7 by 3 picture of distinct pixels.
  std::vector<uint16_t> words;
  // The values run from 10 to 30, so a pixel that lands in the wrong place shows up. Unequal sides
  // also reveal a turn that forgets to exchange width and height.
  for (int i = 0; i < 21; ++i) words.push_back(static_cast<uint16_t>(10 + i));
  WriteFileBytes("WIDE.DPC", DpcBytes(6, 2, words));
  const PassRun run = RunPasses({"key s", "state once.txt", "key s", "key s", "key s"}, {"WIDE.DPC"});
  const auto once = ReadState("once.txt");
  EXPECT_EQ(once.at("PicWidth"), "3");
  EXPECT_EQ(once.at("PicHeight"), "7");
  EXPECT_EQ(run.state.at("PicWidth"), "7");
  EXPECT_EQ(run.state.at("PicHeight"), "3");
  // The bytes below the picture keep what the turns left there.
  for (int i = 0; i < 21; ++i) EXPECT_EQ(At(run.picture, i % 7, i / 7), 10 + i) << i % 7 << "," << i / 7;
}

TEST(EditKeys, ResizeToAnotherShape) {
  // 31 by 31 to 20 by 31: the old columns 5 to 24.
  TempDir dir;
  // Of the 11 columns lost, 5 go from the left and 6 from the right, as 11 / 2 rounds down. The
  // height is typed unchanged, so the rows stay where they are.
  const PassRun run = RunPasses({"key a", "type 20\nkey Enter", "type 31\nkey Enter"});
  EXPECT_EQ(run.state.at("PicWidth"), "20");
  EXPECT_EQ(run.state.at("PicHeight"), "31");
  // These are the start picture's values at (5, 0) and (24, 30), the opposite corners of the part
  // that is kept.
  EXPECT_EQ(At(run.picture, 0, 0), 41);
  EXPECT_EQ(At(run.picture, 19, 30), 139);
}

// The largest size is 320 by 200. Just as 65856 wraps to an allowed width, 65736 wraps to 200, an
// allowed height, so testing the range after a 16-bit wrap would let both through.
TEST(EditKeys, ASizeOutsideThePictureBufferIsRefused) {
  struct Case {
    const char* width;
    const char* height;
  };
  // 40000 reads as a negative number, 65856 wraps round to 320.
  const Case cases[] = {{"0", "31"}, {"321", "31"}, {"31", "201"}, {"31", "0"},
                        {"40000", "31"}, {"65856", "31"}, {"31", "65736"}, {"", ""}};
  for (const Case& c : cases) {
    TempDir dir;
    // Both questions are answered even when the width is already bad, and the box is looked for
    // only after the second. The dump stands before Enter in its group because Enter closes the
    // box.
    const PassRun run = RunPasses({"key a", std::string("type ") + c.width + "\nkey Enter",
                                   std::string("type ") + c.height + "\nkey Enter", "dump screen box.bin\nkey Enter"});
    const std::string what = std::string(c.width) + " by " + c.height;
    EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << what;
    EXPECT_EQ(run.state.at("PicWidth"), "31") << what;
    EXPECT_EQ(run.state.at("PicHeight"), "31") << what;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << what;
    EXPECT_EQ(run.result.exitCode, 0) << what;
  }
}

TEST(EditKeys, APictureOfNoWidthOrNoHeightTakesItsOwnSnapshotBack) {
  // The snapshot of such a picture is its header alone: width - 1 and
  // height - 1, one of them -1.
  struct Case {
    const char* what;
    int16_t w, h;  // the header's words
    std::vector<std::string> keys;
    const char* width;  // the size after the keys
    const char* height;
    std::vector<uint8_t> undo;  // UNDO.DAT afterwards
  };
  const Case cases[] = {
      {"0 by 10, flipped and undone", -1, 9, {"key f", "key z"}, "0", "10", {0xFF, 0xFF, 9, 0}},
      {"10 by 0, flipped and undone", 9, -1, {"key f", "key z"}, "10", "0", {9, 0, 0xFF, 0xFF}},
      {"0 by 0, flipped and undone", -1, -1, {"key f", "key z"}, "0", "0", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"0 by 10, turned", -1, 9, {"key s"}, "10", "0", {0xFF, 0xFF, 9, 0}},
      {"10 by 0, turned", 9, -1, {"key s"}, "0", "10", {9, 0, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes("THIN.DPC", DpcBytes(c.w, c.h, {}));
    std::vector<std::string> groups = c.keys;
    // A box would be up when the screen is dumped; "x" closes it, and does
    // nothing in the main loop.
    groups.push_back("dump screen box.bin\nkey x");
    const PassRun run = RunPasses(groups, {"THIN.DPC"});
    EXPECT_EQ(run.result.exitCode, 0) << c.what;
    EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << c.what;
    EXPECT_EQ(run.state.at("PicWidth"), c.width) << c.what;
    EXPECT_EQ(run.state.at("PicHeight"), c.height) << c.what;
    EXPECT_EQ(ReadFileBytes("UNDO.DAT"), c.undo) << c.what;
    EXPECT_FALSE(FileExists("UNDO2.DAT")) << c.what;
  }
}

// ---------------------------------------------------------------- an undo file that cannot be written

TEST(UnwritableUndo, AnEditIsNotMadeAndABoxSaysWhy) {
  // For "a" the script types no sizes, so the box must come before any size is asked for: the
  // snapshot is tried first.
  for (const char* key : {"f", "d", "s", "i", "a"}) {
    TempDir dir;
    // A folder of that name cannot be opened for writing as a file, whatever rights the user has.
    fs::create_directory("UNDO.DAT");
    const PassRun run = RunPasses({std::string("key ") + key, "dump screen box.bin\nkey Enter", "key z"});
    EXPECT_EQ(run.result.exitCode, 0) << key << run.result.out;
    EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << key;
    EXPECT_EQ(run.state.at("PicWidth"), "31") << key;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << key;
    EXPECT_TRUE(fs::is_directory("UNDO.DAT")) << key;
    EXPECT_FALSE(FileExists("UNDO2.DAT")) << key;
  }
}

TEST(UnwritableUndo, AStrokeIsPaintedAndTheBoxComesOnce) {
  TempDir dir;
  fs::create_directory("UNDO.DAT");
  // The first box is closed with Enter while the button is still down, and the stroke must be
  // painted all the same. The second press fails to write its snapshot too, but must show no box.
  const PassRun run = RunPasses({"key 3\nmove 10 50", "down left", "dump screen first.bin\nkey Enter", "up left",
                                 "move 14 50", "down left", "dump screen second.bin\nkey x", "up left"});
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("first.bin")));
  EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("second.bin")));
  std::vector<uint8_t> expected = StartWithDab();
  // The pointer moved 4 screen pixels to the right, which is 2 picture pixels, so the second dab
  // lies at (5, 5).
  Put(expected, 5, 5, 150);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
}

// A stroke whose snapshot cannot be written, clicked with Enter: the
// planned program shows its box once the stroke is on the screen, so that
// the Enter that closes the box is not seen to paint; the classic program
// shows the box first and paints the stroke once it is closed. Either way
// the picture takes the one dab, and the closing Enter nothing more.
TEST(UnwritableUndo, TheBoxComesOnceTheStrokeIsOnTheScreen) {
  for (const bool classic : {true, false}) {
    ProgramFor program(classic);
    TempDir dir;
    fs::create_directory("UNDO.DAT");
    const PassRun run = RunPasses({"key 3\nmove 10 50", "key Enter",
                                   "dump screen box.bin\ndump picture during.bin\nkey Enter", "wait 100"});
    EXPECT_EQ(run.result.exitCode, 0) << classic;
    const std::vector<uint8_t> box = ReadFileBytes("box.bin");
    EXPECT_EQ(BoxText(box), "Cannot write UNDO.DAT / Painting without undo.") << classic;
    // Picture pixel (3, 5) stands at screen (9, 50) to (10, 51), the cursor
    // from (10, 50) on: its left column shows the dab, 150, or the start
    // picture's 47.
    EXPECT_EQ(At(box, 9, 50), classic ? 47 : 150) << classic;
    EXPECT_EQ(At(box, 9, 51), classic ? 47 : 150) << classic;
    EXPECT_EQ(PlaneDifference(ReadFileBytes("during.bin"), classic ? StartPicture() : StartWithDab()), "") << classic;
    EXPECT_EQ(PlaneDifference(run.picture, StartWithDab()), "") << classic;
  }
}

TEST(UnwritableUndo, AReadOnlyWorkingFolder) {
  TempDir dir;
  fs::create_directory("out");
  // The folder for the dumps has to be made and opened up before the working folder is closed to
  // writing. The mode is set by chmod because the umask may cut the one create_directory gives.
  chmod("out", 0777);
  chmod(".", 0555);
  // The edit comes first, so its box must not use up the one box due to the stroke. The flip is
  // refused, the stroke is painted, and the last Z has no snapshot to go back to, which leaves
  // just the dab.
  const PassRun run = RunPasses({"key f", "dump screen out/edit.bin\nkey Enter", "key 3\nmove 10 50", "down left",
                                 "dump screen out/stroke.bin\nkey Enter", "up left", "key z"},
                                {}, true, "out");
  // Write permission is restored before the checks, so that the folder's contents can be removed
  // afterwards.
  chmod(".", 0755);
  EXPECT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
  EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("out/edit.bin")));
  EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("out/stroke.bin")));
  EXPECT_EQ(PlaneDifference(run.picture, StartWithDab()), "");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
  EXPECT_FALSE(FileExists("UNDO2.DAT"));
}

// ---------------------------------------------------------------- a damaged snapshot

TEST(DamagedUndo, ZChangesNothingAndSaysSo) {
  struct Case {
    const char* what;
    std::vector<uint8_t> undo;
  };
  std::vector<uint16_t> ten(10, 7);
  const Case cases[] = {
      {"a file shorter than its header says", DpcBytes(30, 30, ten)},
      {"a file without a whole header", {1, 0, 2}},
      {"a negative width", DpcBytes(-5, 2, ten)},
      {"a header width of -2", DpcBytes(-2, 2, ten)},
      {"a header height of -2", DpcBytes(2, -2, ten)},
      {"a picture wider than the screen", DpcBytes(400, 0, std::vector<uint16_t>(401, 7))},
      {"one column wider than the screen", DpcBytes(320, 0, std::vector<uint16_t>(321, 7))},
      {"one row taller than the screen", DpcBytes(0, 200, std::vector<uint16_t>(201, 7))},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes("UNDO.DAT", c.undo);
    const PassRun run = RunPasses({"key z", "dump screen box.bin\nkey Enter"});
    EXPECT_EQ(run.result.exitCode, 0) << c.what << run.result.out;
    // The history takes an earlier run's UNDO.DAT for no step: Z has
    // nothing to go back to, and says nothing.
    EXPECT_EQ(ShowsYesNoBox(ReadFileBytes("box.bin")), TestsInClassic()) << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.what;
    EXPECT_EQ(ReadFileBytes("UNDO.DAT"), c.undo) << c.what;
    EXPECT_FALSE(FileExists("UNDO2.DAT")) << c.what;
  }
}

// The classic swap changes nothing. (The history takes an earlier run's
// UNDO.DAT for no step; its step forward that cannot be written: FullDisk.)
TEST(DamagedUndo, AnExchangeThatCannotBeWrittenChangesNothing) {
  ClassicProgram classic;
  TempDir dir;
  std::vector<uint8_t> other(64000, 0);
  Put(other, 0, 0, 9);
  const std::vector<uint8_t> undo = DpcOf(other, 2, 2);
  WriteFileBytes("UNDO.DAT", undo);
  fs::create_directory("UNDO2.DAT");
  const PassRun run = RunPasses({"key z", "dump screen box.bin\nkey Enter"});
  EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "Cannot write UNDO2.DAT / Nothing was changed.");
  EXPECT_EQ(run.state.at("PicWidth"), "31");
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
  EXPECT_EQ(ReadFileBytes("UNDO.DAT"), undo);
}

// ---------------------------------------------------------------- a disk that fails during the exchange

// The calls of "Z" with a 2 by 2 snapshot: the snapshot checked (1 to 4),
// the picture written to UNDO2.DAT (5 to 8), the snapshot read (9 to 13),
// UNDO2.DAT renamed over it (14). (The history takes an earlier run's
// UNDO.DAT for no step; its Z's calls failed in turn: the file faults'
// loop, and a step forward it cannot keep: FullDisk.)
TEST(FailingUndo, ZWithEveryFileCallFailingHalfWayKeepsThePicture) {
  ClassicProgram classic;
  struct Case {
    const char* fault;
    const char* first;
  };
  const Case cases[] = {
      {"9 5 persist", "9 DosOpen"},
      {"12 5 persist", "12 DosRead"},
      {"14 5 persist", "14 DosRenameReplacing"},
      {"14 5", "14 DosRenameReplacing"},
  };
  std::vector<uint8_t> other(64000, 0);
  Put(other, 0, 0, 9);
  const std::vector<uint8_t> undo = DpcOf(other, 2, 2);
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes("UNDO.DAT", undo);
    const PassRun run = RunPasses({std::string("fault ") + c.fault + "\nkey z", "dump screen box.bin\nkey Enter"});
    EXPECT_EQ(run.state.at("FirstFault"), c.first) << c.fault;
    EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << c.fault;
    EXPECT_EQ(run.state.at("PicWidth"), "31") << c.fault;
    EXPECT_EQ(run.state.at("PicHeight"), "31") << c.fault;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.fault;
    EXPECT_EQ(ReadFileBytes("UNDO.DAT"), undo) << c.fault;
  }
}

// The calls of "S": the snapshot written, then read back turned: open,
// size, header, a row a read, close. The classic snapshot is a save through
// a fresh scratch file (the folder looked through for what stopped saves
// left, the scratch file made and closed, then written and flushed: 1 to
// 9), the read 10 to 44; the history writes UNDO2.DAT straight (1 to 5),
// the read 6 to 40.
TEST(FailingUndo, AQuarterTurnWhoseReadFailsLeavesThePictureUnturned) {
  struct Case {
    bool classic;
    const char* fault;
    const char* first;
  };
  const Case cases[] = {{true, "24 5", "24 DosRead"},   {true, "34 short", "34 DosRead"},
                        {true, "44 5", "44 DosClose"},  {false, "20 5", "20 DosRead"},
                        {false, "30 short", "30 DosRead"}, {false, "40 5", "40 DosClose"}};
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    TempDir dir;
    const PassRun run = RunPasses({std::string("fault ") + c.fault + "\nkey s", "dump screen box.bin\nkey Enter"});
    EXPECT_EQ(run.state.at("FirstFault"), c.first) << c.fault;
    EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << c.fault;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.fault;
    EXPECT_EQ(run.state.at("PicWidth"), "31") << c.fault;
  }
}

// ---------------------------------------------------------------- boxes and their keys

TEST(ExitQuestion, AnExtendedKeyAnswerLeavesNoLetterBehind) {
  // Answered no first, so the extended key keeps the answer no; its second
  // code would have been read as "S" (rotate), "I" (invert) or "D" (mirror).
  for (const char* key : {"Del", "PgUp", "F10"}) {
    TempDir dir;
    WriteFileBytes("WIDE.DPC", DpcBytes(6, 2, std::vector<uint16_t>(21, 3)));
    const PassRun run = RunPasses({"key Esc", "key n", "key Esc", std::string("key ") + key, ""}, {"WIDE.DPC"});
    EXPECT_EQ(run.result.exitCode, 0) << key;
    // Each check catches a different stray edit. A turn would make the width 3, and inverting
    // would turn 3 into 252. Mirroring a picture of one colour changes no pixel, but it would
    // leave an UNDO.DAT.
    EXPECT_EQ(run.state.at("PicWidth"), "7") << key;
    EXPECT_EQ(At(run.picture, 0, 0), 3) << key;
    EXPECT_FALSE(FileExists("UNDO.DAT")) << key;
  }
}

TEST(ExitQuestion, EscAnswersNo) {
  // The start screen's Enter left the answer yes; Esc twice no longer ends
  // the program.
  TempDir dir;
  // The first Esc asks the question and the second answers it. The stored answer must become 0 and
  // not stay at the earlier yes.
  const PassRun run = RunPasses({"key Esc", "key Esc", ""});
  EXPECT_EQ(run.result.out.find("Pelmora Studio R2"), std::string::npos);
  EXPECT_EQ(run.state.at("PromptAnswer"), "0");
  // The second run answers yes and must print the closing text, which proves that its absence in
  // the first run means the program was not ended by Esc.
  TempDir again;
  const PassRun yes = RunPasses({"key Esc", "key y", "wait 2000"});
  EXPECT_NE(yes.result.out.find("Pelmora Studio R2"), std::string::npos);
}

}  // namespace

// ---------------------------------------------------------------- the planned program's history

namespace history {

struct Pixel {
  int x, y;
};

// The dab of the marker at picture pixel p: the window shows the picture
// at zoom 2 from screen (3, 40).
std::vector<std::string> DabAt(Pixel p) {
  return {"move " + std::to_string(4 + 2 * p.x) + " " + std::to_string(41 + 2 * p.y), "down left", "up left"};
}

// Thirty-three places for a dab, each its own pixel.
const Pixel Places[33] = {
    {2, 2},  {5, 2},  {8, 2},  {11, 2}, {14, 2}, {17, 2}, {20, 2}, {23, 2}, {26, 2}, {2, 5},  {5, 5},
    {8, 5},  {11, 5}, {14, 5}, {17, 5}, {20, 5}, {23, 5}, {26, 5}, {2, 8},  {5, 8},  {8, 8},  {11, 8},
    {14, 8}, {17, 8}, {20, 8}, {23, 8}, {26, 8}, {2, 11}, {5, 11}, {8, 11}, {11, 11}, {14, 11}, {17, 11},
};

// The start picture with the first n places dabbed in colour 150.
std::vector<uint8_t> Dabbed(int n) {
  std::vector<uint8_t> plane = StartPicture();
  for (int i = 0; i < n; ++i) Put(plane, Places[i].x, Places[i].y, 150);
  return plane;
}

std::vector<std::string> Dabs(int n) {
  std::vector<std::string> groups = {"key 3"};
  for (int i = 0; i < n; ++i) groups = Then(groups, DabAt(Places[i]));
  return groups;
}

std::string Name(const char* stem, int i) { return std::string(stem) + std::to_string(i) + ".bin"; }

TEST(PlannedUndoHistory, ThirtyThreeStrokesGoBackThirtyTwoStepsAndForwardAgain) {
  PlannedProgram planned;
  TempDir dir;
  std::vector<std::string> groups = Dabs(33);
  groups.push_back("state painted.txt");
  for (int i = 1; i <= 33; ++i) groups.push_back("key z\nwait 50\n" "dump picture " + Name("back", i));
  groups.push_back("state back.txt");
  for (int i = 1; i <= 33; ++i) groups.push_back("key Ctrl-Y\nwait 50\n" "dump picture " + Name("forward", i));
  const PassRun run = RunPasses(groups);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
  const auto painted = ReadState("painted.txt");
  EXPECT_EQ(painted.at("UndoSteps"), "32");
  EXPECT_EQ(painted.at("RedoSteps"), "0");
  // Each Z takes one stroke away, down to the first stroke, the oldest step
  // kept; the 33rd Z finds no step.
  for (int i = 1; i <= 33; ++i)
    EXPECT_EQ(PlaneDifference(ReadFileBytes(Name("back", i)), Dabbed(i <= 32 ? 33 - i : 1)), "") << "Z number " << i;
  const auto back = ReadState("back.txt");
  EXPECT_EQ(back.at("UndoSteps"), "0");
  EXPECT_EQ(back.at("RedoSteps"), "32");
  for (int i = 1; i <= 33; ++i)
    EXPECT_EQ(PlaneDifference(ReadFileBytes(Name("forward", i)), Dabbed(i <= 32 ? 1 + i : 33)), "")
        << "Ctrl+Y number " << i;
  EXPECT_EQ(run.state.at("UndoSteps"), "32");
  EXPECT_EQ(run.state.at("RedoSteps"), "0");
  EXPECT_FALSE(FileExists("UNDO2.DAT"));
}

TEST(PlannedUndoHistory, ANewStrokeAfterZDropsTheStepsForward) {
  PlannedProgram planned;
  TempDir dir;
  std::vector<std::string> groups = Then(Dabs(3), {"key z", "key z", "state undone.txt"});
  groups = Then(groups, DabAt(Places[5]));
  groups = Then(groups, {"state new.txt", "key Ctrl-Y", "dump picture forward.bin", "key z"});
  const PassRun run = RunPasses(groups);
  const auto undone = ReadState("undone.txt");
  EXPECT_EQ(undone.at("UndoSteps"), "1");
  EXPECT_EQ(undone.at("RedoSteps"), "2");
  const auto fresh = ReadState("new.txt");
  EXPECT_EQ(fresh.at("UndoSteps"), "2");
  EXPECT_EQ(fresh.at("RedoSteps"), "0");
  std::vector<uint8_t> expected = Dabbed(1);
  Put(expected, 17, 2, 150);
  // Ctrl+Y has no step left to take; Z goes back to before the new stroke.
  EXPECT_EQ(PlaneDifference(ReadFileBytes("forward.bin"), expected), "");
  EXPECT_EQ(PlaneDifference(run.picture, Dabbed(1)), "");
  EXPECT_EQ(run.state.at("UndoSteps"), "1");
  EXPECT_EQ(run.state.at("RedoSteps"), "1");
}

// The DPC file of the top-left 31 by 31 pixels of a plane.
std::vector<uint8_t> Dpc31(const std::vector<uint8_t>& plane) { return DpcOf(plane, 31, 31); }

TEST(PlannedUndoHistory, TheOlderStepsStandBesideUndoDatUntilANormalEnd) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> end;
    bool removed;
  };
  const Case cases[] = {
      // The picture has changed: "Save changes to NONAME.DPC?", n ends.
      {"Esc, its changes given up", {"key Esc", "key n", "wait 2000"}, true},
      {"the exit button, its changes given up", {"key 1\nmove 308 3", "down left", "up left", "key n", "wait 2000"},
       true},
      {"Ctrl-B, which ends at once", {"key Ctrl-B"}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The older steps stand in the cache's folder of the working folder.
    const std::string cache = CacheOfWorkingFolder();
    fs::create_directories(cache);
    // An earlier run that ended at once left a file of its history.
    WriteFileBytes(cache + "/UNDO07.DAT", {1, 2, 3});
    const PassRun run = RunPasses(Then(Then(Dabs(3), {"key z", "state files.txt"}), c.end));
    EXPECT_EQ(run.result.exitCode, 0) << c.what;
    EXPECT_EQ(run.result.out.find("Pelmora Studio R2") != std::string::npos, c.removed) << c.what;
    // Before the end: the newest step back in UNDO.DAT (it came from
    // UNDO02.DAT), the one before it in UNDO01.DAT, the step forward in
    // UNDO03.DAT.
    const auto files = ReadState("files.txt");
    EXPECT_EQ(files.at("UndoSteps"), "2") << c.what;
    EXPECT_EQ(files.at("RedoSteps"), "1") << c.what;
    EXPECT_EQ(ReadFileBytes("UNDO.DAT"), Dpc31(Dabbed(1))) << c.what;
    EXPECT_EQ(FileExists(cache + "/UNDO01.DAT"), !c.removed) << c.what;
    EXPECT_FALSE(FileExists(cache + "/UNDO02.DAT")) << c.what;
    EXPECT_EQ(FileExists(cache + "/UNDO03.DAT"), !c.removed) << c.what;
    EXPECT_EQ(FileExists(cache + "/UNDO07.DAT"), !c.removed) << c.what;
    if (!c.removed) {
      EXPECT_EQ(ReadFileBytes(cache + "/UNDO01.DAT"), Dpc31(StartPicture())) << c.what;
      EXPECT_EQ(ReadFileBytes(cache + "/UNDO03.DAT"), Dpc31(Dabbed(3))) << c.what;
    }
    EXPECT_FALSE(FileExists("UNDO2.DAT")) << c.what;
    // None among the pictures.
    for (const char* name : {"UNDO01.DAT", "UNDO03.DAT", "UNDO07.DAT"}) EXPECT_FALSE(FileExists(name)) << c.what;
  }
}

TEST(PlannedUndoHistory, WhereEachStepStands) {
  // Three strokes: the pictures before them in UNDO01.DAT (the oldest),
  // UNDO02.DAT and UNDO.DAT (the newest); the older ones in the cache's
  // folder of the working folder, UNDO.DAT in the working folder.
  PlannedProgram planned;
  TempDir dir;
  const std::string cache = CacheOfWorkingFolder();
  RunPasses(Dabs(3));
  EXPECT_EQ(ReadFileBytes(cache + "/UNDO01.DAT"), Dpc31(StartPicture()));
  EXPECT_EQ(ReadFileBytes(cache + "/UNDO02.DAT"), Dpc31(Dabbed(1)));
  EXPECT_EQ(ReadFileBytes("UNDO.DAT"), Dpc31(Dabbed(2)));
  EXPECT_FALSE(FileExists(cache + "/UNDO03.DAT"));
  EXPECT_FALSE(FileExists("UNDO01.DAT"));
  EXPECT_FALSE(FileExists("UNDO02.DAT"));
  EXPECT_FALSE(FileExists("UNDO2.DAT"));
}

// An earlier run's picture comes back only through the recovery question:
// its UNDO.DAT is no step, so Z at the start changes nothing; the run's
// first step replaces it.
TEST(PlannedUndoHistory, AnEarlierRunsUndoDatIsNoStep) {
  PlannedProgram planned;
  TempDir dir;
  // A 2 by 2 picture: 9 10 / 11 12.
  const std::vector<uint8_t> earlier = DpcBytes(1, 1, {9, 10, 11, 12});
  WriteFileBytes("UNDO.DAT", earlier);
  const PassRun run = RunPasses(Then({"state start.txt", "key z", "state back.txt\ndump picture back.bin"},
                                     Then(Dabs(1), {"key z"})));
  EXPECT_EQ(ReadState("start.txt").at("UndoSteps"), "0");
  const auto back = ReadState("back.txt");
  EXPECT_EQ(back.at("PicWidth"), "31");
  EXPECT_EQ(back.at("RedoSteps"), "0");
  EXPECT_EQ(PlaneDifference(ReadFileBytes("back.bin"), StartPicture()), "");
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
  EXPECT_EQ(run.state.at("UndoSteps"), "0");
  EXPECT_EQ(run.state.at("RedoSteps"), "1");
  EXPECT_EQ(ReadFileBytes("UNDO.DAT"), Dpc31(StartPicture()));
}

// A run that ended at once left a record of its picture, whose file was
// damaged since: the next start says so and goes on with its own picture.
TEST(PlannedUndoHistory, ADamagedPictureToRecoverIsRefusedWithABox) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"shorter than its header says", DpcBytes(30, 30, std::vector<uint16_t>(10, 7))},
      {"without a whole header", {1, 0, 2}},
      {"wider than the screen", DpcBytes(320, 0, std::vector<uint16_t>(321, 7))},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunPasses(Then(Dabs(2), {"key Ctrl-B"}));
    ASSERT_TRUE(FileExists(CacheOfWorkingFolder() + "/RECOVER.TXT")) << c.what;
    WriteFileBytes("UNDO.DAT", c.bytes);
    const PassRun run = RunPasses({"dump screen box.bin\nkey x", "dump screen after.bin"});
    EXPECT_EQ(run.result.exitCode, 0) << c.what;
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "UNDO.DAT is damaged. / Nothing recovered.") << c.what;
    EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("after.bin"))) << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.what;
    EXPECT_EQ(run.state.at("PicWidth"), "31") << c.what;
    EXPECT_EQ(run.state.at("UndoSteps"), "0") << c.what;
    EXPECT_EQ(ReadFileBytes("UNDO.DAT"), c.bytes) << c.what;
    EXPECT_FALSE(FileExists(CacheOfWorkingFolder() + "/RECOVER.TXT")) << c.what;
  }
}

// The calls of the third press's snapshot, after two dabs: the picture
// written to UNDO2.DAT (1 to 4), UNDO.DAT moved aside to UNDO03.DAT (5),
// UNDO2.DAT renamed to UNDO.DAT (6), and on a failure UNDO03.DAT back (7).
TEST(PlannedUndoHistory, AStepThatCannotBeWrittenLosesNoOtherStep) {
  PlannedProgram planned;
  struct Case {
    const char* fault;
    const char* first;
  };
  const Case cases[] = {
      {"2 5", "2 DosWrite"},
      {"5 5", "5 DosRenameReplacing"},
      {"6 5", "6 DosRenameReplacing"},
      // UNDO.DAT's picture cannot go back under its name; it stays a step
      // under the name it was given.
      {"6 5 persist", "6 DosRenameReplacing"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> groups = Then(Dabs(2), {"move " + std::to_string(4 + 2 * Places[2].x) + " " +
                                                         std::to_string(41 + 2 * Places[2].y)});
    // A new plan in place of the old one fails nothing more.
    groups = Then(groups, {std::string("fault ") + c.fault + "\ndown left", "dump screen box.bin\nkey x",
                           "state failed.txt\nfault 999999999 5", "up left", "state painted.txt", "key z",
                           "dump picture back1.bin", "key z", "dump picture back2.bin", "key z", "key Ctrl-Y",
                           "dump picture forward1.bin", "key Ctrl-Y"});
    const PassRun run = RunPasses(groups);
    EXPECT_EQ(run.result.exitCode, 0) << c.fault;
    EXPECT_EQ(ReadState("failed.txt").at("FirstFault"), c.first) << c.fault;
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "Cannot write UNDO.DAT / Painting without undo.") << c.fault;
    EXPECT_EQ(ReadState("painted.txt").at("UndoSteps"), "2") << c.fault;
    // Z goes back past the third stroke, which has no step of its own, to
    // the picture before the second, then to the start.
    EXPECT_EQ(PlaneDifference(ReadFileBytes("back1.bin"), Dabbed(1)), "") << c.fault;
    EXPECT_EQ(PlaneDifference(ReadFileBytes("back2.bin"), StartPicture()), "") << c.fault;
    EXPECT_EQ(PlaneDifference(ReadFileBytes("forward1.bin"), Dabbed(1)), "") << c.fault;
    EXPECT_EQ(PlaneDifference(run.picture, Dabbed(3)), "") << c.fault;
    EXPECT_EQ(run.state.at("UndoSteps"), "2") << c.fault;
    EXPECT_EQ(run.state.at("RedoSteps"), "0") << c.fault;
  }
}

TEST(UndoHistory, TheStepsInTheStateOpenNoFile) {
  // Counted from just before the first state: the states count no call.
  struct Case {
    bool classic;
    const char* steps;
  };
  // The history takes the earlier run's UNDO.DAT for no step.
  for (const Case& c : {Case{true, "1"}, Case{false, "1"}}) {
    std::optional<ClassicProgram> classic;
    std::optional<PlannedProgram> planned;
    if (c.classic)
      classic.emplace();
    else
      planned.emplace();
    TempDir dir;
    WriteFileBytes("UNDO.DAT", DpcBytes(0, 0, {7}));
    const PassRun run = RunPasses(Then(Dabs(1), {"fault 999999999 5\nstate one.txt\nstate two.txt"}));
    EXPECT_EQ(ReadState("one.txt").at("UndoSteps"), c.steps) << c.classic;
    EXPECT_EQ(ReadState("one.txt").at("FileCalls"), "0") << c.classic;
    EXPECT_EQ(run.state.at("FileCalls"), "0") << c.classic;
  }
}

TEST(ClassicUndoHistory, TheClassicProgramKeepsItsOneSwap) {
  ClassicProgram classic;
  TempDir dir;
  const PassRun run = RunPasses(Then(Dabs(3), {"key z", "state once.txt", "key Ctrl-Y", "dump picture y.bin",
                                               "key z"}));
  const auto once = ReadState("once.txt");
  EXPECT_EQ(once.at("UndoSteps"), "1");
  EXPECT_EQ(once.at("RedoSteps"), "0");
  // Ctrl+Y does nothing; Z again swaps the third stroke back.
  EXPECT_EQ(PlaneDifference(ReadFileBytes("y.bin"), Dabbed(2)), "");
  EXPECT_EQ(PlaneDifference(run.picture, Dabbed(3)), "");
  EXPECT_EQ(ReadFileBytes("UNDO.DAT"), Dpc31(Dabbed(2)));
  EXPECT_FALSE(FileExists("UNDO01.DAT"));
}

}  // namespace history
