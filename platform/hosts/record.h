// The recording of a window run (--record FILE): every input the window host
// delivers to the platform, written as a script of the scripted runs, timed
// in program time so that `--script FILE` carries out each input at the same
// point of the program as the window delivered it.
//
// Program time is what the script host's clock would read: the sum of the
// program's waits, and a step of 1 ms at each key read that blocked and was
// given input. The script host carries out commands only in the program's
// waits and in its blocking key reads, and the window host delivers input at
// those two places only, so each input has a place in the replay:
//
// - input delivered during a wait of MS that began at program time T is due
//   at T + MS: the replay's wait from T to T + MS carries out every command
//   due by its end, and the program sees none of them before it returns;
// - input delivered while the program is blocked in a key read at T is due
//   at T + 1, and program time moves on to T + 1. Due at T, the wait that
//   ended at T would carry it out, before the box that reads it has thrown
//   away the keys already waiting; the replay's blocking read instead moves
//   its clock to the next command, T + 1, and carries out all that is due
//   then, as the window gave it all in the same block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class InputRecorder {
 public:
  InputRecorder() = default;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  ~InputRecorder();

  // Begin a recording into `file`, which the recorder closes at Finish;
  // `header` (comment lines, each ending in a newline) comes first.
  void Start(std::FILE* file, const std::string& header);
  bool active() const { return file_ != nullptr; }

  // A wait of the program of `ms` milliseconds begins; input until WaitEnds
  // is timed at its end.
  void WaitBegins(uint32_t ms);
  void WaitEnds();
  // The program blocks in a key read; input until KeyBlockEnds is timed 1 ms
  // after the time it blocked at.
  void KeyBlockBegins();
  void KeyBlockEnds();

  // A key into the keyboard buffer: character code, or 0 and the scan code.
  void Key(uint8_t ascii, uint8_t scan);
  // The mouse driver's state after the host set it: what changed is written,
  // the position first.
  void Mouse(uint16_t rawX, uint16_t rawY, uint16_t buttons);
  // A file dropped on the window, by its host path (one with a line break
  // in it cannot be written as a command, and is not).
  void Drop(const std::string& hostPath);

  // The run has ended with `exitCode`: the program time since the last input
  // and a closing comment are written, and the file is closed. False when a
  // line could not be written, now or earlier; then error() is the errno.
  bool Finish(int exitCode);
  int error() const { return error_; }

  // Program time in milliseconds, as the replay's clock will read it.
  uint64_t clock() const { return clock_; }

 private:
  enum class Span { None, Wait, KeyBlock };

  void Command(const char* text);
  // A "wait" line that brings the replay's clock to `due`, when it is later
  // than the last command written.
  void WaitUntil(uint64_t due);
  void Write(const char* text, size_t length);
  void Flush();

  std::FILE* file_ = nullptr;
  uint64_t clock_ = 0;
  uint64_t lastDue_ = 0;  // the time of the last command written
  Span span_ = Span::None;
  uint32_t spanMs_ = 0;
  bool written_ = false;  // a line since the last flush
  bool wroteInSpan_ = false;
  int error_ = 0;
  bool failed_ = false;
  // The mouse driver as the replay will have it: the script's start.
  uint16_t rawX_ = 320;
  uint16_t rawY_ = 100;
  uint16_t buttons_ = 0;
};

// The recorder of this run; the window host feeds it when it is active.
extern InputRecorder RunRecorder;

// The script's name for a key of the keyboard buffer ("a", "Enter", "Ctrl-B",
// "F3", "code:200", "scan:99"), in `name`.
void RecordedKeyName(uint8_t ascii, uint8_t scan, char (&name)[16]);

// The recording's header: the program's name and version, the command line
// (`commandLine`, argv as given, shell-quoted), the drive settings in
// `settings` (NAME=VALUE), and the command that replays it.
std::string RecordingHeader(const std::vector<std::string>& commandLine,
                            const std::vector<std::string>& settings, const std::string& recordName,
                            const std::vector<std::string>& programArguments);
