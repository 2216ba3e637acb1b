// The application's start: the first scene's start-up object brings the
// platform services up, loads the game scene and keeps the reminders in step
// with the focus.
#include <gtest/gtest.h>

#include "app/startup/ApplicationScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "level/Seams.h"
#include "platform/analytics/LarkspurHelper.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "platform/sound/NimbusSound2D.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"

namespace bt::test {
namespace {

// Launches the real start-up scene over a temporary store and a host the tests can inspect.
// Settings, log switch and singletons are static and outlive a test, so SetUp prepares them and
// TearDown puts them back.
class StartupTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    Settings::SetCurrent(Settings::Parse("analytics.appKey = 0123456789abcdef"));
    auto h = std::make_unique<DesktopHost>();
    // The raw pointer is taken before the move; NimbusUtils owns the host from then on and the
    // fixture only looks at it.
    host = h.get();
    NimbusUtils::SetHost(std::move(h));
    // A launch may switch the log off for the whole process, so the earlier state is kept for
    // TearDown.
    logWasOn = Log::Enabled();
    // Counts the requests for the home window. It must be set before Launch, whose frames already
    // make the first request.
    Seams::Get().screens.openHomeView.Set([this] { ++homeOpened; });
    RegisterGameScene();
    RegisterApplicationScene();
  }
  void TearDown() override {
    // The start-up node is persistent, so it is destroyed by hand while the engine is still up.
    if (NimbusApplication::s_instance) Engine::DestroyImmediate(NimbusApplication::s_instance->node());
    if (LarkspurHelper::Instance) Engine::DestroyImmediate(LarkspurHelper::Instance->node());
    EngineTest::TearDown();
    ApplicationScene::verboseLog = false;
    Log::SetEnabled(logWasOn);
    Settings::SetCurrent(Settings{});
    UserModel::DestroyInst();
    Store::Close();
    ResetGameGlobals();
  }
  ApplicationScene* Launch() {
    engine().LoadScene(ApplicationScene::kSceneName);
    // After these frames the game scene is active and has had its own first frame, which the tests
    // rely on.
    engine().RunFrames(2);
    // Gives null when no instance exists or it is of another type, so tests that look into the
    // object check it first.
    return dynamic_cast<ApplicationScene*>(NimbusApplication::s_instance);
  }

  DesktopHost* host = nullptr;
  bool logWasOn = false;
  int homeOpened = 0;
};

TEST_F(StartupTest, LaunchBringsUpTheServicesAndTheGameScene) {
  ApplicationScene* app = Launch();
  ASSERT_NE(app, nullptr);
  Node* n = app->node();
  EXPECT_EQ(n->name, NimbusApplication::kObjectName);
  EXPECT_TRUE(n->IsPersistent());
  EXPECT_NE(n->GetComponent<NimbusSound2D>(), nullptr);
  bool hasAds = false;
  for (auto& c : n->Components()) hasAds = hasAds || c->TypeName() == "ADSManager";
  EXPECT_TRUE(hasAds) << "the advertising manager lives on the start-up object";
  EXPECT_EQ(engine().ActiveScene(), "GameScene");
  EXPECT_NE(GameScene::scene, nullptr);
  EXPECT_EQ(homeOpened, 1);  // the game scene's first frame opened the home window
  EXPECT_EQ(LarkspurHelper::AppID, "1077");
  EXPECT_NE(LarkspurHelper::Instance, nullptr);
  EXPECT_FALSE(Input::MultiTouchEnabled());
  // Stays true until the first loss of focus, as the reminder test below shows.
  EXPECT_TRUE(app->isFrist);
  // Release runs produce their messages but print none of them.
  EXPECT_FALSE(Log::Enabled());
}

TEST_F(StartupTest, VerboseRunKeepsTheLogAndReportsTheSignIn) {
  // Set before Launch because the start-up itself decides whether the log stays on; the capture
  // must also be there in time.
  ApplicationScene::verboseLog = true;
  LogCapture log;
  Launch();
  EXPECT_TRUE(Log::Enabled());
  EXPECT_TRUE(log.Contains("*** Authenticate: success = False"));
  // The fixture's settings hold only analytics.appKey, so the attribution key is absent.
  EXPECT_TRUE(log.Contains("attribution.devKey is missing"));
}

TEST_F(StartupTest, SecondStartupObjectIsRefused) {
  ApplicationScene* app = Launch();
  ApplicationScene::verboseLog = true;
  LogCapture log;
  Node* other = Node::Create("Another");
  other->AddComponent<ApplicationScene>();
  EXPECT_TRUE(log.Contains("only one instance may exist"));
  EXPECT_EQ(NimbusApplication::s_instance, app);
  // The launched node bears kObjectName, while a refused object leaves its node's name alone.
  EXPECT_EQ(other->name, "Another");
  // The refused one does nothing on focus changes.
  other->GetComponent<ApplicationScene>()->OnApplicationFocus(false);
  EXPECT_TRUE(host->Notifications().empty());
}

TEST_F(StartupTest, LosingFocusTwiceLeavesOneSetOfSevenReminders) {
  ApplicationScene* app = Launch();
  app->OnApplicationFocus(false);
  ASSERT_EQ(host->Notifications().size(), 7u);
  app->OnApplicationFocus(false);
  // The second loss replaces the first set; adding to it would give 14.
  EXPECT_EQ(host->Notifications().size(), 7u);
  for (const auto& r : host->Notifications()) {
    EXPECT_GT(r.delaySeconds, 0);
    EXPECT_FALSE(r.text.empty());
  }
  EXPECT_FALSE(app->isFrist);
}

TEST_F(StartupTest, RegainingFocusClearsTheReminders) {
  ApplicationScene* app = Launch();
  app->OnApplicationFocus(false);
  ASSERT_FALSE(host->Notifications().empty());
  app->OnApplicationFocus(true);
  EXPECT_TRUE(host->Notifications().empty());
}

TEST_F(StartupTest, GoingToTheBackgroundDuringPlayRecordsTheTime) {
  ApplicationScene* app = Launch();
  auto before = app->mEnterBackgroundTime;
  app->OnApplicationFocus(false);
  EXPECT_EQ(app->mEnterBackgroundTime, before);  // no play under way
  // Only a loss of focus during play records the time, and it clears the flag as well.
  app->mIsPlayed = true;
  app->OnApplicationFocus(false);
  EXPECT_FALSE(app->mIsPlayed);
  // Equality is allowed because the clock may not have advanced between the two readings.
  EXPECT_GE(app->mEnterBackgroundTime, before);
}

TEST_F(StartupTest, MenuKeyAsksTheHostForItsQuitDialog) {
  Launch();
  Input::Get().KeyPress(Key::Menu);
  engine().RunFrames(2);
  // Exactly one request after two frames: a single key press is not answered again in the next
  // frame.
  EXPECT_EQ(host->QuitDialogRequests(), 1);
}

}  // namespace
}  // namespace bt::test
