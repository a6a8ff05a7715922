// The recording of a window run as a script; the timing rule is in record.h.
// Lines are formatted into a buffer on the stack and written through the
// stream's own buffer: nothing is allocated per input or per wait.
#include "platform/hosts/record.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/host.h"
#include "platform/platform.h"

InputRecorder RunRecorder;

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

void InputRecorder::Start(std::FILE* file, const std::string& header) {
  if (file_) std::fclose(file_);
  file_ = file;
  clock_ = 0;
  lastDue_ = 0;
  span_ = Span::None;
  spanMs_ = 0;
  written_ = false;
  wroteInSpan_ = false;
  error_ = 0;
  failed_ = false;
  rawX_ = 320;
  rawY_ = 100;
  buttons_ = 0;
  Write(header.data(), header.size());
  Flush();
}

void InputRecorder::WaitBegins(uint32_t ms) {
  span_ = Span::Wait;
  spanMs_ = ms;
  wroteInSpan_ = false;
}

void InputRecorder::WaitEnds() {
  if (span_ != Span::Wait) return;
  clock_ += spanMs_;
  span_ = Span::None;
  Flush();
}

void InputRecorder::KeyBlockBegins() {
  span_ = Span::KeyBlock;
  wroteInSpan_ = false;
}

void InputRecorder::KeyBlockEnds() {
  if (span_ != Span::KeyBlock) return;
  // The replay's blocking read moves its clock to the commands it carried out.
  if (wroteInSpan_) clock_ += 1;
  span_ = Span::None;
  Flush();
}

void RecordedKeyName(uint8_t ascii, uint8_t scan, char (&name)[16]) {
  if (ascii == 0) {
    static const char* const functionKeys[] = {"F1", "F2", "F3", "F4", "F5",
                                               "F6", "F7", "F8", "F9", "F10"};
    const char* named = nullptr;
    if (scan >= Scan::F1 && scan <= Scan::F10) named = functionKeys[scan - Scan::F1];
    switch (scan) {
      case Scan::Up: named = "Up"; break;
      case Scan::Down: named = "Down"; break;
      case Scan::Left: named = "Left"; break;
      case Scan::Right: named = "Right"; break;
      case Scan::Home: named = "Home"; break;
      case Scan::End: named = "End"; break;
      case Scan::PgUp: named = "PgUp"; break;
      case Scan::PgDn: named = "PgDn"; break;
      case Scan::Ins: named = "Ins"; break;
      case Scan::Del: named = "Del"; break;
      default: break;
    }
    if (named)
      std::snprintf(name, sizeof name, "%s", named);
    else
      std::snprintf(name, sizeof name, "scan:%u", static_cast<unsigned>(scan));
    return;
  }
  // The program reads only the character code of a key that has one; the
  // scan code goes with it unread, so the name gives the code alone.
  switch (ascii) {
    case 8: std::snprintf(name, sizeof name, "Backspace"); return;
    case 9: std::snprintf(name, sizeof name, "Tab"); return;
    case 13: std::snprintf(name, sizeof name, "Enter"); return;
    case 27: std::snprintf(name, sizeof name, "Esc"); return;
    case 32: std::snprintf(name, sizeof name, "Space"); return;
    default: break;
  }
  if (ascii <= 26)
    std::snprintf(name, sizeof name, "Ctrl-%c", static_cast<char>('A' + ascii - 1));
  else if (ascii > 32 && ascii < 127)
    std::snprintf(name, sizeof name, "%c", static_cast<char>(ascii));
  else
    std::snprintf(name, sizeof name, "code:%u", static_cast<unsigned>(ascii));
}

void InputRecorder::Key(uint8_t ascii, uint8_t scan) {
  if (!file_) return;
  char name[16];
  RecordedKeyName(ascii, scan, name);
  char line[32];
  std::snprintf(line, sizeof line, "key %s\n", name);
  Command(line);
}

void InputRecorder::Mouse(uint16_t rawX, uint16_t rawY, uint16_t buttons) {
  if (!file_) return;
  char line[32];
  if (rawX != rawX_ || rawY != rawY_) {
    std::snprintf(line, sizeof line, "raw %u %u\n", static_cast<unsigned>(rawX), static_cast<unsigned>(rawY));
    Command(line);
    rawX_ = rawX;
    rawY_ = rawY;
  }
  const uint16_t changed = static_cast<uint16_t>(buttons ^ buttons_);
  if (changed & MouseLeftButton) Command(buttons & MouseLeftButton ? "down left\n" : "up left\n");
  if (changed & MouseRightButton) Command(buttons & MouseRightButton ? "down right\n" : "up right\n");
  buttons_ = buttons;
}

void InputRecorder::Drop(const std::string& hostPath) {
  if (!file_ || hostPath.find_first_of("\r\n") != std::string::npos) return;
  Command(("drop " + hostPath + "\n").c_str());
}

// One command, after the wait that brings the timeline to its time.
void InputRecorder::Command(const char* text) {
  uint64_t due = clock_;
  if (span_ == Span::Wait) due = clock_ + spanMs_;
  if (span_ == Span::KeyBlock) due = clock_ + 1;
  WaitUntil(due);
  Write(text, std::strlen(text));
  wroteInSpan_ = true;
  // Outside a wait or a block (which the window host does not deliver in)
  // the line goes out at once.
  if (span_ == Span::None) Flush();
}

void InputRecorder::WaitUntil(uint64_t due) {
  if (due <= lastDue_) return;
  char line[32];
  const int length = std::snprintf(line, sizeof line, "wait %llu\n", static_cast<unsigned long long>(due - lastDue_));
  Write(line, static_cast<size_t>(length));
  lastDue_ = due;
}

void InputRecorder::Write(const char* text, size_t length) {
  if (!file_ || failed_) return;
  if (std::fwrite(text, 1, length, file_) != length) {
    failed_ = true;
    error_ = errno ? errno : EIO;
  }
  written_ = true;
}

void InputRecorder::Flush() {
  if (!file_ || failed_ || !written_) return;
  written_ = false;
  if (std::fflush(file_) != 0) {
    failed_ = true;
    error_ = errno ? errno : EIO;
  }
}

bool InputRecorder::Finish(int exitCode) {
  if (!file_) return !failed_;
  WaitUntil(clock_);
  char line[48];
  const int length = std::snprintf(line, sizeof line, "# the run ended with exit code %d\n", exitCode);
  Write(line, static_cast<size_t>(length));
  Flush();
  if (std::fclose(file_) != 0 && !failed_) {
    failed_ = true;
    error_ = errno ? errno : EIO;
  }
  file_ = nullptr;
  span_ = Span::None;
  return !failed_;
}

namespace {

// A word as a shell takes it back: as it is when it holds only characters
// that need no quoting, else in single quotes. A control character (a line
// break would end the comment) is shown as "?".
std::string ShellWord(const std::string& word) {
  bool plain = !word.empty();
  std::string shown;
  for (char c : word) {
    const unsigned char u = static_cast<unsigned char>(c);
    shown += u < 32 || u == 127 ? '?' : c;
    if (!(std::isalnum(u) || std::strchr("_./:=+,@%-", c))) plain = false;
  }
  if (plain) return shown;
  std::string quoted = "'";
  for (char c : shown) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ShellLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + ShellWord(word);
  return line;
}

}  // namespace

std::string RecordingHeader(const std::vector<std::string>& commandLine,
                            const std::vector<std::string>& settings, const std::string& recordName,
                            const std::vector<std::string>& programArguments) {
  std::string header = std::string("# ") + ProgramTitle + " " + ProgramVersion +
                       ": the input of a run in the window, in program time\n";
  std::vector<std::string> words = commandLine;
  // The program's own name without the folder it was started from.
  if (!words.empty()) {
    const size_t slash = words[0].rfind('/');
    if (slash != std::string::npos) words[0] = words[0].substr(slash + 1);
  }
  header += "# " + ShellLine(words) + "\n";
  for (const std::string& setting : settings) {
    const size_t equals = setting.find('=');
    header += "# " + setting.substr(0, equals + 1) + ShellWord(setting.substr(equals + 1)) + "\n";
  }
  std::vector<std::string> replay = {"pelmora", "--script", recordName};
  replay.insert(replay.end(), programArguments.begin(), programArguments.end());
  header += "# replay it in a copy of the folder the run started in:\n#   " + ShellLine(replay) + "\n";
  return header;
}
