// Every file command with each of its file calls failed in turn. A run
// without failures counts the calls the command makes (C), its dialog's
// listing included where the command goes on without it; then call N fails,
// for N = 1 to C, once with error 5, once as on a full disk (a write stops
// short), and once with every call from N on failing. After each the program
// must run on, and the picture, its size, its name, the window title and the
// palette must be what they were before the command (with a box saying what
// failed) or what the run without failures left (with no box); each file on
// disk must be the file it was or the one the run without failures wrote, the
// window must show the picture at its zoom and scroll, and no scratch file
// may be left (but when every call fails, its erase too). "Was" is the
// folder as the passes before the counted ones leave it. A step of the undo
// history moves its pictures between names, and once every call fails no
// rename can be taken back: there each file must hold a whole picture of
// either run, and every picture the folder held must still be in a file or
// on the screen. A load that reads the picture but not the palette file
// beside it, and a save that writes the picture but not its palette file,
// may also end half done, with a box: as a run in which the palette file
// is damaged (or, for a save, as the run without failures with the palette
// file as it was). Each case prints its figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>

#include "shell/png_support.h"
#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A w by h DPC picture whose pixel (x, y) is `base` + x + 3 y.
Bytes Dpc(int w, int h, int base) {
  std::vector<uint16_t> words;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) words.push_back(static_cast<uint16_t>((base + x + 3 * y) & 0xFF));
  return DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), words);
}

Bytes Then(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

Bytes Krx(int w, int h, int base) {
  Bytes bytes = {static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h)};
  for (int i = 0; i < w * h; ++i) bytes.push_back(static_cast<uint8_t>(base + i));
  return bytes;
}

Bytes Pal(int step) {
  Bytes bytes;
  for (int i = 0; i < 768; ++i) bytes.push_back(static_cast<uint8_t>((i * step) % 64));
  return bytes;
}

// The first `n` bytes.
Bytes Cut(Bytes bytes, size_t n) {
  bytes.resize(n);
  return bytes;
}

// Each key of `keys` in its own dialog pass.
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

struct FaultCommand {
  const char* what;
  std::vector<std::pair<std::string, Bytes>> files;  // the folder's files at the start
  std::vector<std::string> args;
  std::vector<std::string> setup;    // passes before the command
  std::vector<std::string> command;  // the command's passes; the last starts its file work
  // The picture named on the command line: counted from its open, through
  // PELMORA_FAULT; what comes before the command is the run of a picture
  // that is not there.
  bool atStartUp = false;
  // The files change with the outcome: a failed command leaves every file
  // as it was, one that succeeds leaves each as the run without failures did.
  bool filesFollowOutcome = true;
  // The pass of `command` from which the calls are counted, the last when
  // negative. A dialog's listing comes before a typed name is confirmed.
  int armAt = -1;
  // A stroke is painted whether or not its undo snapshot could be written:
  // the picture is always as without failures, the files tell the outcome.
  bool paintedAnyway = false;
  // The folder's files are read-only (their owner may not write them).
  bool readOnly = false;
  // The runs are of the classic program only, or of the planned one only;
  // of either, as the tests' pass says, when neither is set.
  bool classic = false;
  bool planned = false;
  // A step of the planned program's undo history (see the top); in a case
  // of both programs, a step in the planned program's runs only.
  bool history = false;
  // The planned program's command may end half done, with a box (see the
  // top): the program then shows what a run in a folder of `halfFiles`
  // shows (or, when there are none, what the run without failures shows),
  // the files of `halfKept` are as they were and the others as the run
  // without failures left them.
  bool half = false;
  std::vector<std::pair<std::string, Bytes>> halfFiles;
  std::vector<std::string> halfKept;
  // The command says in a box what it did when it is carried out, too.
  bool toldWhenDone = false;
  // A step back of the history (Z), whose step before the newest may stay
  // under the name it has when it cannot take UNDO.DAT's: the names of the
  // history's files may then stay as they were (see the top).
  bool asideMayStay = false;
};

// The classic program's command; the planned program's; a step of the planned
// program's history.
FaultCommand Classic(FaultCommand c) {
  c.classic = true;
  return c;
}
FaultCommand Planned(FaultCommand c) {
  c.planned = true;
  return c;
}
FaultCommand History(FaultCommand c) {
  c.planned = true;
  c.history = true;
  return c;
}
// A command of both programs that the planned program makes a step of its
// history (a load).
FaultCommand Step(FaultCommand c) {
  c.history = true;
  return c;
}
// A command that may end half done: the half-done run shows what a folder of
// `files` shows, and leaves the files of `kept` as they were.
FaultCommand Half(FaultCommand c, std::vector<std::pair<std::string, Bytes>> files = {},
                  std::vector<std::string> kept = {}) {
  c.half = true;
  c.halfFiles = std::move(files);
  c.halfKept = std::move(kept);
  return c;
}

// Z in the planned program's history. When the picture cannot be written as
// the step forward, Z goes back all the same, without a step forward: half
// done, with a box, the file `forward` not written. When the step before
// cannot take the name UNDO.DAT, it stays a step under the name it has.
FaultCommand Back(FaultCommand c, const std::string& forward) {
  c = Half(History(c), {}, {forward});
  c.asideMayStay = true;
  return c;
}
// A planned command that ends with a box whichever way it goes.
FaultCommand Told(FaultCommand c) {
  c.planned = true;
  c.toldWhenDone = true;
  return c;
}

// A 5 by 3 indexed PNG whose pixel (x, y) is 10 + x + 5 y, its palette
// entry i (i, 255 - i, 4 i mod 256).
Bytes IndexedPng() {
  Bytes pixels, palette;
  for (int i = 0; i < 15; ++i) pixels.push_back(static_cast<uint8_t>(10 + i));
  for (int i = 0; i < 256; ++i)
    palette.insert(palette.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(4 * i)});
  return PngBytes(5, 3, 8, 3, pixels, palette);
}

// gtest names a failed case by this.
void PrintTo(const FaultCommand& c, std::ostream* out) { *out << c.what; }

enum class Mode { Once, Short, Persist };
const char* ModeName(Mode mode) {
  return mode == Mode::Once ? "error 5" : mode == Mode::Short ? "short" : "error 5 from then on";
}
std::string FaultWords(uint32_t call, Mode mode, char separator) {
  const std::string s(1, separator);
  return std::to_string(call) + s + (mode == Mode::Short ? "short" : "5") + (mode == Mode::Persist ? s + "persist" : "");
}
// The setting of a run: for the command line, counted from the picture's open.
std::string FaultSetting(const FaultCommand& c, const std::string& words) {
  return c.atStartUp ? words + "@" + c.args[0] : words;
}


const char* const StartBoxes = "wait 1100\nkey Enter\nwait 10\nkey Enter\nwait 10\nkey Enter\nwait 10\n";
// After the command: a look at the screen, a key for the box that may be up
// (W, which the main loop ignores: Enter would be a click, Q opens the
// help), then F8 (the right colour up by one) to show that the program runs
// on.
const char* const Afterwards =
    "dump screen ../box.bin\nkey ,\nwait 50\nkey F8\nwait 50\n"
    "state ../after.txt\ndump picture ../after.bin\ndump dac ../after.dac\ndump buffer ../after.buf\n";
const char* const BeforeDumps = "state ../before.txt\ndump picture ../before.bin\ndump dac ../before.dac\n";

// The whole run; or, with `untilArmed`, the run up to the pass whose calls
// are counted, which then ends, leaving the folder as that pass finds it.
std::string Script(const FaultCommand& c, const std::string& fault, bool untilArmed = false) {
  if (c.atStartUp) return untilArmed ? std::string() : std::string(StartBoxes) + BeforeDumps + Afterwards;
  std::string script = PastStartScreen;
  for (const std::string& group : c.setup) script += group + "\nwait 50\n";
  for (size_t i = 0; i < c.command.size(); ++i) {
    if (i == 0) script += BeforeDumps;
    const size_t arm = c.armAt < 0 ? c.command.size() - 1 : static_cast<size_t>(c.armAt);
    if (i == arm && untilArmed) return script;
    if (i == arm) script += "fault " + fault + "\n";
    script += c.command[i] + "\nwait 50\n";
  }
  return script + Afterwards;
}

// The record of a run to recover, which the history keeps in its cache as
// far as it can, and whose failures are silent: left out of the files
// compared.
const char* const RecoveryRecord = "cache/RECOVER.TXT";

// What a run shows of the program and its folder once it is over.
struct Seen {
  RunResult result;
  std::map<std::string, std::string> before, after;
  Bytes beforePicture, beforeDac, picture, dac, screen, buffer;
  std::map<std::string, Bytes> files;  // the folder's files, host names
};

struct Prepared {
  FolderRun run;
  std::string root;
};

Prepared Prepare(const FaultCommand& c, const std::string& root, const std::string& fault, bool withFile = true,
                 bool untilArmed = false) {
  fs::create_directories(root + "/disk");
  for (const auto& [name, bytes] : c.files)
    if (withFile) {
      WriteFileBytes(root + "/disk/" + name, bytes);
      if (c.readOnly) fs::permissions(root + "/disk/" + name, fs::perms::owner_read | fs::perms::group_read);
    }
  Prepared p;
  p.root = root;
  p.run.folder = root + "/disk";
  p.run.args = c.args;
  if (c.atStartUp) {
    p.run.fault = fault;
    p.run.script = Script(c, "", untilArmed);
  } else {
    p.run.script = Script(c, fault, untilArmed);
  }
  return p;
}

Seen Look(const Prepared& p) {
  Seen s;
  s.result = p.run.result;
  const std::string out = p.root + "/";
  if (FileExists(out + "before.txt")) s.before = ReadState(out + "before.txt");
  if (FileExists(out + "after.txt")) s.after = ReadState(out + "after.txt");
  s.beforePicture = ReadFileBytes(out + "before.bin");
  s.beforeDac = ReadFileBytes(out + "before.dac");
  s.picture = ReadFileBytes(out + "after.bin");
  s.dac = ReadFileBytes(out + "after.dac");
  s.screen = ReadFileBytes(out + "box.bin");
  s.buffer = ReadFileBytes(out + "after.buf");
  for (const auto& entry : fs::directory_iterator(p.run.folder))
    s.files[entry.path().filename().string()] = entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : Bytes{};
  // The undo history's files in the cache (the one folder of the run's
  // working folder), as "cache/NAME"; the record of a run to recover aside.
  std::error_code none;
  if (fs::is_directory(p.root + "/cache", none))
    for (const auto& entry : fs::recursive_directory_iterator(p.root + "/cache"))
      if (entry.is_regular_file() && "cache/" + entry.path().filename().string() != RecoveryRecord)
        s.files["cache/" + entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  return s;
}

// The part of the program that a failed command must leave as it was.
struct Kept {
  std::map<std::string, std::string> names;
  Bytes picture, dac;
  bool operator==(const Kept& o) const { return names == o.names && picture == o.picture && dac == o.dac; }
};
Kept KeptOf(const std::map<std::string, std::string>& state, const Bytes& picture, const Bytes& dac) {
  Kept k;
  for (const char* name :
       {"PicWidth", "PicHeight", "PicFileName", "PrevFileName", "Window1.Title", "Window1.Right", "Window1.Bottom"}) {
    auto at = state.find(name);
    k.names[name] = at == state.end() ? "(none)" : at->second;
  }
  k.picture = picture;
  k.dac = dac;
  return k;
}
std::string Describe(const Kept& k) {
  std::string out;
  for (const auto& [name, value] : k.names) out += name + "=" + value + " ";
  return out + "picture " + std::to_string(k.picture.size()) + " bytes, dac " + std::to_string(k.dac.size()) + " bytes";
}
std::string Compare(const Kept& now, const Kept& as, const char* what) {
  return std::string(" (") + what + ": names " + (now.names == as.names ? "same" : "differ") + ", picture " +
         (now.picture == as.picture ? "same" : "differs") + ", dac " + (now.dac == as.dac ? "same" : "differs") + ")";
}

// Empty when the window's view shows the picture from its scroll position
// on, each pixel as a block of zoom by zoom screen pixels, from the view's
// corner three pixels in from the window's left edge and fourteen down from
// its top, as far as the picture goes. The view is cut at screen column 317
// and row 161, above the control panel. The pointer's sprite, 20 by 20 pixels
// from the pointer down and right, stands in the dumped plane and is left
// out. A window that shows none of the picture differs too, so that the check
// cannot pass by comparing nothing.
std::string WindowDifference(const std::map<std::string, std::string>& state, const Bytes& picture,
                             const Bytes& buffer) {
  if (picture.size() != 64000 || buffer.size() != 64000) return "no dump";
  const int zoom = std::stoi(state.at("Window1.Zoom"));
  const int scrollX = std::stoi(state.at("Window1.ScrollX"));
  const int scrollY = std::stoi(state.at("Window1.ScrollY"));
  const int left = std::stoi(state.at("Window1.Left")) + 3;
  const int top = std::stoi(state.at("Window1.Top")) + 14;
  const int width = std::stoi(state.at("PicWidth"));
  const int height = std::stoi(state.at("PicHeight"));
  const int mouseX = std::stoi(state.at("MouseX"));
  const int mouseY = std::stoi(state.at("MouseY"));
  if (zoom < 1 || zoom > 8) return "zoom " + std::to_string(zoom);
  int compared = 0;
  for (int sy = std::max(top, 0); sy < 161; ++sy)
    for (int sx = std::max(left, 0); sx < 317; ++sx) {
      const int x = scrollX + (sx - left) / zoom, y = scrollY + (sy - top) / zoom;
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      if (sx >= mouseX && sx < mouseX + 20 && sy >= mouseY && sy < mouseY + 20) continue;
      ++compared;
      if (At(buffer, sx, sy) != At(picture, x, y))
        return "at zoom " + std::to_string(zoom) + " the window shows " + std::to_string(At(buffer, sx, sy)) +
               " at (" + std::to_string(sx) + ", " + std::to_string(sy) + ") for the pixel (" + std::to_string(x) +
               ", " + std::to_string(y) + ") " + std::to_string(At(picture, x, y));
    }
  return compared > 0 ? "" : "the window shows none of the picture";
}

// The saves' scratch files and records (hidden names of their own, each
// save's different), and the history's scratch file, in the working folder
// or the history's cache folder ("cache/NAME").
bool IsScratch(const std::string& path) {
  const std::string name = path.rfind("cache/", 0) == 0 ? path.substr(6) : path;
  return name == "UNDO2.DAT" || name.rfind(".pelmora-save-", 0) == 0;
}

// The DPC file of the top-left w by h pixels of a plane.
Bytes DpcOfPlane(const Bytes& plane, int w, int h) {
  std::vector<uint16_t> words;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) words.push_back(At(plane, x, y));
  return DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), words);
}

// Empty when each file of the folder (a scratch file aside) holds what a
// file held before the command or after the run without failures, and
// each picture a file held before the command is still in a file or is the
// picture shown.
std::string HistoryLoss(const std::map<std::string, Bytes>& was, const std::map<std::string, Bytes>& made,
                        const Seen& s) {
  std::set<Bytes> known, now;
  for (const auto& [name, bytes] : was) known.insert(bytes);
  for (const auto& [name, bytes] : made) known.insert(bytes);
  for (const auto& [name, bytes] : s.files) {
    if (IsScratch(name)) continue;
    if (!known.count(bytes)) return name + " holds what no file of either run held";
    now.insert(bytes);
  }
  if (s.picture.size() == 64000 && s.after.count("PicWidth"))
    now.insert(DpcOfPlane(s.picture, std::stoi(s.after.at("PicWidth")), std::stoi(s.after.at("PicHeight"))));
  for (const auto& [name, bytes] : was)
    if (!now.count(bytes)) return "the picture of " + name + " is lost";
  return "";
}

class FileFaultLoop : public testing::TestWithParam<FaultCommand> {};

TEST_P(FileFaultLoop, EveryCallFailedInTurnLosesNothing) {
  const FaultCommand& c = GetParam();
  std::optional<ClassicProgram> classic;
  std::optional<PlannedProgram> planned;
  if (c.classic) classic.emplace();
  if (c.planned) planned.emplace();
  TempDir dir;

  // The run without failures, and for the picture of the command line the
  // run without its file, which is what a failed start-up must look like.
  std::vector<FolderRun> references;
  std::vector<Prepared> refs = {Prepare(c, dir.path + "/clean", FaultSetting(c, c.atStartUp ? "999999999:5" : "999999999 5"))};
  if (c.atStartUp) refs.push_back(Prepare(c, dir.path + "/missing", "", false));
  // The folder as the calls counted find it.
  if (!c.atStartUp) refs.push_back(Prepare(c, dir.path + "/armed", "", true, true));
  // The folder in which the command ends half done.
  const bool halfDone = c.half && !HostClassic;
  FaultCommand halfCommand = c;
  halfCommand.files = c.halfFiles;
  if (halfDone && !c.halfFiles.empty())
    refs.push_back(Prepare(halfCommand, dir.path + "/half", FaultSetting(c, c.atStartUp ? "999999999:5" : "999999999 5")));
  const size_t armedRef = c.atStartUp ? 0 : 1;
  for (Prepared& p : refs) references.push_back(p.run);
  RunInFolders(references);
  for (size_t i = 0; i < refs.size(); ++i) refs[i].run = references[i];
  const Seen clean = Look(refs[0]);
  ASSERT_EQ(clean.result.exitCode, 0) << clean.result.out << clean.result.err;
  std::map<std::string, Bytes> old;
  if (c.atStartUp)
    for (const auto& [name, bytes] : c.files) old[name] = bytes;
  else
    old = Look(refs[armedRef]).files;
  ASSERT_EQ(clean.after.at("FileFaults"), "0");
  ASSERT_EQ(clean.after.at("Mode"), HostClassic ? "classic" : "planned");
  const uint32_t calls = static_cast<uint32_t>(std::stoul(clean.after.at("FileCalls")));
  ASSERT_GT(calls, 0u);
  const Kept after = KeptOf(clean.after, clean.picture, clean.dac);
  Kept before = KeptOf(clean.before, clean.beforePicture, clean.beforeDac);
  if (c.atStartUp) {
    const Seen missing = Look(refs[1]);
    before = KeptOf(missing.after, missing.picture, missing.dac);
  }
  Kept half = after;
  if (halfDone && !c.halfFiles.empty()) {
    const Seen halfSeen = Look(refs.back());
    ASSERT_EQ(halfSeen.result.exitCode, 0) << halfSeen.result.out << halfSeen.result.err;
    ASSERT_TRUE(ShowsYesNoBox(halfSeen.screen)) << "the half-done run shows no box";
    half = KeptOf(halfSeen.after, halfSeen.picture, halfSeen.dac);
    ASSERT_FALSE(half == before) << "the half-done run is as before";
    ASSERT_FALSE(half == after) << "the half-done run is as without failures";
  }
  for (const auto& [name, bytes] : clean.files) EXPECT_FALSE(IsScratch(name)) << name;

  const Mode modes[] = {Mode::Once, Mode::Short, Mode::Persist};
  std::vector<Prepared> runs;
  std::vector<FolderRun> folderRuns;
  for (Mode mode : modes)
    for (uint32_t n = 1; n <= calls; ++n) {
      runs.push_back(Prepare(c, dir.path + "/" + std::to_string(static_cast<int>(mode)) + "-" + std::to_string(n),
                             FaultSetting(c, FaultWords(n, mode, c.atStartUp ? ':' : ' '))));
      folderRuns.push_back(runs.back().run);
    }
  RunInFolders(folderRuns);

  std::map<Mode, int> survived, told, halfWay;
  std::map<Mode, int> endedAtDataFile;
  size_t index = 0;
  for (Mode mode : modes)
    for (uint32_t n = 1; n <= calls; ++n, ++index) {
      runs[index].run = folderRuns[index];
      const Seen s = Look(runs[index]);
      const std::string at = std::string(c.what) + ", call " + std::to_string(n) + " of " + std::to_string(calls) +
                             " failed (" + ModeName(mode) + ")" +
                             (s.after.count("FirstFault") ? ": " + s.after.at("FirstFault") : std::string());
      // A data file read at start-up after the picture (the interface
      // palette): the program cannot work without it and ends with the
      // run-time error report, having written nothing.
      if (c.atStartUp && s.result.exitCode != 0 && s.result.out.rfind("Runtime error ", 0) == 0 &&
          s.result.out.find(c.args[0]) == std::string::npos) {
        std::map<std::string, Bytes> left = s.files;
        EXPECT_EQ(left, old) << at << ": the folder changed";
        ++endedAtDataFile[mode];
        continue;
      }
      bool ok = true;
      // The first few faults of a command are told in full, the rest counted.
      auto check = [&](bool good, const std::string& why) {
        if (good) return;
        if (ok && ++told[mode] <= 3) ADD_FAILURE() << at << ": " << why;
        ok = false;
      };
      check(s.result.exitCode == 0 && s.result.err.find("script ended") != std::string::npos,
            "the program did not run on: exit " + std::to_string(s.result.exitCode) + " " + s.result.out + s.result.err);
      if (!ok) continue;
      check(s.after.count("FileFaults") && s.after.at("FileFaults") != "0", "no call failed");
      check(std::stoi(s.after.at("RightColour")) == (std::stoi(s.before.at("RightColour")) + 1) % 256,
            "the key after the command was not taken by the main loop");
      const Kept now = KeptOf(s.after, s.picture, s.dac);
      const std::string window = WindowDifference(s.after, s.picture, s.buffer);
      check(window.empty(), window);
      const bool asBefore = now == before;
      const bool asAfter = now == after;
      // Each file is the old one or the new one, whole; or, for a step of
      // the history whose renames may stay as they were, as the top says.
      const bool renamesStuck = c.history && !HostClassic && (mode == Mode::Persist || c.asideMayStay);
      // Half done: as the half-done run, with a box, the files of halfKept
      // as they were and the others as without failures (but where every
      // call fails and the history's renames stay, as the top says).
      bool asHalf = halfDone && now == half && ShowsYesNoBox(s.screen);
      if (asHalf && !(renamesStuck && mode == Mode::Persist)) {
        std::set<std::string> all;
        for (const auto& [name, bytes] : old) all.insert(name);
        for (const auto& [name, bytes] : clean.files) all.insert(name);
        for (const std::string& name : all) {
          const bool kept = std::count(c.halfKept.begin(), c.halfKept.end(), name) > 0;
          const auto& from = kept ? old : clean.files;
          auto want = from.find(name);
          auto is = s.files.find(name);
          const bool same = want == from.end() ? is == s.files.end() : is != s.files.end() && is->second == want->second;
          asHalf = asHalf && same;
        }
      }
      check(asBefore || asAfter || asHalf, "neither as before nor as without failures: " + Describe(now) +
                                     Compare(now, before, "as before") + Compare(now, after, "as without") + "; " +
                                     PlaneDifference(s.picture, before.picture) + " / " +
                                     PlaneDifference(s.picture, after.picture));
      if (renamesStuck) {
        const std::string loss = HistoryLoss(old, clean.files, s);
        check(loss.empty(), loss);
      }
      std::set<std::string> names;
      for (const auto& [name, bytes] : old) names.insert(name);
      for (const auto& [name, bytes] : clean.files) names.insert(name);
      bool allOld = !renamesStuck, allNew = !renamesStuck;
      for (const std::string& name : names) {
        if (renamesStuck) break;
        auto was = old.find(name);
        auto made = clean.files.find(name);
        auto is = s.files.find(name);
        const bool isOld = was == old.end() ? is == s.files.end() : is != s.files.end() && is->second == was->second;
        const bool isNew =
            made == clean.files.end() ? is == s.files.end() : is != s.files.end() && is->second == made->second;
        check(isOld || isNew, name + " is neither the old file nor the new one");
        allOld = allOld && isOld;
        allNew = allNew && isNew;
      }
      // Failed or carried out: told by what the program shows, or where
      // that is the same either way by the files.
      const bool byFiles = before == after || c.paintedAnyway;
      const bool failed = !asHalf && (byFiles ? allOld && !allNew : asBefore && !asAfter);
      const bool done = !asHalf && (byFiles ? allNew && !allOld : asAfter && !asBefore);
      check(!c.paintedAnyway || asAfter, "the stroke was not painted");
      check(!failed || ShowsYesNoBox(s.screen), "failed without a box");
      check(!done || c.toldWhenDone || !ShowsYesNoBox(s.screen), "a box, but the command was carried out");
      check(!done || !c.toldWhenDone || ShowsYesNoBox(s.screen), "carried out without its box");
      if (c.filesFollowOutcome && !renamesStuck) {
        check(!failed || allOld, "a file changed, but the command failed");
        check(!done || allNew, "the command was carried out, but the files are not what it writes");
      }
      for (const auto& [name, bytes] : s.files) {
        if (names.count(name) || renamesStuck) continue;
        // When every call fails from N on, the erase of a scratch file fails too.
        const bool scratchLeftByFailedErase = mode == Mode::Persist && IsScratch(name);
        check(scratchLeftByFailedErase, name + " is left in the folder");
      }
      if (ok) ++survived[mode];
      if (ok && asHalf) ++halfWay[mode];
    }
  for (Mode mode : modes)
    EXPECT_EQ(survived[mode] + endedAtDataFile[mode], static_cast<int>(calls))
        << c.what << ": failures not survived with " << ModeName(mode);
  std::cout << "[ figures  ] " << c.what << ": " << calls << " file calls; failures survived:";
  for (Mode mode : modes) {
    std::cout << " " << survived[mode] << " of " << calls << " with " << ModeName(mode);
    if (halfDone) std::cout << " (" << halfWay[mode] << " half done)";
    if (c.atStartUp) std::cout << " (and " << endedAtDataFile[mode] << " ended at a data file)";
    std::cout << (mode == Mode::Persist ? "" : ",");
  }
  std::cout << std::endl;
}

const std::string Enter = "key Enter\nwait 50";

using Groups = std::vector<std::string>;
Groups Then(Groups groups, const Groups& more) {
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}
// Two dabs of the marker, at picture pixels (3, 5) and (5, 5).
const Groups TwoDabs = {"key 3", "move 10 50", "down left", "up left", "move 14 50", "down left", "up left"};

// The dialogs' listings are counted too, from the key that opens the dialog,
// except for the picture loads: their file is picked from the list (a mask
// that lists it alone, then Enter on it, alike in both programs), so a
// listing that failed leaves nothing to pick. Their listing is counted in
// "open the load dialog and leave it". The planned program's own loads open
// the name typed, so their calls count from the Enter that confirms it: the
// dialog's look for that name among the folder's entries, then the load.
const FaultCommand Commands[] = {
    {"open the load dialog and leave it (Esc)",
     {{"A.DPC", Dpc(4, 3, 1)}, {"K.KRX", Krx(2, 2, 1)}, {"TINY.PCX", TinyPcx()}, {"MY.PAL", Pal(3)}},
     {},
     {},
     {"key F2\nwait 300", "key Esc"},
     false,
     true,
     0},
    // The planned program looks for the palette file beside a DPC or KRX
    // picture; when that look fails, the picture is in, in the interface
    // palette, and a box says the palette could not be read.
    Half({"load a DPC picture", {{"A.DPC", Dpc(40, 30, 10)}}, {}, {},
          {"key F2\nwait 300", Typed("A*.DPC") + Enter, Enter}}),
    {"load a PCX picture", {{"TINY.PCX", TinyPcx()}}, {}, {}, {"key F2\nwait 300", Typed("TINY*.PCX") + Enter, Enter}},
    Half({"load a KRX picture", {{"K.KRX", Krx(20, 10, 3)}}, {}, {},
          {"key F2\nwait 300", Typed("K*.KRX") + Enter, Enter}}),
    // The load dialog is shown in the interface's palette; a load that fails
    // brings back the palette from before it.
    Half({"load a DPC picture while a PCX picture is open", {{"TINY.PCX", TinyPcx()}, {"A.DPC", Dpc(6, 5, 10)}},
          {"TINY.PCX"}, {}, {"key F2\nwait 300", Typed("A*.DPC") + Enter, Enter}}),
    // The palette loaded is a step of the planned program's history, which
    // the load's step moves aside; there the picture has changed, and F2
    // asks first whether to save it (n: no).
    Classic(Half({"load a KRX picture after a palette was loaded", {{"MY.PAL", Pal(5)}, {"K.KRX", Krx(20, 10, 3)}},
                  {}, {"key [", Typed("MY.PAL"), "key Enter"}, {"key F2\nwait 300", Typed("K*.KRX") + Enter, Enter}})),
    Step(Planned(Half({"load a KRX picture after a palette was loaded, its changes not saved",
                       {{"MY.PAL", Pal(5)}, {"K.KRX", Krx(20, 10, 3)}}, {}, {"key [", Typed("MY.PAL"), "key Enter"},
                       {"key F2", "key n\nwait 300", Typed("K*.KRX") + Enter, Enter}}))),
    // The planned program's pictures with their palette beside them. Half
    // done: the palette file cut short.
    Half(Planned({"load a DPC picture with its palette beside it", {{"A.DPC", Dpc(40, 30, 10)}, {"A.PAL", Pal(5)}},
                  {}, {}, {"key F2\nwait 300", Typed("A.DPC"), Enter}}),
         {{"A.DPC", Dpc(40, 30, 10)}, {"A.PAL", Cut(Pal(5), 700)}}),
    Half(Planned({"load a KRX picture with its palette beside it over a picture with its own",
                  {{"A.DPC", Dpc(4, 3, 1)}, {"A.PAL", Pal(3)}, {"K.KRX", Krx(20, 10, 3)}, {"K.PAL", Pal(5)}},
                  {"A.DPC"}, {}, {"key F2\nwait 300", Typed("K.KRX"), Enter}}),
         {{"A.DPC", Dpc(4, 3, 1)}, {"A.PAL", Pal(3)}, {"K.KRX", Krx(20, 10, 3)}, {"K.PAL", Bytes(767, 1)}}),
    {"save a DPC picture over an old one", {{"OLD.DPC", Dpc(3, 2, 1)}}, {}, {}, {"key F3", Typed("OLD.DPC"), Enter},
     false, true, 0},
    {"save a DPC picture under a new name", {}, {}, {}, {"key F3", Typed("NEW.DPC"), Enter}, false, true, 0},
    // Refused whatever the disk does: the file is read-only.
    {"save a DPC picture over a read-only one", {{"RO.DPC", Dpc(3, 2, 1)}}, {}, {},
     {"key F3", Typed("RO.DPC"), Enter}, false, true, 0, false, true},
    // The question is asked once the file is found; counted from the Esc.
    // The planned program's Esc saves nothing: its F4 asks the same.
    Classic({"save a new picture over a file it did not come from (Esc, then yes)", {{"A.DPC", Dpc(4, 3, 1)}}, {"A.DPC"},
     {"key F1", "key y", "type 2\nkey Enter", "type 1\nkey Enter"}, {"key F3", "key Esc", "key y"}, false, true, 1}),
    Planned({"save a new picture over a file it did not come from (F4, then yes)", {{"A.DPC", Dpc(4, 3, 1)}}, {"A.DPC"},
     {"key F1", "key y", "type 2\nkey Enter", "type 1\nkey Enter"}, {"key F4", "key y"}, false, true, 0}),
    {"save a KRX picture over an old one", {{"OLD.KRX", Krx(2, 1, 1)}}, {}, {}, {"key F3", Typed("OLD.KRX"), Enter},
     false, true, 0},
    {"save a KRX picture under a new name", {}, {}, {}, {"key F3", Typed("NEW.KRX"), Enter}, false, true, 0},
    // Bytes after the pixels are not written back: the save makes a new file.
    Classic({"save a picture under its own name (Esc)", {{"A.DPC", Then(Dpc(4, 4, 1), {9, 9})}}, {"A.DPC"}, {},
     {"key F3", "key Esc"}, false, true, 0}),
    Planned({"save a picture under its own name (F4)", {{"A.DPC", Then(Dpc(4, 4, 1), {9, 9})}}, {"A.DPC"}, {}, {"key F4"},
     false, true, 0}),
    // A PCX picture is not written; its palette is read back from its file.
    Classic({"save a PCX picture under its own name (Esc)", {{"TINY.PCX", TinyPcx()}}, {"TINY.PCX"}, {},
     {"key F3", "key Esc"}, false, true, 0}),
    {"cancel the load of a picture while a PCX is open", {{"TINY.PCX", TinyPcx()}}, {"TINY.PCX"}, {},
     {"key F2\nwait 300", "key Esc"}, false, true, 0},
    {"load a palette", {{"MY.PAL", Pal(5)}}, {}, {}, {"key [", Typed("MY.PAL"), Enter}, false, true, 0},
    {"save a palette over an old one", {{"OLD.PAL", Pal(7)}}, {}, {}, {"key ]", Typed("OLD.PAL"), Enter}, false,
     true, 0},
    {"save a palette under a new name", {}, {}, {}, {"key ]", Typed("NEW.KRN"), Enter}, false, true, 0},
    // A picture in a palette of its own is saved with its palette file; half
    // done: the picture's file written, the palette's as it was.
    Half(Planned({"save a DPC picture in its own palette under a new name", {{"MY.PAL", Pal(5)}}, {},
                  {"key [", Typed("MY.PAL"), "key Enter"}, {"key F3", Typed("NEW.DPC"), Enter}, false, true, 0}),
         {}, {"NEW.PAL"}),
    Half(Planned({"save a DPC picture in its own palette over an old one and its palette",
                  {{"MY.PAL", Pal(5)}, {"OLD.DPC", Dpc(3, 2, 1)}, {"OLD.PAL", Pal(7)}}, {},
                  {"key [", Typed("MY.PAL"), "key Enter"}, {"key F3", Typed("OLD.DPC"), Enter}, false, true, 0}),
         {}, {"OLD.PAL"}),
    Half(Planned({"save a KRX picture in its own palette under a new name", {{"MY.PAL", Pal(5)}}, {},
                  {"key [", Typed("MY.PAL"), "key Enter"}, {"key F3", Typed("NEW.KRX"), Enter}, false, true, 0}),
         {}, {"NEW.PAL"}),
    // In the interface palette: the old palette file beside takes it.
    Half(Planned({"save a picture in the interface palette over one with a palette beside it",
                  {{"OLD.DPC", Dpc(3, 2, 1)}, {"OLD.PAL", Pal(7)}}, {}, {}, {"key F3", Typed("OLD.DPC"), Enter},
                  false, true, 0}),
         {}, {"OLD.PAL"}),
    // F4 on a picture read with its palette file, after a palette loaded
    // (the bytes after the pixels tell the new file from the old).
    Half(Planned({"save a picture with its palette under its own name (F4)",
                  {{"A.DPC", Then(Dpc(4, 4, 1), {9, 9})}, {"A.PAL", Pal(3)}, {"MY.PAL", Pal(5)}}, {"A.DPC"},
                  {"key [", Typed("MY.PAL"), "key Enter"}, {"key F4"}, false, true, 0}),
         {}, {"A.PAL"}),
    // The one snapshot of the classic program.
    Classic({"the undo snapshot of an edit (F flips)", {{"UNDO.DAT", Dpc(2, 2, 100)}}, {}, {}, {"key f"}}),
    Classic({"the undo snapshot of a stroke (the marker)", {{"UNDO.DAT", Dpc(2, 2, 100)}}, {}, {"key 3", "move 10 50"},
             {"down left", "up left"}, false, true, 0, true}),
    Classic({"the undo snapshot of a quarter turn (S), read back", {{"UNDO.DAT", Dpc(2, 2, 100)}}, {}, {}, {"key s"},
             false, false}),
    Classic({"undo (Z, SwapUndo)", {{"UNDO.DAT", Dpc(5, 3, 100)}}, {}, {}, {"key z"}}),
    // The planned program's history: an earlier run's UNDO.DAT is no step
    // of it (its first step replaces it); two dabs of the marker make two
    // steps.
    History({"history: the snapshot of an edit (F flips) over an earlier run's UNDO.DAT",
             {{"UNDO.DAT", Dpc(2, 2, 100)}}, {}, {}, {"key f"}}),
    History({"history: the snapshot of a quarter turn (S), read back", {}, {}, {}, {"key s"}, false, false}),
    History({"history: the snapshot of a third stroke", {}, {}, Then(TwoDabs, {"move 18 50"}),
             {"down left", "up left"}, false, true, 0, true}),
    Back({"history: a step back (Z) after two strokes", {}, {}, TwoDabs, {"key z"}}, "cache/UNDO02.DAT"),
    Back({"history: a step back (Z) after one stroke", {}, {}, {"key 3", "move 10 50", "down left", "up left"},
          {"key z"}}, "cache/UNDO01.DAT"),
    History({"history: a step forward (Ctrl+Y) after two strokes and Z", {}, {}, Then(TwoDabs, {"key z"}),
             {"key Ctrl-Y"}}),
    History({"history: a stroke after Z, which drops the step forward", {}, {}, Then(TwoDabs, {"key z", "move 18 50"}),
             {"down left", "up left"}, false, true, 0, true}),
    // ColorMatch changes the picture and the palette: one step of the
    // history, which Z and Ctrl+Y take back and forth with its palette.
    History({"history: ColorMatch (J)", {{"MY.PAL", Pal(5)}}, {}, {}, {"key j", Typed("MY.PAL"), Enter}, false,
             true, 0}),
    Back({"history: a step back (Z) after ColorMatch", {{"MY.PAL", Pal(5)}}, {},
          {"key j", Typed("MY.PAL"), "key Enter"}, {"key z"}}, "cache/UNDO01.DAT"),
    History({"history: a step forward (Ctrl+Y) after ColorMatch and Z", {{"MY.PAL", Pal(5)}}, {},
             {"key j", Typed("MY.PAL"), "key Enter", "key z"}, {"key Ctrl-Y"}}),
    Back({"history: a step back (Z) after a palette loaded", {{"MY.PAL", Pal(5)}}, {},
          {"key [", Typed("MY.PAL"), "key Enter"}, {"key z"}}, "cache/UNDO01.DAT"),
    Half({"the command-line picture, DPC", {{"PIC.DPC", Dpc(12, 8, 20)}}, {"PIC.DPC"}, {}, {}, true}),
    {"the command-line picture, PCX", {{"TINY.PCX", TinyPcx()}}, {"TINY.PCX"}, {}, {}, true},
    Half({"the command-line picture, KRX", {{"K.KRX", Krx(9, 4, 30)}}, {"K.KRX"}, {}, {}, true}),
    Half(Planned({"the command-line picture, DPC with its palette beside it",
                  {{"PIC.DPC", Dpc(12, 8, 20)}, {"PIC.PAL", Pal(5)}}, {"PIC.DPC"}, {}, {}, true}),
         {{"PIC.DPC", Dpc(12, 8, 20)}, {"PIC.PAL", Bytes(100, 9)}}),
    // PNG pictures and Print, in the planned program.
    Planned({"load a PNG picture", {{"PIC.PNG", IndexedPng()}}, {}, {},
             {"key F2\nwait 300", Typed("PIC.PNG"), Enter}}),
    // Its palette turned, the picture has changed: F2 asks first whether to
    // save it (n: no).
    Planned({"load a PNG picture while a PNG picture is open", {{"A.PNG", IndexedPng()}, {"PIC.PNG", IndexedPng()}},
             {"A.PNG"}, {"key \\"}, {"key F2", "key n\nwait 300", Typed("PIC.PNG"), Enter}}),
    Planned({"save a PNG picture under a new name", {}, {}, {}, {"key F3", Typed("NEW.PNG"), Enter}, false, true, 0}),
    Planned({"save a PNG picture over an old one", {{"OLD.PNG", IndexedPng()}}, {}, {},
             {"key F3", Typed("OLD.PNG"), Enter}, false, true, 0}),
    Planned({"the command-line picture, PNG", {{"PIC.PNG", IndexedPng()}}, {"PIC.PNG"}, {}, {}, true}),
    Told({"print the picture (F9)", {{"A.DPC", Dpc(4, 3, 1)}}, {"A.DPC"}, {}, {"key F9"}}),
    Told({"print over an old PNG (F9, then yes)", {{"A.DPC", Dpc(4, 3, 1)}, {"A.PNG", IndexedPng()}}, {"A.DPC"}, {},
          {"key F9", "key y"}, false, true, 0}),
};

std::string CaseName(const testing::TestParamInfo<FaultCommand>& info) {
  std::string name;
  for (const char* p = info.param.what; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

INSTANTIATE_TEST_SUITE_P(FileCommands, FileFaultLoop, testing::ValuesIn(Commands), CaseName);

}  // namespace
