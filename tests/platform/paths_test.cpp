#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"

namespace {

// Sets or clears environment variables for one test and puts them back after.
class EnvGuard {
 public:
  void set(const char* name, const char* value) {
    remember(name);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvGuard() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  void remember(const char* name) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

std::string scratchDir(const char* stem) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/" + stem + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return std::string();
  return pattern;
}

// Gives a candidate directory the font file that marks an asset directory.
void plantProbe(const std::string& directory) {
  ASSERT_TRUE(platform::fs::ensureDir(directory + "/assets/fonts"));
  ASSERT_TRUE(platform::fs::writeFile(directory + "/" + paths::kAssetProbe, "font"));
}

// True when this machine holds assets in one of the fixed places searched
// before the working directory, which would win over a test's own.
bool installedAssets(bool besideTheProgramToo = true) {
  const std::string exe = paths::exeDir();
  for (const std::string& place : {exe + "/../Resources", exe + "/../share/ztVarnolleOstrel",
                                   std::string("/usr/share/ztVarnolleOstrel"),
                                   std::string("/app/share/ztVarnolleOstrel"), exe, exe + "/.."}) {
    if (!besideTheProgramToo && place == exe) continue;
    if (platform::fs::isFile(place + "/" + paths::kAssetProbe)) return true;
  }
  return false;
}

// The first test to touch the cached directories, so they see the scratch
// environment the test entry set up.
TEST(Paths, DataAndCacheDirsAreMadeOnceUnderXdgDirs) {
  const std::string dataHome = std::getenv("XDG_DATA_HOME");
  const std::string cacheHome = std::getenv("XDG_CACHE_HOME");
  EXPECT_EQ(paths::dataDir(), dataHome + "/ztVarnolleOstrel");
  EXPECT_EQ(paths::cacheDir(), cacheHome + "/ztVarnolleOstrel");
  EXPECT_TRUE(platform::fs::isDir(paths::dataDir()));
  EXPECT_TRUE(platform::fs::isDir(paths::cacheDir()));

  // Decided once: a later change of the environment has no effect.
  EnvGuard env;
  env.set("XDG_DATA_HOME", "/elsewhere");
  env.set("XDG_CACHE_HOME", "/elsewhere");
  EXPECT_EQ(paths::dataDir(), dataHome + "/ztVarnolleOstrel");
  EXPECT_EQ(paths::cacheDir(), cacheHome + "/ztVarnolleOstrel");
}

TEST(Paths, DataAndCacheDirsFollowXdgThenHome) {
  struct Case { const char* xdgData; const char* xdgCache; const char* home; const char* data; const char* cache; };
  const Case cases[] = {
      {"/x/data", "/x/cache", "/h", "/x/data/ztVarnolleOstrel", "/x/cache/ztVarnolleOstrel"},
      {nullptr, nullptr, "/h", "/h/.local/share/ztVarnolleOstrel", "/h/.cache/ztVarnolleOstrel"},
      {"", "", "/h", "/h/.local/share/ztVarnolleOstrel", "/h/.cache/ztVarnolleOstrel"},
      // Relative XDG values are invalid by the XDG rules and ignored.
      {"rel/data", "rel/cache", "/h", "/h/.local/share/ztVarnolleOstrel", "/h/.cache/ztVarnolleOstrel"},
      // No home at all: the working directory is the base.
      {nullptr, nullptr, nullptr, "./.local/share/ztVarnolleOstrel", "./.cache/ztVarnolleOstrel"},
      {nullptr, nullptr, "", "./.local/share/ztVarnolleOstrel", "./.cache/ztVarnolleOstrel"},
  };
  for (const Case& entry : cases) {
    EnvGuard env;
    env.set("XDG_DATA_HOME", entry.xdgData);
    env.set("XDG_CACHE_HOME", entry.xdgCache);
    env.set("HOME", entry.home);
    EXPECT_EQ(paths::findDataDir(), entry.data);
    EXPECT_EQ(paths::findCacheDir(), entry.cache);
  }
}

TEST(Paths, ExeDirIsTheAbsoluteDirectoryOfThisProgram) {
  std::string directory = paths::exeDir();
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory[0], '/');
  EXPECT_NE(directory.back(), '/');
  EXPECT_TRUE(platform::fs::isFile(directory + "/test_platform_paths_test"));
  std::error_code error;
  EXPECT_EQ(std::filesystem::canonical("/proc/self/exe", error).parent_path().string(), directory);
}

TEST(Paths, AssetCandidatesInSearchOrder) {
  const std::string exe = paths::exeDir();
  {
    EnvGuard env;
    env.set("SNAP", "/snap/game/7");
    env.set("APPDIR", "/tmp/.mount_game");
    env.set("ZTOSTREL_ASSET_DIR", "/opt/assets/");
    EXPECT_EQ(paths::assetCandidates(), (std::vector<std::string>{
        "/snap/game/7/usr/share/ztVarnolleOstrel", "/tmp/.mount_game/usr/share/ztVarnolleOstrel",
        "/opt/assets/", exe + "/../Resources", exe + "/../share/ztVarnolleOstrel",
        "/usr/share/ztVarnolleOstrel", "/app/share/ztVarnolleOstrel", exe, exe + "/..", "."}));
  }
  {
    // Empty variables are no candidates at all.
    EnvGuard env;
    env.set("SNAP", "");
    env.set("APPDIR", nullptr);
    env.set("ZTOSTREL_ASSET_DIR", "");
    EXPECT_EQ(paths::assetCandidates(), (std::vector<std::string>{
        exe + "/../Resources", exe + "/../share/ztVarnolleOstrel", "/usr/share/ztVarnolleOstrel",
        "/app/share/ztVarnolleOstrel", exe, exe + "/..", "."}));
  }
}

TEST(Paths, AssetSearchTakesTheFirstCandidateHoldingTheFont) {
  const std::string root = scratchDir("assets");
  ASSERT_FALSE(root.empty());
  const std::string snap = root + "/snap";
  const std::string override = root + "/override";
  const std::string bare = root + "/bare";
  plantProbe(snap + "/usr/share/ztVarnolleOstrel");
  plantProbe(override);
  ASSERT_TRUE(platform::fs::ensureDir(bare + "/assets/fonts"));  // no font file

  EnvGuard env;
  env.set("SNAP", snap.c_str());
  env.set("APPDIR", bare.c_str());
  env.set("ZTOSTREL_ASSET_DIR", override.c_str());
  EXPECT_EQ(paths::findAssetDir(), snap + "/usr/share/ztVarnolleOstrel");

  env.set("SNAP", nullptr);
  env.set("APPDIR", nullptr);
  // The override is used unchanged, not normalised.
  env.set("ZTOSTREL_ASSET_DIR", (override + "/.").c_str());
  EXPECT_EQ(paths::findAssetDir(), override + "/.");

  // An override without the font is passed over and the search goes on, here
  // down to the working directory.
  env.set("ZTOSTREL_ASSET_DIR", bare.c_str());
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(override.c_str()), 0);
  std::string found = paths::findAssetDir();
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_NE(found, bare);
  if (!installedAssets()) {
    EXPECT_EQ(found, ".");
  }

  std::error_code error;
  std::filesystem::remove_all(root, error);
}

TEST(Paths, NoCandidateFallsBackToTheExecutableDirectory) {
  const std::string exe = paths::exeDir();
  // The build puts the fonts beside the test programs; that candidate is the
  // fallback itself, so the answer is the same. Assets installed elsewhere
  // would win over it.
  if (installedAssets(false)) GTEST_SKIP() << "this machine has the game's assets installed";
  const std::string empty = scratchDir("nowhere");
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(empty.c_str()), 0);  // so "." holds no font either
  EnvGuard env;
  env.set("SNAP", nullptr);
  env.set("APPDIR", nullptr);
  env.set("ZTOSTREL_ASSET_DIR", (empty + "/missing").c_str());
  std::string found = paths::findAssetDir();
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(found, exe);
  platform::fs::remove(empty);
}

TEST(Paths, AssetJoinsWithoutNormalising) {
  const std::string& directory = paths::assetDir();
  EXPECT_EQ(paths::asset("assets/fonts"), directory + "/assets/fonts");
  EXPECT_EQ(paths::asset("THIRD_PARTY_LICENSES.txt"), directory + "/THIRD_PARTY_LICENSES.txt");
  EXPECT_EQ(paths::asset("a/../b"), directory + "/a/../b");
  EnvGuard env;
  env.set("ZTOSTREL_ASSET_DIR", "/changed");
  EXPECT_EQ(&paths::assetDir(), &directory);
  EXPECT_EQ(paths::assetDir(), directory);
}

}  // namespace
