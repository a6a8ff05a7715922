// The script host: no window, input from a script of timed commands, and a
// virtual clock that every wait of the program advances at once. The script is
// a timeline: each `wait` moves the time at which the following commands fall
// due, and the program's platform calls carry them out when the clock reaches
// them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/screen_png.h"

namespace {

enum class Op { Move, Raw, Down, Up, Key, Type, Screenshot, DumpScreen, DumpBuffer, DumpPicture, DumpDac, State, Beeps, Fault, Drop };

struct Command {
  Op op = Op::Key;
  uint64_t due = 0;  // script time in milliseconds
  int a = 0;
  int b = 0;
  bool persist = false;  // of `fault`
  std::string text;  // file name (a dropped one too), or the keys of `type` as character codes
  int line = 0;      // its line in the script, for reports
};

struct Beep {
  uint64_t time;
  uint16_t hz;
  uint16_t ms;
};

struct Script {
  std::vector<Command> commands;
  uint64_t end = 0;  // the time of the last command or the end of the last wait
  size_t next = 0;
  uint64_t clock = 0;
  // Set when a wait of the program begins after the script has run out.
  bool ending = false;
  std::vector<Beep> beeps;
};
Script script;

// ---------------------------------------------------------------- parsing

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

bool ParseNumber(const std::string& word, long max, long& value) {
  if (word.empty() || word.size() > 9) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  value = std::stol(word);
  return value <= max;
}

bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A key name as character code and scan code (code 0 for extended keys).
bool ParseKey(const std::string& name, int& ascii, int& scan) {
  scan = 0;
  if (name.size() == 1) {
    ascii = static_cast<unsigned char>(name[0]);
    return ascii > 32 && ascii < 127;
  }
  struct Named {
    const char* name;
    int ascii;
    int scan;
  };
  static const Named names[] = {
      {"Enter", 13, 28}, {"Return", 13, 28}, {"Esc", 27, 1},  {"Space", 32, 57}, {"Backspace", 8, 14},
      {"Tab", 9, 15},    {"F1", 0, 59},   {"F2", 0, 60},     {"F3", 0, 61},
      {"F4", 0, 62},     {"F5", 0, 63},   {"F6", 0, 64},     {"F7", 0, 65},
      {"F8", 0, 66},     {"F9", 0, 67},   {"F10", 0, 68},    {"Up", 0, 72},
      {"Down", 0, 80},   {"Left", 0, 75}, {"Right", 0, 77},  {"Home", 0, 71},
      {"End", 0, 79},    {"PgUp", 0, 73}, {"PgDn", 0, 81},   {"Ins", 0, 82},
      {"Del", 0, 83},
  };
  for (const Named& n : names)
    if (SameName(name, n.name)) {
      ascii = n.ascii;
      scan = n.scan;
      return true;
    }
  if (name.size() == 6 && SameName(name.substr(0, 5), "Ctrl-")) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
    if (letter < 'A' || letter > 'Z') return false;
    ascii = letter - 'A' + 1;
    return true;
  }
  long value = 0;
  if (name.size() > 5 && SameName(name.substr(0, 5), "code:")) {
    if (!ParseNumber(name.substr(5), 255, value)) return false;
    ascii = static_cast<int>(value);
    return true;
  }
  if (name.size() > 5 && SameName(name.substr(0, 5), "scan:")) {
    if (!ParseNumber(name.substr(5), 255, value)) return false;
    ascii = 0;
    scan = static_cast<int>(value);
    return true;
  }
  return false;
}

// One line into `command`; false with the reason in `why`.
bool ParseLine(const std::string& line, Command& command, long& waitMs, std::string& why) {
  const std::vector<std::string> w = Words(line);
  const std::string& op = w[0];
  auto arity = [&](size_t n) {
    if (w.size() == n + 1) return true;
    why = op + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
    return false;
  };
  long x = 0, y = 0;
  waitMs = -1;
  if (op == "move" || op == "raw") {
    if (!arity(2)) return false;
    const long maxX = op == "move" ? 319 : 639;
    if (!ParseNumber(w[1], maxX, x) || !ParseNumber(w[2], 199, y)) {
      why = op + " needs X 0 to " + std::to_string(maxX) + " and Y 0 to 199";
      return false;
    }
    command.op = op == "move" ? Op::Move : Op::Raw;
    command.a = static_cast<int>(op == "move" ? 2 * x : x);
    command.b = static_cast<int>(y);
    return true;
  }
  if (op == "down" || op == "up") {
    if (!arity(1)) return false;
    if (w[1] != "left" && w[1] != "right") {
      why = op + " needs left or right";
      return false;
    }
    command.op = op == "down" ? Op::Down : Op::Up;
    command.a = w[1] == "left" ? MouseLeftButton : MouseRightButton;
    return true;
  }
  if (op == "key") {
    if (!arity(1)) return false;
    if (!ParseKey(w[1], command.a, command.b)) {
      why = "unknown key name: " + w[1];
      return false;
    }
    command.op = Op::Key;
    return true;
  }
  if (op == "type") {
    const size_t start = line.find("type") + 4;
    if (start >= line.size() || (line[start] != ' ' && line[start] != '\t')) {
      why = "type needs a text";
      return false;
    }
    command.op = Op::Type;
    command.text = line.substr(start + 1);
    return true;
  }
  if (op == "drop") {
    // drop FILE: the file (a host path, the rest of the line after one
    // blank) dropped on the window.
    const size_t start = line.find("drop") + 4;
    if (start + 1 >= line.size() || (line[start] != ' ' && line[start] != '\t')) {
      why = "drop needs a file";
      return false;
    }
    command.op = Op::Drop;
    command.text = line.substr(start + 1);
    return true;
  }
  if (op == "wait") {
    if (!arity(1)) return false;
    if (!ParseNumber(w[1], 100000000, waitMs)) {
      why = "wait needs a number of milliseconds";
      return false;
    }
    return true;
  }
  if (op == "screenshot" || op == "state" || op == "beeps") {
    if (!arity(1)) return false;
    command.op = op == "screenshot" ? Op::Screenshot : op == "state" ? Op::State : Op::Beeps;
    command.text = w[1];
    return true;
  }
  if (op == "dump") {
    if (!arity(2)) return false;
    if (w[1] == "screen") command.op = Op::DumpScreen;
    else if (w[1] == "buffer") command.op = Op::DumpBuffer;
    else if (w[1] == "picture") command.op = Op::DumpPicture;
    else if (w[1] == "dac") command.op = Op::DumpDac;
    else {
      why = "dump needs screen, buffer, picture or dac";
      return false;
    }
    command.text = w[2];
    return true;
  }
  if (op == "fault") {
    // fault N ERROR [persist]: the Nth file call from now fails (platform.h);
    // ERROR "full": the disk is full from then on.
    if (w.size() != 3 && w.size() != 4) {
      why = "fault takes 2 or 3 arguments";
      return false;
    }
    DosFaultPlan plan;
    if (line.find_first_of(":@") != std::string::npos ||
        !DosParseFault(w[1] + ":" + w[2] + (w.size() == 4 ? ":" + w[3] : std::string()), plan)) {
      why = "fault needs a call number 1 to 999999999, an error 1 to 255, short or full, and persist or nothing";
      return false;
    }
    command.op = Op::Fault;
    command.a = static_cast<int>(plan.call);
    command.b = plan.error;
    command.persist = plan.persist;
    return true;
  }
  why = "unknown command: " + op;
  return false;
}

// ---------------------------------------------------------------- outputs

// The exit status of a run that could not write an output.
constexpr int CannotWrite = 74;

// An output file of a command: the host path it names, or standard output
// for "-". A failure ends the run at once, with the command's line.
class Output {
 public:
  explicit Output(const Command& command) : command_(command) {
    if (command.text == "-") {
      file_ = stdout;
      std::cout << std::flush;
    } else {
      file_ = std::fopen(command.text.c_str(), "wb");
      if (!file_) Fail(errno);
    }
  }
  ~Output() {
    if (file_ && file_ != stdout) std::fclose(file_);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  std::FILE* file() const { return file_; }

  void Write(const void* bytes, size_t size) {
    if (std::fwrite(bytes, 1, size, file_) != size) Fail(errno);
  }

  // Everything written has reached the file.
  void Close() {
    std::FILE* file = file_;
    file_ = nullptr;
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    if (file == stdout) {
      if (std::fflush(stdout) != 0 || failed) Fail(failed ? error : errno);
    } else if (std::fclose(file) != 0 || failed) {
      Fail(failed ? error : errno);
    }
  }

  [[noreturn]] void Fail(int error) {
    if (file_ && file_ != stdout) std::fclose(file_);
    file_ = nullptr;
    std::cerr << "script line " << command_.line << ": cannot write " << command_.text << ": "
              << (error ? std::strerror(error) : "write failed") << '\n'
              << std::flush;
    EndProgram(CannotWrite);
  }

 private:
  const Command& command_;
  std::FILE* file_ = nullptr;
};

void WriteBytes(const Command& command, const void* bytes, size_t size) {
  Output out(command);
  out.Write(bytes, size);
  out.Close();
}

void WritePlane(const Command& command, const uint8_t* plane) {
  static const uint8_t empty[PlaneSize] = {};
  WriteBytes(command, plane ? plane : empty, PlaneSize);
}

void WriteScreenshot(const Command& command) {
  Output out(command);
  int error = 0;
  if (!WriteScreenPng(out.file(), error)) out.Fail(error);
  out.Close();
}

bool HexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string StateValue(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool escapes = c < 32 || c == 127 ||
                         (c == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) &&
                          HexDigit(text[i + 3]));
    if (!escapes) {
      out += static_cast<char>(c);
      continue;
    }
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

namespace {

void WriteState(const Command& command) {
  std::string text;
  if (ProgramInspection.writeState) ProgramInspection.writeState(text);
  // Once the file layer has been told to fail: what it counted and failed.
  if (DosFaultUsed())
    text += "FileCalls=" + std::to_string(DosFileCalls()) + "\nFileFaults=" + std::to_string(DosFaultCount()) +
            "\nFirstFault=" + DosFirstFault() + "\n";
  WriteBytes(command, text.data(), text.size());
}

void WriteBeeps(const Command& command) {
  std::string text;
  for (const Beep& beep : script.beeps)
    text += std::to_string(beep.time) + ' ' + std::to_string(beep.hz) + ' ' + std::to_string(beep.ms) + '\n';
  WriteBytes(command, text.data(), text.size());
}

// ---------------------------------------------------------------- the timeline

void Execute(const Command& command) {
  uint16_t x, y, buttons;
  MouseDriverGet(x, y, buttons);
  switch (command.op) {
    case Op::Move:
    case Op::Raw:
      MouseDriverSet(static_cast<uint16_t>(command.a), static_cast<uint16_t>(command.b), buttons);
      break;
    case Op::Down:
      MouseDriverSet(x, y, static_cast<uint16_t>(buttons | command.a));
      break;
    case Op::Up:
      MouseDriverSet(x, y, static_cast<uint16_t>(buttons & ~command.a));
      break;
    case Op::Key:
      KeyboardPut(static_cast<uint8_t>(command.a), static_cast<uint8_t>(command.b));
      break;
    case Op::Type:
      for (char c : command.text) KeyboardPut(static_cast<uint8_t>(c), 0);
      break;
    case Op::Screenshot: WriteScreenshot(command); break;
    case Op::DumpScreen: WritePlane(command, VideoMemory); break;
    case Op::DumpBuffer: WritePlane(command, ProgramInspection.screenBuffer); break;
    case Op::DumpPicture: WritePlane(command, ProgramInspection.pictureBuffer); break;
    case Op::DumpDac: WriteBytes(command, DacTable, sizeof DacTable); break;
    case Op::State: WriteState(command); break;
    case Op::Beeps: WriteBeeps(command); break;
    case Op::Fault:
      DosArmFault(DosFaultPlan{static_cast<uint32_t>(command.a), command.b, command.persist, ""});
      break;
    case Op::Drop: HostDropFile(command.text); break;
  }
}

// Carry out, at their times, the commands due by `time`.
void RunDue(uint64_t time) {
  while (script.next < script.commands.size() && script.commands[script.next].due <= time) {
    const Command& command = script.commands[script.next++];
    if (command.due > script.clock) script.clock = command.due;
    Execute(command);
  }
}

bool RanOut() {
  return script.next == script.commands.size() && script.clock >= script.end && KeyboardEmpty();
}

[[noreturn]] void EndOfScript() {
  if (AtScriptsEnd) AtScriptsEnd();
  std::cerr << "script ended\n" << std::flush;
  EndProgram(0);
}

// The program is ended when it asks for input after the script has run out
// and it has waited since: so it finishes handling the last input it was
// given (a key and the mouse reads of the same pass), and its waits on the way
// out (the fade before the banner) still run to the end.
void ScriptSync(PlatformCall call) {
  if (call != PlatformCall::Wait && script.ending) EndOfScript();
  RunDue(script.clock);
}

void ScriptWait(uint32_t ms) {
  if (RanOut()) script.ending = true;
  const uint64_t target = script.clock + ms;
  RunDue(target);
  script.clock = target;
}

void ScriptWaitForKey() {
  while (KeyboardEmpty()) {
    if (script.next == script.commands.size()) {
      if (script.end > script.clock) script.clock = script.end;
      EndOfScript();
    }
    RunDue(script.commands[script.next].due);
  }
}

void ScriptTone(uint16_t hz, uint16_t ms) { script.beeps.push_back(Beep{script.clock, hz, ms}); }

}  // namespace

bool ScriptLoad(const std::string& text, std::string& error) {
  Script loaded;
  std::istringstream in(text);
  std::string line;
  uint64_t time = 0;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The same blanks as the word splitter's, so that every line passed on
    // holds at least one word.
    const size_t first = line.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first);
    Command command;
    command.op = Op::Key;
    command.due = time;
    command.line = number;
    long waitMs = -1;
    std::string why;
    if (!ParseLine(line, command, waitMs, why)) {
      error = "script line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (waitMs >= 0) {
      time += static_cast<uint64_t>(waitMs);
      continue;
    }
    loaded.commands.push_back(command);
  }
  loaded.end = time;
  script = std::move(loaded);
  return true;
}

void InstallScriptHost() {
  script.next = 0;
  script.clock = 0;
  script.ending = false;
  script.beeps.clear();
  ActiveHost = Host{ScriptSync, ScriptWait, ScriptWaitForKey, ScriptTone};
}

uint32_t ScriptClock() { return static_cast<uint32_t>(script.clock); }
