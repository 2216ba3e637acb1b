/*
 * Checks the content tables: the lookups they share, and the rows each one ships. A table fills
 * itself on the first call of Dic(), and Tem and Lis then hand out pointers to its own rows, Tem
 * for one key and Lis for the rows under leading key parts. Interface and notification texts also
 * depend on the language set at the moment of filling, so the fixture sets the language and
 * empties those two tables together. The remaining tests pin row counts, order, texts and the
 * links between levels, chapters, skins and sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ChapterTemplate.h"
#include "content/GDPRTemplate.h"
#include "content/LevelTemplate.h"
#include "content/MessageTemplate.h"
#include "content/SkinTemplate.h"
#include "content/SoundTemplate.h"
#include "content/StringsTemplate.h"
#include "content/TableLanguage.h"

using namespace bt;

namespace {

// Tables that follow the language are refilled for each test's language.
class ContentTables : public ::testing::Test {
 protected:
  // Setting the name alone would leave rows already filled in the old language. After the resets,
  // the next lookup fills both tables in the new one.
  void UseLanguage(const std::string& name) {
    TableLanguage::SetName(name);
    StringsTemplate::Reset();
    MessageTemplate::Reset();
  }
  // The language is static, so the default is put back for whichever test runs next in this
  // process.
  void TearDown() override { UseLanguage(std::string(TableLanguage::kDefault)); }
};

// Lists the keys in table order, so comparing the result checks content and order at once.
template <class Table>
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (const Table& row : Table::Dic()) keys.push_back(row.key);
  return keys;
}

// The shared operations, checked the same way on every table.
template <class Table>
void ExpectSharedOperations(const char* name) {
  // The same checks run for seven tables; the trace names the one that failed.
  SCOPED_TRACE(name);
  const auto& dic = Table::Dic();
  EXPECT_TRUE(Table::msIsInit);
  // The same address on a second call shows that the rows are not built anew into another
  // container.
  EXPECT_EQ(&Table::Dic(), &dic);  // filled once
  // No table has a row 9999. Tem answers null for it, in number and text form alike, and Lis
  // answers with an empty list.
  EXPECT_EQ(Table::Tem(9999), nullptr);
  EXPECT_EQ(Table::Tem("9999"), nullptr);
  EXPECT_EQ(Table::Lis(9999).size(), 0u);
  EXPECT_EQ(Table::Lis().size(), dic.size());  // no keys: every row, in table order
  for (const Table& row : dic) {
    // Compared by address: the lookup must return the table's own row, not an equal one.
    EXPECT_EQ(Table::Tem(row.key), &row);
    auto listed = Table::Lis(row.key);
    // Two rows with the same key would give two entries here, and so would a key that is a leading
    // part of another.
    ASSERT_EQ(listed.size(), 1u) << row.key;
    EXPECT_EQ(listed[0], &row);
    // A key part is matched whole: "100" does not list "1001".
    for (const Table* other : Table::Lis(row.key.substr(0, row.key.size() - 1))) EXPECT_NE(other, &row) << row.key;
  }
}

}  // namespace

TEST_F(ContentTables, EveryTableAnswersByKeyWithDicTemAndLis) {
  ExpectSharedOperations<LevelTemplate>("LevelTemplate");
  ExpectSharedOperations<ChapterTemplate>("ChapterTemplate");
  ExpectSharedOperations<SkinTemplate>("SkinTemplate");
  ExpectSharedOperations<StringsTemplate>("StringsTemplate");
  ExpectSharedOperations<SoundTemplate>("SoundTemplate");
  ExpectSharedOperations<MessageTemplate>("MessageTemplate");
  ExpectSharedOperations<GDPRTemplate>("GDPRTemplate");

  struct Count {
    const char* table;
    size_t rows, expected;
  };
  // StringsTemplate is left out because its row count depends on the language; the interface text
  // test checks it.
  for (const Count& c : {Count{"LevelTemplate", LevelTemplate::Dic().size(), 20},
                         Count{"ChapterTemplate", ChapterTemplate::Dic().size(), 2},
                         Count{"SkinTemplate", SkinTemplate::Dic().size(), 6},
                         Count{"SoundTemplate", SoundTemplate::Dic().size(), 8},
                         Count{"MessageTemplate", MessageTemplate::Dic().size(), 3},
                         Count{"GDPRTemplate", GDPRTemplate::Dic().size(), 23}})
    EXPECT_EQ(c.rows, c.expected) << c.table;
}

TEST_F(ContentTables, KeyPartsJoinWithColonsInTheirTextForm) {
  EXPECT_EQ(LevelTemplate::Tem(1001), LevelTemplate::Tem("1001"));
  // Numbers of either width and both string types name the same row once they are turned into
  // text.
  EXPECT_EQ(LevelTemplate::Tem(std::string("1020")), LevelTemplate::Tem(1020L));
  EXPECT_EQ(SoundTemplate::Tem("SFX", "win"), SoundTemplate::Tem("SFX:win"));
  // Two failed lookups would also compare equal as null, so the row's existence is checked on its
  // own.
  ASSERT_NE(SoundTemplate::Tem("SFX", "win"), nullptr);
  // Lis matches whole leading parts: "SFX" lists every "SFX:..." row, in table order.
  std::vector<std::string> sfx;
  for (const SoundTemplate* row : SoundTemplate::Lis("SFX")) sfx.push_back(row->key);
  EXPECT_EQ(sfx, (std::vector<std::string>{"SFX:portal", "SFX:star", "SFX:intowater", "SFX:draw", "SFX:win", "SFX:ga"}));
  // "SF" is only a piece of the first key part, so it matches nothing.
  EXPECT_TRUE(SoundTemplate::Lis("SF").empty());
}

TEST_F(ContentTables, LevelRowsCarryTheirNumberChapterAndStarWater) {
  struct Case {
    const char* key;
    int index;
    const char* chapter;
    const char* water;
  };
  // The rows sit on both sides of the changes: water drops after 1003, 1004, 1009 and 1011, and
  // the chapter changes between 1010 and 1011.
  const Case cases[] = {{"1001", 1, "1001", "600+500+400"}, {"1003", 3, "1001", "600+500+400"},
                        {"1004", 4, "1001", "500+400+300"}, {"1005", 5, "1001", "400+300+200"},
                        {"1009", 9, "1001", "400+300+200"}, {"1010", 10, "1001", "250+200+150"},
                        {"1011", 11, "1002", "250+200+150"}, {"1012", 12, "1002", "200+150+100"},
                        {"1020", 20, "1002", "200+150+100"}};
  for (const Case& c : cases) {
    const LevelTemplate* row = LevelTemplate::Tem(c.key);
    ASSERT_NE(row, nullptr) << c.key;
    EXPECT_EQ(row->index, c.index) << c.key;
    EXPECT_EQ(row->chapterId, c.chapter) << c.key;
    EXPECT_EQ(row->starWaterCount, c.water) << c.key;
  }
  // Keys must run on without a gap from 1001, each index being the key less 1000: 1001 has 1 and
  // 1020 has 20.
  int expectedIndex = 1;
  for (const LevelTemplate& row : LevelTemplate::Dic()) {
    EXPECT_EQ(row.key, std::to_string(1000 + expectedIndex));
    EXPECT_EQ(row.index, expectedIndex);
    EXPECT_EQ(row.name, "fennel" + std::to_string(row.index));
    EXPECT_EQ(row.totalTime, 100.0f);
    ++expectedIndex;
  }
  // Three stars for each of 20 levels.
  EXPECT_EQ(LevelTemplate::Dic().size() * 3, 60u);  // the star counters' maximum
}

TEST_F(ContentTables, ChaptersCoverTheLevelsTheyName) {
  const ChapterTemplate* first = ChapterTemplate::Tem("1001");
  const ChapterTemplate* second = ChapterTemplate::Tem("1002");
  // Stops the test here if either chapter is missing, since both pointers are followed below.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Keys<ChapterTemplate>(), (std::vector<std::string>{"1001", "1002"}));
  EXPECT_EQ(first->name, "章节 1");
  EXPECT_EQ(first->lockStarNum, 0);
  EXPECT_EQ(first->preChapter, "");
  EXPECT_EQ(second->name, "章节 2");
  EXPECT_EQ(second->startLevel, "1011");
  EXPECT_EQ(second->lockStarNum, 20);
  EXPECT_EQ(second->preChapter, "1001");
  for (const ChapterTemplate& chapter : ChapterTemplate::Dic()) {
    for (int i = 0; i < chapter.num; ++i) {
      // Level keys are reached by counting up from startLevel, so chapter 1002 asks for 1011, 1012
      // and so on. This works only while startLevel is plain number text and the level keys have
      // no gaps.
      const LevelTemplate* level = LevelTemplate::Tem(std::stoi(chapter.startLevel) + i);
      ASSERT_NE(level, nullptr);
      // The link must hold in both directions: the level a chapter counts as its own has to name
      // that chapter.
      EXPECT_EQ(level->chapterId, chapter.key);
    }
  }
}

// "101" is the profile's default skin, owned from the start; every other
// skin is unlocked by videos, each asking more than the one before.
TEST_F(ContentTables, SkinTableHoldsTheDefaultSkinAndVideoSkins) {
  const SkinTemplate* def = SkinTemplate::Tem(101);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def, &*SkinTemplate::Dic().begin()) << "the default skin comes first";
  EXPECT_EQ(def->obtainWay, 0);
  EXPECT_TRUE(def->aniIcon.empty()) << "the default is the duck's own look";
  // Starting from zero makes the first video skin's price positive; from there each row must cost
  // more than the row before it, so the table order matters.
  int lastPrice = 0;
  for (const SkinTemplate& row : SkinTemplate::Dic()) {
    if (&row == def) continue;
    EXPECT_EQ(row.obtainWay, static_cast<int>(SkinObtainWay::WatchVido)) << row.key;
    EXPECT_FALSE(row.aniIcon.empty()) << row.key;
    int price = std::stoi(row.price);
    // stoi also accepts text such as "05" or "5x" and reads 5 from it. Turning the number back
    // into text exposes the difference.
    EXPECT_EQ(std::to_string(price), row.price) << row.key << ": a price is plain decimal text";
    EXPECT_GT(price, lastPrice) << row.key;
    lastPrice = price;
  }
}

TEST_F(ContentTables, SoundRowsNameTheirClips) {
  EXPECT_EQ(Keys<SoundTemplate>(), (std::vector<std::string>{"Common:button", "BGM:bg", "SFX:portal", "SFX:star",
                                                              "SFX:intowater", "SFX:draw", "SFX:win", "SFX:ga"}));
  for (const SoundTemplate& row : SoundTemplate::Dic()) {
    // The clip name is the part after the colon, so SFX:win plays "win".
    EXPECT_EQ(row.key.substr(row.key.find(':') + 1), row.Name);
    // Comparing the two truth values checks both sides: these two rows loop, and no other row
    // does.
    EXPECT_EQ(row.IsLoop, row.key == "BGM:bg" || row.key == "SFX:draw") << row.key;
    EXPECT_EQ(row.MutexSoundID, "");
    EXPECT_EQ(row.MutexAndStopSoundID, "");
    EXPECT_EQ(row.Delay, 0.0f);
    EXPECT_EQ(row.Volume, 1.0f);
  }
  EXPECT_EQ(SoundTemplate::Tem("SFX:coins"), nullptr);
}

TEST_F(ContentTables, InterfaceTextsFollowTheLanguageChosenWhenFirstFilled) {
  struct Differing {
    const char* key;
    const char* other;
    const char* chinese;  // null: no row
  };
  // Rows whose text depends on the language; a null in the last column means the Chinese table
  // lacks the row.
  const Differing rows[] = {{"@next", "下一关", nullptr},
                            {"@NoThanks", "不，谢谢", "不,谢谢"},
                            {"@InSpin", "在旋转中", "旋转中"},
                            {"@Cancel", "取消", "退出"}};
  // ChineseSimplified gets the same texts as English, so the name is not matched by its beginning,
  // while CHINESE shows that case does not matter.
  for (const char* language : {"English", "ChineseSimplified", "Chinese", "CHINESE"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    const bool chinese = std::string(language) == "Chinese" || std::string(language) == "CHINESE";
    // The Chinese table is one row shorter, in line with the missing @next.
    EXPECT_EQ(StringsTemplate::Dic().size(), chinese ? 49u : 50u);
    // Every skin has a name for the player in either language.
    for (const SkinTemplate& skin : SkinTemplate::Dic())
      EXPECT_NE(StringsTemplate::Tem(skin.NameKey()), nullptr) << skin.key;
    for (const Differing& d : rows) {
      const StringsTemplate* row = StringsTemplate::Tem(d.key);
      const char* want = chinese ? d.chinese : d.other;
      if (!want) {
        EXPECT_EQ(row, nullptr) << d.key;
      } else {
        ASSERT_NE(row, nullptr) << d.key;
        EXPECT_EQ(row->text, want) << d.key;
      }
    }
    // These three texts are the same for every language in the loop.
    EXPECT_EQ(StringsTemplate::Tem("@level")->text, "关卡 {0}");
    EXPECT_EQ(StringsTemplate::Tem("tutorial_1")->text, "点击屏幕释放水\n然后将鸭子溅入浴缸.");
    EXPECT_EQ(StringsTemplate::Tem("@InternetLost")->text, "互联网连接丢失，请检查并重试.");
  }
  // The choice sticks until the table is filled again.
  UseLanguage("English");
  StringsTemplate::Dic();
  TableLanguage::SetName("Chinese");
  // Only the non-Chinese table has @next. Finding it shows that the rows filled under English are
  // still in use, though the name has changed.
  EXPECT_NE(StringsTemplate::Tem("@next"), nullptr);
}

TEST_F(ContentTables, InterfaceTextKeysKeepTheirTableOrder) {
  UseLanguage("English");
  auto keys = Keys<StringsTemplate>();
  // Stops here on a wrong count, because the positions below index straight into the list. They
  // belong to the fifty-row table; the Chinese one has no @next at position 5.
  ASSERT_EQ(keys.size(), 50u);
  EXPECT_EQ(keys.front(), "@level");
  EXPECT_EQ(keys[5], "@next");
  EXPECT_EQ(keys[9], "tutorial_1");
  EXPECT_EQ(keys[19], "tutorial_11");
  EXPECT_EQ(keys[34], "@Ok");
  // The save-problem notice's texts follow the dialogs' rows.
  EXPECT_EQ(keys[35], "@SaveProblem");
  // The notice takes the eight positions from 35 to 42.
  EXPECT_EQ(keys[42], "@SaveProblem_Other");
  EXPECT_EQ(keys[43], "hintHold");
  // Then the skins' names, in the skin table's order.
  EXPECT_EQ(keys[44], "skin_101");
  // Six skins fill positions 44 to 49, the end of the table.
  EXPECT_EQ(keys.back(), "skin_106");
}

TEST_F(ContentTables, NotificationTextsFollowTheLanguage) {
  UseLanguage("Chinese");
  EXPECT_EQ(Keys<MessageTemplate>(), (std::vector<std::string>{"notify:nextday", "notify:thirdday", "notify:fourthday"}));
  EXPECT_EQ(MessageTemplate::Tem("notify:nextday")->Text, "💞你的朋友想念你啦!");
  UseLanguage("English");
  const std::string& text = MessageTemplate::Tem("notify:thirdday")->Text;
  // The three bars separate alternative texts within one row. A reminder shows one of them, so the
  // separator must not reach the player.
  EXPECT_EQ(text, "💖Today’s special gift🎁, come to claim it.|||😁 Brimtide Time! Come and play!😁");
  EXPECT_NE(MessageTemplate::Tem("notify:fourthday")->Text.find("|||"), std::string::npos);
}

TEST_F(ContentTables, ConsentTextsRunFrom1001To1023) {
  auto keys = Keys<GDPRTemplate>();
  ASSERT_EQ(keys.size(), 23u);
  // Position 0 must hold "@1001" and position 22 "@1023", so a missing, extra or swapped row shows
  // up here.
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], "@" + std::to_string(1001 + i));
  struct Fixed {
    const char* key;
    const char* text;
  };
  for (const Fixed& f : {Fixed{"@1003", "Awesome! I support that :)"}, Fixed{"@1010", "Next"},
                         Fixed{"@1012", "<       Analytics & Support"}, Fixed{"@1013", "AppsFlyer and Sextant"},
                         Fixed{"@1015", "AppLovin, AdMob, and MoPub"}, Fixed{"@1018", "Accept"},
                         Fixed{"@1022", "I understand."}}) {
    EXPECT_EQ(GDPRTemplate::Tem(f.key)->text, f.text);
  }
  for (const GDPRTemplate& row : GDPRTemplate::Dic()) EXPECT_FALSE(row.text.empty()) << row.key;
}
