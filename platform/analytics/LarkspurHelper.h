// The analytics tracker: reports usage events to the maker's tracking service,
// one signed JSON document per HTTP POST to "http://<host>/track.do", and keeps
// the session clock (install, login, background, session records and the
// day-change tick). One component on a persistent node of its own; its
// offline queue (LSBrokenNetworkLog) sits on a child node.
//
//   LarkspurHelper::Init("1077", Settings::Get().GetString(LarkspurHelper::kAppKeySetting));
//   LarkspurHelper::Track("levelStart", {static_cast<int>(startType)});
//   LarkspurHelper::OnApplicationPause(true);   // the start-up, going to the background
//
// The endpoint is the setting "analytics.host": host[:port], or a base URL
// "http(s)://host[:port]" (LSEndpoint). Without it events are built and logged
// but sent nowhere; a setting that is neither form is refused with an error and
// events wait in the offline queue. The application key only signs requests:
// it is never logged and never sent. Every document stays in the offline queue
// until the service has answered it (LSBrokenNetworkLog).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"
#include "platform/analytics/ADS_FAILED.h"
#include "platform/analytics/LSClock.h"
#include "platform/analytics/LSValue.h"

namespace bt {

class LarkspurHelper : public Component {
 public:
  using TimePoint = LSClock::TimePoint;

  /// Setting holding the tracking service's host (and optional port), or its base URL.
  static constexpr const char* kHostSetting = "analytics.host";
  /// Setting holding the 16-character application key the start-up passes to Init.
  static constexpr const char* kAppKeySetting = "analytics.appKey";
  /// Values one event may carry.
  static constexpr size_t kMaxValues = 8;
  /// Least real seconds before a failed request is posted again (longer while the queue backs off).
  static constexpr float kFirstRePostDelay = 2.0f;

  /// The application id given to Init; empty before.
  static inline std::string AppID;
  /// The tracker, from Init until its node is destroyed.
  static inline LarkspurHelper* Instance = nullptr;
  /// The level value of the event being built.
  static inline std::string Level;
  /// The application version sent as "ver"; the start-up may set the build's own.
  static inline std::string AppVersion = "0.1.0";

  /// Stores the id and key, reads the host setting, creates the tracker's
  /// persistent node once and initialises the offline queue under it.
  static void Init(const std::string& appId, const std::string& appKey);
  /// Reports one event with at most eight values. Before Init, or with more
  /// values, the event is dropped with a warning.
  static void Track(const std::string& eventName, const std::vector<LSValue>& values = {});
  /// An advertising event: action, origin, failure name, network state.
  static void TrackADS(const std::string& adsName, int actionID, int originID, ADS_FAILED failed);

  /// Posts a document from the offline queue, held there under `ticket`,
  /// signing it afresh; false (nothing posted) while the endpoint is refused.
  static bool ResendTrackLSEvent(const std::string& json, uint64_t ticket);
  /// Posts a failed request's bytes and headers again (re-post number
  /// `rePost`, from 1) once the queue's back-off has ended.
  static void ResendTrackLSEvent(const std::string& body, const HttpClient::Headers& headers, int rePost,
                                 uint64_t ticket);
  /// Destroys the tracker's node now: the offline queue saves every document
  /// it holds (those in flight too) and the running requests are abandoned.
  /// The application calls it before it closes the store.
  static void Shutdown();

  /// The start-up's focus hook: true going to the background, false returning.
  /// Drives the session clock and saves the offline queue.
  static void OnApplicationPause(bool paused);

  /// Whole seconds since 1970-01-01 00:00:00 UTC (floor).
  static int64_t ConvertToUnixTimestamp(TimePoint t);
  static TimePoint ConvertFromUnixTimestamp(int64_t seconds);
  /// True when the two moments fall on different local calendar days.
  static bool CheckDateChange(TimePoint a, TimePoint b);

  LarkspurHelper();
  void Start() override;
  void OnDestroy() override;

  /// When the current session began (construction, then every login).
  TimePoint sessionStartTime;

 private:
  static void TrackLSEvent(const std::string& eventName, const std::vector<LSValue>& values);
  static std::string BuildBody(const std::string& eventName, const std::vector<LSValue>& values);
  static HttpClient::Headers HeadersFor(const std::string& body);
  /// Starts the POST of the document held under `ticket`; false (nothing
  /// sent) without a usable endpoint or engine.
  static bool Post(const std::string& body, HttpClient::Headers headers, int rePost, uint64_t ticket);
  /// Re-posts a failed request when the back-off allows, or hands it back to the queue.
  static void RePostWhenDue(const std::string& body, const HttpClient::Headers& headers, int rePost,
                            uint64_t ticket);
  static void SayNoHost();
  /// Reads "analytics.host" into baseUrl_, or refuses it with an error.
  static void ReadEndpoint();
  static std::string Url();

  // Session clock.
  void GoToBackground();
  void ReturnFromBackground();
  void SendBackground();
  void SendSessionRecord(int64_t seconds);
  void SendLogin();
  void ScheduleTick();
  void Tick();
  void OnLocalSecond(const std::tm& local);
  void IncrementSessionIndex();

  static inline std::string AppKey;
  /// "http://host[:port]" or "https://host[:port]"; empty without a usable setting.
  static inline std::string baseUrl_;
  /// Set when the host setting was given but refused: events wait in the queue.
  static inline bool endpointRefused_ = false;
  static inline bool warnedNoHost_ = false;

  bool inBackground_ = false;
  int64_t lastTickSecond_ = 0;
  /// The running request of each held document, abandoned when the tracker goes.
  std::map<uint64_t, HttpClient::RequestId> requests_;
};

}  // namespace bt
