// A headless engine with a fresh store, a scripted desktop host and a wall
// clock that starts at a chosen moment and runs with the engine's real time,
// for driving the analytics tracker the way the game does.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "platform/analytics/LSBrokenNetworkLog.h"
#include "platform/analytics/LSClock.h"
#include "platform/analytics/LarkspurHelper.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"
#include "tests/net/TestHttpServer.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

/// One event as the tracker logged it on its way out.
struct LoggedEvent {
  std::string action;
  std::string level;
  std::vector<std::string> values;  // v1..vn
};

class AnalyticsTest : public EngineTest {
 protected:
  static constexpr const char* kKey = "0123456789abcdef";

  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    UserModel::LSPlayCount = 0;
    auto h = std::make_unique<DesktopHost>();
    host = h.get();
    NimbusUtils::SetHost(std::move(h));
    Settings::SetCurrent(Settings{});
    LSBrokenNetworkLog::jsonList.clear();
    start = LSClock::FromLocal(2024, 3, 14, 15, 0, 0);
    LSClock::Override([this] {
      return start + shift +
             std::chrono::duration_cast<LSClock::TimePoint::duration>(std::chrono::duration<double>(Time::unscaledTime()));
    });
  }

  void TearDown() override {
    StopTracker();
    Settings::SetCurrent(Settings{});
    UserModel::DestroyInst();
    Store::Close();
    EngineTest::TearDown();
    ResetGameGlobals();
  }

  /// Init as the start-up does, with the host setting given, then one frame so the tracker starts.
  void StartTracker(const std::string& hostSetting = "") {
    if (!hostSetting.empty()) Settings::SetCurrent(Settings::Parse(std::string("analytics.host = ") + hostSetting));
    LarkspurHelper::Init("1077", kKey);
    engine().Frame();
  }
  /// Destroys the tracker with its queue, as the end of the process would.
  void StopTracker() {
    if (LarkspurHelper::Instance) Engine::DestroyImmediate(LarkspurHelper::Instance->node());
  }
  /// Skips the install report (for tests about other events).
  void AlreadyInstalled() { Store::SetInt("_LS_INSTALL", 1); }

  /// Frames with a little real time between them, so loopback requests
  /// progress, until `done`, however many frames that takes on this machine;
  /// the hang guard only stops a tracker that never gets there.
  bool FramesUntil(const std::function<bool()>& done) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestHttpServer::kHangGuardMs);
    while (!done() && std::chrono::steady_clock::now() < guard) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine().Frame();
    }
    return done();
  }

  /// The events the tracker logged as sent (or, without a host, as built).
  static std::vector<LoggedEvent> Events(const LogCapture& log, const std::string& action = "") {
    static const std::string tag = "<color=#00FF00>TRACK-LS-EVENT:</color>";
    std::vector<LoggedEvent> out;
    for (const LogEntry& e : log.Entries()) {
      if (e.text.rfind(tag, 0) != 0) continue;
      auto doc = nlohmann::json::parse(e.text.substr(e.text.find('\n') + 1));
      const auto& ev = doc["events"][0];
      LoggedEvent le{ev["action"], ev["level"].dump(), {}};
      for (int i = 1; ev.contains("v" + std::to_string(i)); ++i) le.values.push_back(ev["v" + std::to_string(i)]);
      if (action.empty() || le.action == action) out.push_back(le);
    }
    return out;
  }
  static std::vector<std::string> Actions(const LogCapture& log) {
    std::vector<std::string> out;
    for (auto& e : Events(log)) out.push_back(e.action);
    return out;
  }

  DesktopHost* host = nullptr;
  /// The wall clock: `start` plus the engine's real time plus `shift` (a clock moved, time spent away).
  LSClock::TimePoint start;
  std::chrono::seconds shift{0};
};

}  // namespace bt::test
