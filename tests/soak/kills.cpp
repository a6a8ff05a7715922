// The kill soak: a picture with its own palette saved over and over, the
// program killed (SIGKILL) at a random moment of its saves, again and again;
// in the planned program by F4, which saves the picture and its palette
// together, and in the classic one by F3 and Esc, the save under the
// picture's own name. After each kill the program is started once more in
// the folder with the picture, as a user would, and then:
//   - the picture is whole: a DPC of its size whose pixels are the pattern
//     the run started with, but the one pixel that the saves paint;
//   - the palette is whole: 768 bytes, the start palette turned by some
//     number of steps (the classic program leaves it as it was);
//   - the two are a pair that one save wrote: each save paints the pixel one
//     colour up and turns the palette one step, so the pixel's colour and the
//     palette's turn tell the save that wrote each file, and they agree;
//   - no scratch file or record of a save is left in the folder: nothing but
//     the two files and the undo history's.
// Each run goes on from the files the last one left, so the saves' count
// only grows. The kills' moments come from the seed (the program's own
// pace, in real time, decides what each one lands in, so a seed repeats the
// run's plan, not each kill's place).
//
//   pelmora_kills [--kills N] [--seed S] [--program PATH] [--data DIR] [--work DIR] [--keep]
//
// Before the kills, one run of the same script without a kill checks what
// the counting rests on (each save moves the pixel and the palette by one)
// and measures the time one save takes; each kill then comes at a random
// moment within the first 20 saves of its run.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Width = 320, Height = 200;
// The pixel that the saves paint.
constexpr int PixelX = 2, PixelY = 2;
// Saves in one run's script: more than a kill waits for.
constexpr int SavesPerRun = 60;
// A kill comes within this many saves of its run's first.
constexpr int KillWithin = 20;

using Bytes = std::vector<uint8_t>;

// The picture's pixel (x, y) as the run starts, but for the painted one.
uint8_t Pattern(int x, int y) { return static_cast<uint8_t>((x * 7 + y * 13) & 255); }

Bytes Picture(uint8_t painted) {
  Bytes b = {static_cast<uint8_t>((Width - 1) & 255), static_cast<uint8_t>((Width - 1) >> 8),
             static_cast<uint8_t>(Height - 1), 0};
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      b.push_back(x == PixelX && y == PixelY ? painted : Pattern(x, y));
      b.push_back(0);
    }
  return b;
}

// The start palette: 256 different entries, entry i (i mod 64, 21 (i / 64), 7).
Bytes StartPalette() {
  Bytes b;
  for (int i = 0; i < 256; ++i) {
    b.push_back(static_cast<uint8_t>(i & 63));
    b.push_back(static_cast<uint8_t>((i >> 6) * 21));
    b.push_back(7);
  }
  return b;
}

// The start palette turned `steps` steps the way "\" turns it: entry i
// takes the colour of entry i + 1 (and entry 255 that of entry 0).
Bytes Turned(int steps) {
  const Bytes start = StartPalette();
  Bytes b(768);
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) b[3 * i + k] = start[3 * ((i + steps) & 255) + k];
  return b;
}

Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The painted pixel's colour of a whole picture, or -1 when the file is not
// the picture with only that pixel changed (cut short, say).
int PaintedColour(const Bytes& file) {
  const Bytes base = Picture(0);
  if (file.size() != base.size()) return -1;
  const size_t at = 4 + 2 * static_cast<size_t>(PixelY * Width + PixelX);
  for (size_t i = 0; i < file.size(); ++i)
    if (i != at && file[i] != base[i]) return -1;
  return file[at];
}

// The palette's turn from the start palette, or -1 when it is no turn of it.
int PaletteTurn(const Bytes& file) {
  if (file.size() != 768) return -1;
  for (int steps = 0; steps < 256; ++steps)
    if (file == Turned(steps)) return steps;
  return -1;
}

// The entries of the folder besides the picture, its palette and the undo
// history's files (UNDO.DAT, UNDO2.DAT, UNDO01.DAT and on): what saves left.
std::vector<std::string> SaveEntries(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const bool undo = name.size() >= 8 && name.rfind("UNDO", 0) == 0 && name.substr(name.size() - 4) == ".DAT";
    if (name != "A.DPC" && name != "A.PAL" && !undo) found.push_back(name);
  }
  return found;
}

struct Options {
  int kills = 200;
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string program = PELMORA_BINARY;
  std::string data = PELMORA_DATA_DIR;
  std::string work;
  bool keep = false;
};

[[noreturn]] void Usage() {
  std::cerr << "usage: pelmora_kills [--kills N] [--seed S] [--program PATH] [--data DIR] [--work DIR] [--keep]\n";
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage();
      return argv[++i];
    };
    if (a == "--kills") o.kills = std::stoi(value());
    else if (a == "--seed") o.seed = std::stoull(value()), o.seedGiven = true;
    else if (a == "--program") o.program = value();
    else if (a == "--data") o.data = value();
    else if (a == "--work") o.work = value();
    else if (a == "--keep") o.keep = true;
    else Usage();
  }
  if (o.kills < 1) Usage();
  if (!o.seedGiven) o.seed = std::random_device{}() ^ static_cast<uint64_t>(time(nullptr)) << 20;
  return o;
}

const char* const StartBoxes = "wait 1100\nkey Enter\nwait 10\nkey Enter\nwait 10\nkey Enter\nwait 80\n";

// Where the painted pixel is on the screen, from the window's state.
struct Spot {
  int x = 0, y = 0;   // where the marker paints the pixel
  int dropX = 0;      // the column where the dropper reads it
};

// The script of one run: the dropper takes the painted pixel's colour, then
// each save paints the pixel one colour up (F6 and a dab of the marker),
// turns the palette one step and saves.
std::string SavingScript(bool classic, Spot at, int saves) {
  std::ostringstream s;
  s << StartBoxes;
  // The dropper takes the screen pixel just below the pointer.
  s << "key 7\nwait 50\nmove " << at.dropX << " " << at.y - 1 << "\nwait 50\ndown left\nwait 50\nup left\nwait 50\n";
  s << "key 3\nwait 50\nmove " << at.x << " " << at.y << "\nwait 50\n";
  for (int i = 0; i < saves; ++i) {
    s << "key F6\nwait 50\ndown left\nwait 50\nup left\nwait 50\nkey \\\nwait 50\n";
    if (classic) s << "key F3\nwait 200\nkey Esc\nwait 100\n";
    else s << "key F4\nwait 50\n";
  }
  return s.str();
}

struct Run {
  pid_t pid = -1;
  fs::path folder;
};

// The program started in `folder` on `script`, the picture on its command
// line; its output goes beside the folder.
Run Start(const Options& o, const fs::path& folder, const std::string& script, bool classic) {
  const fs::path scriptFile = folder.parent_path() / "run.script";
  {
    std::ofstream out(scriptFile);
    out << script;
  }
  const fs::path outFile = folder.parent_path() / "stdout.txt", errFile = folder.parent_path() / "stderr.txt";
  Run r;
  r.folder = folder;
  r.pid = fork();
  if (r.pid == 0) {
    if (!freopen("/dev/null", "rb", stdin) || !freopen(outFile.c_str(), "wb", stdout) ||
        !freopen(errFile.c_str(), "wb", stderr))
      _exit(127);
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("PELMORA_DRIVE_C", folder.c_str(), 1);
    setenv("PELMORA_DATA", o.data.c_str(), 1);
    unsetenv("PELMORA_FAULT");
    alarm(60);
    if (classic)
      execl(o.program.c_str(), o.program.c_str(), "--classic", "--script", scriptFile.c_str(), "A.DPC",
            static_cast<char*>(nullptr));
    else
      execl(o.program.c_str(), o.program.c_str(), "--script", scriptFile.c_str(), "A.DPC", static_cast<char*>(nullptr));
    _exit(127);
  }
  return r;
}

// 0 when the run ended by itself with exit status 0.
int Finish(const Run& r) {
  int status = 0;
  waitpid(r.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ino_t InodeOf(const fs::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

using Clock = std::chrono::steady_clock;

// Waits until the picture's file is another (a save renamed a new one over
// it) or the run ends: true at the save, false when it ended or took longer
// than a while.
bool WaitForFirstSave(const Run& r, ino_t before) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    if (InodeOf(r.folder / "A.DPC") != before) return true;
    int status = 0;
    if (waitpid(r.pid, &status, WNOHANG) == r.pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

// What the folder holds: the saves the picture and the palette tell, and
// what is wrong with them, if anything.
struct Look {
  int colour = -1, turn = -1;
  std::vector<std::string> left;
};

Look LookAt(const fs::path& folder) {
  Look l;
  l.colour = PaintedColour(Read(folder / "A.DPC"));
  l.turn = PaletteTurn(Read(folder / "A.PAL"));
  l.left = SaveEntries(folder);
  return l;
}

// The faults of what the folder holds after the next start, for a program.
std::vector<std::string> Faults(const Look& l, bool classic, int startColour) {
  std::vector<std::string> f;
  if (l.colour < 0) f.push_back("the picture is not whole (cut short or changed beyond the painted pixel)");
  if (l.turn < 0) f.push_back("the palette is not whole (cut short or no turn of the start palette)");
  if (classic && l.turn > 0) f.push_back("the classic program wrote the palette");
  if (!classic && l.colour >= 0 && l.turn >= 0 && ((l.colour - startColour) & 255) != l.turn)
    f.push_back("the picture and the palette are of different saves (picture colour " + std::to_string(l.colour) +
                ", palette turned " + std::to_string(l.turn) + ")");
  for (const std::string& name : l.left) f.push_back(name + " is left in the folder");
  return f;
}

struct Tally {
  int kills = 0;
  int endedFirst = 0;      // runs that ended before their kill
  int inSave = 0;          // kills that left a scratch file or record
  int halfRenamed = 0;     // kills that left the pair half renamed
  int saves = 0;           // saves that reached the files
  int failed = 0;          // kills after which the folder was wrong
};

}  // namespace

int main(int argc, char** argv) {
  const Options o = ParseOptions(argc, argv);
  std::string base = o.work.empty() ? (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") : o.work;
  fs::create_directories(base);
  std::string pattern = (fs::absolute(base) / "pelmora-kills-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path run = pattern;
  std::mt19937_64 rng(o.seed);
  std::vector<std::string> faults;
  std::map<bool, Tally> tallies;
  const uint8_t startColour = Pattern(PixelX, PixelY);
  const auto realStart = Clock::now();

  for (const bool classic : {false, true}) {
    const std::string mode = classic ? "classic" : "planned";
    const fs::path folder = run / mode / "c";
    fs::create_directories(folder);
    Write(folder / "A.DPC", Picture(startColour));
    Write(folder / "A.PAL", StartPalette());

    // Where the pixel is on the screen.
    Spot at;
    {
      const Run probe = Start(o, folder, std::string(StartBoxes) + "state ../probe.txt\n", classic);
      if (Finish(probe) != 0) {
        faults.push_back(mode + ": the program did not start in " + folder.string());
        continue;
      }
      std::map<std::string, int> state;
      std::ifstream in(run / mode / "probe.txt");
      std::string line;
      while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) state[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
      }
      const int zoom = state["Window1.Zoom"] > 0 ? state["Window1.Zoom"] : 1;
      // The dropper reads the screen pixel under the pointer; the marker
      // takes the pixel left of the pointer's column at zoom 1, so there it
      // is pressed on the column after the pixel's own.
      at.dropX = state["Window1.Left"] + 3 + (PixelX - state["Window1.ScrollX"]) * zoom + zoom / 2;
      at.x = at.dropX + (zoom == 1 ? 1 : 0);
      at.y = state["Window1.Top"] + 14 + (PixelY - state["Window1.ScrollY"]) * zoom + zoom / 2;
    }

    // One run without a kill: each save moves the pixel and the palette on
    // by one, and how long a save takes.
    double perSave = 0;
    {
      const Look before = LookAt(folder);
      const ino_t inode = InodeOf(folder / "A.DPC");
      const Run r = Start(o, folder, SavingScript(classic, at, KillWithin), classic);
      const bool saved = WaitForFirstSave(r, inode);
      const auto first = Clock::now();
      const int code = Finish(r);
      perSave = std::chrono::duration<double>(Clock::now() - first).count() / KillWithin;
      const Look after = LookAt(folder);
      if (!saved || code != 0 || after.colour != ((before.colour + KillWithin) & 255) ||
          after.turn != (classic ? 0 : KillWithin) || !after.left.empty()) {
        faults.push_back(mode + ": the run without a kill did not save as counted (exit " + std::to_string(code) +
                         ", colour " + std::to_string(before.colour) + " to " + std::to_string(after.colour) +
                         ", palette turned " + std::to_string(after.turn) + ")");
        continue;
      }
      tallies[classic].saves += KillWithin;
    }

    Tally& t = tallies[classic];
    Look last = LookAt(folder);
    for (int attempt = 0; t.kills < o.kills && attempt < 10 * o.kills; ++attempt) {
      // The run goes on from the pixel's colour in the file.
      const ino_t inode = InodeOf(folder / "A.DPC");
      const Run r = Start(o, folder, SavingScript(classic, at, SavesPerRun), classic);
      if (!WaitForFirstSave(r, inode)) {
        Finish(r);
        ++t.endedFirst;
        last = LookAt(folder);
        continue;
      }
      const auto delay = std::chrono::duration<double>(
          std::uniform_real_distribution<double>(0.0, perSave * KillWithin)(rng));
      std::this_thread::sleep_for(delay);
      int status = 0;
      if (waitpid(r.pid, &status, WNOHANG) == r.pid) {
        // A run that ended by itself saved all it had to: the next kill's
        // picture is counted on from what it left.
        ++t.endedFirst;
        const Look ended = LookAt(folder);
        if (ended.colour >= 0 && last.colour >= 0) t.saves += (ended.colour - last.colour) & 255;
        last = ended;
        continue;
      }
      kill(r.pid, SIGKILL);
      waitpid(r.pid, &status, 0);
      ++t.kills;
      const Look killed = LookAt(folder);
      if (!killed.left.empty()) ++t.inSave;
      if (!classic && killed.colour >= 0 && killed.turn >= 0 && ((killed.colour - startColour) & 255) != killed.turn)
        ++t.halfRenamed;

      // The next start in the folder, with the picture, as a user would.
      const Run next = Start(o, folder, std::string(StartBoxes) + "wait 100\n", classic);
      const int code = Finish(next);
      const Look now = LookAt(folder);
      std::vector<std::string> f = Faults(now, classic, startColour);
      if (code != 0) f.push_back("the next start ended with exit status " + std::to_string(code));
      if (now.colour >= 0 && last.colour >= 0 && ((now.colour - last.colour) & 255) > SavesPerRun)
        f.push_back("the picture went back to an earlier save");
      if (!f.empty()) {
        ++t.failed;
        // The first few in full, with the files as the next start left them.
        if (t.failed <= 5) {
          for (const std::string& why : f)
            faults.push_back(mode + ", kill " + std::to_string(t.kills) + " (after " +
                             std::to_string(delay.count() * 1000) + " ms): " + why);
          fs::copy(folder, run / mode / ("kill-" + std::to_string(t.kills)), fs::copy_options::recursive);
        }
        // Go on from a pair that is whole.
        Write(folder / "A.DPC", Picture(startColour));
        Write(folder / "A.PAL", StartPalette());
        for (const std::string& name : now.left) fs::remove(folder / name);
      }
      if (now.colour >= 0 && last.colour >= 0) t.saves += (now.colour - last.colour) & 255;
      last = LookAt(folder);
    }
    if (t.failed > 5)
      faults.push_back(mode + ": and " + std::to_string(t.failed - 5) + " more kills after which the folder was wrong");
    if (t.kills < o.kills)
      faults.push_back(mode + ": only " + std::to_string(t.kills) + " of " + std::to_string(o.kills) +
                       " runs were killed in their saves; the others ended first");
    else if (t.inSave == 0)
      faults.push_back(mode + ": no kill landed in a save (none left a scratch file): the kills prove nothing");
  }

  const double seconds = std::chrono::duration<double>(Clock::now() - realStart).count();
  for (const bool classic : {false, true}) {
    const Tally& t = tallies[classic];
    std::printf("kills: %s: %d kills, %d in the middle of a save (a scratch file or record left)%s, %d saves reached "
                "the files, %d runs ended before their kill; %d kills left the folder wrong\n",
                classic ? "classic (F3, Esc)" : "planned (F4, with the palette)", t.kills, t.inSave,
                classic ? "" : (", " + std::to_string(t.halfRenamed) + " of them a pair half renamed").c_str(), t.saves,
                t.endedFirst, t.failed);
  }
  std::printf("kills: seed %llu, %.1f s\n", static_cast<unsigned long long>(o.seed), seconds);
  if (faults.empty()) {
    std::printf("kills: ok\n");
    if (!o.keep) fs::remove_all(run);
    else std::printf("kills: kept %s\n", run.c_str());
    return 0;
  }
  for (const std::string& f : faults) std::printf("kills: FAILED: %s\n", f.c_str());
  std::printf("kills: the run's folder %s is kept; again: %s --seed %llu --kills %d\n", run.c_str(), argv[0],
              static_cast<unsigned long long>(o.seed), o.kills);
  return 1;
}
