#include "app/startup/ApplicationScene.h"

#include <ctime>

#include "ads/ADSManager.h"
#include "ads/AdsControl.h"
#include "content/MessageTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "platform/analytics/LarkspurHelper.h"
#include "platform/host/NimbusUtils.h"
#include "profile/Utils.h"

namespace bt {

namespace {

std::string MessageText(const char* key) {
  if (const MessageTemplate* row = MessageTemplate::Tem(key)) return row->Text;
  Log::Error(std::string("<color=red>ApplicationScene: no reminder text for ") + key + "</color>");
  return "";
}

// The platform's game-service sign-in. The desktop has no such service, so
// it completes at once without a player; the game runs the same either way.
void Authenticate() {
  bool success = false;
  Log::Info(std::string("*** Authenticate: success = ") + (success ? "True" : "False"));
}

// The install-attribution service lives outside this program; only its start
// with the configured keys belongs here. The key itself is never logged.
void StartAttribution() {
  const Settings& s = Settings::Get();
  std::string devKey = s.GetString(ApplicationScene::kAttributionKeySetting);
  std::string packageId = s.GetString(ApplicationScene::kPackageIdSetting);
  if (devKey.size() != ApplicationScene::kAttributionKeyLength) {
    Log::Warning(std::string("attribution: setting ") + ApplicationScene::kAttributionKeySetting + " is " +
                 (devKey.empty()
                      ? "missing"
                      : "not " + std::to_string(ApplicationScene::kAttributionKeyLength) + " characters long") +
                 "; installs are not attributed");
    return;
  }
  Log::Info("attribution: started for " + (packageId.empty() ? std::string("(no package id)") : packageId));
}

}  // namespace

std::string ApplicationScene::FormatDateTime(std::chrono::system_clock::time_point t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&tt, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

void ApplicationScene::SuperOnAwake() {
  // 1. Messages are still produced, but nobody sees them unless asked.
  if (!verboseLog) Log::SetEnabled(false);
  // 2. Single instance, frame rate, effect player, kept across loads.
  NimbusApplication::SuperOnAwake();
  if (!IsTheInstance()) return;
  // 3. Platform services.
  Initialize();
  // 4. The game itself.
  if (Engine* e = Engine::Current()) e->LoadScene(kGameScene);
  // 5. Advertising, with its banner upkeep.
  if (!node()->GetComponent<ADSManager>()) node()->AddComponent<ADSManager>();
  // The game scene's direct advertising component (the result windows' interstitial counter).
  if (!AdsControl::Instance) AdsControl::Create();
  // 6. One finger at a time: the water nozzle follows a single touch.
  Input::SetMultiTouchEnabled(false);
}

void ApplicationScene::Initialize() {
  Authenticate();
  LarkspurHelper::Init(kAnalyticsAppId, Settings::Get().GetString(LarkspurHelper::kAppKeySetting));
  StartAttribution();
}

void ApplicationScene::OnApplicationFocus(bool hasFocus) {
  if (!IsTheInstance()) return;
  auto now = std::chrono::system_clock::now();
  if (hasFocus) {
    NimbusUtils::ClearLocalNotifications();
    Log::Info(Utils::FormatText("ApplicationScene--------进入前台 {0}", std::vector<TextArg>{FormatDateTime(now)}));
  } else {
    if (mIsPlayed) {
      mIsPlayed = false;
      mEnterBackgroundTime = now;
    }
    // Clear first, so a second loss of focus does not stack another set.
    NimbusUtils::ClearLocalNotifications();
    NimbusUtils::AddCommonLocalNotifications(MessageText("notify:nextday"), MessageText("notify:thirdday"),
                                             MessageText("notify:fourthday"));
    Log::Info(Utils::FormatText("ApplicationScene--------进入后台 {0}", std::vector<TextArg>{FormatDateTime(now)}));
  }
  isFrist = false;
}

void ApplicationScene::OnApplicationPause(bool paused) {
  if (!IsTheInstance()) return;
  LarkspurHelper::OnApplicationPause(paused);
}

void RegisterApplicationScene() {
  Engine::Get().RegisterScene(ApplicationScene::kSceneName, [] {
    Node* n = Node::Create(NimbusApplication::kObjectName);
    n->AddComponent<ApplicationScene>();
  });
}

}  // namespace bt
