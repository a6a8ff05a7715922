// Fixtures shared by the tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

// A fresh, empty working directory for one test; the old one comes back at
// the end.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
  std::string previous;
};

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
std::string ReadFileText(const std::string& path);
bool FileExists(const std::string& path);
// The saves' scratch files and records in a folder (hidden host entries
// whose names begin with ".pelmora-save-"), in name order: none once every
// save is over.
std::vector<std::string> ScratchEntries(const std::string& folder);

// A DPC/DPX file: header words W, H, then one little-endian word per pixel.
std::vector<uint8_t> DpcBytes(int16_t w, int16_t h, const std::vector<uint16_t>& words);

// The machine at power-on with the script host reading `script`; the test
// fails if the script does not parse.
void StartScript(const std::string& script);

// The built program run as a process in the working directory, with the
// script given on standard input (--script -). Its exit code, standard output
// and standard error. `unprivileged` runs it as the user nobody when the
// tests run as root, so that permission bits hold.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
RunResult RunPelmora(const std::string& script, const std::vector<std::string>& args = {},
                     bool unprivileged = false);

// The cache's folder (platform.h) of the working folder: where a run of the
// program in it keeps its undo history's older steps. The tests' cache is a
// scratch folder of their process (PELMORA_CACHE), never the user's.
std::string CacheOfWorkingFolder();

// The build's folder of generated data files.
std::string DataDir();

// The program the tests run: the classic one (--classic) when
// PELMORA_TEST_MODE is "classic", else the planned one. RunPelmora and the
// program run in the test's own process both follow it.
bool TestsInClassic();
// Held by a test of what only the classic program does: while it lives,
// every run is the classic program's, whichever the tests' mode. A test that
// holds one from its first line is named in a suite whose name begins with
// "Classic" (TEST(ClassicOptions, ...)): it runs in the classic pass alone
// (tests/CMakeLists.txt).
struct ClassicProgram {
  ClassicProgram();
  ~ClassicProgram();
  ClassicProgram(const ClassicProgram&) = delete;
  ClassicProgram& operator=(const ClassicProgram&) = delete;
  bool was;
};
// Held by one case of a table of both programs' behaviour: while it lives,
// every run is the classic program's when `classic`, else the planned one's.
struct ProgramFor {
  explicit ProgramFor(bool classic);
  ~ProgramFor();
  ProgramFor(const ProgramFor&) = delete;
  ProgramFor& operator=(const ProgramFor&) = delete;
  bool was;
};
// Held by a test of what only the planned program does: while it lives,
// every run is the planned program's, whichever the tests' mode. A test that
// holds one from its first line is named in a suite whose name begins with
// "Planned": it runs in the planned pass alone.
struct PlannedProgram {
  PlannedProgram();
  ~PlannedProgram();
  PlannedProgram(const PlannedProgram&) = delete;
  PlannedProgram& operator=(const PlannedProgram&) = delete;
  bool was;
};

// Runs `call` in a child process, as the user nobody when the tests run as
// root (root writes and reads whatever the permission bits say), so that
// permission bits hold; gives the child's exit code: `call`'s result (kept
// to 0 to 255), 126 when the user could not be changed, 128 + N for a child
// ended by signal N.
int AsUnprivileged(int (*call)());
// Copy the data files into the working directory (for tests that break one).
void CopyDataFilesHere();

// A 320 by 200 plane with guard bytes on both sides, so that a write off
// either end shows even without a sanitizer.
struct GuardedPlane {
  static constexpr size_t Guard = 4096;
  static constexpr uint8_t GuardValue = 0xA5;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(Guard + PlaneSize + Guard, GuardValue);
  explicit GuardedPlane(uint8_t fill = 0) { std::memset(data(), fill, PlaneSize); }
  uint8_t* data() { return bytes.data() + Guard; }
  const uint8_t* data() const { return bytes.data() + Guard; }
  uint8_t at(int x, int y) { return data()[y * ScreenWidth + x]; }
  bool GuardsIntact() const {
    for (size_t i = 0; i < Guard; ++i)
      if (bytes[i] != GuardValue || bytes[Guard + PlaneSize + i] != GuardValue) return false;
    return true;
  }
};
