// The settings file: what the reader makes of good and bad files, the text
// the writer writes, and the writer under failing file calls.
#include "formats/settings.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Every setting away from its default.
const char* const AllChanged =
    "# mine\n"
    "smooth_strokes = off\n"
    "pointer_between_passes = no\n"
    "double_click = 400\n"
    "key_repeat = false\n"
    "repeat_delay = 750\n"
    "repeat_rate = 20\n"
    "scale = 3\n"
    "aspect = on\n"
    "full_screen = yes\n"
    "sound = 0\n"
    "classic = true\n"
    "start_file = C:\\ART\\HARBOUR.DPC\n"
    "transparent = 7\n";

// A record's settings as one line, for comparing.
std::string Summary(const Settings& s) {
  return std::to_string(s.smoothStrokes) + std::to_string(s.pointerBetweenPasses) + " " +
         std::to_string(s.doubleClickMs) + " " + std::to_string(s.keyRepeat) + " " + std::to_string(s.repeatDelayMs) +
         " " + std::to_string(s.repeatRate) + " " + std::to_string(s.scale) + " " + std::to_string(s.aspect) +
         std::to_string(s.fullScreen) + std::to_string(s.sound) + std::to_string(s.classic) + " [" + s.startFile + "] " +
         (s.transparent == TransparentNone ? std::string("none") : std::to_string(s.transparent));
}

const char* const Defaults = "11 250 1 500 10 0 0010 [] none";

TEST(SettingsReader, FilesGoodAndBad) {
  struct Case {
    const char* what;
    std::string text;
    bool understood;
    std::string settings;
  };
  const Case cases[] = {
      {"empty", "", true, Defaults},
      {"comments and blank lines", "# a\n\n   \n\t# b\n", true, Defaults},
      {"every setting changed", AllChanged, true, "00 400 0 750 20 3 1101 [C:\\ART\\HARBOUR.DPC] 7"},
      {"CR LF ends, blanks and capitals", "  Smooth_Strokes\t=  OFF \r\nSCALE=2\r\n", true,
       "01 250 1 500 10 2 0010 [] none"},
      {"numbers past their ranges are brought into them",
       "double_click = 20\nrepeat_delay = 99999999999\nrepeat_rate = 1\nscale = 17\n", true,
       "11 100 1 1000 2 16 0010 [] none"},
      {"the last line wins", "scale = 2\nscale = 5\n", true, "11 250 1 500 10 5 0010 [] none"},
      {"a start file of none", "start_file =\n", true, Defaults},
      {"an unknown name: the rest is read", "colour = blue\nscale = 4\n", false, "11 250 1 500 10 4 0010 [] none"},
      {"a line without =", "scale 4\nsound = off\n", false, "11 250 1 500 10 0 0000 [] none"},
      {"a switch of no value", "sound = loud\n", false, Defaults},
      {"a number of no value", "scale = -3\ndouble_click = 3x\nrepeat_rate =\n", false, Defaults},
      {"a cut last line is not read", "sound = off\nscale = 1", false, "11 250 1 500 10 0 0000 [] none"},
      {"a control byte in a start file", std::string("start_file = A\x01.DPC\n"), false, Defaults},
      {"a start file too long", "start_file = " + std::string(80, 'A') + "\n", false, Defaults},
      {"a start file of 79 characters", "start_file = " + std::string(79, 'A') + "\n", true,
       "11 250 1 500 10 0 0010 [" + std::string(79, 'A') + "] none"},
      {"bytes of no text", std::string("\0\xff\xfe=\n", 5), false, Defaults},
  };
  for (const Case& c : cases) {
    Settings s;
    s.scale = 9;  // what was there before counts for nothing
    EXPECT_EQ(ParseSettings(c.text.data(), c.text.size(), s), c.understood) << c.what;
    EXPECT_EQ(Summary(s), c.settings) << c.what;
  }
}

// The transparent colour: an index 0 to 255 (a larger number is brought to
// 255) or none, in any case; anything else is not read and leaves none.
TEST(SettingsReader, TheTransparentColour) {
  struct Case {
    std::string text;
    bool understood;
    int transparent;
  };
  const Case cases[] = {
      {"transparent = none\n", true, TransparentNone},
      {"  Transparent=NONE \r\n", true, TransparentNone},
      {"transparent = 0\n", true, 0},
      {"transparent = 255\n", true, 255},
      {"transparent = 256\n", true, 255},
      {"transparent = 99999999999\n", true, 255},
      {"transparent = 5\ntransparent = none\n", true, TransparentNone},
      {"transparent = none\ntransparent = 5\n", true, 5},
      {"transparent = -1\n", false, TransparentNone},
      {"transparent = red\n", false, TransparentNone},
      {"transparent =\n", false, TransparentNone},
      {"transparent = 5 5\n", false, TransparentNone},
      {"transparent = nonex\n", false, TransparentNone},
      {"transparent = 7", false, TransparentNone},
  };
  for (const Case& c : cases) {
    Settings s;
    s.transparent = 9;  // what was there before counts for nothing
    EXPECT_EQ(ParseSettings(c.text.data(), c.text.size(), s), c.understood) << c.text;
    EXPECT_EQ(s.transparent, c.transparent) << c.text;
  }
}

// Its line as written: the index or none, rewritten where it stands.
TEST(SettingsWriter, TheTransparentColoursLine) {
  const std::pair<int, const char*> lines[] = {
      {TransparentNone, "transparent = none\n"}, {0, "transparent = 0\n"}, {255, "transparent = 255\n"}};
  for (const auto& [transparent, line] : lines) {
    Settings mine;
    mine.transparent = static_cast<int16_t>(transparent);
    const std::string text = SettingsText(mine);
    EXPECT_NE(text.find(std::string("\nstart_file =\n") + line), std::string::npos) << text;
    const std::string old = "# c\ntransparent = 3\n# d\n";
    const std::string over = SettingsTextOver(old.data(), old.size(), mine);
    EXPECT_EQ(over.substr(0, 4 + std::strlen(line) + 4), std::string("# c\n") + line + "# d\n") << line;
    EXPECT_EQ(over.find("transparent", 5 + std::strlen(line)), std::string::npos) << line << ": one line";
  }
}

TEST(SettingsReader, AFileUpToTheLimitIsReadWholeAndALargerOneNotAtAll) {
  struct Case {
    const char* what;
    std::string text;
    bool understood;
    std::string settings;
  };
  // A setting first, then a long comment, then a setting at the end.
  auto File = [](size_t size) {
    std::string text = "scale = 6\n#";
    text += std::string(size - text.size() - std::strlen("\nsound = off\n"), '#') + "\nsound = off\n";
    return text;
  };
  const Case cases[] = {
      {"20000 bytes", File(20000), true, "11 250 1 500 10 6 0000 [] none"},
      {"the limit", File(SettingsFileLimit), true, "11 250 1 500 10 6 0000 [] none"},
      {"one byte more", File(SettingsFileLimit + 1), false, Defaults},
  };
  for (const Case& c : cases) {
    Settings s;
    EXPECT_EQ(ParseSettings(c.text.data(), c.text.size(), s), c.understood) << c.what;
    EXPECT_EQ(Summary(s), c.settings) << c.what;
  }
}

TEST(SettingsWriter, TheTextOfTheDefaultsAndBack) {
  EXPECT_EQ(SettingsText(Settings{}),
            "# Pelmora Studio R2 settings: one \"name = value\" a line\n"
            "smooth_strokes = on\n"
            "pointer_between_passes = on\n"
            "double_click = 250\n"
            "key_repeat = on\n"
            "repeat_delay = 500\n"
            "repeat_rate = 10\n"
            "scale = 0\n"
            "aspect = off\n"
            "full_screen = off\n"
            "sound = on\n"
            "classic = off\n"
            "start_file =\n"
            "transparent = none\n"
            "grid_step = 8\n");
  Settings changed;
  ASSERT_TRUE(ParseSettings(AllChanged, std::strlen(AllChanged), changed));
  const std::string text = SettingsText(changed);
  Settings back;
  EXPECT_TRUE(ParseSettings(text.data(), text.size(), back));
  EXPECT_EQ(Summary(back), Summary(changed));
}

// The lines the writer adds after a file's own for settings of their
// defaults but a scale of 3, in their fixed order: all of them, all but
// scale, or all but scale and sound.
const std::string AddedAll =
    "smooth_strokes = on\n"
    "pointer_between_passes = on\n"
    "double_click = 250\n"
    "key_repeat = on\n"
    "repeat_delay = 500\n"
    "repeat_rate = 10\n"
    "scale = 3\n"
    "aspect = off\n"
    "full_screen = off\n"
    "sound = on\n"
    "classic = off\n"
    "start_file =\n"
    "transparent = none\n"
    "grid_step = 8\n";
const std::string AddedButScale =
    "smooth_strokes = on\n"
    "pointer_between_passes = on\n"
    "double_click = 250\n"
    "key_repeat = on\n"
    "repeat_delay = 500\n"
    "repeat_rate = 10\n"
    "aspect = off\n"
    "full_screen = off\n"
    "sound = on\n"
    "classic = off\n"
    "start_file =\n"
    "transparent = none\n"
    "grid_step = 8\n";
const std::string AddedButScaleAndSound =
    "smooth_strokes = on\n"
    "pointer_between_passes = on\n"
    "double_click = 250\n"
    "key_repeat = on\n"
    "repeat_delay = 500\n"
    "repeat_rate = 10\n"
    "aspect = off\n"
    "full_screen = off\n"
    "classic = off\n"
    "start_file =\n"
    "transparent = none\n"
    "grid_step = 8\n";

TEST(SettingsWriter, WrittenOverTheFileThatIsThereKeepingItsOtherLinesInPlace) {
  struct Case {
    const char* what;
    std::string old, written;
  };
  const Case cases[] = {
      {"comments, blank lines and unknown lines stay; a setting's line is rewritten where it stands",
       "# my settings\n\n  # the window\nscale = 2\ncolour = blue\n  Sound=off  \n# end\n",
       "# my settings\n\n  # the window\nscale = 3\ncolour = blue\nsound = on\n# end\n" + AddedButScaleAndSound},
      {"each end of line as it was", "scale = 2\r\n# c\r\n", "scale = 3\r\n# c\r\n" + AddedButScale},
      {"a cut last line of a setting gets its end", "# c\nscale = 2", "# c\nscale = 3\n" + AddedButScale},
      {"a cut last line of another kind stays, ended", "# c\ncolour = blue", "# c\ncolour = blue\n" + AddedAll},
      {"each line of a setting given twice", "scale = 2\n# c\nscale = 5\n",
       "scale = 3\n# c\nscale = 3\n" + AddedButScale},
      {"a setting's line of no value", "scale = big\n", "scale = 3\n" + AddedButScale},
      {"a line without = stays", "scale 4\n", "scale 4\n" + AddedAll},
      {"bytes of no text stay", std::string("\0\xff\n", 3), std::string("\0\xff\n", 3) + AddedAll},
      {"every setting there: nothing added",
       "# mine\nsmooth_strokes = on\npointer_between_passes = on\ndouble_click = 250\nkey_repeat = on\n"
       "repeat_delay = 500\nrepeat_rate = 10\nscale = 2\naspect = off\nfull_screen = off\nsound = on\n"
       "classic = off\nstart_file =\ntransparent = none\ngrid_step = 8\n",
       "# mine\nsmooth_strokes = on\npointer_between_passes = on\ndouble_click = 250\nkey_repeat = on\n"
       "repeat_delay = 500\nrepeat_rate = 10\nscale = 3\naspect = off\nfull_screen = off\nsound = on\n"
       "classic = off\nstart_file =\ntransparent = none\ngrid_step = 8\n"},
      {"an empty file: the whole text",
       "", "# Pelmora Studio R2 settings: one \"name = value\" a line\n"
       "smooth_strokes = on\npointer_between_passes = on\ndouble_click = 250\nkey_repeat = on\n"
       "repeat_delay = 500\nrepeat_rate = 10\nscale = 3\naspect = off\nfull_screen = off\nsound = on\n"
       "classic = off\nstart_file =\ntransparent = none\ngrid_step = 8\n"},
  };
  Settings mine;
  mine.scale = 3;
  for (const Case& c : cases) {
    const std::string text = SettingsTextOver(c.old.data(), c.old.size(), mine);
    EXPECT_EQ(text, c.written) << c.what;
    // Read back: the settings written, whatever else the file holds.
    Settings back;
    ParseSettings(text.data(), text.size(), back);
    EXPECT_EQ(Summary(back), Summary(mine)) << c.what;
  }
}

struct SettingsFileTest : ::testing::Test {
  TempDir dir;
  void SetUp() override { PlatformReset(); }
  void TearDown() override { DosDisarmFault(); }
};

TEST_F(SettingsFileTest, ReadingAFile) {
  Settings s;
  bool understood = true;
  EXPECT_EQ(ReadSettingsFile("./none", s, understood), DosError::FileNotFound);
  EXPECT_FALSE(understood);
  EXPECT_EQ(Summary(s), Defaults);

  WriteFileText("good", "scale = 2\n");
  EXPECT_EQ(ReadSettingsFile("./good", s, understood), DosError::None);
  EXPECT_TRUE(understood);
  EXPECT_EQ(Summary(s), "11 250 1 500 10 2 0010 [] none");

  // A file larger than 16 KB is read whole; one larger than the limit is
  // there, but none of it is taken.
  WriteFileText("large", "scale = 7\n" + std::string(20000, '#') + "\nsound = off\n");
  EXPECT_EQ(ReadSettingsFile("./large", s, understood), DosError::None);
  EXPECT_TRUE(understood);
  EXPECT_EQ(Summary(s), "11 250 1 500 10 7 0000 [] none");
  WriteFileText("huge", "scale = 7\n" + std::string(SettingsFileLimit, '#') + "\n");
  EXPECT_EQ(ReadSettingsFile("./huge", s, understood), DosError::None);
  EXPECT_FALSE(understood);
  EXPECT_EQ(Summary(s), Defaults);

  // A read that fails gives the defaults.
  DosFaultPlan plan;
  plan.call = 3;  // open, size, read
  plan.error = DosError::DiskRead;
  DosArmFault(plan);
  EXPECT_EQ(ReadSettingsFile("./good", s, understood), DosError::DiskRead);
  EXPECT_EQ(Summary(s), Defaults);
}

TEST_F(SettingsFileTest, AWriteThatFailsAnywhereKeepsTheOldFileWhole) {
  const std::string old = "# mine\nscale = 4\n";
  Settings mine;
  mine.sound = false;
  const std::string written =
      "# mine\n"
      "scale = 0\n"
      "smooth_strokes = on\n"
      "pointer_between_passes = on\n"
      "double_click = 250\n"
      "key_repeat = on\n"
      "repeat_delay = 500\n"
      "repeat_rate = 10\n"
      "aspect = off\n"
      "full_screen = off\n"
      "sound = off\n"
      "classic = off\n"
      "start_file =\n"
      "transparent = none\n"
      "grid_step = 8\n";
  for (int error : {DosError::DiskWrite, DosFaultShort}) {
    int unseen = 0;
    for (uint32_t call = 1;; ++call) {
      WriteFileText("settings", old);
      DosFaultPlan plan;
      plan.call = call;
      plan.error = error;
      DosArmFault(plan);
      const int result = WriteSettingsFile("./settings", mine);
      const bool failed = DosFaultCount() > 0;
      DosDisarmFault();
      std::vector<std::string> left;
      for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
      EXPECT_EQ(left, std::vector<std::string>{"settings"}) << "call " << call;
      if (!failed) {
        EXPECT_EQ(result, DosError::None);
        EXPECT_EQ(ReadFileText("settings"), written);
        EXPECT_GT(call, 3u);
        break;
      }
      // One call, the look for what stopped saves left (after the old
      // file is read), may fail and stop nothing.
      if (result == DosError::None) {
        EXPECT_EQ(ReadFileText("settings"), written) << "call " << call;
        EXPECT_EQ(++unseen, 1) << "call " << call;
        continue;
      }
      EXPECT_NE(result, DosError::None) << "call " << call;
      EXPECT_EQ(ReadFileText("settings"), old) << "call " << call << " error " << error;
    }
  }
}

TEST_F(SettingsFileTest, AFileThatIsThereButCannotBeReadIsNotReplaced) {
  Settings mine;
  mine.scale = 3;
  // Larger than the reader reads.
  const std::string huge = "# mine\n" + std::string(SettingsFileLimit, '#') + "\n";
  WriteFileText("huge", huge);
  EXPECT_EQ(WriteSettingsFile("./huge", mine), SettingsTooLarge);
  EXPECT_EQ(ReadFileText("huge"), huge);
  // One that the user may not read (a child as the user nobody, for whom
  // the permission bits hold): the write fails as the read did.
  chmod(dir.path.c_str(), 0777);
  WriteFileText("locked", "# mine\nscale = 1\n");
  chmod("locked", 0222);
  EXPECT_EQ(AsUnprivileged([] {
              Settings s;
              s.scale = 3;
              return WriteSettingsFile("./locked", s);
            }),
            DosError::AccessDenied);
  chmod("locked", 0644);
  EXPECT_EQ(ReadFileText("locked"), "# mine\nscale = 1\n");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"huge", "locked"}));
}

// A settings file that is a link (into a folder of dotfiles kept elsewhere,
// say on another disk) is written in the folder of the file it leads to,
// and the link stays; on another file system too, where a rename from the
// link's folder could not reach.
TEST_F(SettingsFileTest, ALinkedSettingsFileIsWrittenWhereItsFileIs) {
  fs::create_directory("dotfiles");
  fs::create_directory("config");
  WriteFileText("dotfiles/settings", "scale = 4\n");
  fs::create_symlink(dir.path + "/dotfiles/settings", "config/settings");
  Settings mine;
  mine.sound = false;
  // The linked file's own line is rewritten where it stands, the rest added.
  const std::string rewritten =
      "scale = 0\nsmooth_strokes = on\npointer_between_passes = on\ndouble_click = 250\nkey_repeat = on\n"
      "repeat_delay = 500\nrepeat_rate = 10\naspect = off\nfull_screen = off\nsound = off\nclassic = off\n"
      "start_file =\n"
      "transparent = none\n"
      "grid_step = 8\n";
  ASSERT_EQ(WriteSettingsFile(dir.path + "/config/settings", mine), DosError::None);
  EXPECT_TRUE(fs::is_symlink("config/settings"));
  EXPECT_EQ(ReadFileText("dotfiles/settings"), rewritten);
  EXPECT_EQ(ScratchEntries("config"), std::vector<std::string>{});
  EXPECT_EQ(ScratchEntries("dotfiles"), std::vector<std::string>{});

  fs::create_directory("disk");
  if (mount("tmpfs", "disk", "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root and mount rights)";
  WriteFileText("disk/settings", "scale = 4\n");
  fs::remove("config/settings");
  fs::create_symlink(dir.path + "/disk/settings", "config/settings");
  const int result = WriteSettingsFile(dir.path + "/config/settings", mine);
  const std::string written = ReadFileText("disk/settings");
  const std::vector<std::string> left = ScratchEntries("disk");
  umount2("disk", MNT_DETACH);
  EXPECT_EQ(result, DosError::None);
  EXPECT_EQ(written, rewritten);
  EXPECT_EQ(left, std::vector<std::string>{});
  EXPECT_TRUE(fs::is_symlink("config/settings"));
}

TEST_F(SettingsFileTest, FoldersAreMadeForTheFile) {
  EXPECT_EQ(MakeSettingsFolders(dir.path + "/a/b/settings"), DosError::None);
  EXPECT_TRUE(fs::is_directory(dir.path + "/a/b"));
  EXPECT_EQ(WriteSettingsFile(dir.path + "/a/b/settings", Settings{}), DosError::None);
  EXPECT_EQ(ReadFileText(dir.path + "/a/b/settings"), SettingsText(Settings{}));
  WriteFileText("plain", "x");
  EXPECT_EQ(MakeSettingsFolders(dir.path + "/plain/settings"), DosError::PathNotFound);
}

TEST(SettingsPlace, TheDefaultPlace) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedConfig = config ? config : "", savedHome = home ? home : "";
  setenv("XDG_CONFIG_HOME", "/cfg/", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/cfg/pelmora/settings");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/u/.config/pelmora/settings");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultSettingsPath(), "/home/u/.config/pelmora/settings");
  unsetenv("HOME");
  EXPECT_EQ(DefaultSettingsPath(), "");
  if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  if (home) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
