/*
 * Runs the pack commands in-process against real files in a temporary folder and checks exit
 * codes, both output streams and the files left behind. Some packs come from the build command or
 * the encoder; others are written byte by byte to reach states such as a negative count or a pair
 * cut short. Several tests also capture the game's log, because the pack code reports missing ids
 * and count mismatches there and not on the tool's streams.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "format/LevelPack.h"
#include "tests/support/TestEngine.h"
#include "tools/pack/PackTool.h"

using namespace bt;
namespace fs = std::filesystem;

namespace {

class PackTool : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("pack-tool"); }
  void TearDown() override { fs::remove_all(dir_); }

  // Both streams are emptied first, so expectations see the output of the latest call only.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunPackTool(args, out_, err_);
  }
  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Goes around the build command, so tests can store keys such as "../escaped". The count written
  // equals the number of pairs. A failed ASSERT here leaves this helper, not the test that called
  // it.
  void WritePack(const fs::path& file, const std::vector<LevelPackPair>& pairs) {
    auto bytes = LevelPack::Encode(static_cast<int32_t>(pairs.size()), pairs);
    ASSERT_TRUE(bytes);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), static_cast<long>(bytes->size()));
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

}  // namespace

// 1002 is left out on purpose: a gap in the range must be logged but must not fail the build.
TEST_F(PackTool, BuildListAndExtractRoundTripTheDocuments) {
  Write(dir_ / "src/1001.json", R"({"tutorialHint":"tutorial_1","root":[]})");
  Write(dir_ / "src/1003.json", R"({"tutorialHint":"关卡","root":[]})");
  const std::string pack = (dir_ / "OfficialJson.bytes").string();

  LogCapture log;
  ASSERT_EQ(Run({"build", (dir_ / "src").string(), "1001", "1003", pack}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "packed 2 of 3 levels into " + pack + "\n");
  EXPECT_EQ(log.Count("<color=red>备份文件不存在:</color>1002"), 1u);

  ASSERT_EQ(Run({"list", pack}), 0) << err_.str();
  // Sizes are compared in bytes, not characters; the Chinese hint in 1003 takes three bytes per
  // character in UTF-8.
  const auto size = [&](const char* name) { return std::to_string(fs::file_size(dir_ / "src" / name)); };
  // Positions run 0 and 1 without a hole for 1002, while the stored count remains 3, the width of
  // the range.
  EXPECT_EQ(out_.str(), "0\t1001\t" + size("1001.json") + " bytes\n1\t1003\t" + size("1003.json") +
                            " bytes\ncount 3, levels 2\n");
  EXPECT_EQ(log.Count("Length:3:实际长度：2 "), 1u);

  ASSERT_EQ(Run({"extract", pack, (dir_ / "out").string()}), 0) << err_.str();
  EXPECT_EQ(Read(dir_ / "out/1001.json"), Read(dir_ / "src/1001.json"));
  EXPECT_EQ(Read(dir_ / "out/1003.json"), Read(dir_ / "src/1003.json"));
  EXPECT_FALSE(fs::exists(dir_ / "out/1002.json"));
}

TEST_F(PackTool, ExtractNeverWritesOutsideTheFolderNorOverExistingFiles) {
  const fs::path pack = dir_ / "evil.bytes";
  // The one good key sits at position 2 between bad ones, which shows that a refusal does not end
  // the loop and that messages give positions in the pack.
  WritePack(pack, {{"../escaped", "x"}, {"sub/dir", "y"}, {"1001", "z"}, {"..", "w"}});
  const fs::path out = dir_ / "out";
  EXPECT_EQ(Run({"extract", pack.string(), out.string()}), 1);
  EXPECT_FALSE(fs::exists(dir_ / "escaped.json"));
  EXPECT_FALSE(fs::exists(out / "sub"));
  EXPECT_EQ(Read(out / "1001.json"), "z");
  EXPECT_NE(err_.str().find("refusing key \"../escaped\" at 0: not a plain file name"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("refusing key \"sub/dir\" at 1"), std::string::npos);
  EXPECT_NE(err_.str().find("refusing key \"..\" at 3"), std::string::npos);

  Write(out / "1001.json", "edited by hand");
  WritePack(pack, {{"1001", "from pack"}});
  // The same pack is extracted twice over a changed file: first it must be left alone with exit
  // code 1, then --force must replace it.
  EXPECT_EQ(Run({"extract", pack.string(), out.string()}), 1);
  EXPECT_EQ(Read(out / "1001.json"), "edited by hand");
  EXPECT_EQ(Run({"extract", pack.string(), out.string(), "--force"}), 0);
  EXPECT_EQ(Read(out / "1001.json"), "from pack");
}

TEST_F(PackTool, BadCommandLinesExplainThemselves) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  const std::string folder = dir_.string();
  // The codes separate a bad command line (2) from a missing file or folder (1). In the last case
  // the pack is missing too, yet the code is 2, because the arguments are checked before the pack
  // is opened.
  const Case cases[] = {
      {{}, 2, "usage: brimtide-pack build"},
      {{"pack"}, 2, "unknown command \"pack\""},
      {{"build", folder, "1001"}, 2, "usage:"},
      {{"build", folder, "10x1", "1002", "o.bytes"}, 2, "level ids must be whole numbers"},
      {{"build", folder, "1003", "1001", "o.bytes"}, 2, "the last id 1001 is below the first id 1003"},
      {{"build", folder + "/nowhere", "1001", "1002", "o.bytes"}, 1, "no such folder"},
      {{"list", folder + "/none.bytes"}, 1, "cannot open file"},
      {{"extract", folder + "/none.bytes", folder, "--overwrite"}, 2, "usage:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.code) << err_.str();
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
  Write(dir_ / "empty.bytes", "");
  EXPECT_EQ(Run({"list", (dir_ / "empty.bytes").string()}), 1);
  EXPECT_NE(err_.str().find("is empty"), std::string::npos);
}

TEST_F(PackTool, PacksWithoutLevelsFailToListWithAReason) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // The count is stored with its lowest byte first, so fc ff ff ff reads as -4 and 00 00 00 80 as
  // -2147483648. The strings need explicit lengths because a zero byte would otherwise end them.
  const Case cases[] = {
      {"one.bytes", std::string("\x01", 1), "is 1 bytes long, too short for a level pack"},
      {"two.bytes", std::string("\x01\x00", 2), "is 2 bytes long"},
      {"three.bytes", std::string("\x01\x00\x00", 3), "is 3 bytes long"},
      {"negative.bytes", std::string("\xfc\xff\xff\xff\x04" "1001\x02{}", 11), "has a negative level count (-4)"},
      {"minimum.bytes", std::string("\x00\x00\x00\x80", 4), "has a negative level count (-2147483648)"},
  };
  for (const Case& c : cases) {
    Write(dir_ / c.name, c.bytes);
    // Both commands must fail alike, with the reason on err and nothing on out.
    for (const char* command : {"list", "extract"}) {
      std::vector<std::string> args{command, (dir_ / c.name).string()};
      if (args[0] == "extract") args.push_back((dir_ / "out").string());
      EXPECT_EQ(Run(args), 1) << c.name << " " << command;
      EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.name << ": " << err_.str();
      EXPECT_EQ(out_.str(), "") << c.name;
    }
  }
  // Extract reads the pack before it creates the target folder, so a rejected pack leaves no
  // folder behind.
  EXPECT_FALSE(fs::exists(dir_ / "out"));

  // A count of zero is an empty pack, not a damaged one.
  Write(dir_ / "zero.bytes", std::string(4, '\0'));
  EXPECT_EQ(Run({"list", (dir_ / "zero.bytes").string()}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "count 0, levels 0\n");
}

TEST_F(PackTool, AHugeCountWithACutPairListsWhatIsThereWithTenLinesOfComplaintAndFails) {
  // Count 2,147,483,647, one pair, then a pair cut short: before, the reader
  // retried the cut read at every index and printed a million lines in 30 s.
  std::string bytes("\xff\xff\xff\x7f\x04" "1001\x02{}\x04" "1002\xe8\x07{", 18);
  Write(dir_ / "huge.bytes", bytes);
  LogCapture log;
  ASSERT_EQ(Run({"list", (dir_ / "huge.bytes").string()}), 1) << "the cut pair is damage";
  EXPECT_EQ(out_.str(), "0\t1001\t2 bytes\ncount 2147483647, levels 1\n");
  // The 18 bytes are 4 of count, 8 for the whole pair (04, "1001", 02, "{}") and 6 of the next one
  // (04, "1002", e8). Those last 6 are the stray bytes named here.
  EXPECT_NE(err_.str().find("is damaged: 6 bytes after the last whole level"), std::string::npos) << err_.str();
  EXPECT_EQ(log.Count("Length:2147483647:实际长度："), 11u);
  // The total equals the count above, so nothing else was logged, and the log does not grow with
  // the huge count.
  EXPECT_EQ(log.Entries().size(), 11u);
}

TEST_F(PackTool, BuildRefusesARangeOfMoreThanTenThousandIds) {
  Write(dir_ / "src/1001.json", "{}");
  const fs::path pack = dir_ / "big.bytes";
  LogCapture log;
  // 5000000 - 1001 + 1 gives the 4999000 ids in the message. The document for 1001 exists, so the
  // refusal is due to the range and not to an empty folder.
  EXPECT_EQ(Run({"build", (dir_ / "src").string(), "1001", "5000000", pack.string()}), 2);
  EXPECT_NE(err_.str().find("the range 1001..5000000 holds 4999000 level ids; at most 10000 are taken at once"),
            std::string::npos)
      << err_.str();
  EXPECT_TRUE(log.Entries().empty()) << "refused before any id is looked up";
  EXPECT_FALSE(fs::exists(pack));
}

TEST_F(PackTool, ExtractNeverWritesThroughASymbolicLink) {
  const fs::path pack = dir_ / "levels.bytes";
  WritePack(pack, {{"7001", "new 7001"}, {"7002", "new 7002"}, {"7003", "new 7003"}});
  const fs::path out = dir_ / "out";
  const fs::path outside = dir_ / "outside";
  Write(outside / "victim.json", "not the pack's to touch");
  fs::create_directories(out);
  // One link leads to an existing file and the other to none. A check that followed links would
  // take the second name as free and create the file outside.
  fs::create_symlink(outside / "victim.json", out / "7001.json");
  fs::create_symlink(outside / "created.json", out / "7002.json");  // dangling

  // Without --force the message must still be the one about links, so the link check has to run
  // before the check for existing files.
  for (bool force : {false, true}) {
    std::vector<std::string> args{"extract", pack.string(), out.string()};
    if (force) args.push_back("--force");
    EXPECT_EQ(Run(args), 1) << "force " << force;
    EXPECT_NE(err_.str().find((out / "7001.json").string() + " is a symbolic link; not written through it"),
              std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find((out / "7002.json").string() + " is a symbolic link"), std::string::npos) << err_.str();
    EXPECT_EQ(Read(outside / "victim.json"), "not the pack's to touch");
    EXPECT_FALSE(fs::exists(outside / "created.json"));
    EXPECT_TRUE(fs::is_symlink(out / "7001.json"));
    EXPECT_TRUE(fs::is_symlink(out / "7002.json"));
    EXPECT_EQ(Read(out / "7003.json"), "new 7003");
    // Removed so that the round with --force has to write it anew for the read above to succeed.
    fs::remove(out / "7003.json");
  }
}
