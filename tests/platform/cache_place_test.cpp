// The cache's place on the host: its root from the environment, and one
// folder in it for each working folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/platform.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// An environment variable set (or unset, with nullopt) while the object
// lives, then put back.
struct Setting {
  Setting(const char* key, std::optional<std::string> value) : name(key) {
    if (const char* now = std::getenv(key)) was = now;
    if (value)
      setenv(key, value->c_str(), 1);
    else
      unsetenv(key);
  }
  ~Setting() {
    if (was)
      setenv(name, was->c_str(), 1);
    else
      unsetenv(name);
  }
  const char* name;
  std::optional<std::string> was;
};

TEST(CachePlace, TheRootComesFromTheEnvironment) {
  struct Case {
    std::optional<std::string> pelmora, xdg, home;
    const char* root;
  };
  const Case cases[] = {
      {"/scratch/cache", "/x", "/home/u", "/scratch/cache"},
      {"/scratch/cache/", std::nullopt, std::nullopt, "/scratch/cache"},
      {std::nullopt, "/x/cache", "/home/u", "/x/cache/pelmora"},
      {std::nullopt, std::nullopt, "/home/u", "/home/u/.cache/pelmora"},
      // A setting that is no absolute path is passed over.
      {"relative", "also/relative", "/home/u", "/home/u/.cache/pelmora"},
      {"", "", "", ""},
      {std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    Setting pelmora("PELMORA_CACHE", c.pelmora), xdg("XDG_CACHE_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(CacheRoot(), c.root) << c.pelmora.value_or("-") << " " << c.xdg.value_or("-") << " "
                                   << c.home.value_or("-");
  }
}

TEST(CachePlace, EachFolderHasAFolderOfItsOwn) {
  const std::string pics = CacheFolderName("/home/u/My Pics");
  // Its own name, its blank made plain, then 16 hex digits.
  ASSERT_EQ(pics.size(), std::string("My_Pics-").size() + 16);
  EXPECT_EQ(pics.substr(0, 8), "My_Pics-");
  EXPECT_EQ(pics.find_first_not_of("0123456789abcdef", 8), std::string::npos);
  EXPECT_EQ(CacheFolderName("/home/u/My Pics"), pics);
  // The same name in another folder is another folder.
  EXPECT_NE(CacheFolderName("/mnt/u/My Pics"), pics);
  EXPECT_EQ(CacheFolderName("/mnt/u/My Pics").substr(0, 8), "My_Pics-");
  // A long name is cut, a dot first is made plain, the root has a name.
  EXPECT_EQ(CacheFolderName("/" + std::string(100, 'a')).size(), 32u + 1 + 16);
  EXPECT_EQ(CacheFolderName("/home/.hidden").substr(0, 8), "_hidden-");
  EXPECT_EQ(CacheFolderName("/").substr(0, 5), "root-");
}

TEST(CachePlace, TheWorkingFoldersCacheIsMadeForTheUserAlone) {
  TempDir dir;
  Setting pelmora("PELMORA_CACHE", dir.path + "/deep/cache");
  const std::string folder = WorkingFolderCache();
  EXPECT_EQ(folder, dir.path + "/deep/cache/" + CacheFolderName(fs::canonical(dir.path).string()));
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A file where a folder should be: no cache.
  WriteFileText("plain", "x");
  Setting file("PELMORA_CACHE", dir.path + "/plain");
  EXPECT_EQ(WorkingFolderCache(), "");
}

}  // namespace
