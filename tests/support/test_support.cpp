#include "support/test_support.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "display/mode.h"
#include "platform/host.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
  previous = fs::current_path().string();
  char pattern[] = "/tmp/pelmora-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  path = made;
  fs::current_path(path);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Step out of the directory before deleting it. The error_code overloads report failure without
  // throwing, which a destructor must not do.
  fs::current_path(previous, ignored);
  fs::remove_all(path, ignored);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

bool FileExists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> ScratchEntries(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".pelmora-save-", 0) == 0) found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<uint8_t> DpcBytes(int16_t w, int16_t h, const std::vector<uint16_t>& words) {
  std::vector<uint8_t> bytes;
  // Low byte first: a width of 320 (0x0140) is stored as 40 01.
  auto put = [&](uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  put(static_cast<uint16_t>(w));
  put(static_cast<uint16_t>(h));
  for (uint16_t v : words) put(v);
  return bytes;
}

void StartScript(const std::string& script) {
  PlatformReset();
  std::string error;
  // A failed ASSERT returns from this function only, so the host is not installed but the calling
  // test carries on.
  ASSERT_TRUE(ScriptLoad(script, error)) << error;
  InstallScriptHost();
}

static std::string Slurp(const std::string& path) { return ReadFileText(path); }

RunResult RunPelmora(const std::string& script, const std::vector<std::string>& args, bool unprivileged) {
  // The run's own files live outside the working folder, which a test may
  // have made read-only.
  char pattern[] = "/tmp/pelmora-run-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  const std::string folder = made;
  const std::string in = folder + "/script.in", out = folder + "/stdout.out", err = folder + "/stderr.out";
  WriteFileText(in, script);
  RunResult result;
  pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> all = {PELMORA_BINARY, "--script", "-"};
    if (HostClassic) all.push_back("--classic");
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A run that waits for ever is ended (SIGALRM) rather than holding up
    // the tests: no scripted run of the tests takes a minute.
    alarm(120);
    if (!freopen(in.c_str(), "rb", stdin) || !freopen(out.c_str(), "wb", stdout) ||
        !freopen(err.c_str(), "wb", stderr))
      _exit(127);
    // Root writes through every permission bit: a run that must meet them
    // runs as the unprivileged user.
    if (unprivileged && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = Slurp(out);
  result.err = Slurp(err);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}

std::string DataDir() { return PELMORA_DATA_DIR; }

void CopyDataFilesHere() {
  for (const auto& entry : fs::directory_iterator(DataDir()))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), fs::current_path() / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
}

int AsUnprivileged(int (*call)()) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    _exit(call());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string CacheOfWorkingFolder() {
  std::error_code ignored;
  const std::string here = fs::canonical(fs::current_path(), ignored).string();
  return CacheRoot() + "/" + CacheFolderName(here);
}

bool TestsInClassic() {
  const char* mode = std::getenv("PELMORA_TEST_MODE");
  return mode && std::string(mode) == "classic";
}

namespace {

// No test touches the user's cache: the runs of the program in a test's
// process, and those it starts, keep theirs in a scratch folder of the
// process, removed at its end.
std::string scratchCache;
const bool cacheChosen = [] {
  char pattern[] = "/tmp/pelmora-cache-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  scratchCache = made;
  setenv("PELMORA_CACHE", made, 1);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(scratchCache, ignored);
  });
  return true;
}();

// The mode of the tests' own process, from the start: HostClassic is what
// both RunPelmora and a run of the program in the process go by.
const bool modeChosen = [] {
  HostClassic = TestsInClassic();
  ChooseMode();
  return true;
}();

}  // namespace

ClassicProgram::ClassicProgram() : was(HostClassic) {
  HostClassic = true;
  ChooseMode();
}

ClassicProgram::~ClassicProgram() {
  HostClassic = was;
  ChooseMode();
}

PlannedProgram::PlannedProgram() : was(HostClassic) {
  HostClassic = false;
  ChooseMode();
}

PlannedProgram::~PlannedProgram() {
  HostClassic = was;
  ChooseMode();
}

ProgramFor::ProgramFor(bool classic) : was(HostClassic) {
  HostClassic = classic;
  ChooseMode();
}

ProgramFor::~ProgramFor() {
  HostClassic = was;
  ChooseMode();
}
