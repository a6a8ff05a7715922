// What the page asks of the program for a finger on a touch screen: where a
// finger lands (a menu title, the palette strip, the picture under a tool
// that paints) while the main loop waits, and nowhere while a box or a
// window of the program's own has the pointer; the open menu's entries and
// the file dialog's entries as lists, each with what choosing it sends the
// program; and a file dialog's entry chosen from the list opening as a
// double click opens it. The classic program answers nothing.
#include "shell/touch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/menu.h"
#include "display/shared.h"
#include "display/video.h"
#include "filedialog/dialog.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/selecter.h"
#include "shell/shell.h"
#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- whole runs in this process

struct DriveC {
  explicit DriveC(const std::string& folder) { setenv("PELMORA_DRIVE_C", folder.c_str(), 1); }
  ~DriveC() { unsetenv("PELMORA_DRIVE_C"); }
};

// What a test does at the program's first wait (or, `inKeyRead`, its first
// key read) at or after a moment of the script: the page's questions are
// asked while the program waits. The main loop's passes begin 20 ms after
// the script's 50 ms steps, so a moment between two inputs falls in the
// passes between them.
struct Moment {
  uint32_t at;
  std::function<void()> act;
  bool inKeyRead = false;
};
std::vector<Moment> moments;
void (*scriptWait)(uint32_t) = nullptr;
void (*scriptSync)(PlatformCall) = nullptr;

void ActOnDueMoments(bool inKeyRead) {
  while (!moments.empty() && moments.front().inKeyRead == inKeyRead && ScriptClock() >= moments.front().at) {
    const Moment due = moments.front();
    moments.erase(moments.begin());
    due.act();
  }
}

void WaitAfterMoments(uint32_t ms) {
  ActOnDueMoments(false);
  scriptWait(ms);
}

void SyncAfterMoments(PlatformCall call) {
  if (call == PlatformCall::KeyRead) ActOnDueMoments(true);
  scriptSync(call);
}

// The whole program in this process on `script`, with `due` acted on at
// their moments (in order); the exit code.
int RunWithMoments(const std::string& script, std::vector<Moment> due) {
  StartScript(script);
  scriptWait = ActiveHost.wait;
  scriptSync = ActiveHost.sync;
  ActiveHost.wait = WaitAfterMoments;
  ActiveHost.sync = SyncAfterMoments;
  moments = std::move(due);
  const std::string savedDataDirectory = DataDirectory;
  DataDirectory = DataDir();
  int exitCode = -1;
  testing::internal::CaptureStdout();
  try {
    RunProgram();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  testing::internal::GetCapturedStdout();
  if (ScreenBuffer) FreePlane(ScreenBuffer);
  if (PictureBuffer) FreePlane(PictureBuffer);
  DataDirectory = savedDataDirectory;
  DosResetDirs();
  moments.clear();
  return exitCode;
}

// The main loop starts at 1200 ms of the script (PastStartScreen).
constexpr uint32_t MainLoop = 1200;

// ---------------------------------------------------------------- where a finger lands

// Points of the start screen: File's, Tools' and Help's titles, the bar
// left of File, the palette strip's first and last colour and a middle one,
// the swatches left of it, the strip's row above the colours (where a click
// takes one) and the row above that, the picture window's view, the
// desktop beside it.
struct Point {
  const char* what;
  int x, y;
};
const Point Points[] = {
    {"File's title", 20, 20},       {"Tools' title", 90, 14},        {"Help's title", 300, 24},
    {"the bar left of File", 0, 20}, {"the bar above the titles", 90, 13},
    {"the strip's colour 0", 59, 175}, {"the strip's colour 255", 314, 183}, {"the strip's colour 100", 159, 175},
    {"the swatches", 40, 175},       {"right of the strip", 315, 175}, {"the strip's hit row", 159, 167},
    {"above the strip's hit row", 159, 166}, {"the picture's view", 20, 60}, {"the desktop", 200, 100},
};

// What each point gives, in the order of Points, with the pointer tool and
// with the marker.
const int WithPointer[] = {11, 13, 17, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0};
const int WithMarker[] = {11, 13, 17, 0, 0, 1, 1, 1, 0, 0, 1, 0, 2, 0};
const int Nowhere[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

std::vector<int> Targets() {
  std::vector<int> out;
  for (const Point& p : Points) out.push_back(FingerTarget(p.x, p.y));
  return out;
}

void ExpectTargets(const std::vector<int>& have, const int* want, const char* when) {
  ASSERT_EQ(have.size(), sizeof Points / sizeof Points[0]);
  for (size_t i = 0; i < have.size(); ++i) EXPECT_EQ(have[i], want[i]) << when << ", " << Points[i].what;
}

TEST(FingerTarget, WhileTheMainLoopWaitsTheTitlesTheStripAndThePictureUnderAPaintingTool) {
  PlannedProgram planned;
  TempDir dir;
  DriveC c(dir.path);
  std::vector<int> pointer, marker, menuOpen, exitBox, editor, afterEditor;
  // The marker at 1300, File's menu opened at 1400 and closed by a click
  // beside it at 1500; Esc's question at 1600, answered no at 1700; the
  // palette editor at 1800, closed at 1900.
  const std::string script = std::string(PastStartScreen) +
                             "wait 100\nkey 3\nwait 100\nmove 20 20\ndown left\nwait 50\nup left\nwait 50\n"
                             "move 200 150\ndown left\nwait 50\nup left\nwait 50\n"
                             "key Esc\nwait 100\nkey n\nwait 100\nkey P\nwait 100\nkey Esc\nwait 200\n";
  EXPECT_EQ(RunWithMoments(script,
                           {{MainLoop + 50, [&] { pointer = Targets(); }},
                            {MainLoop + 150, [&] { marker = Targets(); }},
                            {MainLoop + 250, [&] { menuOpen = Targets(); }},
                            {MainLoop + 410, [&] { exitBox = Targets(); }, true},
                            {MainLoop + 650, [&] { editor = Targets(); }},
                            {MainLoop + 800, [&] { afterEditor = Targets(); }}}),
            0);
  ExpectTargets(pointer, WithPointer, "the pointer tool");
  ExpectTargets(marker, WithMarker, "the marker");
  // An open menu's panel lies over the rest; the titles still open menus.
  const int withMenu[] = {11, 13, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ExpectTargets(menuOpen, withMenu, "File's menu open");
  ExpectTargets(exitBox, Nowhere, "the exit question up");
  ExpectTargets(editor, Nowhere, "the palette editor up");
  ExpectTargets(afterEditor, WithMarker, "the palette editor closed");
}

TEST(FingerTarget, EveryToolThatPaintsAndNoOtherTakesTheFingerAtOnce) {
  PlannedProgram planned;
  struct Case {
    ToolId tool;
    uint8_t brushHeld;
    int target;
  };
  const Case cases[] = {
      {Tool::Fill, 0, 2},     {Tool::Pointer, 0, 0},  {Tool::Zoom, 0, 0},    {Tool::Marker, 0, 2},
      {Tool::HorizontalRoller, 0, 2}, {Tool::VerticalRoller, 0, 2}, {Tool::Text, 0, 2}, {Tool::Dropper, 0, 0},
      {Tool::Shaper, 0, 2},   {Tool::Selecter, 0, 0}, {Tool::Selecter, 1, 2},
  };
  for (const Case& k : cases) {
    TempDir dir;
    DriveC c(dir.path);
    int view = -1, desktop = -1;
    const std::string script = std::string(PastStartScreen) + "wait 100\nkey " + std::to_string(k.tool % 10) +
                               "\nwait 100\n";
    EXPECT_EQ(RunWithMoments(script, {{MainLoop + 150,
                                       [&] {
                                         const uint8_t held = BrushHeld;
                                         BrushHeld = k.brushHeld;
                                         view = FingerTarget(20, 60);
                                         desktop = FingerTarget(200, 100);
                                         BrushHeld = held;
                                       }}}),
              0);
    EXPECT_EQ(view, k.target) << "tool " << int(k.tool) << (k.brushHeld ? " with a brush held" : "");
    EXPECT_EQ(desktop, 0) << "tool " << int(k.tool);
  }
}

TEST(FingerTarget, TheClassicProgramAnswersNothing) {
  ClassicProgram classic;
  TempDir dir;
  DriveC c(dir.path);
  std::vector<int> marker;
  std::string menu = "(not asked)";
  const std::string script = std::string(PastStartScreen) +
                             "wait 100\nkey 3\nwait 100\nmove 20 20\ndown left\nwait 50\nup left\nwait 100\n";
  EXPECT_EQ(RunWithMoments(script, {{MainLoop + 150, [&] { marker = Targets(); }},
                                    {MainLoop + 300, [&] { menu = OpenMenuList(); }}}),
            0);
  ExpectTargets(marker, Nowhere, "the classic program");
  EXPECT_EQ(menu, "");
}

// ---------------------------------------------------------------- the open menu's list

TEST(FingerLists, TheOpenMenusEntriesWithTheirPointsAndThePointBesideThem) {
  PlannedProgram planned;
  TempDir dir;
  DriveC c(dir.path);
  std::string tools, file, none = "(not asked)";
  const std::string script = std::string(PastStartScreen) +
                             "wait 100\nmove 90 20\ndown left\nwait 50\nup left\nwait 100\n"
                             "move 200 150\ndown left\nwait 50\nup left\nwait 100\n"
                             "move 20 20\ndown left\nwait 50\nup left\nwait 100\n";
  EXPECT_EQ(RunWithMoments(script, {{MainLoop + 200, [&] { tools = OpenMenuList(); }},
                                    {MainLoop + 330, [&] { none = OpenMenuList(); }},
                                    {MainLoop + 480, [&] { file = OpenMenuList(); }}}),
            0);
  EXPECT_EQ(tools,
            "3\t114\t147\tTools\n"
            "114\t35\tPointer    1\n114\t45\tZoom       2\n114\t55\tMarker     3\n114\t65\tH Roller   4\n"
            "114\t75\tV Roller   5\n114\t85\tText       6\n114\t95\tDroper     7\n114\t105\tShape      8\n"
            "114\t115\tSelecter   9\n114\t125\tFX/Fill    0\n114\t135\tPal Editor P\n");
  EXPECT_EQ(none, "");
  // File's last entry is the line of the previous picture's name.
  EXPECT_EQ(file,
            "1\t40\t119\tFile\n"
            "40\t35\tNew File  F1\n40\t45\tLoad File F2\n40\t55\tSave As   F3\n40\t65\tSave      F4\n"
            "40\t75\tPrint     F9\n40\t85\tSettings F10\n40\t95\tExit     Esc\n40\t107\tNONAME.DPC\n");
}

// A click at a point of the list does what the list says: Tools' Marker
// chooses the marker, Filters' Invert inverts the picture, and a click at
// the point beside the entries closes the menu and does nothing else.
TEST(FingerLists, AClickAtAnEntrysPointChoosesItAndOneAtThePointBesideClosesTheMenu) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    int titleX;
    int x, y;
    const char* tool;
    uint8_t cornerPixel;  // the picture's pixel (0, 0): 31 at the start, 224 inverted
  };
  const Case cases[] = {
      {"Tools' Marker", 90, 114, 55, "3", 31},
      {"Filters' Invert", 140, 156, 35, "1", 224},
      {"beside Tools' entries", 90, 114, 147, "1", 31},
      {"beside Filters' entries", 140, 156, 117, "1", 31},
  };
  for (const Case& k : cases) {
    TempDir dir;
    const PassRun run = RunPasses({"move " + std::to_string(k.titleX) + " 20\ndown left", "up left", "",
                                   "move " + std::to_string(k.x) + " " + std::to_string(k.y) + "\ndown left",
                                   "up left", ""});
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << k.what;
    EXPECT_EQ(run.state.at("CurrentTool"), k.tool) << k.what;
    EXPECT_EQ(At(run.picture, 0, 0), k.cornerPixel) << k.what;
  }
}

// ---------------------------------------------------------------- the file dialog's list

// A 1 by 1 DPC picture of colour `colour`.
std::vector<uint8_t> Dot(uint16_t colour) { return DpcBytes(0, 0, {colour}); }

TEST(FingerLists, TheDialogsEntriesAndOneChosenOpensAsADoubleClickOpensIt) {
  PlannedProgram planned;
  TempDir dir;
  DriveC c(dir.path);
  WriteFileBytes("A.DPC", Dot(11));
  WriteFileBytes("B.DPC", Dot(12));
  fs::create_directories("SUB");
  WriteFileBytes("SUB/IN.DPC", Dot(13));
  std::string root, rootAgain, sub, afterLoad = "(not asked)";
  uint32_t rootListing = 0, subListing = 0;
  // F2 at 1300, B.DPC chosen at 1600; F2 at 1900, <SUB> chosen at 2200,
  // IN.DPC at 2500.
  const std::string script = std::string(PastStartScreen) +
                             "wait 100\nkey F2\nwait 600\nstate b.txt\nkey F2\nwait 900\nstate in.txt\n";
  EXPECT_EQ(RunWithMoments(script,
                           {{MainLoop + 400,
                             [&] {
                               root = FileDialogList();
                               rootListing = FileDialogListing();
                               ChooseFileListEntry(2);
                             }},
                            {MainLoop + 650, [&] { afterLoad = FileDialogList(); }},
                            {MainLoop + 1000,
                             [&] {
                               rootAgain = FileDialogList();
                               ChooseFileListEntry(0);
                             }},
                            {MainLoop + 1300,
                             [&] {
                               sub = FileDialogList();
                               subListing = FileDialogListing();
                               ChooseFileListEntry(2);
                             }}}),
            0);
  // The root lists its folder and then its files; the first line holds the
  // listing's number, the type button's and the cross's points, the folder.
  EXPECT_EQ(root, std::to_string(rootListing) + "\t168\t155\t274\t36\tC:\\\n0\t<SUB>\n1\tA.DPC\n2\tB.DPC\n");
  EXPECT_NE(rootListing, 0u);
  EXPECT_EQ(afterLoad, "");
  const auto b = ReadState("b.txt");
  EXPECT_EQ(b.at("PicFileName"), "C:\\B.DPC");
  EXPECT_EQ(b.at("PicWidth"), "1");
  // Inside a folder the "." entry is not shown; ".." is.
  EXPECT_EQ(sub, std::to_string(subListing) + "\t168\t155\t274\t36\tC:\\SUB\\\n1\t..\n2\tIN.DPC\n");
  EXPECT_NE(subListing, rootListing);
  EXPECT_EQ(rootAgain.substr(rootAgain.find('\n')), "\n0\t<SUB>\n1\tA.DPC\n2\tB.DPC\n");
  const auto in = ReadState("in.txt");
  EXPECT_EQ(in.at("PicFileName"), "C:\\SUB\\IN.DPC");
  EXPECT_EQ(in.at("CurrentDir"), "C:\\SUB\\");
}

// A choice made while no dialog window is up is not taken by the next one,
// and the classic program's dialog has no list for the page.
TEST(FingerLists, AChoiceMadeBeforeTheWindowOpensIsNotTaken) {
  PlannedProgram planned;
  TempDir dir;
  DriveC c(dir.path);
  WriteFileBytes("A.DPC", Dot(11));
  uint32_t stillUp = 0;
  const std::string script = std::string(PastStartScreen) + "wait 100\nkey F2\nwait 600\nkey Esc\nwait 100\nstate s.txt\n";
  EXPECT_EQ(RunWithMoments(script, {{MainLoop + 50, [&] { ChooseFileListEntry(0); }},
                                    {MainLoop + 600, [&] { stillUp = FileDialogListing(); }}}),
            0);
  EXPECT_NE(stillUp, 0u);
  EXPECT_EQ(ReadState("s.txt").at("PicFileName"), "NONAME.DPC");
}

TEST(FingerLists, TheClassicDialogHasNoListForThePage) {
  ClassicProgram classic;
  TempDir dir;
  DriveC c(dir.path);
  WriteFileBytes("A.DPC", Dot(11));
  std::string list = "(not asked)";
  const std::string script = std::string(PastStartScreen) + "wait 100\nkey F2\nwait 400\nkey Esc\nwait 100\n";
  EXPECT_EQ(RunWithMoments(script, {{MainLoop + 400, [&] { list = FileDialogList(); }}}), 0);
  EXPECT_EQ(list, "");
}

TEST(FingerLists, ThePaletteStripsPointOfEachColour) {
  struct Case {
    uint8_t index;
    int x, y;
  };
  const Case cases[] = {{0, 59, 175}, {100, 159, 175}, {255, 314, 175}};
  for (const Case& k : cases) {
    int x = -1, y = -1;
    PanelX = 0;
    PanelY = 164;
    PaletteStripPoint(k.index, x, y);
    EXPECT_EQ(x, k.x) << int(k.index);
    EXPECT_EQ(y, k.y) << int(k.index);
  }
}

}  // namespace
