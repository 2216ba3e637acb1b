#include "platform/analytics/LarkspurHelper.h"

#include <algorithm>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/net/Md5.h"
#include "level/Seams.h"
#include "platform/analytics/LSBrokenNetworkLog.h"
#include "platform/analytics/LSEndpoint.h"
#include "platform/analytics/LSEventBody.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"

namespace bt {

namespace {
/// The reports of the libraries below and around this one ("levelEnd", "skins", "levelStart")
/// come through the analytics seam.
void TrackFromSeam(std::string_view event, const std::vector<TrackValue>& values) {
  std::vector<LSValue> converted;
  converted.reserve(values.size());
  for (const TrackValue& v : values) converted.push_back(std::visit([](const auto& x) { return LSValue(x); }, v));
  LarkspurHelper::Track(std::string(event), converted);
}

/// Events reported as of the furthest level reached rather than the level on the stage.
bool UsesMaxLevel(const std::string& eventName) {
  return eventName == "background" || eventName == "login" || eventName == "sessionRecord" ||
         eventName == "interstitial";
}
}  // namespace

LarkspurHelper::LarkspurHelper() : sessionStartTime(LSClock::Now()) {}

void LarkspurHelper::ReadEndpoint() {
  std::string setting = Settings::Get().GetString(kHostSetting);
  baseUrl_.clear();
  endpointRefused_ = false;
  if (!setting.empty()) {
    auto base = LSEndpoint::BaseUrl(setting);
    if (base) {
      baseUrl_ = base.value();
    } else {
      // Sending to a half-understood address could reach anything: send nothing, keep the events.
      endpointRefused_ = true;
      Log::Error(std::string("<color=red>analytics: the tracking host setting (") + kHostSetting +
                 ") is refused: " + base.error() +
                 ". Give a host name with an optional port (track.example.com:8080) or a base URL without a "
                 "path (https://track.example.com); events are kept in the offline queue, nothing is sent</color>");
    }
  }
}

void LarkspurHelper::Init(const std::string& appId, const std::string& appKey) {
  AppID = appId;
  AppKey = appKey;
  ReadEndpoint();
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
      Instance->node(), [](const std::string& json, uint64_t ticket) { return ResendTrackLSEvent(json, ticket); },
      [](const std::string& body, const HttpClient::Headers& headers, int rePost, uint64_t ticket) {
        ResendTrackLSEvent(body, headers, rePost, ticket);
      });
  Seams::Get().analytics.track.Set(TrackFromSeam);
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
  // Offline, with a refused endpoint or while a failing service is left alone: it waits in the queue.
  if (!NimbusUtils::IsNetworkAvailable() || endpointRefused_ || LSBrokenNetworkLog::BackingOff()) {
    // Said in the development log too: a developer offline still sees what the game reports.
    Log::Info("<color=#FFA500>QUEUE-LS-EVENT:</color> <color=#F020F0>" + eventName + "</color>");
    LSBrokenNetworkLog::AddNewLog(body);
    return;
  }
  Log::Info("<color=#00FF00>TRACK-LS-EVENT:</color> <color=#F020F0>" + eventName + "</color>\n" + body);
  if (baseUrl_.empty()) {
    SayNoHost();
    return;
  }
  Post(body, HeadersFor(body), 0, LSBrokenNetworkLog::AddSending(body));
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

std::string LarkspurHelper::Url() { return baseUrl_ + "/track.do"; }

void LarkspurHelper::SayNoHost() {
  if (warnedNoHost_) return;
  warnedNoHost_ = true;
  Log::Info(std::string("analytics: no tracking host is set (") + kHostSetting + "); events are logged, not sent");
}

bool LarkspurHelper::Post(const std::string& body, HttpClient::Headers headers, int rePost, uint64_t ticket) {
  Engine* engine = Engine::Current();
  if (baseUrl_.empty() || !engine || !Instance) return false;
  HttpClient::Headers copy = headers;
  HttpClient::RequestId id = engine->GetOrAddSystem<HttpClient>()->Post(
      Url(), body, std::move(headers), [body, copy = std::move(copy), rePost, ticket](const HttpResponse& r) {
        if (Instance) Instance->requests_.erase(ticket);
        if (r.ok) {
          Log::Info("LS request successed");
          LSBrokenNetworkLog::SendSucceeded(ticket);
          return;
        }
        Log::Warning("LS error is :" + r.error);
        LSBrokenNetworkLog::AddNewLog(r.error, body, copy, rePost, ticket);
      });
  Instance->requests_[ticket] = id;
  return true;
}

bool LarkspurHelper::ResendTrackLSEvent(const std::string& json, uint64_t ticket) {
  if (endpointRefused_) return false;
  Log::Info("<color=#00FF00>RESEND-TRACK-LS-EVENT:</color>\n" + json);
  if (baseUrl_.empty()) {
    SayNoHost();
    LSBrokenNetworkLog::Forget(ticket);  // nowhere to send it, ever
    return true;
  }
  return Post(json, HeadersFor(json), 0, ticket);
}

void LarkspurHelper::ResendTrackLSEvent(const std::string& body, const HttpClient::Headers& headers, int rePost,
                                        uint64_t ticket) {
  Engine* engine = Engine::Current();
  if (!Instance || !engine) {
    LSBrokenNetworkLog::ReturnToQueue(ticket);  // nobody left to wait for the re-post: keep it for later
    return;
  }
  // At the end of the queue's back-off (2 s, 4 s, 8 s for one failing document): not at frame rate.
  double wait = std::max<double>(kFirstRePostDelay, LSBrokenNetworkLog::BackoffRemaining());
  engine->Delays().Delay(
      Instance, static_cast<float>(wait), [body, headers, rePost, ticket] { RePostWhenDue(body, headers, rePost, ticket); },
      true);
}

void LarkspurHelper::RePostWhenDue(const std::string& body, const HttpClient::Headers& headers, int rePost,
                                   uint64_t ticket) {
  if (!LSBrokenNetworkLog::IsSending(ticket)) return;
  if (!NimbusUtils::IsNetworkAvailable() || endpointRefused_) {
    LSBrokenNetworkLog::ReturnToQueue(ticket);
    return;
  }
  if (LSBrokenNetworkLog::BackingOff()) {
    // Another failure moved the end of the back-off: wait for it.
    Engine::Get().Delays().Delay(
        Instance, static_cast<float>(LSBrokenNetworkLog::BackoffRemaining()),
        [body, headers, rePost, ticket] { RePostWhenDue(body, headers, rePost, ticket); }, true);
    return;
  }
  Log::Info("<color=#00FF00>RESENDFAILED-TRACK-LS-EVENT:</color>");
  if (!Post(body, headers, rePost, ticket)) LSBrokenNetworkLog::ReturnToQueue(ticket);
}

void LarkspurHelper::Shutdown() {
  if (Instance) Engine::DestroyImmediate(Instance->node());
}

void LarkspurHelper::OnDestroy() {
  // The documents of the running requests stay held in the queue on the child
  // node, which is destroyed after this component and saves them.
  if (Engine* engine = Engine::Current())
    if (auto* client = engine->GetSystem<HttpClient>())
      for (auto& [ticket, id] : requests_) client->Cancel(id);
  requests_.clear();
  if (Instance == this) {
    Instance = nullptr;
    Seams::Get().analytics.track.Clear();
  }
}

}  // namespace bt
