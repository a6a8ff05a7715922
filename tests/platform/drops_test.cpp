// The queue of a file dropped on the window: what the hosts put in and the
// program takes out once a pass.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

struct AcceptingDrops {
  AcceptingDrops() {
    PlatformReset();
    HostAcceptDrops(true);
  }
  ~AcceptingDrops() {
    HostAcceptDrops(false);
    PlatformReset();
  }
};

TEST(DroppedFiles, TheNameIsTheHostPathAsTheCommandLineGivesIt) {
  AcceptingDrops accepting;
  struct Case {
    const char* dropped;
    const char* name;
  };
  const Case cases[] = {
      {"/home/me/My Pictures/cat.dpc", "/home/me/My Pictures/cat.dpc"},
      {"sub/CAT.DPC", "sub/CAT.DPC"},
      // Without a "/" a name would be taken for a DOS name.
      {"CAT.DPC", "./CAT.DPC"},
      {"a long name.pcx", "./a long name.pcx"},
  };
  for (const Case& c : cases) {
    HostDropFile(c.dropped);
    std::string name = "untouched";
    ASSERT_TRUE(TakeDroppedFile(name)) << c.dropped;
    EXPECT_EQ(name, c.name);
    EXPECT_FALSE(TakeDroppedFile(name)) << "taken twice: " << c.dropped;
    EXPECT_EQ(name, c.name);
  }
}

TEST(DroppedFiles, OneWaitsAtATimeAndAResetLetsItGo) {
  AcceptingDrops accepting;
  std::string name;
  HostDropFile("/a/FIRST.DPC");
  HostDropFile("/a/SECOND.DPC");
  ASSERT_TRUE(TakeDroppedFile(name));
  EXPECT_EQ(name, "/a/FIRST.DPC");
  EXPECT_FALSE(TakeDroppedFile(name));
  HostDropFile("");
  EXPECT_FALSE(TakeDroppedFile(name)) << "an empty path is no file";
  HostDropFile("/a/THIRD.DPC");
  PlatformReset();
  EXPECT_FALSE(TakeDroppedFile(name));
  // The reset keeps the drops accepted.
  HostDropFile("/a/FOURTH.DPC");
  ASSERT_TRUE(TakeDroppedFile(name));
  EXPECT_EQ(name, "/a/FOURTH.DPC");
}

TEST(DroppedFiles, NoneIsQueuedWhileDropsAreNotAccepted) {
  AcceptingDrops accepting;
  HostAcceptDrops(false);
  HostDropFile("/a/CAT.DPC");
  std::string name;
  EXPECT_FALSE(TakeDroppedFile(name));
  HostAcceptDrops(true);
  EXPECT_FALSE(TakeDroppedFile(name)) << "a drop refused is not kept for later";
}

}  // namespace
