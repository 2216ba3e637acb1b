// A built-in level opened, changed, saved and played in the editor with no
// hand-written JSON, on a copy of the levels folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/EditorData.h"
#include "engine/core/Json.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "tests/editor/EditorFixture.h"
#include "water/ParticleGenerator.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

TEST_F(EditorTest, BuiltInLevelIsOpenedMovedSavedAndPlayed) {
  fs::path source = BRIMTIDE_SOURCE_LEVELS;
  ASSERT_TRUE(fs::exists(source / "1001.json")) << "no built-in levels at " << source;
  fs::copy(source, levelFolder, fs::copy_options::recursive);
  // Read before any editing, to serve twice: for the hint that must survive the save, and to show
  // that the source file has not changed.
  std::string original = EditorData::ReadText(source / "1001.json").value_or("");

  Type(Window().levelNumIn, "1001");
  Tap(CentreOf(Window().LevelLoadBtn->node()));
  ASSERT_GT(LiveCount(), 0);
  Primitives* duck = nullptr;
  // References in the list can be empty, so each is tested before use. The loop keeps the last
  // duck, and the check on the saved file covers every duck record, so the level is expected to
  // hold just one.
  for (auto& r : Stage()->loadedObj)
    if (r && r->KindName() == "Duck") duck = r.Get();
  ASSERT_NE(duck, nullptr);
  Vec3 from = duck->OriginalPos();
  // Both ends are converted from world to screen, so the drag means one unit right and half a unit
  // up at whatever scale the view has.
  Drag(ScreenOf(from), ScreenOf(from + Vec3{1, 0.5f, 0}));
  EXPECT_NEAR(duck->OriginalPos().x, from.x + 1, 0.05);

  Tap(CentreOf(Window().LevelSaveBtn->node()));
  // Saving goes on after the click, as the thumbnail takes further frames; the files are read only
  // once it has finished.
  engine().RunFrames(30);
  EXPECT_FALSE(Window().IsSaving());
  // If the file is missing, the fallback parses as an empty object, the loop meets no record and
  // the flag stays false.
  Json saved = Json::parse(EditorData::ReadText(levelFolder + "/1001.json").value_or("{}"));
  bool found = false;
  for (auto& rec : saved["root"])
    if (rec["type"] == "Duck") {
      found = true;
      EXPECT_NEAR(rec["px"].get<float>(), from.x + 1, 0.05);
      EXPECT_NEAR(rec["py"].get<float>(), from.y + 0.5f, 0.05);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(saved["tutorialHint"], Json::parse(original)["tutorialHint"]) << "the level keeps its hint";
  EXPECT_TRUE(Image::Load(levelFolder + "/LevelTexture/1001.png"));
  EXPECT_EQ(EditorData::ReadText(source / "1001.json").value_or(""), original) << "the real level is untouched";

  // Play it: the play stage is the saved level, and holding a finger pours water.
  Tap(CentreOf(Window().editorOrPlay->node()));
  ASSERT_TRUE(Window().IsPlaying());
  ASSERT_NE(LevelStage::CurStageInst, nullptr);
  // Play runs on a stage of its own beside the editing stage, so the two are compared by their
  // number of objects.
  EXPECT_EQ(LevelStage::CurStageInst->loadedObj.size(), Stage()->loadedObj.size());
  Input::Get().Press(ScreenOf({0, 4, 0}));
  engine().RunFrames(60);
  Input::Get().Release();
  engine().RunFrames(1);
  ASSERT_NE(ParticleGenerator::Inst, nullptr);
  EXPECT_GT(ParticleGenerator::Inst->WaterCount(), 0);
  Tap(CentreOf(Window().editorOrPlay->node()));
  EXPECT_FALSE(Window().IsPlaying());
  // This reads the pointer taken before play began, so the editing objects must outlive play mode
  // and not be rebuilt on return.
  EXPECT_NEAR(duck->OriginalPos().x, from.x + 1, 0.05) << "editing resumes where it was";
}

}  // namespace
}  // namespace bt::test
