#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "level/format/LevelPack.h"
#include "level/format/PackStream.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

// Builds pack bytes field by field, so a test can write what the writer never would.
struct PackBytes {
  PackWriter out;
  explicit PackBytes(int32_t count) { out.WriteInt32(count); }
  PackBytes& Pair(const std::string& key, const std::string& json) {
    EXPECT_TRUE(out.WriteString(key));
    EXPECT_TRUE(out.WriteString(json));
    return *this;
  }
  std::vector<uint8_t> Bytes() const { return out.Bytes(); }
};

const std::string kDocA = R"({"tutorialHint":"","root":[{"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"","type":"Duck"}]})";
const std::string kDocB = R"({"tutorialHint":"tutorial_1","root":[]})";

std::vector<std::pair<std::string, int>> KeysAndPositions(const LevelPackContents& pack) {
  std::vector<std::pair<std::string, int>> out;
  for (auto& e : pack.entries) out.emplace_back(e.key, e.jsonIndex);
  return out;
}

using KP = std::vector<std::pair<std::string, int>>;

}  // namespace

TEST(LevelPackFormat, StringsCarryAVarintByteLength) {
  struct Case {
    size_t length;
    std::vector<uint8_t> prefix;
  };
  const Case cases[] = {{0, {0x00}}, {1, {0x01}}, {127, {0x7f}}, {128, {0x80, 0x01}}, {300, {0xac, 0x02}},
                        {16384, {0x80, 0x80, 0x01}}};
  for (const Case& c : cases) {
    PackWriter w;
    ASSERT_TRUE(w.WriteString(std::string(c.length, 'x')));
    std::vector<uint8_t> head(w.Bytes().begin(), w.Bytes().begin() + static_cast<long>(c.prefix.size()));
    EXPECT_EQ(head, c.prefix) << "length " << c.length;
    EXPECT_EQ(w.Bytes().size(), c.prefix.size() + c.length);
    PackReader r(w.Bytes());
    auto back = r.ReadString();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), c.length);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(LevelPackFormat, EncodedPackStartsWithLittleEndianCountAndReadsBackInOrder) {
  const std::string chinese = R"({"tutorialHint":"关卡","root":[]})";
  const std::string longDoc = "{\"root\":[" + std::string(500, ' ') + "]}";
  auto bytes = LevelPack::Encode(258, {{"1001", kDocA}, {"1002", chinese}, {"1003", longDoc}});
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->begin() + 9),
            (std::vector<uint8_t>{0x02, 0x01, 0x00, 0x00, 0x04, '1', '0', '0', '1'}));

  LogCapture log;
  auto pack = LevelPack::Read(*bytes);
  EXPECT_EQ(pack.count, 258);
  EXPECT_EQ(KeysAndPositions(pack), (KP{{"1001", 0}, {"1002", 1}, {"1003", 2}}));
  EXPECT_EQ(pack.entries[0].json, kDocA);
  EXPECT_EQ(pack.entries[1].json, chinese);
  EXPECT_EQ(pack.entries[2].json, longDoc);
  EXPECT_EQ(log.Count("Length:258:实际长度："), 255u);  // one per missing tail pair
}

TEST(LevelPackFormat, WriterRefusesAnEmptyKey) {
  auto bytes = LevelPack::Encode(1, {{"", kDocA}});
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error(), "a level pack key must not be empty");
}

TEST(LevelPackReading, CountBeyondThePairsLoadsThePairsAndLogsOneLengthLinePerMissingPair) {
  LogCapture log;
  auto pack = LevelPack::Read(PackBytes(3).Pair("1001", kDocA).Pair("1002", kDocB).Bytes());
  EXPECT_EQ(KeysAndPositions(pack), (KP{{"1001", 0}, {"1002", 1}}));
  ASSERT_EQ(log.Count("Length:"), 1u);
  EXPECT_EQ(log.Entries().back().text.rfind("Length:3:实际长度：2 ", 0), 0u) << log.Entries().back().text;
  EXPECT_EQ(log.Entries().back().level, LogLevel::Error);
}

TEST(LevelPackReading, DuplicateKeyKeepsTheFirstDocumentAndStillTakesItsPosition) {
  LogCapture log;
  auto pack = LevelPack::Read(PackBytes(3).Pair("1001", kDocA).Pair("1001", kDocB).Pair("1002", kDocB).Bytes());
  EXPECT_EQ(KeysAndPositions(pack), (KP{{"1001", 0}, {"1002", 2}}));
  EXPECT_EQ(pack.entries[0].json, kDocA);
  EXPECT_EQ(log.Count("<color=red>key 重复:1001</color>"), 1u);
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(LevelPackReading, EmptyKeySkipsItsPairSoTheNextPairStillReads) {
  LogCapture log;
  auto pack = LevelPack::Read(PackBytes(3).Pair("1001", kDocA).Pair("", kDocB).Pair("1003", kDocB).Bytes());
  EXPECT_EQ(KeysAndPositions(pack), (KP{{"1001", 0}, {"1003", 2}}));
  EXPECT_EQ(pack.entries[1].json, kDocB);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].text, "<color=red>内置关卡数据读取失败:</color>");
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
}

TEST(LevelPackReading, DamagedDataCostsLogLinesNeverACrash) {
  {
    // A key length whose varint runs past five bytes.
    std::vector<uint8_t> bytes = {0x02, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01};
    LogCapture log;
    auto pack = LevelPack::Read(bytes);
    EXPECT_TRUE(pack.entries.empty());
    EXPECT_EQ(log.Count("Length:2:实际长度：0 malformed string length in the level pack"), 1u);
    EXPECT_EQ(log.Count("Length:2:实际长度：1 "), 1u);
  }
  {
    // A document length of 1000 with one byte left.
    std::vector<uint8_t> bytes = {0x01, 0, 0, 0, 0x04, '1', '0', '0', '1', 0xe8, 0x07, '{'};
    LogCapture log;
    auto pack = LevelPack::Read(bytes);
    EXPECT_TRUE(pack.entries.empty());
    EXPECT_EQ(log.Count("Length:1:实际长度：0 read past the end of the level pack"), 1u);
  }
  {
    LogCapture log;
    auto pack = LevelPack::Read(std::vector<uint8_t>{0x05, 0x00});
    EXPECT_EQ(pack.count, 0);
    EXPECT_TRUE(pack.entries.empty());
    EXPECT_EQ(log.Count("level pack of 2 bytes holds no level count"), 1u);
  }
  {
    // A damaged count of two billion with logging off returns at once.
    auto bytes = PackBytes(0x7fffffff).Pair("1001", kDocA).Bytes();
    const bool was = Log::Enabled();
    Log::SetEnabled(false);
    auto pack = LevelPack::Read(bytes);
    Log::SetEnabled(was);
    EXPECT_EQ(pack.entries.size(), 1u);
  }
  {
    LogCapture log;
    auto pack = LevelPack::Read(PackBytes(-4).Pair("1001", kDocA).Bytes());
    EXPECT_TRUE(pack.entries.empty());
    EXPECT_TRUE(log.Entries().empty());
  }
}

TEST(LevelPackReading, LoadsTheBuiltInResourceOnlyWhenItHoldsBytes) {
  const auto savedRoot = Resources::Root();
  const auto dir = test::MakeTempDir("pack-resource");
  Resources::SetRoot(dir);
  std::filesystem::create_directories(dir / "LevelConfig");
  LogCapture log;

  EXPECT_FALSE(LevelPack::Load());  // missing
  std::ofstream(dir / "LevelConfig/OfficialJson.bytes", std::ios::binary).close();
  EXPECT_FALSE(LevelPack::Load());  // empty
  auto bytes = PackBytes(1).Pair("1001", kDocA).Bytes();
  std::ofstream(dir / "LevelConfig/OfficialJson.bytes", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  auto pack = LevelPack::Load();
  ASSERT_TRUE(pack);
  EXPECT_EQ(KeysAndPositions(*pack), (KP{{"1001", 0}}));
  EXPECT_TRUE(log.Entries().empty());

  Resources::SetRoot(savedRoot);
  std::filesystem::remove_all(dir);
}
