#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace fs = platform::fs;

namespace {

// Every case works in its own fresh directory under the scratch TMPDIR.
class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  }
  std::string at(const std::string& name) const { return dir + "/" + name; }
  void put(const std::string& name, const std::string& data) {
    ASSERT_TRUE(fs::writeFile(at(name), data));
  }
  std::string dir;
};

TEST_F(FilesTest, ReadFileReturnsWholeContentAcrossChunkBoundaries) {
  // 65,536 is the read chunk: exactly one full chunk, then an empty read.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                           std::size_t{65537}, std::size_t{200001}}) {
    std::string data(size, '\0');
    for (std::size_t index = 0; index < size; ++index) data[index] = static_cast<char>(index * 31 % 251);
    put("chunk", data);
    std::string out = "left over";
    ASSERT_TRUE(fs::readFile(at("chunk"), &out)) << size;
    EXPECT_EQ(out, data) << size;
    EXPECT_EQ(fs::fileSize(at("chunk")), static_cast<std::int64_t>(size));
  }
}

TEST_F(FilesTest, ReadFileFailures) {
  std::string out = "kept";
  EXPECT_FALSE(fs::readFile(at("missing"), &out));
  EXPECT_EQ(out, "kept");  // untouched when the file cannot be opened
  // A directory opens but cannot be read: that is a failure, not an empty file.
  EXPECT_FALSE(fs::readFile(dir, &out));
  EXPECT_FALSE(fs::readFile(at("missing"), nullptr));
}

TEST_F(FilesTest, WriteFileCreatesTruncatesAndReportsFailures) {
  put("save", std::string("long old content\0with a zero", 28));
  ASSERT_TRUE(fs::writeFile(at("save"), ""));
  EXPECT_EQ(fs::fileSize(at("save")), 0);
  ASSERT_TRUE(fs::writeFile(at("save"), "new"));
  std::string out;
  ASSERT_TRUE(fs::readFile(at("save"), &out));
  EXPECT_EQ(out, "new");

  EXPECT_FALSE(fs::writeFile(at("no/such/dir/file"), "x"));
  // A full device accepts the buffered write and fails at the flush: the close
  // must be checked or a lost save would count as written.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_FALSE(fs::writeFile("/dev/full", "abc"));
  }
}

TEST_F(FilesTest, QueriesOnEmptyMissingAndKindsOfPaths) {
  put("file", "12345");
  ASSERT_TRUE(fs::ensureDir(at("sub")));
  ASSERT_EQ(symlink(at("file").c_str(), at("link-file").c_str()), 0);
  ASSERT_EQ(symlink(at("sub").c_str(), at("link-dir").c_str()), 0);
  ASSERT_EQ(symlink(at("gone").c_str(), at("link-gone").c_str()), 0);

  struct Case { std::string path; bool isFile; bool isDir; std::int64_t size; };
  const std::vector<Case> cases = {
      {"", false, false, -1},
      {at("missing"), false, false, -1},
      {at("file"), true, false, 5},
      {at("sub"), false, true, -1},
      {at("link-file"), true, false, 5},   // links are followed
      {at("link-dir"), false, true, -1},
      {at("link-gone"), false, false, -1},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(fs::isFile(entry.path), entry.isFile) << entry.path;
    EXPECT_EQ(fs::isDir(entry.path), entry.isDir) << entry.path;
    EXPECT_EQ(fs::fileSize(entry.path), entry.size) << entry.path;
  }
}

TEST_F(FilesTest, EnsureDirMakesParentsAndRefusesFiles) {
  EXPECT_FALSE(fs::ensureDir(""));
  EXPECT_TRUE(fs::ensureDir(at("a/b/c")));
  EXPECT_TRUE(fs::isDir(at("a/b/c")));
  EXPECT_TRUE(fs::ensureDir(at("a/b/c")));  // existing directory
  EXPECT_TRUE(fs::ensureDir(at("a/b/")));   // trailing slash
  put("plain", "x");
  EXPECT_FALSE(fs::ensureDir(at("plain")));
  EXPECT_FALSE(fs::ensureDir(at("plain/below")));
}

TEST_F(FilesTest, ListDirGivesNamesInByteOrderWithoutRecursion) {
  EXPECT_TRUE(fs::listDir(at("missing")).empty());
  EXPECT_TRUE(fs::listDir("").empty());
  put("b", "");
  put("a", "");
  put("C", "");
  ASSERT_TRUE(fs::ensureDir(at("dir/inner")));
  // Upper case sorts before lower case by byte value; "." and ".." never appear.
  EXPECT_EQ(fs::listDir(dir), (std::vector<std::string>{"C", "a", "b", "dir"}));
  EXPECT_EQ(fs::listDir(at("dir")), (std::vector<std::string>{"inner"}));
}

TEST_F(FilesTest, RemoveFilesAndEmptyDirectoriesOnly) {
  put("file", "x");
  ASSERT_TRUE(fs::ensureDir(at("empty")));
  ASSERT_TRUE(fs::ensureDir(at("full/child")));
  EXPECT_TRUE(fs::remove(at("file")));
  EXPECT_FALSE(fs::isFile(at("file")));
  EXPECT_TRUE(fs::remove(at("empty")));
  EXPECT_FALSE(fs::remove(at("full")));
  EXPECT_TRUE(fs::isDir(at("full")));
  EXPECT_FALSE(fs::remove(at("missing")));
  EXPECT_FALSE(fs::remove(""));
}

TEST_F(FilesTest, ReplaceAtomicSwapsTheTargetInOneStep) {
  put("save.neu", "new state");
  put("save", "old state");
  ASSERT_TRUE(fs::replaceAtomic(at("save.neu"), at("save")));
  std::string out;
  ASSERT_TRUE(fs::readFile(at("save"), &out));
  EXPECT_EQ(out, "new state");
  EXPECT_FALSE(fs::isFile(at("save.neu")));

  // A missing source fails and leaves the target alone.
  EXPECT_FALSE(fs::replaceAtomic(at("save.neu"), at("save")));
  ASSERT_TRUE(fs::readFile(at("save"), &out));
  EXPECT_EQ(out, "new state");
  // So does a target in a directory that does not exist.
  put("other", "x");
  EXPECT_FALSE(fs::replaceAtomic(at("other"), at("nowhere/other")));
  EXPECT_TRUE(fs::isFile(at("other")));
  EXPECT_FALSE(fs::replaceAtomic("", at("save")));
}

TEST_F(FilesTest, ReplaceAtomicWithBareNamesSyncsTheWorkingDirectory) {
  // A target without "/" lives in the working directory, which must be synced.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  ASSERT_TRUE(fs::writeFile("bare.neu", "x"));
  bool moved = fs::replaceAtomic("bare.neu", "bare");
  bool present = fs::isFile("bare");
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(present);
}

TEST_F(FilesTest, SyncFileAndSyncDir) {
  put("file", "data");
  EXPECT_TRUE(fs::syncFile(at("file")));
  EXPECT_FALSE(fs::syncFile(at("missing")));
  EXPECT_FALSE(fs::syncFile(""));
  EXPECT_TRUE(fs::syncDir(dir));
  EXPECT_FALSE(fs::syncDir(at("missing")));
  EXPECT_FALSE(fs::syncDir(at("file")));  // not a directory
}

}  // namespace
