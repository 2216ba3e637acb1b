/*
 * Checks a level's star thresholds, its best grade and its lock. The lock depends on the level's
 * id, its chapter and the grade of the level one index below, which is looked up through a catalog
 * registered in the shared seams.
 */
#include <gtest/gtest.h>

#include <map>

#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/Seams.h"
#include "tests/level/LevelFixture.h"

using namespace bt;

namespace {

class Catalog : public LevelCatalog {
 public:
  // Holds bare pointers to levels owned by the test, and a gap in the indexes reads as null.
  std::map<int, LevelData*> byIndex;
  LevelData* GetLevelData(int32_t index) override {
    auto it = byIndex.find(index);
    return it == byIndex.end() ? nullptr : it->second;
  }
};

}  // namespace

class LevelDataTest : public test::LevelTest {};

TEST_F(LevelDataTest, StarThresholdsComeFromTheContentRowAndAreCached) {
  LevelData first("1001", 0);
  ASSERT_NE(first.baseData, nullptr);
  const std::vector<float>& stars = first.StarWaterCount();
  EXPECT_EQ(stars, (std::vector<float>{600, 500, 400}));
  // Comparing addresses shows that the second call returns the same stored vector, not a rebuilt
  // one.
  EXPECT_EQ(&first.StarWaterCount(), &stars);

  LevelData unknown("9999", 5);
  EXPECT_EQ(unknown.baseData, nullptr);
  EXPECT_TRUE(unknown.StarWaterCount().empty());
}

TEST_F(LevelDataTest, PassGradeOnlyGoesUp) {
  LevelData level("1002", 1);
  level.SetPassGrade(3);
  level.SetPassGrade(2);
  EXPECT_EQ(level.passGrade(), 3);
  EXPECT_EQ(LevelData::MaxStarNum, 3);
}

TEST_F(LevelDataTest, ALevelOpensWhenItStartsAChapterOrTheOneBeforeIsPassed) {
  Catalog catalog;
  LevelData l1001("1001", 0), l1002("1002", 1), l1010("1010", 9), l1011("1011", 10), l1012("1012", 11);
  catalog.byIndex = {{0, &l1001}, {1, &l1002}, {9, &l1010}, {10, &l1011}, {11, &l1012}};

  // Before the profile registers, only the first level and chapter starts are open.
  EXPECT_FALSE(l1001.IsLock());
  EXPECT_FALSE(l1011.IsLock());  // chapter 1002 starts at 1011
  EXPECT_TRUE(l1002.IsLock());

  Seams::Get().profile.catalog = &catalog;
  // Registering the catalog opens nothing by itself: 1001 sits at index 0 but has no grade yet.
  EXPECT_TRUE(l1002.IsLock());
  l1001.SetPassGrade(1);
  EXPECT_FALSE(l1002.IsLock());
  EXPECT_TRUE(l1012.IsLock());
  l1011.SetPassGrade(2);
  EXPECT_FALSE(l1012.IsLock());
  // The first level stays open whatever its chapter row says.
  LevelData moved("1001", 7);
  // The catalog has nothing at index 6, so the id alone opens this level.
  EXPECT_FALSE(moved.IsLock());
}
