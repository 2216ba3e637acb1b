// The seam registry: one Reset() empties every slot, and a stage played with
// nothing registered above it goes on, saying once what it skips.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/Seams.h"
#include "tests/level/LevelFixture.h"

namespace bt {
namespace {

// Knows no level. The slot test needs only its address, to have something that is not null.
class NoCatalog : public LevelCatalog {
 public:
  LevelData* GetLevelData(int32_t) override { return nullptr; }
};

// Every slot of the registry: how to fill it and whether it is filled.
struct Slot {
  const char* name;
  // The registry is passed in and not captured, so one list can fill it, and a second list made
  // later can look at the same registry.
  std::function<void(Seams&)> fill;
  std::function<bool(const Seams&)> filled;
};

// Fills a slot with a function that does nothing.
template <class R, class... A>
void Fill(Seam<R(A...)>& seam) {
  // The parameter types come from the seam's own signature, so one template fits seams with any
  // arguments.
  seam.Set([](A...) {
    // A seam that returns something gets a value-initialised result, so its return type has to be
    // default constructible.
    if constexpr (!std::is_void_v<R>) return R{};
  });
}

// Takes two member pointers, first the group inside Seams and then the seam inside that group, and
// applies them one after the other. Both are captured by value, because the lambdas are called
// long after this function has returned.
template <class Group, class T>
Slot FunctionSlot(const char* name, Group Seams::*group, T Group::*seam) {
  return {name, [=](Seams& s) { Fill(s.*group.*seam); }, [=](const Seams& s) { return (s.*group.*seam).IsSet(); }};
}

// Kept by hand: a slot added to the registry has to be added here too, or the reset test will not
// notice when Reset forgets it.
std::vector<Slot> EverySlot() {
  // Static, because the registry keeps the pointer after this function has returned. The catalog
  // is a plain pointer and not a seam, so its entry is written out instead of going through
  // FunctionSlot.
  static NoCatalog catalog;
  return {
      {"profile.catalog", [](Seams& s) { s.profile.catalog = &catalog; },
       [](const Seams& s) { return s.profile.catalog != nullptr; }},
      FunctionSlot("analytics.track", &Seams::analytics, &Seams::Analytics::track),
      FunctionSlot("scene.gameSuccess", &Seams::scene, &Seams::Scene::gameSuccess),
      FunctionSlot("scene.restartLevel", &Seams::scene, &Seams::Scene::restartLevel),
      FunctionSlot("water.attachEmitter", &Seams::water, &Seams::Water::attachEmitter),
      FunctionSlot("water.resetEmitterCount", &Seams::water, &Seams::Water::resetEmitterCount),
      FunctionSlot("hints.closeHintView", &Seams::hints, &Seams::Hints::closeHintView),
      FunctionSlot("pointer.attachPointerRelay", &Seams::pointer, &Seams::Pointer::attachPointerRelay),
      FunctionSlot("hud.openLevelUIView", &Seams::hud, &Seams::Hud::openLevelUIView),
      FunctionSlot("hud.closeLevelUIView", &Seams::hud, &Seams::Hud::closeLevelUIView),
      FunctionSlot("hud.lockHudTopBar", &Seams::hud, &Seams::Hud::lockHudTopBar),
      FunctionSlot("screens.openHomeView", &Seams::screens, &Seams::Screens::openHomeView),
      FunctionSlot("screens.openLevelList", &Seams::screens, &Seams::Screens::openLevelList),
      FunctionSlot("screens.levelWon", &Seams::screens, &Seams::Screens::levelWon),
      FunctionSlot("screens.openResultView", &Seams::screens, &Seams::Screens::openResultView),
      FunctionSlot("screens.openThreeStarView", &Seams::screens, &Seams::Screens::openThreeStarView),
      FunctionSlot("screens.bannerStrip", &Seams::screens, &Seams::Screens::bannerStrip),
      FunctionSlot("ads.bannerPixelSize", &Seams::ads, &Seams::Ads::bannerPixelSize),
      FunctionSlot("startup.notice", &Seams::startup, &Seams::Startup::notice),
      FunctionSlot("replacements.clock", &Seams::replacements, &Seams::Replacements::clock),
      FunctionSlot("replacements.renderer", &Seams::replacements, &Seams::Replacements::renderer),
      FunctionSlot("replacements.portalSound", &Seams::replacements, &Seams::Replacements::portalSound),
  };
}

class SeamsTest : public test::LevelTest {};

TEST_F(SeamsTest, ResetEmptiesEverySlot) {
  Seams& seams = Seams::Get();
  for (const Slot& slot : EverySlot()) {
    slot.fill(seams);
    // Checked before the reset, or a fill that did nothing would make the check for emptiness pass
    // without proving anything.
    EXPECT_TRUE(slot.filled(seams)) << slot.name;
  }
  seams.Reset();
  for (const Slot& slot : EverySlot()) EXPECT_FALSE(slot.filled(seams)) << slot.name;
}

TEST_F(SeamsTest, EmptySlotsGiveTheirDefaults) {
  Seams& seams = Seams::Get();
  // Calling an empty seam is allowed and gives a neutral result, so callers need not ask first
  // whether it is set.
  EXPECT_EQ(seams.screens.bannerStrip().pixels, 0) << "no banner to avoid";
  EXPECT_EQ(seams.ads.bannerPixelSize(), (Vec2{0, 0}));
  EXPECT_EQ(seams.replacements.renderer(), nullptr);
  EXPECT_FALSE(seams.startup.notice.Take()) << "nothing to tell";
}

// A play stage with no water, no HUD, no game scene and no profile: it is
// built, lost and destroyed without a crash, each skipped call said once.
TEST_F(SeamsTest, AStageWithNothingAboveItPlaysOnAndSaysOnceWhatItSkips) {
  // Created before the first stage, so that messages from building it are caught too.
  LogCapture log;
  LevelData data("1003", 2);
  // Two full runs, because the message has to come once for a slot and not once for each stage.
  // After both runs the counts below are still 1.
  for (int run = 0; run < 2; ++run) {
    LevelStage* stage = LevelStage::Create(data).stage;
    ASSERT_NE(stage, nullptr);
    // Losing is what calls scene.restartLevel. The other two seams in the list below are called by
    // DestroyWorld.
    stage->SetGameState(GameState::Fail);
    EXPECT_EQ(stage->gameState(), GameState::Fail);
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
  for (const char* said : {"seam scene.restartLevel is not registered: the lost level is not restarted",
                           "seam water.resetEmitterCount is not registered: no water count to reset",
                           "seam hints.closeHintView is not registered"})
    EXPECT_EQ(log.Count(said), 1u) << said;
  EXPECT_FALSE(log.Contains("analytics.track")) << "a run without analytics is an ordinary one";
  EXPECT_TRUE(LevelData("1002", 1).IsLock()) << "without a profile only the first level is open";

  // Registered and emptied again, a slot says it once more.
  Seams::Get().Reset();
  // Drops the messages of the first two runs, so that the count below starts from zero.
  log.Clear();
  // No loss is needed this time, since destroying the stage is enough to reach the water seam.
  LevelStage::Create(data);
  LevelStage::DestroyWorld(false);
  EXPECT_EQ(log.Count("seam water.resetEmitterCount is not registered"), 1u);
}

}  // namespace
}  // namespace bt
