// Reminders on the desktop: scheduled when the game loses the focus, cleared
// when it comes back, and shown as desktop notifications when one falls due
// while the game runs. Each test runs a notification daemon of its own on a
// private D-Bus session and moves the host's clock by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/startup/ApplicationScene.h"
#include "content/MessageTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/store/Store.h"
#include "level/Seams.h"
#include "platform/analytics/LarkspurHelper.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "tests/platform/PrivateBus.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"

namespace bt::test {
namespace {

class Reminders : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    Settings::SetCurrent(Settings::Parse("analytics.appKey = 0123456789abcdef"));
    auto h = std::make_unique<DesktopHost>();
    host = h.get();
    host->clock = [this] { return now; };
    NimbusUtils::SetHost(std::move(h));
    RegisterGameScene(FirstScreen::Nothing);
    RegisterApplicationScene();
    ApplicationScene::verboseLog = true;
  }
  void TearDown() override {
    if (NimbusApplication::s_instance) Engine::DestroyImmediate(NimbusApplication::s_instance->node());
    if (LarkspurHelper::Instance) Engine::DestroyImmediate(LarkspurHelper::Instance->node());
    EngineTest::TearDown();
    // The host's bus connection goes before the test's daemons do.
    NimbusUtils::SetHost(std::make_unique<DesktopHost>());
    ApplicationScene::verboseLog = false;
    Settings::SetCurrent(Settings{});
    UserModel::DestroyInst();
    Store::Close();
    ResetGameGlobals();
  }
  ApplicationScene* Launch() {
    engine().LoadScene(ApplicationScene::kSceneName);
    engine().RunFrames(2);
    return dynamic_cast<ApplicationScene*>(NimbusApplication::s_instance);
  }
  /// The delay of the reminder due first.
  long long FirstDelay() const {
    long long first = -1;
    for (const auto& r : host->Notifications())
      if (first < 0 || r.delaySeconds < first) first = r.delaySeconds;
    return first;
  }
  FreedesktopNotifications* Service() const { return dynamic_cast<FreedesktopNotifications*>(host->Notifier()); }

  DesktopHost* host = nullptr;
  DesktopHost::Clock::time_point now = DesktopHost::Clock::now();
};

TEST_F(Reminders, TheSetOfTheLastFocusLossIsShownOneByOneAsTheyFallDue) {
  PrivateBus bus(TempDir());
  ASSERT_TRUE(bus.Up()) << "dbus-daemon did not start";
  ASSERT_TRUE(bus.StartNotificationDaemon()) << "python3-dbusmock's notification daemon did not start";
  ApplicationScene* app = Launch();
  ASSERT_NE(app, nullptr);

  // Away and back before anything falls due: the set is cleared, and a week
  // later nothing of it comes.
  app->OnApplicationFocus(false);
  ASSERT_EQ(host->Notifications().size(), 7u);
  app->OnApplicationFocus(true);
  now += std::chrono::hours(24 * 8);
  engine().RunFrames(3);
  EXPECT_EQ(host->Notifier(), nullptr) << "nothing was due, nothing was sent";

  // Away again: the first reminder comes when its delay has passed, not before.
  app->OnApplicationFocus(false);
  ASSERT_EQ(host->Notifications().size(), 7u);
  long long delay = FirstDelay();
  std::string text;
  for (const auto& r : host->Notifications())
    if (r.delaySeconds == delay) text = r.text;
  now += std::chrono::seconds(delay - 1);
  engine().Frame();
  EXPECT_EQ(host->Notifications().size(), 7u);
  now += std::chrono::seconds(1);
  engine().Frame();
  EXPECT_EQ(host->Notifications().size(), 6u);

  ASSERT_TRUE(PrivateBus::WaitUntil([&] { return !bus.Notifications().empty(); }, [&] { engine().Frame(); }))
      << "the notification daemon never received the reminder";
  ASSERT_TRUE(PrivateBus::WaitUntil([&] { return Service()->Pending() == 0; }, [&] { engine().Frame(); }));
  auto got = bus.Notifications();
  ASSERT_EQ(got.size(), 1u) << "only the reminder that fell due";
  EXPECT_NE(got[0].find("Notify \"Brimtide\" 0 \"\" \"Brimtide\" \"" + text + "\""), std::string::npos) << got[0];
  // One of the alternatives of the first reminder text, whole.
  const MessageTemplate* row = MessageTemplate::Tem("notify:nextday");
  ASSERT_NE(row, nullptr);
  EXPECT_NE(row->Text.find(text), std::string::npos) << text;
  EXPECT_EQ(text.find("|||"), std::string::npos);
  EXPECT_EQ(Service()->Shown(), 1);

  // Coming back removes the six still pending.
  app->OnApplicationFocus(true);
  EXPECT_TRUE(host->Notifications().empty());
}

TEST_F(Reminders, WithoutANotificationServiceOneLineSaysSoAndTheGameGoesOn) {
  struct Case {
    const char* name;
    bool bus;  // a session bus without a notification service, or no bus at all
  };
  for (Case c : {Case{"a bus without the service", true}, Case{"no session bus", false}}) {
    SCOPED_TRACE(c.name);
    std::optional<PrivateBus> bus;
    if (c.bus) {
      bus.emplace(TempDir());
      ASSERT_TRUE(bus->Up());
    } else {
      setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (TempDir() / "no-bus").string()).c_str(), 1);
    }
    NimbusUtils::SetHost(std::make_unique<DesktopHost>());
    host = dynamic_cast<DesktopHost*>(&NimbusUtils::Host());
    host->clock = [this] { return now; };
    ApplicationScene* app = NimbusApplication::s_instance ? dynamic_cast<ApplicationScene*>(NimbusApplication::s_instance)
                                                          : Launch();
    LogCapture log;
    app->OnApplicationFocus(false);
    now += std::chrono::hours(24 * 8);  // all seven fall due at once
    engine().Frame();
    EXPECT_TRUE(host->Notifications().empty());
    ASSERT_TRUE(PrivateBus::WaitUntil([&] { return Service()->Pending() == 0; }, [&] { engine().Frame(); }));
    EXPECT_EQ(log.Count("reminders are not shown on this desktop"), 1u);
    EXPECT_EQ(Service()->Shown(), 0);
    engine().RunFrames(3);  // and the game runs on
    EXPECT_EQ(engine().ActiveScene(), "GameScene");
    app->OnApplicationFocus(true);
    NimbusUtils::SetHost(std::make_unique<DesktopHost>());
    if (!c.bus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

}  // namespace
}  // namespace bt::test
