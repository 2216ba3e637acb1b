/*
 * Checks that AtomicFile::Write either replaces a file whole or leaves what was there untouched:
 * on an ordinary rewrite, on a write cut short by a size limit, and on a target that is a symbolic
 * link. Tests work in a fresh temporary directory that TearDown removes. The first two also count
 * its entries at the end, so a stray temporary file shows up as a second entry.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/AtomicFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestEngine.h"

using namespace bt;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("atomic-file"); }
  void TearDown() override { fs::remove_all(dir_); }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts whatever lies directly in the directory, so a leftover is noticed without knowing how
  // temporary files are named.
  size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
};

}  // namespace

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
  const fs::path file = dir_ / "1001.json";
  ASSERT_TRUE(AtomicFile::Write(file, std::string_view("first")));
  // Mode 0640 is neither the 0600 nor the 0644 that new files commonly get, so a replacement that
  // forgot to carry the old mode over would show.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(AtomicFile::Write(file, std::string_view("second, longer")));
  EXPECT_EQ(Read(file), "second, longer");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
}

TEST_F(AtomicFileTest, AFullDiskLeavesTheOldFileWhole) {
  const fs::path file = dir_ / "1001.json";
  const std::string old = R"({"tutorialHint":"","root":[]})";
  ASSERT_TRUE(AtomicFile::Write(file, old));
  const std::string bigger(64 * 1024, 'x');
  Result<bool> written = Result<bool>::Fail("not run");
  {
    test::FileSizeLimit full(4096);  // the disk fills after 4 KB
    written = AtomicFile::Write(file, bigger);
  }
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("cannot write " + file.string()), std::string::npos) << written.error();
  EXPECT_EQ(Read(file), old);
  EXPECT_EQ(Entries(), 1u) << "the partial temporary file is removed";
}

TEST_F(AtomicFileTest, NeverWritesThroughASymbolicLink) {
  const fs::path outside = test::MakeTempDir("atomic-outside");
  std::ofstream(outside / "target.json") << "someone else's file";
  fs::create_symlink(outside / "target.json", dir_ / "7001.json");
  // Nothing exists at this link's target, so following the link would create the file; the check
  // on dangling.json below would notice that.
  fs::create_symlink(outside / "dangling.json", dir_ / "7002.json");

  for (const char* name : {"7001.json", "7002.json"}) {
    auto written = AtomicFile::Write(dir_ / name, std::string_view("level"));
    ASSERT_FALSE(written) << name;
    EXPECT_NE(written.error().find("is a symbolic link; not written through it"), std::string::npos) << written.error();
    EXPECT_TRUE(fs::is_symlink(dir_ / name)) << "the link itself is left alone";
  }
  EXPECT_EQ(Read(outside / "target.json"), "someone else's file");
  EXPECT_FALSE(fs::exists(outside / "dangling.json"));
  EXPECT_EQ(AtomicFile::CheckWritable(dir_).value_or(""), dir_.string() + " is not a regular file");
  // An empty result means no objection: a path that does not exist yet may be written.
  EXPECT_FALSE(AtomicFile::CheckWritable(dir_ / "new.json"));
  fs::remove_all(outside);
}
