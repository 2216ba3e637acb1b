// The chapter window and a level list drawn headless over a profile with
// some progress. Set BRIMTIDE_SHOTS to a folder to keep the PNGs
// for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>

#include "content/ChapterTemplate.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "screens/ChapterView.h"
#include "screens/LevelListView.h"
#include "tests/screens/LevelScreensFixture.h"

namespace bt::test {
namespace {

class LevelSelectRenderTest : public LevelScreensTest {
 protected:
};

TEST_F(LevelSelectRenderTest, ChaptersAndLevelsDrawWithLocksAndStars) {
  User().SavePassLevel("1001", 3);
  User().SavePassLevel("1002", 2);
  UIManager::OpenWindow<ChapterView>();
  Frames(3);
  Image chapters = Shoot("chapters.png");
  EXPECT_FALSE(chapters.empty());
  Window<ChapterView>()->Close();
  UIManager::OpenWindow<LevelListView>(ChapterTemplate::Tem("1001"));
  Frames(3);
  Image levels = Shoot("levels.png");
  EXPECT_FALSE(levels.empty());
}

}  // namespace
}  // namespace bt::test
