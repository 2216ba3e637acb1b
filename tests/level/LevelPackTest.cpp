/*
 * Checks the binary level pack in both directions: an int32 count, then key and document strings,
 * each led by its byte length as a varint. PackWriter and LevelPack::Encode make well-formed
 * bytes, PackBytes or literal arrays make inconsistent ones, and LevelPack::Read turns them into
 * entries plus log lines. The count is a claim that the data may not meet, so most reading tests
 * compare the surviving keys and positions together with the log. The last test goes through
 * LevelPack::Load and the resource root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "format/LevelPack.h"
#include "format/PackStream.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

// Builds pack bytes field by field, so a test can write what the writer never would.
struct PackBytes {
  PackWriter out;
  // The count goes first and is not tied to the Pair calls that follow, so a test can claim more
  // or fewer pairs than it writes.
  explicit PackBytes(int32_t count) { out.WriteInt32(count); }
  PackBytes& Pair(const std::string& key, const std::string& json) {
    EXPECT_TRUE(out.WriteString(key));
    EXPECT_TRUE(out.WriteString(json));
    return *this;
  }
  // Returns a copy, so the bytes outlive the temporary in chains such as
  // PackBytes(3).Pair(...).Bytes().
  std::vector<uint8_t> Bytes() const { return out.Bytes(); }
};

const std::string kDocA = R"({"tutorialHint":"","root":[{"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"","type":"Duck"}]})";
const std::string kDocB = R"({"tutorialHint":"tutorial_1","root":[]})";

// Keeps the position beside the key so that a skipped pair shows up as a gap in the numbers.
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
  // Seven bits go in a byte, lowest first, with the high bit set while more follow. 300 is 2 * 128
  // + 44, so it becomes 0x2c | 0x80 = 0xac and then 0x02. 127/128 and 16384 are where a second and
  // a third byte become necessary.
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
  // 511 bytes in all, enough to need a two-byte length; the Chinese text above checks that lengths
  // count bytes, not characters.
  const std::string longDoc = "{\"root\":[" + std::string(500, ' ') + "]}";
  // 258 is 0x0102, whose two low bytes differ and so reveal the byte order. Encode writes this
  // count as given, although three pairs follow.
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
  // 255 missing tail pairs: the first ten one by one, the rest in one line.
  EXPECT_EQ(log.Count("Length:258:实际长度："), 11u);
  // Indices 3 to 12 get the ten single lines; 13 to 257 are the remaining 245.
  EXPECT_EQ(log.Count("Length:258:实际长度：12 "), 1u);
  EXPECT_EQ(log.Count("Length:258:实际长度：13-257 read past the end of the level pack (245 more missing pairs"), 1u);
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
  // Indices start at 0, so the missing third pair is reported as 2. rfind with position 0 tests
  // for a prefix.
  EXPECT_EQ(log.Entries().back().text.rfind("Length:3:实际长度：2 ", 0), 0u) << log.Entries().back().text;
  EXPECT_EQ(log.Entries().back().level, LogLevel::Error);
}

TEST(LevelPackReading, DuplicateKeyKeepsTheFirstDocumentAndStillTakesItsPosition) {
  LogCapture log;
  auto pack = LevelPack::Read(PackBytes(3).Pair("1001", kDocA).Pair("1001", kDocB).Pair("1002", kDocB).Bytes());
  // The repeated key used up position 1, so 1002 stays at 2.
  EXPECT_EQ(KeysAndPositions(pack), (KP{{"1001", 0}, {"1002", 2}}));
  EXPECT_EQ(pack.entries[0].json, kDocA);
  EXPECT_EQ(log.Count("<color=red>key 重复:1001</color>"), 1u);
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(LevelPackReading, EmptyKeySkipsItsPairSoTheNextPairStillReads) {
  LogCapture log;
  auto pack = LevelPack::Read(PackBytes(3).Pair("1001", kDocA).Pair("", kDocB).Pair("1003", kDocB).Bytes());
  // The document after an empty key has to be consumed too; otherwise kDocB would be taken for the
  // next key and the later strings would be paired wrongly.
  EXPECT_EQ(KeysAndPositions(pack), (KP{{"1001", 0}, {"1003", 2}}));
  EXPECT_EQ(pack.entries[1].json, kDocB);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].text, "<color=red>内置关卡数据读取失败:</color>");
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
}

TEST(LevelPackReading, RepeatedBadPairsLogTenLinesOfEachKind) {
  PackBytes bytes(37);
  for (int i = 0; i < 25; ++i) bytes.Pair("1001", kDocA);  // the first, then 24 repeats
  for (int i = 0; i < 12; ++i) bytes.Pair("", kDocB);
  LogCapture log;
  auto pack = LevelPack::Read(bytes.Bytes());
  EXPECT_EQ(KeysAndPositions(pack), (KP{{"1001", 0}}));
  EXPECT_EQ(log.Count("<color=red>key 重复:1001</color>"), 10u);
  EXPECT_EQ(log.Count("<color=red>key 重复:… 14 more, not logged one by one</color>"), 1u);
  EXPECT_EQ(log.Count("<color=red>内置关卡数据读取失败:</color>"), 10u);
  EXPECT_EQ(log.Count("<color=red>内置关卡数据读取失败:… 2 more, not logged one by one</color>"), 1u);
  // Each kind has its own limit: 24 repeats give 10 + 1 lines and 12 empty keys give 10 + 1. The
  // count of 37 matches the pairs, so no "Length:" line joins them.
  EXPECT_EQ(log.Entries().size(), 22u);
}

TEST(LevelPackReading, DamagedDataCostsLogLinesNeverACrash) {
  {
    // A key length whose varint runs past five bytes.
    std::vector<uint8_t> bytes = {0x02, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01};
    LogCapture log;
    auto pack = LevelPack::Read(bytes);
    EXPECT_TRUE(pack.entries.empty());
    // Five bytes already carry 35 bits, more than a 32-bit length needs, so a fifth byte that
    // still announces another is malformed. Index 0 gets this cause; index 1 is then listed as
    // missing.
    EXPECT_EQ(log.Count("Length:2:实际长度：0 malformed string length in the level pack"), 1u);
    EXPECT_EQ(log.Count("Length:2:实际长度：1 "), 1u);
  }
  {
    // A document length of 1000 with one byte left.
    std::vector<uint8_t> bytes = {0x01, 0, 0, 0, 0x04, '1', '0', '0', '1', 0xe8, 0x07, '{'};
    LogCapture log;
    auto pack = LevelPack::Read(bytes);
    // The length 0xe8 0x07 is 104 + 7 * 128 = 1000. The key was read whole, but without its
    // document the pair is dropped.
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
    LogCapture log;
    // A negative count reads no pairs, even with one present, and logs nothing. The exporter
    // writes such counts for reversed ranges.
    auto pack = LevelPack::Read(PackBytes(-4).Pair("1001", kDocA).Bytes());
    EXPECT_TRUE(pack.entries.empty());
    EXPECT_TRUE(log.Entries().empty());
  }
}

// A damaged count must cost work bounded by the data, not by the count: a
// failed read ends the reading (nothing after it can be told apart into
// pairs), and the "Length:" lines for the missing pairs stop at ten plus one
// line with how many more. Before, a count of 2,147,483,647 over a pack cut
// inside a pair retried the same read at every index, logging on or off.
TEST(LevelPackReading, AHugeCountOverShortDataStopsAtTheEndOfTheData) {
  const int32_t huge = 0x7fffffff;
  // The "Length:" lines for indices from..count-1 of a pack that ends at from.
  const auto missing = [](int32_t count, int32_t from) {
    const std::string head = "Length:" + std::to_string(count) + ":实际长度：";
    const std::string past = " read past the end of the level pack";
    std::vector<std::string> lines;
    int64_t i = from;
    for (; i < count && i < from + 10; ++i) lines.push_back(head + std::to_string(i) + past);
    // For missing(huge, 1) the single lines cover 1 to 10 and this one covers 11-2147483646, which
    // is 2147483636 more. With exactly ten missing it is not added.
    if (i < count)
      lines.push_back(head + std::to_string(i) + "-" + std::to_string(count - 1) + past + " (" +
                      std::to_string(count - i) + " more missing pairs, not logged one by one)");
    return lines;
  };
  std::vector<uint8_t> cutInsideAPair = PackBytes(huge).Pair("1001", kDocA).Bytes();
  for (uint8_t b : std::vector<uint8_t>{0x04, '1', '0', '0', '2', 0xe8, 0x07, '{'}) cutInsideAPair.push_back(b);
  std::vector<uint8_t> emptyKeyAtTheEnd = PackBytes(huge).Pair("1001", kDocA).Bytes();
  // A zero length is a complete, empty key, but no document follows. Index 1 is therefore logged
  // twice: once for the empty key, then as the first missing pair.
  emptyKeyAtTheEnd.push_back(0x00);
  std::vector<std::string> emptyKeyLines{"<color=red>内置关卡数据读取失败:</color>"};
  for (auto& line : missing(huge, 1)) emptyKeyLines.push_back(line);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t levels;
    std::vector<std::string> lines;  // every log line, in order
  };
  const Case cases[] = {
      {"count 2^31-1, cut inside the second pair", cutInsideAPair, 1, missing(huge, 1)},
      {"count 2^31-1, an empty key and no document", emptyKeyAtTheEnd, 1, emptyKeyLines},
      {"count 2^31-1, no pairs", PackBytes(huge).Bytes(), 0, missing(huge, 0)},
      // Two inputs of the pack fuzzer: a key of 64 bytes with one there, and no pairs at all.
      {"fuzz: count 1174405120, a key cut short", {0x00, 0x00, 0x00, 0x46, 0x40, 0x00}, 0, missing(1174405120, 0)},
      {"fuzz: count 1988741014, no pairs", {0x96, 0xc7, 0x89, 0x76}, 0, missing(1988741014, 0)},
      {"count 12, no pairs", PackBytes(12).Bytes(), 0, missing(12, 0)},
      {"count 11, no pairs", PackBytes(11).Bytes(), 0, missing(11, 0)},
      {"count 10, no pairs", PackBytes(10).Bytes(), 0, missing(10, 0)},
  };
  // Checks the helper itself on both sides of the limit, since the expected lines below come from
  // it.
  ASSERT_EQ(missing(huge, 1).size(), 11u);
  ASSERT_EQ(missing(10, 0).size(), 10u);
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    {
      LogCapture log;
      auto pack = LevelPack::Read(c.bytes);
      EXPECT_EQ(pack.entries.size(), c.levels) << c.name;
      for (const LogEntry& e : log.Entries()) lines.push_back(e.text);
    }
    // Comparing whole lists also catches extra lines and a wrong order.
    EXPECT_EQ(lines, c.lines) << c.name;

    // With logging off (the release game) it comes back as soon, with the same levels.
    const bool was = Log::Enabled();
    // The switch is global, so the earlier value is put back right after the read.
    Log::SetEnabled(false);
    auto quiet = LevelPack::Read(c.bytes);
    Log::SetEnabled(was);
    EXPECT_EQ(quiet.entries.size(), c.levels) << c.name;
  }
}

TEST(LevelPackReading, LoadsTheBuiltInResourceOnlyWhenItHoldsBytes) {
  // The resource root is shared by the whole process; it is saved here and restored at the end so
  // later tests find their own resources.
  const auto savedRoot = Resources::Root();
  const auto dir = test::MakeTempDir("pack-resource");
  Resources::SetRoot(dir);
  std::filesystem::create_directories(dir / "LevelConfig");
  LogCapture log;

  EXPECT_FALSE(LevelPack::Load());  // missing
  std::ofstream(dir / "LevelConfig/OfficialJson.bytes", std::ios::binary).close();
  EXPECT_FALSE(LevelPack::Load());  // empty
  auto bytes = PackBytes(1).Pair("1001", kDocA).Bytes();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before Load
  // reads them. Binary mode keeps them unchanged on platforms that translate line ends.
  std::ofstream(dir / "LevelConfig/OfficialJson.bytes", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  auto pack = LevelPack::Load();
  ASSERT_TRUE(pack);
  EXPECT_EQ(KeysAndPositions(*pack), (KP{{"1001", 0}}));
  // One capture spans the three loads, so a missing or empty resource must also stay silent.
  EXPECT_TRUE(log.Entries().empty());

  Resources::SetRoot(savedRoot);
  std::filesystem::remove_all(dir);
}
