// The file commands and the file dialog in whole scripted runs, in a scratch
// folder that is drive C: and the working folder at once, so that C:\ is
// where the files of each test lie.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

// Maps drive C: to the folder that is current when it is made, through the environment the program
// is started with, and takes the mapping away at the end.
struct DriveC {
  DriveC() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~DriveC() { unsetenv("PELMORA_DRIVE_C"); }
};

// The order of the members matters: TempDir has to enter its folder before DriveC reads the
// current path, and members are built in the order they are declared.
struct Scratch {
  TempDir dir;
  DriveC drive;
};

// Each key of `keys` in its own dialog pass.
std::string Keys(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += "key " + k + "\nwait 50\n";
  return out;
}
// Empty the name field (it opens with "*.DPC" or "*.PAL") and type `name`.
std::string Typed(const std::string& name) {
  // Five backspaces, one for each character of "*.DPC". The result ends in a newline, so Enter can
  // be appended directly.
  std::string out = Keys({"Backspace", "Backspace", "Backspace", "Backspace", "Backspace"});
  for (char c : name) out += std::string("key ") + c + "\nwait 50\n";
  return out;
}
// Has no newline at its end, so steps appended to it must bring their own.
const std::string Enter = "key Enter\nwait 50";

// F2 or F1 given on a picture that has changed since its file: the planned
// program first asks whether to save it, here answered n.
std::string GivingUpChanges(const std::string& key) { return key + (HostClassic ? "" : "\nwait 50\nkey n"); }

// The names in `folder` other than the runs' outputs (run-*, box.bin) and
// `known`, in name order.
std::vector<std::string> OtherFiles(const std::string& folder, const std::set<std::string>& known) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("run-", 0) == 0 || name == "box.bin" || known.count(name)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// TinyPcx's palette as the DAC holds it: entry i (i, 255 - i, 4 i mod 256)
// in 6 bits, each component shifted right by 2.
std::vector<uint8_t> TinyPcxDac() {
  std::vector<uint8_t> dac;
  for (int i = 0; i < 256; ++i) {
    dac.push_back(static_cast<uint8_t>(i >> 2));
    dac.push_back(static_cast<uint8_t>((255 - i) >> 2));
    dac.push_back(static_cast<uint8_t>(((4 * i) & 255) >> 2));
  }
  return dac;
}

// The file that a save of the untouched 31 by 31 start picture must give. The header holds the
// largest x and y, hence 30 and 30.
std::vector<uint8_t> DpcOfStart() {
  std::vector<uint16_t> words;
  const std::vector<uint8_t> start = StartPicture();
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 31; ++x) words.push_back(At(start, x, y));
  return DpcBytes(30, 30, words);
}

TEST(SaveCommand, ATypedKrxNameWritesKrx) {
  Scratch s;
  const PassRun run = RunPasses({"key F3", Typed("TEST.KRX") + Enter, "wait 200"});
  const std::vector<uint8_t> file = ReadFileBytes("TEST.KRX");
  ASSERT_EQ(file.size(), 964u);
  EXPECT_EQ(file[0], 31);
  EXPECT_EQ(file[1], 0);
  EXPECT_EQ(file[2], 31);
  EXPECT_EQ(file[3], 31);
  EXPECT_EQ(file[3 + 30], 91);
  EXPECT_EQ(file[963], 151);
  EXPECT_EQ(run.state.at("PicFileName"), "C:\\TEST.KRX");
  EXPECT_EQ(run.state.at("Window1.Title"), "TEST.KRX");
  EXPECT_EQ(run.state.at("PrevFileName"), "NONAME.DPC");
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
}

TEST(SaveCommand, ATypedDpcNameWritesDpcThatLoadsBack) {
  Scratch s;
  const PassRun run = RunPasses({"key F3", Typed("PIC.DPC") + Enter, "wait 200", "key i",
                                 GivingUpChanges("key F2") + "\nwait 500", Enter, "wait 300"});
  EXPECT_EQ(ReadFileBytes("PIC.DPC"), DpcOfStart());
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
  EXPECT_EQ(run.state.at("PicFileName"), "C:\\PIC.DPC");
}

TEST(ClassicSaveCommand, EscSavesUnderTheCurrentName) {
  ClassicProgram classic;  // the planned program's Esc saves nothing
  Scratch s;
  RunPasses({"key F3", "key Esc", "wait 100"});
  EXPECT_EQ(ReadFileBytes("NONAME.DPC"), DpcOfStart());
}

// A name of no type that can be written saves nothing, and a box says so
// and why; the picture keeps its name, since no file of the new one holds
// it. The type is the file's own name's: "Q" typed in C:\WORK\ is no KRX
// name, though its folder ends in K.
TEST(SaveCommand, ANameOfNoWritableTypeSavesNothingAndSaysSo) {
  struct Case {
    const char* typed;
    const char* folder;  // where the dialog is when the name is typed
    const char* box;
  };
  // The planned program also writes PNG pictures, and says so.
  const Case cases[] = {
      {"X.PCX", "", "Can't save X.PCX / Choose a DPC/KRX name."},
      {"MYPIC", "", "Can't save MYPIC / Choose a DPC/KRX name."},
      {"Q", "WORK", "Can't save Q / Choose a DPC/KRX name."},
  };
  const Case plannedCases[] = {
      {"X.PCX", "", "Can't save X.PCX / Choose DPC/KRX/PNG."},
      {"MYPIC", "", "Can't save MYPIC / Choose DPC/KRX/PNG."},
      {"Q", "WORK", "Can't save Q / Choose DPC/KRX/PNG."},
  };
  for (const Case& c : cases) {
    Scratch s;
    std::string into;
    if (*c.folder) {
      fs::create_directory(c.folder);
      into = Typed(std::string("<") + c.folder + ">") + Enter + "\n";
    }
    const PassRun run = RunPasses({"key F3", into + Typed(c.typed) + Enter, "dump screen box.bin\nkey q", "wait 100"});
    const char* box = TestsInClassic() ? c.box : plannedCases[&c - cases].box;
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), box) << c.typed;
    EXPECT_EQ(OtherFiles(".", {"WORK"}), std::vector<std::string>{}) << c.typed;
    if (*c.folder) {
      EXPECT_EQ(OtherFiles(c.folder, {}), std::vector<std::string>{}) << c.typed;
    }
    EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC") << c.typed;
    EXPECT_EQ(run.state.at("Window1.Title"), "NONAME.DPC") << c.typed;
    EXPECT_EQ(run.state.at("PrevFileName"), "NONAME.DPC") << c.typed;
  }
}

TEST(ClassicSaveCommand, EscOnAPcxPictureSavesNothingAndSaysSo) {
  ClassicProgram classic;  // the planned program's Esc says nothing
  Scratch s;
  WriteFileBytes("TINY.PCX", TinyPcx());
  const PassRun run = RunPasses({"key F3", "key Esc", "dump screen box.bin\nkey q", "wait 100"}, {"TINY.PCX"});
  EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "Can't save TINY.PCX / Choose a DPC/KRX name.");
  EXPECT_EQ(ReadFileBytes("TINY.PCX"), TinyPcx());
  EXPECT_EQ(run.state.at("PicFileName"), "TINY.PCX");
}

// F3 and Esc save under the picture's own name at once when that file holds
// the picture (it was read from it or saved to it) or is not there yet;
// after a new picture, or a start whose file could not be read, a box asks
// before the file is replaced, and only yes replaces it.
TEST(ClassicSaveCommand, EscAsksBeforeItReplacesAFileThatDoesNotHoldThePicture) {
  ClassicProgram classic;  // the planned program asks this on F4; its Esc saves nothing
  const std::vector<uint8_t> a = DpcBytes(1, 0, {7, 8});
  const std::vector<uint8_t> cut(a.begin(), a.begin() + 6);
  const std::string newPicture = "key F1\nwait 50\nkey y\nwait 50\ntype 2\nkey Enter\nwait 50\ntype 1\nkey Enter";
  // The new 2 by 1 picture, filled with the right colour (0 at the start).
  const std::vector<uint8_t> blank = DpcBytes(1, 0, {0, 0});
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    bool startBox;       // the start says that its picture could not be read
    std::string before;  // what is done before F3 and Esc
    const char* answer;  // the key for the question, when one is asked
    const char* question;
    const char* name;    // the file saved, or kept
    std::vector<uint8_t> after;
  };
  const Case cases[] = {
      {"a new picture, answered n", {"A.DPC"}, {{"A.DPC", a}}, false, newPicture, "n", "Replace A.DPC?", "A.DPC", a},
      {"a new picture, answered Esc", {"A.DPC"}, {{"A.DPC", a}}, false, newPicture, "Esc", "Replace A.DPC?", "A.DPC",
       a},
      {"a new picture, answered Space", {"A.DPC"}, {{"A.DPC", a}}, false, newPicture, "Space", "Replace A.DPC?",
       "A.DPC", a},
      {"a new picture, answered y", {"A.DPC"}, {{"A.DPC", a}}, false, newPicture, "y", "Replace A.DPC?", "A.DPC",
       blank},
      {"a new picture, answered Enter", {"A.DPC"}, {{"A.DPC", a}}, false, newPicture, "Enter", "Replace A.DPC?",
       "A.DPC", blank},
      {"a start whose picture is cut short", {"CUT.DPC"}, {{"CUT.DPC", cut}}, true, "", "n", "Replace CUT.DPC?",
       "CUT.DPC", cut},
      {"NONAME.DPC of an earlier run", {}, {{"NONAME.DPC", a}}, false, "", "n", "Replace NONAME.DPC?", "NONAME.DPC",
       a},
      {"the picture read from the file", {"A.DPC"}, {{"A.DPC", a}}, false, "key i", nullptr, nullptr, "A.DPC",
       DpcBytes(1, 0, {248, 247})},
      {"a new picture saved under a new name first", {"A.DPC"}, {{"A.DPC", a}}, false,
       newPicture + "\nwait 50\nkey F3\nwait 50\n" + Typed("B.DPC") + Enter + "\nwait 100\nkey i", nullptr,
       nullptr, "B.DPC", DpcBytes(1, 0, {255, 255})},
      {"a new picture whose name has no file yet", {"NEW.DPC"}, {}, true, newPicture, nullptr, nullptr, "NEW.DPC",
       blank},
  };
  for (const Case& c : cases) {
    Scratch s;
    for (const auto& [name, bytes] : c.files) WriteFileBytes(name, bytes);
    // The start's box for a picture that could not be read.
    std::vector<std::string> passes = {c.startBox ? "key q" : ""};
    if (!c.before.empty()) passes.push_back(c.before);
    passes.push_back("key F3");
    passes.push_back("key Esc");
    passes.push_back("dump screen box.bin");
    if (c.answer) passes.push_back(std::string("key ") + c.answer);
    passes.push_back("wait 100");
    const PassRun run = RunPasses(passes, c.args);
    EXPECT_EQ(run.result.exitCode, 0) << c.what << run.result.out << run.result.err;
    const std::vector<uint8_t> screen = ReadFileBytes("box.bin");
    if (c.question)
      EXPECT_EQ(BoxText(screen), c.question) << c.what;
    else
      EXPECT_FALSE(ShowsYesNoBox(screen)) << c.what << ": " << BoxText(screen);
    EXPECT_EQ(ReadFileBytes(c.name), c.after) << c.what;
    EXPECT_EQ(OtherFiles(".", {"A.DPC", "B.DPC", "CUT.DPC", "NONAME.DPC", "NEW.DPC", "UNDO.DAT"}),
              std::vector<std::string>{})
        << c.what;
  }
}

TEST(SaveCommand, AKrxSavedIsTheSamePictureLoadedBack) {
  Scratch s;
  const PassRun run = RunPasses({"key 3\nmove 10 50", "down left", "up left", "key F3",
                                 Typed("DAB.KRX") + Enter, "wait 100", "key f", GivingUpChanges("key F2") + "\nwait 300",
                                 Typed("*.KRX") + Enter, Enter, "wait 300"});
  std::vector<uint8_t> expected = StartPicture();
  Put(expected, 3, 5, 150);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
  EXPECT_EQ(run.state.at("Window1.Title"), "DAB.KRX");
}

TEST(LoadCommand, PicksFromTheListWithTheArrowsScrollsAndTitles) {
  Scratch s;
  WriteFileBytes("A.DPC", DpcBytes(1, 0, {7, 8}));
  WriteFileBytes("B.DPC", DpcBytes(0, 0, {9}));
  // Zoomed in to 8 near the picture's far corner, window 1 is scrolled down
  // (and, in the classic program, across: the planned one shows all 31
  // columns at zoom 8).
  const PassRun run = RunPasses({"key 2\nmove 60 100", "down left", "", "", "", "", "", "up left", "state zoomed.txt",
                                 "key F2\nwait 300", Keys({"Down", "Up"}) + Enter, "wait 300"});
  EXPECT_EQ(ReadState("zoomed.txt").at("Window1.Zoom"), "8");
  EXPECT_NE(ReadState("zoomed.txt").at("Window1.ScrollY"), "0");
  EXPECT_EQ(run.state.at("PicWidth"), "2");
  EXPECT_EQ(run.state.at("PicHeight"), "1");
  EXPECT_EQ(At(run.picture, 0, 0), 7);
  EXPECT_EQ(At(run.picture, 1, 0), 8);
  EXPECT_EQ(At(run.picture, 2, 0), 0);
  EXPECT_EQ(run.state.at("Window1.ScrollX"), "0");
  EXPECT_EQ(run.state.at("Window1.ScrollY"), "0");
  EXPECT_EQ(run.state.at("Window1.Title"), "A.DPC");
  EXPECT_EQ(run.state.at("PicFileName"), "C:\\A.DPC");
  EXPECT_EQ(run.state.at("PrevFileName"), "NONAME.DPC");
}

TEST(LoadCommand, ALongLowerCaseHostNameOpensThroughItsAlias) {
  Scratch s;
  // The name does not fit eight and three characters. Its alias drops the blanks, keeps six
  // letters in upper case and adds ~1.
  WriteFileBytes("my long picture.dpc", DpcBytes(0, 0, {44}));
  const PassRun run = RunPasses({"key F2\nwait 300", Enter, "wait 300"});
  EXPECT_EQ(run.state.at("Window1.Title"), "MYLONG~1.DPC");
  EXPECT_EQ(At(run.picture, 0, 0), 44);
}

TEST(Dialog, FoldersByDoubleClickBackWithDotsAndToTheRootByTyping) {
  Scratch s;
  fs::create_directories("ART/OLD");
  // The root lists <ART> first, on the list's first line (rows 65 to 72);
  // a press held for two passes is a double click.
  // The state is written once the window has had its passes.
  const PassRun run = RunPasses({"key F2\nwait 300", "move 60 67\ndown left\nwait 100", "up left\nwait 200\nstate in.txt",
                                 "move 60 75\ndown left\nwait 100", "up left\nwait 200\nstate deeper.txt",
                                 Enter + "\nwait 200\nstate up.txt", Typed("c:") + Enter + "\nwait 200\nstate root.txt",
                                 "key Esc\nwait 100"});
  // Row 67 is in the list's first line; row 75, used for the next press, is in the second (73 to
  // 80), where OLD stands inside ART.
  EXPECT_EQ(ReadState("in.txt").at("CurrentDir"), "C:\\ART\\");
  EXPECT_EQ(ReadState("deeper.txt").at("CurrentDir"), "C:\\ART\\OLD\\");
  // Enter alone goes back up: in OLD the entry highlighted on arrival leads to the parent.
  EXPECT_EQ(ReadState("up.txt").at("CurrentDir"), "C:\\ART\\");
  EXPECT_EQ(ReadState("root.txt").at("CurrentDir"), "C:\\");
  EXPECT_EQ(run.state.at("DialogFileName"), "*.*");
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
}

TEST(Dialog, TheNameFieldHoldsTwelveCharacters) {
  Scratch s;
  // Thirteen characters are typed; the last, X, finds the field full with its 8 + 1 + 3.
  RunPasses({"key F3", Typed("ABCDEFGH.DPCX") + "state typed.txt", "key Esc\nwait 100"});
  EXPECT_EQ(ReadState("typed.txt").at("DialogFileName"), "ABCDEFGH.DPC");
}

TEST(Dialog, ThePaletteTypeButtonCycles) {
  Scratch s;
  // Each later state is taken after the release that ends a click; two clicks come back to the
  // first type.
  RunPasses({"key [", "state first.txt", "move 167 154\ndown left\nwait 50", "up left\nstate krn.txt",
             "down left\nwait 50", "up left\nstate pal.txt", "key Esc\nwait 100"});
  EXPECT_EQ(ReadState("first.txt").at("TypeLabel"), "PAL PLM Data Palette");
  EXPECT_EQ(ReadState("krn.txt").at("TypeLabel"), "KRN PLM Art Pal");
  EXPECT_EQ(ReadState("krn.txt").at("DialogFileName"), "*.KRN");
  EXPECT_EQ(ReadState("pal.txt").at("TypeLabel"), "PAL PLM Data Palette");
  EXPECT_EQ(ReadState("pal.txt").at("DialogFileName"), "*.PAL");
}

TEST(Dialog, AClickInAScrolledListSelectsByColumn) {
  Scratch s;
  fs::create_directory("MANY");
  for (int i = 0; i < 40; ++i) WriteFileBytes("MANY/F" + std::to_string(10 + i) + ".DPC", DpcBytes(0, 0, {1}));
  // The highlight starts on entry 1, so 34 steps down end on entry 35.
  std::vector<std::string> downs(34, "Down");
  const PassRun run = RunPasses({"key F2\nwait 300", Enter, Keys(downs) + "state at35.txt",
                                 "move 50 66\ndown left\nwait 50", "up left\nstate clicked.txt", "key Esc\nwait 100"});
  EXPECT_EQ(ReadState("at35.txt").at("SelectedEntry"), "35");
  EXPECT_EQ(ReadState("at35.txt").at("EntryCount"), "42");
  // Row 66 is in the first line of the list, and entry 21 stands there because the 34 steps have
  // scrolled it.
  EXPECT_EQ(ReadState("clicked.txt").at("SelectedEntry"), "21");
}

TEST(PaletteCommands, SaveThenLoadRoundTripsTheDac) {
  Scratch s;
  RunPasses({"dump dac before.bin\nkey ]", Typed("MY.PAL") + Enter, "wait 200", "key \\", "dump dac rotated.bin",
             "key [", Enter, "wait 200\ndump dac after.bin"});
  // A palette file is the DAC's bytes with nothing added, so it compares directly with a dump.
  EXPECT_EQ(ReadFileBytes("MY.PAL"), ReadFileBytes("before.bin"));
  // Proves that the palette had changed before the load; without this a load that does nothing
  // would pass.
  EXPECT_NE(ReadFileBytes("rotated.bin"), ReadFileBytes("before.bin"));
  EXPECT_EQ(ReadFileBytes("after.bin"), ReadFileBytes("before.bin"));
}

TEST(PaletteCommands, ACancelledLoadChangesNothing) {
  Scratch s;
  RunPasses({"dump dac before.bin\nkey [", "key Esc", "wait 100\ndump dac after.bin"});
  EXPECT_EQ(ReadFileBytes("after.bin"), ReadFileBytes("before.bin"));
}

TEST(NewPicture, TakesTheSizeAndFillsWithRightColour) {
  Scratch s;
  // F8 raises the right colour by one, which makes it 1 here. Then F1 asks for a confirmation, the
  // width and the height in turn.
  const PassRun run = RunPasses({"key F8", "key F1", "key y", "type 100\nkey Enter", "type 50\nkey Enter", ""});
  EXPECT_EQ(run.state.at("PicWidth"), "100");
  EXPECT_EQ(run.state.at("PicHeight"), "50");
  EXPECT_EQ(run.state.at("Window1.Title"), "UNSAVED");
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
  // The whole plane takes the colour, not just the 100 by 50 pixels of the picture.
  EXPECT_EQ(run.picture, std::vector<uint8_t>(64000, 1));
}

TEST(NewPicture, ASizeThePictureCannotHaveIsRefused) {
  // Zero, one more than the largest width of 320, and a number that does not fit in 16 bits.
  for (const char* size : {"0", "321", "70000"}) {
    Scratch s;
    const PassRun run = RunPasses({"key F1", "key y", std::string("type ") + size + "\nkey Enter",
                                   "type 50\nkey Enter", "dump screen box.bin\nkey Enter"});
    EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << size;
    EXPECT_EQ(run.state.at("PicWidth"), "31") << size;
    EXPECT_EQ(run.state.at("Window1.Title"), "NONAME.DPC") << size;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << size;
  }
}

// ---------------------------------------------------------------- no file fault loses anything

TEST(FileFaults, ALoadThatFailsChangesNothing) {
  Scratch s;
  WriteFileBytes("CUT.DPC", DpcBytes(9, 9, {1, 2, 3}));
  WriteFileText("NOTES.TXT", "not a picture");
  // A palette loaded first: the load dialog shows the interface's palette,
  // and a load that fails brings this one back. Entry 1 is (10, 20, 30).
  std::vector<uint8_t> palette(768, 63);
  palette[3] = 10;
  palette[4] = 20;
  palette[5] = 30;
  WriteFileBytes("MY.PAL", palette);
  struct Case {
    const char* what;
    std::string choose;
  };
  const Case cases[] = {
      {"a truncated DPC", Enter},
      {"a file of no picture type", Typed("*.*") + Enter + "\n" + Keys({"Down"}) + Enter},
  };
  for (const Case& c : cases) {
    const PassRun run = RunPasses({"key [", Typed("MY.PAL") + Enter, "key 3\nmove 10 50", "down left", "up left",
                                   GivingUpChanges("key F2") + "\nwait 300", c.choose, "dump screen box.bin\nkey Enter",
                                   "wait 100\ndump dac after.dac"});
    std::vector<uint8_t> expected = StartPicture();
    Put(expected, 3, 5, 150);
    EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, expected), "") << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC") << c.what;
    EXPECT_EQ(run.state.at("Window1.Title"), "NONAME.DPC") << c.what;
    EXPECT_EQ(run.state.at("PicWidth"), "31") << c.what;
    EXPECT_EQ(run.result.exitCode, 0) << c.what;
    const std::vector<uint8_t> dac = ReadFileBytes("after.dac");
    EXPECT_EQ(dac, palette) << c.what;
  }
}

TEST(FileFaults, AMissingPaletteChangesNothing) {
  Scratch s;
  const PassRun run = RunPasses({"dump dac before.bin\nkey [", Typed("NOPE.PAL") + Enter,
                                 "dump screen box.bin\nkey Enter", "wait 100\ndump dac after.bin"});
  EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin")));
  EXPECT_EQ(ReadFileBytes("after.bin"), ReadFileBytes("before.bin"));
  EXPECT_EQ(run.result.exitCode, 0);
}

// The name of a folder typed in the save dialog: the classic program tries
// to save over it, which a box refuses; the planned one goes into the
// folder, as Enter on its entry does. Either way the folder and the names
// stay.
TEST(FileFaults, ASaveOverAFolderKeepsTheFolderAndTheNames) {
  for (const bool classic : {true, false}) {
    ProgramFor program(classic);
    Scratch s;
    fs::create_directory("DIR.DPC");
    const PassRun run = RunPasses({"key F3", Typed("DIR.DPC") + Enter,
                                   "dump screen box.bin\nstate dialog.txt\nkey " + std::string(classic ? "Enter" : "Esc"),
                                   "wait 100"});
    EXPECT_EQ(ShowsYesNoBox(ReadFileBytes("box.bin")), classic) << classic;
    EXPECT_EQ(ReadState("dialog.txt").at("CurrentDir"), classic ? "C:\\" : "C:\\DIR.DPC\\") << classic;
    EXPECT_TRUE(fs::is_directory("DIR.DPC")) << classic;
    EXPECT_TRUE(fs::is_empty("DIR.DPC")) << classic;
    EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{}) << classic;
    EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC") << classic;
    EXPECT_EQ(run.state.at("Window1.Title"), "NONAME.DPC") << classic;
  }
}

// Run as an ordinary user, whom permission bits stop: a read-only file is
// refused with a box and stays as it was; a private file stays private
// once replaced; a link stays a link and its target is replaced.
TEST(FileFaults, ASaveKeepsWhatProtectedTheFile) {
  Scratch s;
  chmod(".", 0777);
  fs::create_directory("out");
  chmod("out", 0777);
  const std::vector<uint8_t> old = DpcBytes(0, 0, {5});
  struct Case {
    const char* name;
    mode_t mode;
    const char* box;  // or nullptr when saved
  };
  for (const Case& c : {Case{"B.DPC", 0444, "Can't save B.DPC / Access denied."}, Case{"P.DPC", 0600, nullptr},
                        Case{"LINK.DPC", 0644, nullptr}}) {
    const std::string file = std::string(c.name) == "LINK.DPC" ? "REAL.DPC" : c.name;
    WriteFileBytes(file, old);
    chmod(file.c_str(), c.mode);
    if (file != c.name) fs::create_symlink(file, c.name);
    if (geteuid() == 0) chown(file.c_str(), 65534, 65534);
    const PassRun run =
        RunPasses({"key F3", Typed(c.name) + Enter, "dump screen out/box.bin\nkey q", "wait 100"}, {}, true, "out");
    EXPECT_EQ(run.result.exitCode, 0) << c.name << run.result.out << run.result.err;
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
    if (c.box) {
      EXPECT_EQ(BoxText(ReadFileBytes("out/box.bin")), c.box);
      EXPECT_EQ(ReadFileBytes(file), old) << c.name;
      EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
    } else {
      EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("out/box.bin"))) << c.name << ": " << BoxText(ReadFileBytes("out/box.bin"));
      EXPECT_EQ(ReadFileBytes(file), DpcOfStart()) << c.name;
      EXPECT_EQ(run.state.at("PicFileName"), std::string("C:\\") + c.name);
    }
    EXPECT_EQ(fs::is_symlink(c.name), file != c.name) << c.name;
    EXPECT_EQ(OtherFiles(".", {"B.DPC", "P.DPC", "LINK.DPC", "REAL.DPC", "out"}), std::vector<std::string>{}) << c.name;
  }
}

// The file may be written but its folder may not: no scratch file can be
// made beside it, and the box says that the folder is why.
TEST(FileFaults, ASaveIntoAReadOnlyFolderLeavesTheOldFile) {
  Scratch s;
  WriteFileBytes("OLD.DPC", DpcBytes(0, 0, {5}));
  chmod("OLD.DPC", 0666);
  fs::create_directory("out");
  chmod("out", 0777);
  chmod(".", 0555);
  const PassRun run = RunPasses({"key F3", Typed("OLD.DPC") + Enter, "dump screen out/box.bin\nkey Enter", "wait 100"},
                                {}, true, "out");
  chmod(".", 0755);
  EXPECT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
  EXPECT_EQ(BoxText(ReadFileBytes("out/box.bin")), "Can't save OLD.DPC / Folder not writable.");
  EXPECT_EQ(ReadFileBytes("OLD.DPC"), DpcBytes(0, 0, {5}));
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
}


TEST(FileFaults, CancellingTheLoadOfAPcxPictureKeepsItsPixelsAndGivesBackItsPalette) {
  Scratch s;
  WriteFileBytes("TINY.PCX", TinyPcx());
  // At zoom 2 the 2 by 2 picture's pixel (0, 0) lies under (5, 41).
  const PassRun run = RunPasses({"key 3\nmove 5 41", "down left", "up left", "dump dac before.bin\nkey F2\nwait 300",
                                 "key Esc", "wait 100\ndump dac after.bin"},
                                {"TINY.PCX"});
  // The dab survives: the cancelled load reads only the palette back from the file, not the
  // pixels.
  EXPECT_EQ(At(run.picture, 0, 0), 150);
  EXPECT_EQ(At(run.picture, 1, 0), 6);
  EXPECT_EQ(At(run.picture, 0, 1), 7);
  EXPECT_EQ(ReadFileBytes("after.bin"), ReadFileBytes("before.bin"));
  const std::vector<uint8_t> dac = ReadFileBytes("after.bin");
  ASSERT_EQ(dac.size(), 768u);
  // Entry 100's red in the picture's own palette. Without this, two dumps of the interface's
  // colours would also compare equal.
  EXPECT_EQ(dac[300], 25);
}

TEST(FileFaults, APcxPaletteThatCannotBeReadBackAfterACancelledLoadKeepsThePalette) {
  // The palette's read back: open, size, header, seek, marker, palette.
  struct Case {
    const char* fault;
    const char* first;
  };
  // Counted from the fault step: call 1 opens the file again, call 6 reads the palette.
  const Case cases[] = {{"1 5", "1 DosOpen"}, {"6 short", "6 DosRead"}};
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("TINY.PCX", TinyPcx());
    // The fault is set just before Esc, so the calls of the dialog's listing are not counted.
    const PassRun run = RunPasses({"dump dac before.bin\nkey F2\nwait 300", std::string("fault ") + c.fault + "\nkey Esc",
                                   "dump screen box.bin\nkey Enter", "wait 100\ndump dac after.bin"},
                                  {"TINY.PCX"});
    EXPECT_EQ(run.state.at("FirstFault"), c.first) << c.fault;
    EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << c.fault;
    // The read back has failed, so the colours shown before the dialog must come from somewhere
    // other than that read.
    EXPECT_EQ(ReadFileBytes("after.bin"), ReadFileBytes("before.bin")) << c.fault;
    EXPECT_EQ(At(run.picture, 1, 0), 6) << c.fault;
  }
}

}  // namespace

namespace {

TEST(Dialog, TheWindowsLayout) {
  Scratch s;
  WriteFileBytes("A.DPC", DpcBytes(0, 0, {1}));
  // The pointer is moved to (300, 190), outside the window, so that it cannot cover a pixel tested
  // below.
  RunPasses({"move 300 190\nkey F2\nwait 300", "dump buffer dialog.bin\nstate s.txt", "key Esc\nwait 100"});
  const std::vector<uint8_t> b = ReadFileBytes("dialog.bin");
  ASSERT_EQ(b.size(), 64000u);
  struct Pixel {
    int x, y;
    uint8_t colour;
    const char* what;
  };
  // MenuBarColour 144: top edge 143, right 141, face 138, left 135, bottom
  // 134; the band, the fields and the list box are 0.
  const Pixel pixels[] = {
      {100, 30, 143, "panel top edge"},     {40, 100, 135, "panel left edge"},  {280, 100, 141, "panel right edge"},
      {100, 170, 134, "panel bottom edge"}, {41, 31, 0, "title band"},        {200, 41, 0, "title band's last row"},
      {100, 42, 138, "face below the band"}, {43, 45, 0, "name field"},       {140, 54, 0, "name field's corner"},
      {141, 50, 138, "face right of the name field"}, {100, 140, 0, "list box"}, {277, 144, 0, "list box's corner"},
      {43, 150, 0, "type field"},           {162, 160, 0, "type field's corner"}, {175, 147, 0, "size field"},
      {277, 167, 0, "size field's corner"}, {278, 32, 142, "close button's corner"}, {172, 151, 142, "type button's corner"},
      {50, 20, 138, "the menu bar stays beside the window"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(At(b, p.x, p.y), p.colour) << p.what << " (" << p.x << ", " << p.y << ")";
  // The title "Loading File" in colour 150 at (44, 32), the listed A.DPC
  // highlighted (a bar of 150 from x 43) on the list's first line, row 65.
  int titleInk = 0;
  for (int y = 32; y < 40; ++y)
    for (int x = 44; x < 44 + 12 * 6; ++x) titleInk += At(b, x, y) == 150;
  // The title's area is 12 * 6 by 8, 576 pixels. Asking for more than 40 shows that text is there
  // without fixing the shape of its letters.
  EXPECT_GT(titleInk, 40);
  EXPECT_EQ(At(b, 43, 65), 150);
  EXPECT_EQ(ReadState("s.txt").at("DialogTextColour"), "150");
}

}  // namespace

namespace {

// A disk too small for the picture stops the write; one with no room for
// another entry does not let the scratch file be made, and the box says
// the disk is full. The old file stays either way.
TEST(FileFaults, ASaveOnADiskThatFillsUpLeavesTheOldFile) {
  struct Case {
    const char* options;
    const char* box;
  };
  for (const Case& c : {Case{"size=60k", "Can't save OLD.DPC / Disk full or failing."},
                        Case{TestsInClassic() ? "size=1m,nr_inodes=2" : "size=1m,nr_inodes=3",
                             "Can't save OLD.DPC / The disk is full."}}) {
    // (The planned program's F1 keeps the picture before it as an undo
    // step in UNDO.DAT: one entry more.)
    TempDir dir;
    fs::create_directory("FULL");
    if (mount("tmpfs", "FULL", "tmpfs", 0, c.options) != 0)
      GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
    WriteFileBytes("FULL/OLD.DPC", DpcBytes(0, 0, {5}));
    fs::current_path("FULL");
    PassRun run;
    {
      DriveC drive;
      // A new 320 by 200 picture takes 128,004 bytes as DPC: more than the disk.
      run = RunPasses({"key F1", "key y", "type 320\nkey Enter", "type 200\nkey Enter", "key F3",
                       Typed("OLD.DPC") + Enter, "dump screen ../box.bin\nkey Enter", "wait 100"},
                      {}, false, "..");
    }
    const std::vector<uint8_t> old = ReadFileBytes("OLD.DPC");
    const bool scratchLeft = !ScratchEntries(".").empty();
    fs::current_path(dir.path);
    umount("FULL");
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), c.box);
    EXPECT_EQ(old, DpcBytes(0, 0, {5})) << c.options;
    EXPECT_FALSE(scratchLeft) << c.options;
    EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
    EXPECT_EQ(run.state.at("PicWidth"), "320");
  }
}

// A picture with its palette beside it, saved by F4 after another palette
// was loaded, stopped just before the palette's rename: from that call on
// every file call fails, as when the program is killed there. The picture
// is new, its palette old, and the record of the two renames is left with
// the palette's scratch file. The bytes after the old picture's pixels,
// which a save does not write, tell the old file from the new.
const std::vector<uint8_t> OldPair = {1, 0, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0, 9, 9};
const std::vector<uint8_t> NewPair = {1, 0, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0};
std::vector<uint8_t> Ramp(int step) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 768; ++i) bytes.push_back(static_cast<uint8_t>((i * step) % 64));
  return bytes;
}

void StopF4BeforeThePalettesRename() {
  PlannedProgram planned;
  for (int n = 1; n <= 60; ++n) {
    for (const std::string& name : ScratchEntries(".")) fs::remove(name);
    WriteFileBytes("A.DPC", OldPair);
    WriteFileBytes("A.PAL", Ramp(3));
    WriteFileBytes("MY.PAL", Ramp(5));
    const std::string call = std::to_string(n);
    const PassRun run =
        RunPasses({"key [", Typed("MY.PAL"), "key Enter", "fault " + call + " 5 persist\nkey F4", "wait 50"}, {"A.DPC"});
    if (run.state.at("FirstFault") == call + " DosRenameReplacing" && ReadFileBytes("A.DPC") == NewPair) {
      ASSERT_EQ(ReadFileBytes("A.PAL"), Ramp(3));
      ASSERT_EQ(ScratchEntries(".").size(), 2u) << "the record and the palette's scratch file";
      return;
    }
  }
  FAIL() << "F4 was never stopped between its renames";
}

// What the stopped save left is finished by the next start in its folder,
// by the picture named on the command line from another folder, and by the
// picture dropped on the window (in the planned program, which takes
// drops): the palette is the new one too, the picture opens in it (where
// pictures keep their palette), and nothing of the save is left.
TEST(InterruptedSaves, TheNextStartOrLoadInTheFolderFinishesThePair) {
  struct Case {
    const char* what;
    bool inSub;  // the pair in SUB, the run in the folder above it
    std::vector<std::string> groups;
    std::vector<std::string> args;
    bool opened;   // the run opens the picture
    bool planned;  // only the planned program takes drops
  };
  const Case cases[] = {
      {"the next start in the folder", false, {"dump dac dac.bin"}, {}, false, false},
      {"the picture named on the command line", true, {"dump dac dac.bin"}, {"SUB/A.DPC"}, true, false},
      {"the picture dropped", true, {"drop SUB/A.DPC", "wait 500\ndump dac dac.bin"}, {}, true, true},
  };
  for (const Case& c : cases) {
    if (c.planned && TestsInClassic()) continue;
    Scratch s;
    if (c.inSub) {
      fs::create_directory("SUB");
      fs::current_path("SUB");
    }
    StopF4BeforeThePalettesRename();
    fs::current_path(s.dir.path);
    const std::string folder = c.inSub ? "SUB/" : "";
    {
      ProgramFor next(TestsInClassic());
      const PassRun run = RunPasses(c.groups, c.args);
      EXPECT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    }
    EXPECT_EQ(ReadFileBytes(folder + "A.DPC"), NewPair) << c.what;
    EXPECT_EQ(ReadFileBytes(folder + "A.PAL"), Ramp(5)) << c.what;
    EXPECT_EQ(ScratchEntries(c.inSub ? "SUB" : "."), std::vector<std::string>{}) << c.what;
    if (c.opened && !TestsInClassic()) EXPECT_EQ(ReadFileBytes("dac.bin"), Ramp(5)) << c.what;
  }
}

TEST(Dialog, DrivesByTheirLetters) {
  Scratch s;
  fs::create_directory("dee");
  WriteFileBytes("dee/ON.DPC", DpcBytes(0, 0, {1}));
  setenv("PELMORA_DRIVE_D", (fs::current_path() / "dee").c_str(), 1);
  unsetenv("PELMORA_DRIVE_A");
  const PassRun run = RunPasses({"key F2\nwait 300", Typed("d:") + Enter + "\nwait 200\nstate d.txt",
                                 Typed("A:\\") + Enter + "\nwait 200\nstate a.txt", "key Esc\nwait 100"});
  unsetenv("PELMORA_DRIVE_D");
  EXPECT_EQ(ReadState("d.txt").at("CurrentDir"), "D:\\");
  // Only ON.DPC is counted: the root of a drive has no entry leading up.
  EXPECT_EQ(ReadState("d.txt").at("EntryCount"), "1");
  // Drive A: is mapped to nothing: an empty list.
  EXPECT_EQ(ReadState("a.txt").at("CurrentDir"), "A:\\");
  EXPECT_EQ(ReadState("a.txt").at("EntryCount"), "0");
  EXPECT_EQ(run.result.exitCode, 0);
}

TEST(Dialog, ConfirmingWithNothingSelectedIsIgnored) {
  // A root without a picture: nothing is highlighted, Enter reopens the
  // window, and the size read-out stays empty.
  Scratch s;
  const PassRun run = RunPasses({"key F2\nwait 300", Enter + "\nwait 200\nstate s.txt\ndump buffer b.bin",
                                 "key Esc\nwait 100"});
  const auto mid = ReadState("s.txt");
  EXPECT_EQ(mid.at("SelectedEntry"), "-1");
  EXPECT_EQ(mid.at("DialogFileName"), "*.DPC");
  const std::vector<uint8_t> b = ReadFileBytes("b.bin");
  // The area summed is the size field, between the same corners that TheWindowsLayout tests. A
  // pixel other than 0 would be text left there.
  int ink = 0;
  for (int y = 147; y <= 167; ++y)
    for (int x = 175; x <= 277; ++x) ink += At(b, x, y) != 0;
  EXPECT_EQ(ink, 0);
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
  EXPECT_EQ(run.result.exitCode, 0);
}

TEST(Dialog, AnExtendedKeyInTheSamePassAsAClosingClickLeavesNoLetterBehind) {
  // The key's second code would have been read by the main loop as "S"
  // (rotate), "I" (invert) or "D" (mirror). The cross is at (270, 32) to
  // (278, 40). A press on the list's first line, WIDE.DPC, takes a pass
  // and a half; held into the next pass it is a double click that loads the
  // file, and the key must come in that second pass.
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* name;  // the picture's name once the window has closed
    bool loaded;       // the window loaded the picture: a step of the planned program's history
  };
  const std::string open = "key F2\nwait 300";
  const Case cases[] = {
      {"Del and a click on the cross", {open, "move 274 36\ndown left\nkey Del", "up left", ""}, "WIDE.DPC", false},
      {"PgUp and a click on the cross", {open, "move 274 36\ndown left\nkey PgUp", "up left", ""}, "WIDE.DPC", false},
      {"F10 and a click on the cross", {open, "move 274 36\ndown left\nkey F10", "up left", ""}, "WIDE.DPC", false},
      {"Del and a double click", {open, "move 60 67\ndown left", "key Del", "", "up left", ""}, "C:\\WIDE.DPC", true},
  };
  for (const Case& c : cases) {
    Scratch s;
    std::vector<uint16_t> words(21, 3);
    words[0] = 9;
    WriteFileBytes("WIDE.DPC", DpcBytes(6, 2, words));
    const PassRun run = RunPasses(c.groups, {"WIDE.DPC"});
    EXPECT_EQ(run.result.exitCode, 0) << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), c.name) << c.what;
    EXPECT_EQ(run.state.at("PicWidth"), "7") << c.what;
    EXPECT_EQ(run.state.at("PicHeight"), "3") << c.what;
    EXPECT_EQ(At(run.picture, 0, 0), 9) << c.what;
    EXPECT_EQ(At(run.picture, 6, 0), 3) << c.what;
    // No edit took a step.
    EXPECT_EQ(run.state.at("UndoSteps"), c.loaded && !TestsInClassic() ? "1" : "0") << c.what;
  }
}

TEST(Dialog, TheSizeReadOutShowsTheHighlightedFile) {
  Scratch s;
  // 4 header bytes and 320 * 200 words make 128,004, the size of a full-screen DPC file. The bytes
  // can all be zero, as the file is listed but not loaded.
  WriteFileBytes("BIG.DPC", std::vector<uint8_t>(128004, 0));
  RunPasses({"key F2\nwait 300", "wait 100\ndump buffer b.bin", "key Esc\nwait 100"});
  const std::vector<uint8_t> b = ReadFileBytes("b.bin");
  // "Size: 128004" at (180, 148): twelve cells of ink in colour 150.
  int cells = 0;
  // Two cells more than the text has, so that a longer read-out would be counted too.
  for (int cell = 0; cell < 14; ++cell) {
    int ink = 0;
    for (int y = 148; y < 156; ++y)
      for (int x = 180 + 6 * cell; x < 186 + 6 * cell; ++x) ink += At(b, x, y) == 150;
    cells += ink > 0;
  }
  EXPECT_EQ(cells, 11);  // the blank between "Size:" and the number has none
}

// The digits of the size read-out's number, "Size: " taking six cells of 6
// pixels from (180, 148): the cells from column 216 on, each glyph row 148 to
// 154 in colour 150 and the rest of its 6 by 8 cell without ink, read up to
// the first blank cell; '?' for a cell that is no digit of the table.
std::string SizeShown(const std::vector<uint8_t>& b) {
  const std::map<char, std::vector<std::string>> digits = {
      {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
      {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
  };
  std::string shown;
  for (int x = 216; x + 6 <= 278; x += 6) {
    std::vector<std::string> cell;
    bool blank = true;
    for (int y = 148; y < 156; ++y) {
      std::string row;
      for (int dx = 0; dx < 6; ++dx) row += At(b, x + dx, y) == 150 ? '#' : '.';
      blank = blank && row == "......";
      cell.push_back(row);
    }
    if (blank) break;
    char digit = '?';
    for (const auto& [c, glyph] : digits) {
      std::vector<std::string> full;
      for (const std::string& r : glyph) full.push_back(r + ".");
      full.push_back("......");
      if (full == cell) digit = c;
    }
    shown += digit;
  }
  return shown;
}

TEST(Dialog, AHighlightedFolderKeepsTheSizeOfTheEntryBeforeIt) {
  // The root lists <SUB> (entry 0), A.DPC of 1 byte (1) and B.DPC of 20
  // bytes (2); the dialog opens on A.DPC. No search finds a folder by its
  // name between angle brackets, so the size shown before it stays.
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* selected;
    const char* size;
  };
  const Case cases[] = {
      {"A.DPC, highlighted at the start", {}, "1", "1"},
      {"B.DPC, one down", {"key Down"}, "2", "20"},
      {"<SUB>, one up from A.DPC, keeps A.DPC's size", {"key Up"}, "0", "1"},
      {"<SUB>, clicked after B.DPC, keeps B.DPC's size", {"key Down", "move 60 68\ndown left\nwait 50", "up left"}, "0",
       "20"},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes("A.DPC", std::vector<uint8_t>(1, 7));
    WriteFileBytes("B.DPC", std::vector<uint8_t>(20, 7));
    fs::create_directory("SUB");
    std::vector<std::string> groups = {"key F2\nwait 300"};
    groups.insert(groups.end(), c.groups.begin(), c.groups.end());
    groups.push_back("wait 100\ndump buffer b.bin\nstate s.txt");
    groups.push_back("key Esc\nwait 100");
    const PassRun run = RunPasses(groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(ReadState("s.txt").at("SelectedEntry"), c.selected) << c.what;
    EXPECT_EQ(SizeShown(ReadFileBytes("b.bin")), c.size) << c.what;
  }
}

}  // namespace

// ---------------------------------------------------------------- the planned program's save, name field and list

namespace {

// The DPC file of a 31 by 31 picture: the top-left corner of `plane`.
std::vector<uint8_t> DpcOf31(const std::vector<uint8_t>& plane) {
  std::vector<uint16_t> words;
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 31; ++x) words.push_back(At(plane, x, y));
  return DpcBytes(30, 30, words);
}

// The save dialog left with Esc or its cross: the planned program saves
// nothing and the picture keeps its name; the classic program saves the
// picture under that name.
TEST(SaveCommand, LeavingTheDialogSavesOnlyInTheClassicProgram) {
  const std::vector<uint8_t> a = DpcBytes(1, 0, {7, 8});
  const std::vector<uint8_t> inverted = DpcBytes(1, 0, {248, 247});
  const std::string esc = "key Esc";
  // The cross stands at (270, 32) to (278, 40).
  const std::string cross = "move 274 36\ndown left\nwait 50\nup left";
  struct Case {
    const char* what;
    bool classic;
    std::vector<std::string> args;
    const char* before;  // what is done before F3
    std::string leave;
    const char* name;            // the file looked at, and the picture's name
    std::vector<uint8_t> after;  // what that file holds afterwards; empty: it is not there
  };
  const Case cases[] = {
      {"Esc, planned", false, {"A.DPC"}, "key i", esc, "A.DPC", a},
      {"the cross, planned", false, {"A.DPC"}, "key i", cross, "A.DPC", a},
      {"Esc without a name of its own, planned", false, {}, "", esc, "NONAME.DPC", {}},
      {"Esc, classic", true, {"A.DPC"}, "key i", esc, "A.DPC", inverted},
      {"the cross, classic", true, {"A.DPC"}, "key i", cross, "A.DPC", inverted},
      {"Esc without a name of its own, classic", true, {}, "", esc, "NONAME.DPC", DpcOfStart()},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    if (!c.args.empty()) WriteFileBytes("A.DPC", a);
    const PassRun run = RunPasses({c.before, "key F3", c.leave, "dump screen box.bin", "wait 100"}, c.args);
    EXPECT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(ReadFileBytes(c.name), c.after) << c.what;
    EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("box.bin"))) << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), c.name) << c.what;
    EXPECT_EQ(run.state.at("Window1.Title"), c.name) << c.what;
    EXPECT_EQ(run.state.at("PrevFileName"), c.name) << c.what;
    EXPECT_EQ(run.state.at("DialogFileName"), "*.*") << c.what;
    EXPECT_EQ(OtherFiles(".", {"A.DPC", "NONAME.DPC", "UNDO.DAT"}), std::vector<std::string>{}) << c.what;
  }
}

// A PCX picture's palette when the save dialog is left: the planned program
// leaves it as it is (here turned by "\"), since the dialog showed it and
// changed nothing; the classic program reads the picture's own palette back
// and says that it cannot save a PCX picture.
TEST(SaveCommand, LeavingTheDialogOnAPcxPicture) {
  struct Case {
    const char* what;
    bool classic;
    bool readBack;    // the palette afterwards is the file's, not the turned one
    const char* box;  // nullptr: no box
  };
  const Case cases[] = {
      {"planned", false, false, nullptr},
      {"classic", true, true, "Can't save TINY.PCX / Choose a DPC/KRX name."},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    WriteFileBytes("TINY.PCX", TinyPcx());
    const PassRun run = RunPasses({"dump dac file.bin\nkey \\", "dump dac turned.bin\nkey F3", "key Esc",
                                   "dump screen box.bin\nkey q", "wait 100\ndump dac after.bin"},
                                  {"TINY.PCX"});
    const std::vector<uint8_t> file = ReadFileBytes("file.bin"), turned = ReadFileBytes("turned.bin");
    ASSERT_EQ(file.size(), 768u) << c.what;
    EXPECT_EQ(file[300], 25) << c.what;  // entry 100: the PCX's red 100, in 6 bits
    ASSERT_NE(turned, file) << c.what;
    EXPECT_EQ(ReadFileBytes("after.bin"), c.readBack ? file : turned) << c.what;
    const std::vector<uint8_t> box = ReadFileBytes("box.bin");
    if (c.box)
      EXPECT_EQ(BoxText(box), c.box) << c.what;
    else
      EXPECT_FALSE(ShowsYesNoBox(box)) << c.what << ": " << BoxText(box);
    EXPECT_EQ(ReadFileBytes("TINY.PCX"), TinyPcx()) << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), "TINY.PCX") << c.what;
  }
}

// F4 in the planned program: the picture saved under its own name without
// the dialog, asking first when that file is there but does not hold the
// picture; the save dialog when the picture has no name of its own yet (the
// start's NONAME.DPC that no file holds) or a name of no type that can be
// written. File's "Save      F4" entry does what F4 does. The classic
// program has no F4, and its Save entry opens the dialog as Save As does.
TEST(SaveCommand, F4SavesUnderThePicturesOwnName) {
  using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
  const std::vector<uint8_t> a = DpcBytes(1, 0, {7, 8});
  const std::vector<uint8_t> inverted = DpcBytes(1, 0, {248, 247});
  const std::vector<uint8_t> blank = DpcBytes(1, 0, {0, 0});  // the new 2 by 1 picture
  const std::string newPicture = "key F1\nwait 50\nkey y\nwait 50\ntype 2\nkey Enter\nwait 50\ntype 1\nkey Enter";
  // The File title at (20, 18), then its fourth entry, "Save      F4", on rows 60 to 69.
  const std::vector<std::string> saveEntry = {"move 20 18\ndown left", "up left", "move 40 62\ndown left", "up left"};
  std::vector<uint8_t> dotted = StartPicture();
  Put(dotted, 3, 5, 150);  // the marker's dot at (10, 50)
  struct Case {
    const char* what;
    bool classic;
    std::vector<std::string> args;
    Files files;  // at the start
    std::vector<std::string> passes;
    const char* question;  // on the screen after the passes; nullptr: no box
    Files after;
    const char* name;   // the picture's name afterwards
    const char* title;  // window 1's title afterwards
  };
  auto with = [](std::vector<std::string> passes, const std::vector<std::string>& more) {
    passes.insert(passes.end(), more.begin(), more.end());
    return passes;
  };
  const std::vector<std::string> look = {"dump screen box.bin"};
  const Case cases[] = {
      {"the picture read from its file", false, {"A.DPC"}, {{"A.DPC", a}}, {"key i", "key F4", look[0]}, nullptr,
       {{"A.DPC", inverted}}, "A.DPC", "A.DPC"},
      {"classic: F4 does nothing", true, {"A.DPC"}, {{"A.DPC", a}}, {"key i", "key F4", look[0]}, nullptr,
       {{"A.DPC", a}}, "A.DPC", "A.DPC"},
      {"a new picture over the file, answered n", false, {"A.DPC"}, {{"A.DPC", a}},
       {newPicture, "key F4", look[0], "key n"},
       "Replace A.DPC?", {{"A.DPC", a}}, "A.DPC", "UNSAVED"},
      {"a new picture over the file, answered y", false, {"A.DPC"}, {{"A.DPC", a}},
       {newPicture, "key F4", look[0], "key y"},
       "Replace A.DPC?", {{"A.DPC", blank}}, "A.DPC", "A.DPC"},
      {"no name of its own yet: the dialog", false, {}, {}, {"key F4", Typed("B.DPC") + Enter, look[0]}, nullptr,
       {{"B.DPC", DpcOfStart()}}, "C:\\B.DPC", "B.DPC"},
      {"NONAME.DPC of an earlier run: the dialog, not the question", false, {}, {{"NONAME.DPC", a}},
       {"key F4", Typed("B.DPC") + Enter, look[0]}, nullptr, {{"NONAME.DPC", a}, {"B.DPC", DpcOfStart()}},
       "C:\\B.DPC", "B.DPC"},
      // Saved as DPC, the picture keeps its palette in T.PAL beside it.
      {"a PCX picture: the dialog", false, {"TINY.PCX"}, {{"TINY.PCX", TinyPcx()}},
       {"key F4", Typed("T.DPC") + Enter, look[0]}, nullptr,
       {{"TINY.PCX", TinyPcx()}, {"T.DPC", DpcBytes(1, 1, {5, 6, 7, 8})}, {"T.PAL", TinyPcxDac()}}, "C:\\T.DPC",
       "T.DPC"},
      {"a new picture over a short name's file", false, {}, {{"my long picture.dpc", a}},
       {"key F2\nwait 300", Enter, "wait 300\n" + newPicture, "key F4", look[0], "key n"}, "Replace MYLONG~1.DPC?",
       {{"my long picture.dpc", a}}, "C:\\MYLONG~1.DPC", "UNSAVED"},
      {"a new picture over a short name's file, answered y", false, {}, {{"my long picture.dpc", a}},
       {"key F2\nwait 300", Enter, "wait 300\n" + newPicture, "key F4", look[0], "key y"}, "Replace MYLONG~1.DPC?",
       {{"my long picture.dpc", blank}}, "C:\\MYLONG~1.DPC", "MYLONG~1.DPC"},
      {"a name whose file is not there yet", false, {"NEW.DPC"}, {}, {"key q", "key F4", look[0]}, nullptr,
       {{"NEW.DPC", DpcBytes(30, 30, std::vector<uint16_t>(961, 0))}}, "NEW.DPC", "NEW.DPC"},
      {"after a save under a new name, there again", false, {}, {},
       {"key F3", Typed("B.DPC") + Enter, "key 3\nmove 10 50", "down left", "up left", "key F4", look[0]}, nullptr,
       {{"B.DPC", DpcOf31(dotted)}}, "C:\\B.DPC", "B.DPC"},
      {"File's Save entry", false, {"A.DPC"}, {{"A.DPC", a}}, with({"key i"}, with(saveEntry, look)), nullptr,
       {{"A.DPC", inverted}}, "A.DPC", "A.DPC"},
      {"classic: File's Save entry opens the dialog", true, {"A.DPC"}, {{"A.DPC", a}},
       with({"key i"}, with(saveEntry, {Typed("C.DPC") + Enter, look[0]})), nullptr,
       {{"A.DPC", a}, {"C.DPC", inverted}}, "C:\\C.DPC", "C.DPC"},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    for (const auto& [name, bytes] : c.files) WriteFileBytes(name, bytes);
    std::vector<std::string> passes = c.passes;
    passes.push_back("wait 100");
    const PassRun run = RunPasses(passes, c.args);
    EXPECT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    const std::vector<uint8_t> screen = ReadFileBytes("box.bin");
    if (c.question)
      EXPECT_EQ(BoxText(screen), c.question) << c.what;
    else
      EXPECT_FALSE(ShowsYesNoBox(screen)) << c.what << ": " << BoxText(screen);
    // The load and the new picture are steps of the history: the newest in
    // UNDO.DAT, the older ones in the cache.
    std::set<std::string> known = {"UNDO.DAT"};
    for (const auto& [name, bytes] : c.after) {
      EXPECT_EQ(ReadFileBytes(name), bytes) << c.what << ": " << name;
      known.insert(name);
    }
    EXPECT_EQ(OtherFiles(".", known), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), c.name) << c.what;
    EXPECT_EQ(run.state.at("Window1.Title"), c.title) << c.what;
  }
}

// The name field opens with the mask. In the planned program the first
// character typed replaces it, and Backspace clears it, until a key has
// touched it; the type button puts a mask in again. The classic program
// appends to the mask and rubs it out a character at a time.
TEST(Dialog, TheFirstCharacterTypedReplacesTheMaskInThePlannedProgram) {
  // The type button at (164, 151) to (172, 159); the list's first line, rows 65 to 72.
  const std::string typeButton = "move 167 154\ndown left\nwait 50\nup left\nwait 50";
  const std::string listClick = "move 60 68\ndown left\nwait 50\nup left\nwait 50";
  struct Case {
    const char* what;
    const char* open;
    std::vector<std::string> keys;  // "click:..." groups are given as they are
    const char* planned;
    const char* classic;
  };
  const Case cases[] = {
      {"a letter", "key F3", {"B"}, "B", "*.DPCB"},
      {"two letters", "key F3", {"A", "B"}, "AB", "*.DPCAB"},
      {"Backspace", "key F3", {"Backspace"}, "", "*.DP"},
      {"Backspace, then a letter", "key F3", {"Backspace", "A"}, "A", "*.DPA"},
      {"a letter, then Backspace", "key F3", {"A", "Backspace"}, "", "*.DPC"},
      {"a mask typed in the load dialog", "key F2\nwait 300", {"*", ".", "P"}, "*.P", "*.DPC*.P"},
      {"after the type button", "key F3", {typeButton, "Q"}, "Q", "*.KRXQ"},
      {"a letter, the type button, a letter", "key F3", {"A", typeButton, "Q"}, "Q", "*.KRXQ"},
      {"after a click on the list", "key F2\nwait 300", {listClick, "Q"}, "Q", "*.DPCQ"},
      {"after an arrow key", "key F2\nwait 300", {"Down", "Q"}, "Q", "*.DPCQ"},
      {"the palette dialog", "key [", {"M"}, "M", "*.PALM"},
      {"a space", "key F3", {"Space"}, " ", "*.DPC "},
  };
  for (const Case& c : cases)
    for (bool classic : {false, true}) {
      ProgramFor program(classic);
      Scratch s;
      WriteFileBytes("A.DPC", DpcBytes(0, 0, {1}));
      std::string typed;
      for (const std::string& k : c.keys)
        typed += k.find('\n') == std::string::npos ? "key " + k + "\nwait 50\n" : k + "\n";
      RunPasses({c.open, typed + "state typed.txt", "key Esc\nwait 100"});
      EXPECT_EQ(ReadState("typed.txt").at("DialogFileName"), classic ? c.classic : c.planned)
          << c.what << (classic ? ", classic" : ", planned");
    }
}

// The short name of a long host name holds a "~", which the planned
// program's name field takes typed: MYLONG~1.DPC opens and replaces the
// file "my long picture.dpc". The classic field drops the "~".
TEST(Dialog, ATypedShortNameReachesItsFileInThePlannedProgram) {
  const std::vector<uint8_t> old = DpcBytes(0, 0, {44});
  struct Case {
    const char* what;
    bool classic;
    std::vector<std::string> passes;
    const char* field;  // the name field once the name is typed
    const char* title;
    std::vector<uint8_t> longFile;  // "my long picture.dpc" afterwards
    const char* made;               // a file the save made beside it, or nullptr
    int firstPixel;                 // the picture's pixel (0, 0) afterwards
  };
  // In the load dialog a typed name is a mask: the list then holds the one
  // file, which a second Enter picks.
  const std::string typed = Typed("MYLONG~1.DPC") + "state typed.txt";
  const Case cases[] = {
      {"load, planned", false, {"key F2\nwait 300", typed, Enter, Enter, "wait 300"}, "MYLONG~1.DPC", "MYLONG~1.DPC",
       old, nullptr, 44},
      {"load, classic", true, {"key F2\nwait 300", typed, Enter, Enter, "wait 300\nkey Esc"}, "MYLONG1.DPC",
       "NONAME.DPC", old, nullptr, 31},
      {"save, planned", false, {"key F3", typed, Enter, "wait 100"}, "MYLONG~1.DPC", "MYLONG~1.DPC", DpcOfStart(),
       nullptr, 31},
      {"save, classic", true, {"key F3", typed, Enter, "wait 100"}, "MYLONG1.DPC", "MYLONG1.DPC", old, "MYLONG1.DPC",
       31},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    WriteFileBytes("my long picture.dpc", old);
    WriteFileBytes("B.DPC", DpcBytes(0, 0, {9}));
    const PassRun run = RunPasses(c.passes);
    EXPECT_EQ(ReadState("typed.txt").at("DialogFileName"), c.field) << c.what;
    EXPECT_EQ(run.state.at("Window1.Title"), c.title) << c.what;
    EXPECT_EQ(ReadFileBytes("my long picture.dpc"), c.longFile) << c.what;
    // The planned program's load is a step of its history.
    std::set<std::string> known = {"my long picture.dpc", "B.DPC", "typed.txt", "UNDO.DAT"};
    if (c.made) {
      EXPECT_EQ(ReadFileBytes(c.made), DpcOfStart()) << c.what;
      known.insert(c.made);
    }
    EXPECT_EQ(OtherFiles(".", known), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(At(run.picture, 0, 0), c.firstPixel) << c.what;
  }
}

// The title of a picture opened through its short name: the planned
// program draws its "~" (the seventh cell of MYLONG~1.DPC, at x 39 on the
// title's row 28 in colour 150); the classic program leaves that cell blank.
TEST(LoadCommand, TheShortNamesTildeShowsInTheTitleInThePlannedProgram) {
  struct Case {
    bool classic;
    std::vector<std::string> cell;  // rows 28 to 35, columns 39 to 44: "#" colour 150, "." the title band's 0
  };
  const Case cases[] = {
      {false, {"......", "......", ".#....", "#.#.#.", "...#..", "......", "......", "......"}},
      {true, {"......", "......", "......", "......", "......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    // 40 pixels wide: the window's title band reaches past the name.
    WriteFileBytes("my long picture.dpc", DpcBytes(39, 0, std::vector<uint16_t>(40, 44)));
    const PassRun run = RunPasses({"key F2\nwait 300", Enter, "wait 300"});
    ASSERT_EQ(run.state.at("Window1.Title"), "MYLONG~1.DPC");
    ASSERT_GE(std::stoi(run.state.at("Window1.Right")), 80);
    std::vector<std::string> shown;
    for (int y = 28; y < 36; ++y) {
      std::string row;
      for (int x = 39; x < 45; ++x) row += At(run.buffer, x, y) == 150 ? '#' : At(run.buffer, x, y) == 0 ? '.' : '?';
      shown.push_back(row);
    }
    EXPECT_EQ(shown, c.cell) << (c.classic ? "classic" : "planned");
  }
}

// A folder of 11 or 12 characters, confirmed in the list by Enter or a
// double click: the planned program goes into it; in the classic program
// its entry has lost the closing bracket and is taken as a file's name,
// which cannot be loaded.
TEST(Dialog, AFolderOfTwelveCharactersCanBeEnteredInThePlannedProgram) {
  // The root lists <ABCDEFGH.IJ> (entry 0) and <PICTURES.OLD> (1); the
  // dialog opens on entry 1. The list's first line is entry 0.
  // A press seen by two passes of the dialog is a double click; a pass that
  // sees a click takes 100 ms.
  const std::string doubleClick = "move 60 67\ndown left\nwait 160\nup left\nwait 200";
  struct Case {
    const char* what;
    bool classic;
    std::string confirm;
    const char* dir;  // CurrentDir afterwards
    const char* box;  // the box on the screen, or nullptr
  };
  const Case cases[] = {
      {"Enter on 12 characters", false, Enter, "C:\\PICTURES.OLD\\", nullptr},
      {"Up and Enter on 11 characters", false, "key Up\nwait 50\n" + Enter, "C:\\ABCDEFGH.IJ\\", nullptr},
      {"a double click on 11 characters", false, doubleClick, "C:\\ABCDEFGH.IJ\\", nullptr},
      {"Enter on 12 characters, classic", true, Enter, "C:\\", "Can't load <PICTURES.OL / Not a DPC, PCX or KRX."},
      {"a double click on 11 characters, classic", true, doubleClick, "C:\\",
       "Can't load <ABCDEFGH.IJ / Not a DPC, PCX or KRX."},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    fs::create_directories("PICTURES.OLD");
    fs::create_directories("ABCDEFGH.IJ");
    RunPasses({"key F2\nwait 300", c.confirm + "\nwait 200\nstate in.txt\ndump screen box.bin", "key Esc\nwait 100"});
    EXPECT_EQ(ReadState("in.txt").at("CurrentDir"), c.dir) << c.what;
    const std::vector<uint8_t> box = ReadFileBytes("box.bin");
    if (c.box)
      EXPECT_EQ(BoxText(box), c.box) << c.what;
    else
      EXPECT_FALSE(ShowsYesNoBox(box)) << c.what << ": " << BoxText(box);
  }
}

// Inside a folder entered from its whole name, a file is loaded from it.
TEST(PlannedDialog, AFileInAFolderOfTwelveCharactersLoads) {
  PlannedProgram planned;
  Scratch s;
  fs::create_directories("PICTURES.OLD");
  WriteFileBytes("PICTURES.OLD/X.DPC", DpcBytes(0, 0, {33}));
  // In the folder the list is "..", X.DPC; the dialog opens on "..".
  const PassRun run = RunPasses({"key F2\nwait 300", Enter + "\nwait 200", "key Down\nwait 50\n" + Enter, "wait 300"});
  EXPECT_EQ(run.state.at("PicFileName"), "C:\\PICTURES.OLD\\X.DPC");
  EXPECT_EQ(run.state.at("Window1.Title"), "X.DPC");
  EXPECT_EQ(At(run.picture, 0, 0), 33);
}

// "Replace NAME?" gives the question the room its line has: 14 characters
// between "Replace " and "?", a longer name shortened in its middle.
TEST(SaveCommand, ReplaceNamesALongNameShortenedInItsMiddle) {
  const std::vector<uint8_t> cut = DpcBytes(9, 9, {1, 2, 3});
  // The planned program asks on F4; the classic one on F3 and Esc.
  const std::vector<std::string> save =
      TestsInClassic() ? std::vector<std::string>{"key F3", "key Esc"} : std::vector<std::string>{"key F4"};
  struct Case {
    const char* name;
    const char* question;
  };
  const Case cases[] = {
      {"MISSINGPIC.DPC", "Replace MISSINGPIC.DPC?"},
      {"averylongname.dpc", "Replace aver...ame.dpc?"},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileBytes(c.name, cut);
    std::vector<std::string> passes = {"key q"};
    passes.insert(passes.end(), save.begin(), save.end());
    passes.push_back("dump screen box.bin");
    passes.push_back("key n");
    const PassRun run = RunPasses(passes, {c.name});
    EXPECT_EQ(run.result.exitCode, 0) << c.name << run.result.err;
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), c.question) << c.name;
    EXPECT_EQ(ReadFileBytes(c.name), cut) << c.name;
  }
}

// A question of the program's own keeps its answer to itself: "Really
// Exit?", which takes a key of no answer as the previous box's answer,
// behaves after it as before it. Here the previous answer is no (F1's
// "Start a New Pic?" answered N), so a stray Space at "Really Exit?" does
// not end the program, also after "Replace NAME?" was answered Y.
TEST(SaveCommand, AnAnswerToReplaceIsNotTakenByReallyExit) {
  const std::vector<uint8_t> a = DpcBytes(1, 0, {7, 8});
  const std::vector<uint8_t> cut(a.begin(), a.begin() + 6);
  struct Case {
    const char* what;
    bool planned;  // a question of the planned program only
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    std::vector<std::string> ask;  // up to the question on the screen
    const char* question;
    std::vector<std::string> close;  // after the answer: the box that follows it closed
  };
  const Case cases[] = {
      {"Replace, saving under the picture's own name", false, {"CUT.DPC"}, {{"CUT.DPC", cut}},
       TestsInClassic() ? std::vector<std::string>{"key F3", "key Esc"} : std::vector<std::string>{"key F4"},
       "Replace CUT.DPC?", {}},
      {"Replace, printing", true, {"A.DPC"}, {{"A.DPC", a}, {"A.PNG", {'o', 'l', 'd'}}}, {"key F9"},
       "Replace A.PNG?", {"key q"}},
      {"Use the Sys Colors?", true, {"A.DPC"}, {{"A.DPC", a}}, {"key '"}, "Use the Sys Colors?", {}},
  };
  for (const Case& c : cases) {
    if (c.planned && TestsInClassic()) continue;
    Scratch s;
    for (const auto& [name, bytes] : c.files) WriteFileBytes(name, bytes);
    // The start's box for a picture that could not be read.
    std::vector<std::string> passes = {c.args[0] == "CUT.DPC" ? "key q" : "", "key F1", "key n",
                                       "state before.txt"};
    passes.insert(passes.end(), c.ask.begin(), c.ask.end());
    passes.push_back("dump screen question.bin");
    passes.push_back("key y");
    passes.insert(passes.end(), c.close.begin(), c.close.end());
    passes.push_back("state after.txt");
    passes.push_back("key Esc");
    passes.push_back("dump screen exit.bin");
    passes.push_back("key Space");
    passes.push_back("wait 100");
    const PassRun run = RunPasses(passes, c.args);
    EXPECT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(BoxText(ReadFileBytes("question.bin")), c.question) << c.what;
    EXPECT_EQ(BoxText(ReadFileBytes("exit.bin")), "Really Exit?") << c.what;
    EXPECT_EQ(ReadState("before.txt").at("PromptAnswer"), "0") << c.what;
    EXPECT_EQ(ReadState("after.txt").at("PromptAnswer"), "0") << c.what;
    // Still running: the run ended with the script, without the banner.
    EXPECT_NE(run.result.err.find("script ended"), std::string::npos) << c.what;
    EXPECT_EQ(run.result.out.find("Pelmora Studio R2"), std::string::npos) << c.what;
    EXPECT_EQ(run.state.at("PromptAnswer"), "0") << c.what;
  }
}

}  // namespace
