#include "shell/shell_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "ui/prompt.h"

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadState(const std::string& path) {
  std::map<std::string, std::string> state;
  std::istringstream in(ReadFileText(path));
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    // Cuts at the first '=', so a value may hold more of them; a line without one is dropped.
    if (eq != std::string::npos) state[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return state;
}

DataCopy::DataCopy() {
  path = (fs::current_path() / "datacopy").string();
  fs::create_directory(path);
  for (const auto& entry : fs::directory_iterator(DataDir()))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), path + "/" + entry.path().filename().string());
  setenv("PELMORA_DATA", path.c_str(), 1);
}

DataCopy::~DataCopy() { unsetenv("PELMORA_DATA"); }

std::vector<uint8_t> TinyPcx(uint8_t version) {
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 10;
  bytes[1] = version;
  bytes[2] = 1;
  bytes[3] = 8;
  bytes[8] = 1;   // Xmax
  bytes[10] = 1;  // Ymax
  bytes[65] = 1;
  bytes[66] = 2;  // bytes per line
  // In PCX run-length coding a byte below 192 stands for itself, so these pixels need no run
  // bytes.
  for (int v : {5, 6, 7, 8}) bytes.push_back(static_cast<uint8_t>(v));
  bytes.push_back(12);
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(static_cast<uint8_t>(i));
    bytes.push_back(static_cast<uint8_t>(255 - i));
    bytes.push_back(static_cast<uint8_t>(4 * i));
  }
  return bytes;
}

namespace {

pid_t StartInFolder(const FolderRun& run) {
  const std::string in = run.folder + "/../script.in";
  const std::string out = run.folder + "/../stdout.out";
  const std::string err = run.folder + "/../stderr.out";
  WriteFileText(in, run.script);
  const pid_t child = fork();
  if (child != 0) return child;
  std::vector<std::string> all = {PELMORA_BINARY, "--script", "-"};
  if (HostClassic) all.push_back("--classic");
  all.insert(all.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (chdir(run.folder.c_str()) != 0 || !freopen(in.c_str(), "rb", stdin) || !freopen(out.c_str(), "wb", stdout) ||
      !freopen(err.c_str(), "wb", stderr))
    _exit(127);
  setenv("PELMORA_DRIVE_C", run.folder.c_str(), 1);
  // The cache beside the folder, where the test can look at it.
  setenv("PELMORA_CACHE", (run.folder + "/../cache").c_str(), 1);
  if (run.fault.empty())
    unsetenv("PELMORA_FAULT");
  else
    setenv("PELMORA_FAULT", run.fault.c_str(), 1);
  execv(argv[0], argv.data());
  _exit(127);
}

void Finish(FolderRun& run, int status) {
  // A child ended by a signal gets 128 plus the signal's number, as in a shell: an abort, signal
  // 6, gives 134.
  run.result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.result.out = ReadFileText(run.folder + "/../stdout.out");
  run.result.err = ReadFileText(run.folder + "/../stderr.out");
}

}  // namespace

void RunInFolders(std::vector<FolderRun>& runs) {
  const unsigned cores = std::thread::hardware_concurrency();
  // An unknown core count is reported as 0 and gives 2; 16 cores give 8.
  const size_t width = cores < 2 ? 2 : cores > 8 ? 8 : cores;
  std::vector<std::pair<pid_t, size_t>> running;
  size_t next = 0;
  while (next < runs.size() || !running.empty()) {
    while (next < runs.size() && running.size() < width) {
      running.emplace_back(StartInFolder(runs[next]), next);
      ++next;
    }
    int status = 0;
    // Waits for the oldest child, so a younger one that ends first keeps its slot until its turn.
    const pid_t done = waitpid(running.front().first, &status, 0);
    if (done <= 0) std::abort();
    Finish(runs[running.front().second], status);
    running.erase(running.begin());
  }
}

namespace {

// The line drawn in `colour` from row `top`: "" when the band holds no ink
// of that colour, "?" when the font explains none of it.
std::string LineAt(const std::vector<uint8_t>& screen, int top, uint8_t colour) {
  const std::vector<uint8_t> font = ReadFileBytes(DataDir() + "/PELM.PMF");
  if (font.size() < 2 || screen.size() != 64000) return "?";
  const int w = font[0], h = font[1];
  if (w == 0 || h == 0 || font.size() < 2 + size_t{96} * w * h) return "?";
  auto ink = [&](int x, int y) { return x >= 0 && x < 320 && y < 200 && screen[y * 320 + x] == colour; };
  auto glyphInk = [&](int code, int column, int row) { return font[2 + (code - 32) * w * h + column * h + row] == 1; };
  bool any = false;
  for (int y = top; y < top + h; ++y)
    for (int x = 0; x < 320; ++x) any = any || ink(x, y);
  if (!any) return "";
  for (int n = 1; n <= 53; ++n) {
    const int x0 = 160 - 3 * n;
    bool outside = false;
    for (int y = top; y < top + h && !outside; ++y)
      for (int x = 0; x < 320 && !outside; ++x) outside = (x < x0 || x >= x0 + n * w) && ink(x, y);
    if (outside) continue;
    std::string text;
    for (int k = 0; k < n; ++k) {
      const int cx = x0 + k * w;
      int found = 0;
      for (int code = 32; code <= 126 && !found; ++code) {
        bool same = true;
        for (int c = 0; c < w && same; ++c)
          for (int r = 0; r < h && same; ++r) same = glyphInk(code, c, r) == ink(cx + c, top + r);
        if (same) found = code;
      }
      if (!found) break;
      text += static_cast<char>(found);
    }
    if (text.size() == static_cast<size_t>(n)) return text;
  }
  return "?";
}

}  // namespace

std::vector<std::string> TypedAndOpened(const std::string& typing) {
  const std::string enter = "key Enter\nwait 50";
  if (HostClassic) return {typing + enter, enter};
  return {typing, enter};
}

std::string BoxText(const std::vector<uint8_t>& screen, uint8_t colour) {
  const std::string lines = BoxLines(screen, colour);
  const std::string keys = std::string(" / ") + AnswerKeysLine;
  if (lines.size() > keys.size() && lines.compare(lines.size() - keys.size(), keys.size(), keys) == 0)
    return lines.substr(0, lines.size() - keys.size());
  return lines;
}

std::string BoxLines(const std::vector<uint8_t>& screen, uint8_t colour) {
  const std::string first = LineAt(screen, 90, colour), second = LineAt(screen, 101, colour);
  if (first != "?" && second != "?" && !(first.empty() && second.empty())) return first + " / " + second;
  return LineAt(screen, 95, colour);
}

std::string CellText(const std::vector<uint8_t>& screen, int x, int y, int cells, uint8_t ground) {
  const std::vector<uint8_t> font = ReadFileBytes(DataDir() + "/PELM.PMF");
  if (font.size() < 2 || screen.size() != 64000) return "?";
  const int w = font[0], h = font[1];
  if (w == 0 || h == 0 || font.size() < 2 + size_t{96} * w * h) return "?";
  auto ink = [&](int px, int py) { return px >= 0 && px < 320 && py >= 0 && py < 200 && screen[py * 320 + px] != ground; };
  auto glyphInk = [&](int code, int column, int row) { return font[2 + (code - 32) * w * h + column * h + row] == 1; };
  std::string text;
  for (int k = 0; k < cells; ++k) {
    const int cx = x + k * w;
    char found = '?';
    for (int code = 32; code <= 126 && found == '?'; ++code) {
      bool same = true;
      for (int c = 0; c < w && same; ++c)
        for (int r = 0; r < h && same; ++r) same = glyphInk(code, c, r) == ink(cx + c, y + r);
      if (same) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}

std::string TextAt(const std::vector<uint8_t>& screen, int x, int y, uint8_t colour, int cells) {
  const std::vector<uint8_t> font = ReadFileBytes(DataDir() + "/PELM.PMF");
  if (font.size() < 2 || screen.size() != 64000) return "no screen";
  const int w = font[0], h = font[1];
  std::string text;
  for (int k = 0; k < cells; ++k) {
    char found = '#';
    for (int code = 32; code <= 126 && found == '#'; ++code) {
      bool same = true;
      for (int c = 0; c < w && same; ++c)
        for (int r = 0; r < h && same; ++r) {
          const bool ink = font[2 + (code - 32) * w * h + c * h + r] == 1;
          const int px = x + k * w + c, py = y + r;
          const bool there = px >= 0 && px < 320 && py >= 0 && py < 200 && screen[py * 320 + px] == colour;
          same = ink == there;
        }
      if (same) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}
