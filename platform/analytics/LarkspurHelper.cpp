#include "platform/analytics/LarkspurHelper.h"

#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/net/Md5.h"
#include "level/LevelStageHooks.h"
#include "platform/analytics/LSBrokenNetworkLog.h"
#include "platform/analytics/LSEventBody.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"

namespace bt {

namespace {
/// The stage's and the profile's reports ("levelEnd", "skins") come through their hooks.
void TrackFromHook(std::string_view event, const std::vector<TrackValue>& values) {
  std::vector<LSValue> converted;
  converted.reserve(values.size());
  for (const TrackValue& v : values) converted.push_back(std::visit([](const auto& x) { return LSValue(x); }, v));
  LarkspurHelper::Track(std::string(event), converted);
}

/// "track.example.com:8080" from the setting, which may also be written as a URL.
std::string HostFromSetting(std::string host) {
  if (host.rfind("http://", 0) == 0) host.erase(0, 7);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

/// Events reported as of the furthest level reached rather than the level on the stage.
bool UsesMaxLevel(const std::string& eventName) {
  return eventName == "background" || eventName == "login" || eventName == "sessionRecord" ||
         eventName == "interstitial";
}
}  // namespace

LarkspurHelper::LarkspurHelper() : sessionStartTime(LSClock::Now()) {}

void LarkspurHelper::Init(const std::string& appId, const std::string& appKey) {
  AppID = appId;
  AppKey = appKey;
  host_ = HostFromSetting(Settings::Get().GetString(kHostSetting));
  warnedNoHost_ = false;  // said once per configuration read
  if (!Instance) {
    if (!Engine::Current()) {
      Log::Error("LarkspurHelper.Init needs a running engine");
      return;
    }
    Node* node = Node::Create("LarkspurHelper");
    node->DontDestroyOnLoad();
    Instance = node->AddComponent<LarkspurHelper>();
  }
  LSBrokenNetworkLog::Init(
      Instance->node(), [](const std::string& json) { ResendTrackLSEvent(json); },
      [](const std::string& body, const HttpClient::Headers& headers, int rePost) {
        ResendTrackLSEvent(body, headers, rePost);
      });
  UserModel::SetTrack(TrackFromHook);
  LevelStageHooks::Get().track = TrackFromHook;
}

void LarkspurHelper::Track(const std::string& eventName, const std::vector<LSValue>& values) {
  if (!Instance) {
    Log::Warning("未正确初始化[LarkspurHelper],请在游戏启动调用LarkspurHelper.Init!此次操作将不做统计!");
    return;
  }
  if (values.size() > kMaxValues) {
    Log::Warning("Larkspur 统计参数不能超过8个!此次操作将不做统计!");
    return;
  }
  TrackLSEvent(eventName, values);
}

void LarkspurHelper::TrackADS(const std::string& adsName, int actionID, int originID, ADS_FAILED failed) {
  std::string network = NimbusUtils::IsWifiAvailable()      ? "ReachableViaLocalAreaNetwork"
                        : NimbusUtils::IsNetworkAvailable() ? "ReachableViaCarrierDataNetwork"
                                                            : "NotReachable";
  Track(adsName, {actionID, originID, AdsFailedName(failed), network});
}

void LarkspurHelper::TrackLSEvent(const std::string& eventName, const std::vector<LSValue>& values) {
  Level = UserModel::GetMaxPassLevel(UsesMaxLevel(eventName));
  std::string body = BuildBody(eventName, values);
  if (!NimbusUtils::IsNetworkAvailable()) {
    LSBrokenNetworkLog::AddNewLog(body);
    return;
  }
  Log::Info("<color=#00FF00>TRACK-LS-EVENT:</color> <color=#F020F0>" + eventName + "</color>\n" + body);
  Post(body, HeadersFor(body), 0);
}

std::string LarkspurHelper::BuildBody(const std::string& eventName, const std::vector<LSValue>& values) {
  LSEventFields f;
  f.app = AppID;
  f.uid = NimbusUtils::GetDeviceId();
  f.ver = AppVersion;
  f.action = eventName;
  f.level = Level;
  f.time = std::chrono::round<std::chrono::seconds>(LSClock::Now().time_since_epoch()).count();
  return LSEventBody::Build(f, values);
}

HttpClient::Headers LarkspurHelper::HeadersFor(const std::string& body) {
  return {{"Content-Type", "application/json"}, {"sign", Md5::Hex(body + AppKey)}};
}

std::string LarkspurHelper::Url() { return "http://" + host_ + "/track.do"; }

bool LarkspurHelper::Post(const std::string& body, HttpClient::Headers headers, int rePost) {
  if (host_.empty()) {
    if (!warnedNoHost_) {
      warnedNoHost_ = true;
      Log::Info(std::string("analytics: no tracking host is set (") + kHostSetting +
                "); events are logged, not sent");
    }
    return false;
  }
  Engine* engine = Engine::Current();
  if (!engine) return false;
  HttpClient::Headers copy = headers;
  engine->GetOrAddSystem<HttpClient>()->Post(
      Url(), body, std::move(headers), [body, copy = std::move(copy), rePost](const HttpResponse& r) {
        if (r.ok) {
          Log::Info("LS request successed");
          return;
        }
        Log::Warning("LS error is :" + r.error);
        LSBrokenNetworkLog::AddNewLog(r.error, body, copy, rePost);
      });
  return true;
}

void LarkspurHelper::ResendTrackLSEvent(const std::string& json) {
  Log::Info("<color=#00FF00>RESEND-TRACK-LS-EVENT:</color>\n" + json);
  Post(json, HeadersFor(json), 0);
}

void LarkspurHelper::ResendTrackLSEvent(const std::string& body, const HttpClient::Headers& headers, int rePost) {
  Engine* engine = Engine::Current();
  if (!Instance || !engine) {
    LSBrokenNetworkLog::AddNewLog(body);  // nobody left to wait for the re-post: keep it for later
    return;
  }
  // 2 s, 4 s, 8 s: a service that keeps failing is not hit at frame rate.
  float delay = kFirstRePostDelay * static_cast<float>(1 << (std::max(rePost, 1) - 1));
  uint64_t key = ++Instance->lastRePost_;
  Instance->pendingRePosts_[key] = body;
  engine->Delays().Delay(
      Instance, delay,
      [key, body, headers, rePost] {
        if (Instance) Instance->pendingRePosts_.erase(key);
        Log::Info("<color=#00FF00>RESENDFAILED-TRACK-LS-EVENT:</color>");
        Post(body, headers, rePost);
      },
      true);
}

void LarkspurHelper::OnDestroy() {
  // The queue on the child node is destroyed after this component and saves what it holds.
  for (auto& [key, body] : pendingRePosts_) LSBrokenNetworkLog::AddNewLog(body);
  pendingRePosts_.clear();
  if (Instance == this) {
    Instance = nullptr;
    UserModel::SetTrack(nullptr);
    LevelStageHooks::Get().track = nullptr;
  }
}

}  // namespace bt
