// The analytics' offline queue: event documents raised while the device had
// no network, kept first-in first-out, persisted in the key-value store under
// "LSJsonName" (each document followed by "+++") and sent five per frame once
// the device is online again. Lives on a child node of the tracker's node.
//
// It also takes the requests that failed to send: "400 Bad Request" drops
// them (the service refused that document), any other error has the tracker
// post the same bytes again, a few times with a growing delay, after which
// the document joins this queue rather than being lost.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"

namespace bt {

class Node;

class LSBrokenNetworkLog : public Component {
 public:
  using ResendCallback = std::function<void(const std::string& json)>;
  /// Posts a failed request's body and headers again; `rePost` counts from 1.
  using ResendFailedCallback =
      std::function<void(const std::string& body, const HttpClient::Headers& headers, int rePost)>;

  /// Seconds between saves while offline and the queue has changed.
  static constexpr float SaveTimeGap = 1.0f;
  /// Documents kept at most; the oldest is dropped first.
  static constexpr size_t SaveMaxNum = 2000;
  /// Documents handed to Resend per frame while online.
  static constexpr size_t SendNumPer = 5;
  /// The store key of the saved queue.
  static constexpr const char* LSKeyName = "LSJsonName";
  /// Re-posts of a failed request before it joins the queue instead.
  static constexpr int MaxRePosts = 3;

  static inline bool IsInit = false;
  static inline bool NeedToSave = false;
  /// Seconds of offline frames since the last save.
  static inline float UpdateTime = 0;
  /// The queued documents, oldest first.
  static inline std::deque<std::string> jsonList;
  static inline ResendCallback Resend;
  static inline ResendFailedCallback ResendFailed;

  /// Creates the queue's node under `parent` once; later calls do nothing.
  static void Init(Node* parent, ResendCallback resend, ResendFailedCallback resendFailed);
  /// Queues one document, dropping the oldest when SaveMaxNum are held.
  static void AddNewLog(const std::string& json);
  /// Handles a failed send of `body`; `rePost` is how many re-posts it has had.
  static void AddNewLog(const std::string& error, const std::string& body, const HttpClient::Headers& headers,
                        int rePost = 0);
  /// Writes the queue to the store and flushes it.
  static void Save();
  /// The live queue component, or null.
  static LSBrokenNetworkLog* Current() { return current_; }

  /// Going to the background saves the queue.
  void OnApplicationPause(bool paused);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// Puts the saved documents before any queued since start-up, in their order.
  static void Restore();
  static inline LSBrokenNetworkLog* current_ = nullptr;
};

}  // namespace bt
