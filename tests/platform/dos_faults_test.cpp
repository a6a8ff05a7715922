// Failing file calls on purpose: which call fails, what a failed call does
// and leaves behind, and the setting that arms it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/host.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// Arms planned failures in the DOS file calls, then checks the value the failing call returns,
// what stays on disk and in the DosFile, and the counters. The plan and the counters are shared
// state that outlives a test, so a test that arms one declares a Disarmed first, whose destructor
// clears the setting and the fault state even when an ASSERT returns early. The usual path is
// Plan, DosArmFault, the file calls, then DosFaultCount, DosFirstFault and DosFileCalls. Arming
// starts the count again, so call numbers are relative to the latest DosArmFault.
struct Disarmed {
  ~Disarmed() {
    unsetenv("PELMORA_FAULT");
    DosResetFaults();
  }
};

// Call numbers start at 1. With an empty from the count begins at arming; a name holds it back
// until that file is opened.
DosFaultPlan Plan(uint32_t call, int error, bool persist = false, const std::string& from = "") {
  DosFaultPlan plan;
  plan.call = call;
  plan.error = error;
  plan.persist = persist;
  plan.from = from;
  return plan;
}

TEST(DosFaults, TheSettingsThatParse) {
  struct Case {
    const char* text;
    uint32_t call;
    int error;
    bool persist;
    const char* from;
  };
  const Case cases[] = {
      {"3:5", 3, 5, false, ""},
      {"1:101:persist", 1, 101, true, ""},
      {"12:short", 12, DosFaultShort, false, ""},
      {"2:short:persist@PIC.DPC", 2, DosFaultShort, true, "PIC.DPC"},
      {"7:full", 7, DosFaultFull, true, ""},
      {"7:full:persist@UNDO.DAT", 7, DosFaultFull, true, "UNDO.DAT"},
      {"4:2@C:\\ART\\A.DPC", 4, 2, false, "C:\\ART\\A.DPC"},
  };
  for (const Case& c : cases) {
    DosFaultPlan plan;
    ASSERT_TRUE(DosParseFault(c.text, plan)) << c.text;
    EXPECT_EQ(plan.call, c.call) << c.text;
    EXPECT_EQ(plan.error, c.error) << c.text;
    EXPECT_EQ(plan.persist, c.persist) << c.text;
    EXPECT_EQ(plan.from, c.from) << c.text;
  }
  for (const char* bad : {"0:5", "3", "3:0", "3:256", "3:5:forever", "3:5:persist:x", "x:5", "3:5@", "", "-1:5",
                          "1000000000:5", "3:5 ", ":5"}) {
    DosFaultPlan plan;
    EXPECT_FALSE(DosParseFault(bad, plan)) << bad;
  }
}

// A round of file work that makes every kind of call once, in this order,
// and gives what each returned.
std::vector<int> EveryKindOfCall() {
  std::vector<int> results;
  DosFile f;
  const uint8_t bytes[4] = {1, 2, 3, 4};
  uint8_t back[4] = {};
  uint32_t size = 0;
  DosSearch s;
  WriteFileText("D.DAT", "d");
  results.push_back(DosCreate(f, "A.DAT", 1));     // 1
  results.push_back(DosWrite(f, bytes, 4));        // 2
  results.push_back(DosSeek(f, 0));                // 3
  results.push_back(DosFileSize(f, size));         // 4
  results.push_back(DosClose(f));                  // 5
  results.push_back(DosOpen(f, "A.DAT", 1));       // 6
  results.push_back(DosRead(f, back, 4));          // 7
  results.push_back(DosClose(f));                  // 8
  results.push_back(DosRename("A.DAT", "B.DAT"));  // 9
  results.push_back(DosRenameReplacing("B.DAT", "C.DAT"));  // 10
  results.push_back(DosFindFirst("*.*", 0, s));    // 11
  results.push_back(DosFindNext(s));               // 12
  results.push_back(DosErase("C.DAT"));            // 13
  results.push_back(DosCreateNew(f, "E.DAT", 1));  // 14
  results.push_back(DosClose(f));                  // 15
  results.push_back(DosCommit("E.DAT"));           // 16
  results.push_back(DosCommitFolder("."));         // 17
  std::vector<DosHostEntry> entries;
  results.push_back(DosListHostEntries(".", "E", entries));  // 18
  if (f.handle) DosClose(f);
  return results;
}
constexpr uint32_t KindsOfCall = 18;

TEST(DosFaults, OnlyTheCallOfTheNumberFailsAndNothingIsCountedUnarmed) {
  Disarmed disarm;
  for (uint32_t n = 1; n <= KindsOfCall; ++n) {
    TempDir dir;
    DosArmFault(Plan(n, 4));
    const std::vector<int> results = EveryKindOfCall();
    ASSERT_EQ(results.size(), KindsOfCall);
    for (uint32_t i = 1; i <= KindsOfCall; ++i) {
      // Calls that follow a failed one may fail by its consequence (a file
      // that was not made); the failed one gives the chosen error.
      if (i <= n) {
        EXPECT_EQ(results[i - 1], i == n ? 4 : 0) << "call " << i << " armed at " << n;
      }
    }
    EXPECT_EQ(DosFaultCount(), 1u) << n;
    EXPECT_GE(DosFileCalls(), n);
  }
  const char* names[] = {"DosCreate", "DosWrite", "DosSeek", "DosFileSize", "DosClose", "DosOpen", "DosRead",
                         "DosClose", "DosRename", "DosRenameReplacing", "DosFindFirst", "DosFindNext", "DosErase",
                         "DosCreateNew", "DosClose", "DosCommit", "DosCommitFolder", "DosListHostEntries"};
  for (uint32_t n = 1; n <= KindsOfCall; ++n) {
    TempDir dir;
    DosArmFault(Plan(n, 4));
    EveryKindOfCall();
    EXPECT_EQ(DosFirstFault(), std::to_string(n) + " " + names[n - 1]);
  }
  TempDir dir;
  DosResetFaults();
  EXPECT_EQ(EveryKindOfCall(), std::vector<int>(KindsOfCall, 0));
  EXPECT_FALSE(DosFaultUsed());
  EXPECT_EQ(DosFileCalls(), 0u);
}

TEST(DosFaults, AFailedCallLeavesTheFilesAsTheyWere) {
  Disarmed disarm;
  TempDir dir;
  WriteFileText("OLD.DAT", "old");
  WriteFileText("NEW.DAT", "new");
  struct Case {
    const char* what;
    std::function<int()> call;
    std::vector<std::string> present, absent;
  };
  DosFile f;
  const Case cases[] = {
      {"create", [&] { return DosCreate(f, "MADE.DAT", 1); }, {}, {"MADE.DAT"}},
      {"create over a file", [&] { return DosCreate(f, "OLD.DAT", 1); }, {"OLD.DAT"}, {}},
      {"create a new file", [&] { return DosCreateNew(f, "MADE.DAT", 1); }, {}, {"MADE.DAT"}},
      {"erase", [] { return DosErase("OLD.DAT"); }, {"OLD.DAT"}, {}},
      {"rename", [] { return DosRename("OLD.DAT", "OTHER.DAT"); }, {"OLD.DAT"}, {"OTHER.DAT"}},
      {"rename replacing", [] { return DosRenameReplacing("NEW.DAT", "OLD.DAT"); }, {"OLD.DAT", "NEW.DAT"}, {}},
      {"commit", [] { return DosCommit("OLD.DAT"); }, {"OLD.DAT"}, {}},
      {"commit a folder", [] { return DosCommitFolder("."); }, {"OLD.DAT"}, {}},
  };
  for (const Case& c : cases) {
    DosArmFault(Plan(1, 5));
    EXPECT_EQ(c.call(), 5) << c.what;
    EXPECT_EQ(f.handle, nullptr) << c.what;
    for (const std::string& name : c.present) EXPECT_TRUE(FileExists(name)) << c.what << " " << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(FileExists(name)) << c.what << " " << name;
    EXPECT_EQ(ReadFileText("OLD.DAT"), "old") << c.what;
    EXPECT_EQ(ReadFileText("NEW.DAT"), "new") << c.what;
  }
}

TEST(DosFaults, WritesAndReadsStopShortAndAFailedCloseLosesTheTail) {
  Disarmed disarm;
  TempDir dir;
  const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  DosFile f;

  // A full disk: half of the write goes down.
  ASSERT_EQ(DosCreate(f, "SHORT.DAT", 2), 0);
  DosArmFault(Plan(1, DosFaultShort));
  // Five records of two bytes are ten bytes, of which five go down. The cut is made in bytes, so
  // it falls inside the third record.
  EXPECT_EQ(DosWrite(f, bytes, 5), DosError::DiskWrite);
  DosDisarmFault();
  ASSERT_EQ(DosClose(f), 0);
  EXPECT_EQ(ReadFileBytes("SHORT.DAT"), (std::vector<uint8_t>{0, 1, 2, 3, 4}));

  // A read cut short gives half and 100.
  WriteFileBytes("TEN.DAT", std::vector<uint8_t>(bytes, bytes + 10));
  ASSERT_EQ(DosOpen(f, "TEN.DAT", 1), 0);
  uint8_t back[10] = {};
  DosArmFault(Plan(1, DosFaultShort));
  EXPECT_EQ(DosRead(f, back, 10), DosError::DiskRead);
  // Five of the ten bytes arrive: index 4 is the last one read, and index 5 still has its initial
  // zero.
  EXPECT_EQ(back[4], 4);
  EXPECT_EQ(back[5], 0);
  // Other calls in short mode give 101.
  uint32_t size = 0;
  DosArmFault(Plan(1, DosFaultShort));
  EXPECT_EQ(DosFileSize(f, size), DosError::DiskWrite);
  DosDisarmFault();
  ASSERT_EQ(DosClose(f), 0);

  // A failed close still closes; what was written keeps its first half.
  ASSERT_EQ(DosCreate(f, "TAIL.DAT", 1), 0);
  ASSERT_EQ(DosWrite(f, bytes, 10), 0);
  DosArmFault(Plan(1, DosError::DiskWrite));
  EXPECT_EQ(DosClose(f), DosError::DiskWrite);
  EXPECT_EQ(f.handle, nullptr);
  EXPECT_EQ(ReadFileBytes("TAIL.DAT"), (std::vector<uint8_t>{0, 1, 2, 3, 4}));
  // A file opened for reading is left whole.
  ASSERT_EQ(DosOpen(f, "TEN.DAT", 1), 0);
  DosArmFault(Plan(1, 5));
  EXPECT_EQ(DosClose(f), 5);
  EXPECT_EQ(f.handle, nullptr);
  EXPECT_EQ(ReadFileBytes("TEN.DAT").size(), 10u);
}

TEST(DosFaults, PersistFailsEveryCallFromTheNumberOn) {
  Disarmed disarm;
  TempDir dir;
  DosArmFault(Plan(3, 5, true));
  DosFile f;
  const uint8_t byte = 7;
  EXPECT_EQ(DosCreate(f, "A.DAT", 1), 0);
  EXPECT_EQ(DosWrite(f, &byte, 1), 0);
  EXPECT_EQ(DosWrite(f, &byte, 1), 5);
  EXPECT_EQ(DosClose(f), 5);
  EXPECT_EQ(DosErase("A.DAT"), 5);
  // Calls 3, 4 and 5 failed: the second write, the close and the erase. DosFirstFault keeps the
  // earliest of them.
  EXPECT_EQ(DosFaultCount(), 3u);
  EXPECT_EQ(DosFirstFault(), "3 DosWrite");
  DosDisarmFault();
  // Succeeds because the failed erase left A.DAT in place.
  EXPECT_EQ(DosErase("A.DAT"), 0);
  EXPECT_EQ(DosFileCalls(), 5u) << "nothing is counted once disarmed";
}

// A full disk from call 2 on: each write puts half its bytes and fails;
// creates, reads, renames and erases go on working.
TEST(DosFaults, AFullDiskRefusesOnlyWrites) {
  Disarmed disarm;
  TempDir dir;
  WriteFileText("OLD.DAT", "old!");
  DosArmFault(Plan(2, DosFaultFull));
  DosFile f;
  const uint8_t bytes[4] = {1, 2, 3, 4};
  uint8_t back[4] = {};
  EXPECT_EQ(DosCreate(f, "A.DAT", 1), 0);
  EXPECT_EQ(DosWrite(f, bytes, 4), DosError::DiskWrite);
  EXPECT_EQ(DosWrite(f, bytes, 2), DosError::DiskWrite);
  EXPECT_EQ(DosClose(f), 0);
  EXPECT_EQ(ReadFileBytes("A.DAT"), (std::vector<uint8_t>{1, 2, 1}));
  EXPECT_EQ(DosOpen(f, "OLD.DAT", 1), 0);
  EXPECT_EQ(DosRead(f, back, 4), 0);
  EXPECT_EQ(DosClose(f), 0);
  EXPECT_EQ(back[3], '!');
  EXPECT_EQ(DosRenameReplacing("OLD.DAT", "NEW.DAT"), 0);
  EXPECT_EQ(DosErase("A.DAT"), 0);
  EXPECT_EQ(DosFaultCount(), 2u);
  EXPECT_EQ(DosFirstFault(), "2 DosWrite");
}

TEST(DosFaults, CountingFromANameStartsAtItsOpen) {
  Disarmed disarm;
  TempDir dir;
  WriteFileText("DATA.DAT", "d");
  WriteFileText("PIC.DPC", "p");
  // The name is given in lower case on purpose: it has to match the open of PIC.DPC below.
  DosArmFault(Plan(2, 5, false, "pic.dpc"));
  DosFile f;
  uint32_t size = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(DosOpen(f, "DATA.DAT", 1), 0);
    ASSERT_EQ(DosFileSize(f, size), 0);
    ASSERT_EQ(DosClose(f), 0);
  }
  EXPECT_EQ(DosFileCalls(), 0u);
  ASSERT_EQ(DosOpen(f, "PIC.DPC", 1), 0);
  // The open that matched the name is itself call 1, so this is call 2. The close after it is call
  // 3 and passes, as the plan does not persist.
  EXPECT_EQ(DosFileSize(f, size), 5);
  EXPECT_EQ(DosClose(f), 0);
  EXPECT_EQ(DosFirstFault(), "2 DosFileSize");
}

TEST(DosFaults, TheSettingArmsAtReset) {
  Disarmed disarm;
  TempDir dir;
  setenv("PELMORA_FAULT", "1:3", 1);
  // The variable is read here, so it has to be set before the reset.
  PlatformReset();
  DosFile f;
  EXPECT_EQ(DosCreate(f, "A.DAT", 1), 3);
  EXPECT_TRUE(DosFaultUsed());
  // A setting that does not parse arms nothing.
  setenv("PELMORA_FAULT", "first:3", 1);
  PlatformReset();
  EXPECT_EQ(DosCreate(f, "A.DAT", 1), 0);
  DosClose(f);
  // True a moment ago, so the reset also clears the record of the earlier fault.
  EXPECT_FALSE(DosFaultUsed());
}

TEST(ScriptFault, TheCommandArmsAtItsTimeAndStateTellsWhatFailed) {
  Disarmed disarm;
  TempDir dir;
  std::string error;
  // The script command separates its parts by spaces and takes neither the colon form nor an
  // @name. Bad arguments are refused when the script is loaded, before any of it runs.
  for (const char* bad : {"fault 0 5", "fault 3 256", "fault 3 x", "fault 3 5 forever", "fault 3", "fault 3:5 5",
                          "fault 3 5@A.DAT", "fault 1 2 persist x"}) {
    EXPECT_FALSE(ScriptLoad(bad, error)) << bad;
    EXPECT_EQ(error.rfind("script line 1: fault ", 0), 0u) << error;
  }
  StartScript("wait 100\nfault 2 short persist\nstate s.txt\nwait 10\nstate t.txt\n");
  DosFile f;
  ASSERT_EQ(DosCreate(f, "A.DAT", 1), 0);  // before the command: not counted
  ASSERT_EQ(DosClose(f), 0);
  EXPECT_EQ(ReadFileText("s.txt"), "") << "nothing yet";
  // Passes the first wait, so the fault is armed and s.txt written; the script then stands at its
  // second wait until the Delay(10) below.
  Delay(100);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(DosCreate(f, "B.DAT", 1), 0);
  EXPECT_EQ(DosWrite(f, bytes, 4), DosError::DiskWrite);
  EXPECT_EQ(DosClose(f), DosError::DiskWrite);
  Delay(10);
  // The three calls are the create, the write and the close of B.DAT; the last two failed.
  EXPECT_EQ(ReadFileText("t.txt"), "FileCalls=3\nFileFaults=2\nFirstFault=2 DosWrite\n");
  // All zero although A.DAT was created and closed earlier, since those calls came before the
  // command.
  EXPECT_EQ(ReadFileText("s.txt"), "FileCalls=0\nFileFaults=0\nFirstFault=\n");
  // Half of the write, then half of that at the close.
  EXPECT_EQ(ReadFileBytes("B.DAT"), (std::vector<uint8_t>{1}));
}

}  // namespace
