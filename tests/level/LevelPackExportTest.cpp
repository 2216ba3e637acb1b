/*
 * Exports folders of numbered JSON documents into level packs and checks the file, the returned
 * ids and the log. The fixture's temporary folder holds both input and output: Save fills it,
 * LevelPackExport::Export packs an inclusive id range, and ReadPack parses the result with
 * LevelPack::Read. The header count is the size of the range rather than the number of pairs, so a
 * pack with gaps makes the reader log as well; tests that count log lines depend on whether the
 * export or the read came first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "format/LevelPack.h"
#include "format/LevelPackExport.h"
#include "tests/support/TestEngine.h"

using namespace bt;
namespace fs = std::filesystem;

namespace {

class LevelPackExportTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("pack-export"); }
  void TearDown() override { fs::remove_all(dir_); }
  void Save(int id, const std::string& text) { std::ofstream(dir_ / (std::to_string(id) + ".json")) << text; }
  LevelPackContents ReadPack(const fs::path& file) {
    auto bytes = Resources::ReadFile(file);
    EXPECT_TRUE(bytes);
    return LevelPack::Read(*bytes);
  }
  fs::path dir_;
};

}  // namespace

TEST_F(LevelPackExportTest, RangeWithAGapWritesTheRangeCountAndThePresentPairs) {
  Save(1001, R"({"tutorialHint":"","root":[]})");
  Save(1002, "\xEF\xBB\xBF{\"root\":[]}");  // saved by a tool that adds a byte-order mark
  // An empty document still counts as present: 1004 gets a pair with an empty string, while 1003,
  // which has no file, gets no pair.
  Save(1004, "");
  const fs::path out = dir_ / "OfficialJson/OfficialJson202401311545.bytes";

  LogCapture log;
  auto exported = LevelPackExport::Export(dir_, 1001, 1004, out);
  ASSERT_TRUE(exported) << exported.error();
  EXPECT_EQ(*exported, (std::vector<int>{1001, 1002, 1004}));
  EXPECT_EQ(log.Count("<color=red>备份文件不存在:</color>1003"), 1u);
  EXPECT_EQ(log.Count("<color=green>导出数据成功</color>" + out.string() + " 导出关卡：1001,1002,1004,"), 1u);

  log.Clear();
  auto pack = ReadPack(out);
  // 1001..1004 spans four ids though three pairs follow; the reader reports the shortfall at index
  // 3.
  EXPECT_EQ(pack.count, 4);
  ASSERT_EQ(pack.entries.size(), 3u);
  EXPECT_EQ(pack.entries[1].key, "1002");
  EXPECT_EQ(pack.entries[1].json, "{\"root\":[]}");
  EXPECT_EQ(pack.entries[2].key, "1004");
  // The position counts the pairs in the pack, so 1004 is at 2 although it is the fourth id of the
  // range.
  EXPECT_EQ(pack.entries[2].jsonIndex, 2);
  EXPECT_EQ(pack.entries[2].json, "");
  EXPECT_EQ(log.Count("Length:4:实际长度：3 "), 1u);
}

TEST_F(LevelPackExportTest, EmptyOrReversedRangeWritesOnlyTheCountAndNoSuccessMessage) {
  struct Case {
    int first, last;
    int32_t count;
  };
  // The count is last - first + 1 and is not clamped at zero: 1000 - 1001 + 1 = 0 and 990 - 1001 +
  // 1 = -10. The first range is the right way round but has no documents.
  for (const Case& c : {Case{1001, 1003, 3}, Case{1001, 1000, 0}, Case{1001, 990, -10}}) {
    const fs::path out = dir_ / ("pack" + std::to_string(c.last) + ".bytes");
    LogCapture log;
    auto exported = LevelPackExport::Export(dir_, c.first, c.last, out);
    ASSERT_TRUE(exported) << exported.error();
    EXPECT_TRUE(exported->empty());
    EXPECT_EQ(log.Count("导出数据成功"), 0u);
    auto pack = ReadPack(out);
    EXPECT_EQ(pack.count, c.count);
    EXPECT_TRUE(pack.entries.empty());
    EXPECT_EQ(fs::file_size(out), 4u);
  }
}

TEST_F(LevelPackExportTest, ExportReplacesAnEarlierPackOfTheSameName) {
  const fs::path out = dir_ / "OfficialJson.bytes";
  Save(1001, "first");
  ASSERT_TRUE(LevelPackExport::Export(dir_, 1001, 1001, out));
  Save(1001, "second");
  ASSERT_TRUE(LevelPackExport::Export(dir_, 1001, 1001, out));
  auto pack = ReadPack(out);
  ASSERT_EQ(pack.entries.size(), 1u);
  EXPECT_EQ(pack.entries[0].json, "second");
  // No partly written file may stay beside the pack once the export has succeeded.
  EXPECT_FALSE(fs::exists(dir_ / "OfficialJson.bytes.part"));
}

TEST_F(LevelPackExportTest, UnwritablePlaceIsAnErrorNotASilentSuccess) {
  Save(1001, "{}");
  std::ofstream(dir_ / "plainfile") << "x";
  auto exported = LevelPackExport::Export(dir_, 1001, 1001, dir_ / "plainfile/pack.bytes");
  ASSERT_FALSE(exported);
  EXPECT_NE(exported.error().find("cannot create"), std::string::npos) << exported.error();
}

// "brimtide-pack build … 1001 5000000" and the editor's export to 3001000 used
// to look up every id and log each missing one: minutes and megabytes of log.
TEST_F(LevelPackExportTest, RangesAreBoundedAndMissingDocumentsLoggedTenAtATime) {
  struct Case {
    int first, last;
    const char* refusal;  // nullptr: taken
  };
  // From the lowest to the highest int there are 2^32 ids, so the size needs 64 bits; reversed it
  // is -4294967294, which does not fit the int32 count. 1001..11000 holds exactly 10000 and is
  // taken. Keep it last: the cases share one output name, and a refused case checks that no such
  // file exists.
  const Case cases[] = {
      {1001, 3001000, "the range 1001..3001000 holds 3000000 level ids; at most 10000 are taken at once"},
      {1001, 11001, "the range 1001..11001 holds 10001 level ids"},
      {-2147483647 - 1, 2147483647, "holds 4294967296 level ids"},
      {2147483647, -2147483647 - 1, "too far reversed for a level pack"},
      {1001, 11000, nullptr},
  };
  for (const Case& c : cases) {
    const fs::path out = dir_ / "range.bytes";
    LogCapture log;
    auto exported = LevelPackExport::Export(dir_, c.first, c.last, out);
    if (c.refusal) {
      ASSERT_FALSE(exported) << c.first << ".." << c.last;
      EXPECT_NE(exported.error().find(c.refusal), std::string::npos) << exported.error();
      EXPECT_TRUE(log.Entries().empty());
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    ASSERT_TRUE(exported) << exported.error();
    EXPECT_EQ(ReadPack(out).count, 10000);
    ASSERT_EQ(log.Count("<color=red>备份文件不存在:</color>"), 11u);
    // The tenth missing id is 1001 + 9 = 1010, and the other 9990 share the next entry. The fixed
    // indices hold because the export logs before ReadPack adds its own lines.
    EXPECT_EQ(log.Entries()[9].text, "<color=red>备份文件不存在:</color>1010");
    EXPECT_EQ(log.Entries()[10].text, "<color=red>备份文件不存在:</color>… 9990 more missing, not logged one by one");
  }
}

TEST_F(LevelPackExportTest, ASymbolicLinkInPlaceOfThePackIsRefused) {
  Save(1001, "{}");
  const fs::path outside = test::MakeTempDir("pack-export-outside");
  std::ofstream(outside / "victim") << "keep me";
  fs::create_symlink(outside / "victim", dir_ / "linked.bytes");
  // This link's target does not exist: writing through the link would create it, and fs::exists on
  // the link reports false.
  fs::create_symlink(outside / "created", dir_ / "dangling.bytes");
  for (const char* name : {"linked.bytes", "dangling.bytes"}) {
    auto exported = LevelPackExport::Export(dir_, 1001, 1001, dir_ / name);
    ASSERT_FALSE(exported) << name;
    EXPECT_NE(exported.error().find("is a symbolic link"), std::string::npos) << exported.error();
  }
  std::ifstream in(outside / "victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  EXPECT_FALSE(fs::exists(outside / "created"));
  fs::remove_all(outside);
}
