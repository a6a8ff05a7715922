// The host's start and end as a process: the script that cannot be read, the
// outputs that cannot be written, standard output as a file, and where the
// data files are looked for.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct ProcessRun {
  int exitCode = -1;
  std::string out, err;
};

// The built program with `args` in the working directory, `input` on its
// standard input. With `unprivileged`, as the user nobody when the test runs
// as root, whom permission bits would not stop.
ProcessRun RunProgram(const std::vector<std::string>& args, const std::string& input = "",
               bool unprivileged = false) {
  WriteFileText("host-test.in", input);
  pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> all;
    if (unprivileged && geteuid() == 0)
      all = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    all.push_back(PELMORA_BINARY);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!freopen("host-test.in", "rb", stdin) || !freopen("host-test.out", "wb", stdout) ||
        !freopen("host-test.err", "wb", stderr))
      _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ProcessRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFileText("host-test.out");
  run.err = ReadFileText("host-test.err");
  return run;
}

// A working directory that the user nobody may use too.
struct SharedDir {
  TempDir dir;
  SharedDir() { chmod(dir.path.c_str(), 0777); }
};

TEST(HostFailures, ScriptsThatCannotBeReadAndOutputsThatCannotBeWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* script;  // on standard input, or in script.txt
    bool unprivileged;
    int exitCode;
    const char* err;  // the whole of standard error
  };
  const Case cases[] = {
      {"the script is a folder", {"--script", "sub"}, "", false, 64,
       "pelmora: cannot read the script sub: it is a folder\n"},
      {"the script does not exist", {"--script", "none.txt"}, "", false, 64,
       "pelmora: cannot read the script none.txt: No such file or directory\n"},
      {"the script may not be read", {"--script", "locked.txt"}, "", true, 64,
       "pelmora: cannot read the script locked.txt: Permission denied\n"},
      {"a screenshot into a folder that does not exist", {"--script", "-"}, "# shot\nscreenshot no/shot.png\nwait 10\n",
       false, 74, "script line 2: cannot write no/shot.png: No such file or directory\n"},
      {"a dump onto a folder", {"--script", "-"}, "wait 5\ndump screen sub\nkey Esc\n", false, 74,
       "script line 2: cannot write sub: Is a directory\n"},
      {"a state on a full disk", {"--script", "-"}, "state /dev/full\nwait 10\n", false, 74,
       "script line 1: cannot write /dev/full: No space left on device\n"},
      {"beeps onto a folder", {"--script", "-"}, "wait 1\n\nbeeps sub\n", false, 74,
       "script line 3: cannot write sub: Is a directory\n"},
      {"a screenshot on a full disk", {"--script", "-"}, "screenshot /dev/full\n", false, 74,
       "script line 1: cannot write /dev/full: No space left on device\n"},
      {"a dump into a folder that may not be written", {"--script", "-"}, "dump dac locked/dac.bin\nwait 5\n", true,
       74, "script line 1: cannot write locked/dac.bin: Permission denied\n"},
  };
  for (const Case& c : cases) {
    SharedDir dir;
    fs::create_directory("sub");
    fs::create_directory("locked");
    chmod("locked", 0555);
    WriteFileText("locked.txt", "wait 10\n");
    chmod("locked.txt", 0200);
    const ProcessRun run = RunProgram(c.args, c.script, c.unprivileged);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    chmod("locked", 0755);
  }
}

// A recording that cannot be written is refused before a window is opened,
// as a script that cannot be read is; so is one that would replace the
// picture to be opened.
TEST(HostFailures, RecordingsThatCannotBeWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool unprivileged;
    const char* err;  // the whole of standard error; the exit code is 64
  };
  const Case cases[] = {
      {"no file name", {"--record"}, false, "pelmora: --record needs a value\n"},
      {"standard output", {"--record", "-"}, false, "pelmora: --record needs the name of a file to write\n"},
      {"a folder", {"--record", "sub"}, false, "pelmora: cannot write the recording sub: it is a folder\n"},
      {"a folder that does not exist", {"--record", "no/run.txt"}, false,
       "pelmora: cannot write the recording no/run.txt: No such file or directory\n"},
      {"a folder that may not be written", {"--record", "locked/run.txt"}, true,
       "pelmora: cannot write the recording locked/run.txt: Permission denied\n"},
      {"the picture itself", {"--record", "./CAT.DPC", "CAT.DPC"}, false,
       "pelmora: the recording ./CAT.DPC would replace the picture CAT.DPC\n"},
      {"a scripted run", {"--script", "-", "--record", "run.txt"}, false,
       "pelmora: --record records a run in the window; a scripted run has its script\n"},
  };
  for (const Case& c : cases) {
    SharedDir dir;
    fs::create_directory("sub");
    fs::create_directory("locked");
    chmod("locked", 0555);
    WriteFileText("CAT.DPC", "picture");
    const ProcessRun run = RunProgram(c.args, "wait 10\n", c.unprivileged);
    EXPECT_EQ(run.exitCode, 64) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(ReadFileText("CAT.DPC"), "picture") << c.what;
    EXPECT_FALSE(FileExists("run.txt")) << c.what;
    chmod("locked", 0755);
  }
}

// "-" is standard output: the bytes of the dump and nothing else, the run
// ending as the script runs out.
TEST(HostOutputs, ADashWritesToStandardOutput) {
  TempDir dir;
  const ProcessRun run = RunProgram({"--script", "-"}, "wait 1\ndump dac -\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "script ended\n");
  ASSERT_EQ(run.out.size(), 768u);
  // Before the first fade the DAC is the power-on black.
  EXPECT_EQ(run.out, std::string(768, '\0'));
}

// Without a display the window cannot open: one line says so and what to
// do instead, and nothing the libraries underneath print on the way (a
// driver that finds no XDG_RUNTIME_DIR) reaches the terminal.
TEST(HostFailures, WithoutADisplayTheOnlyLineIsTheProgramsOwn) {
  TempDir dir;
  struct Unset {
    std::vector<std::pair<std::string, std::string>> saved;
    Unset() {
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        unsetenv(name);
      }
    }
    ~Unset() {
      for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }
  } unset;
  const ProcessRun run = RunProgram({});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "pelmora: cannot open a window: no display (run with --script FILE without one)\n");
  EXPECT_EQ(run.out, "");
}

// The data folder: PELMORA_DATA, then beside the program, then the build's.
TEST(DataFolder, LookedUpInItsOrder) {
  TempDir dir;
  const char* saved = std::getenv("PELMORA_DATA");
  const std::string savedValue = saved ? saved : "";
  unsetenv("PELMORA_DATA");
  fs::create_directories("a/bin/data");
  fs::create_directories("a/share/pelmora");
  fs::create_directories("b/bin");
  fs::create_directories("b/share/pelmora");
  fs::create_directories("c/bin");
  const std::string here = dir.path;
  EXPECT_EQ(FindDataDirectory(here + "/a/bin/pelmora"), here + "/a/bin/data");
  EXPECT_EQ(FindDataDirectory(here + "/b/bin/pelmora"), here + "/b/bin/../share/pelmora");
  EXPECT_EQ(FindDataDirectory(here + "/c/bin/pelmora"), PELMORA_DATA_DIR);
  setenv("PELMORA_DATA", "/opt/elsewhere", 1);
  EXPECT_EQ(FindDataDirectory(here + "/a/bin/pelmora"), "/opt/elsewhere");
  // An empty setting is no setting.
  setenv("PELMORA_DATA", "", 1);
  EXPECT_EQ(FindDataDirectory(here + "/a/bin/pelmora"), here + "/a/bin/data");
  if (saved)
    setenv("PELMORA_DATA", savedValue.c_str(), 1);
  else
    unsetenv("PELMORA_DATA");
}

// The whole program: a copy of it with an empty data folder beside it takes
// that folder, not the build's; PELMORA_DATA still wins over it.
TEST(DataFolder, TheProgramUsesTheFolderBesideIt) {
  TempDir dir;
  fs::create_directories("bin/data");
  fs::copy_file(PELMORA_BINARY, "bin/pelmora");
  const char* saved = std::getenv("PELMORA_DATA");
  const std::string savedValue = saved ? saved : "";
  unsetenv("PELMORA_DATA");
  auto run = [&](const std::string& script) {
    WriteFileText("script.txt", script);
    const std::string command = dir.path + "/bin/pelmora --script script.txt >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("wait 2000\n"), 2);
  EXPECT_EQ(ReadFileText("out.txt"), "Runtime error 2: file not found: PMNOTICE.DPX\n");
  setenv("PELMORA_DATA", DataDir().c_str(), 1);
  EXPECT_EQ(run("wait 2000\nstate s.txt\n"), 0);
  EXPECT_TRUE(FileExists("s.txt"));
  if (saved)
    setenv("PELMORA_DATA", savedValue.c_str(), 1);
  else
    unsetenv("PELMORA_DATA");
}

}  // namespace
