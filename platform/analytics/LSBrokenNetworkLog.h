// The analytics' queue of event documents not yet delivered, persisted in the
// key-value store under "LSJsonName" (each document followed by "+++").
// Lives on a child node of the tracker's node.
//
// A document stays here from the moment it is raised until its send has
// succeeded or been refused for good ("400 Bad Request"): while the device is
// offline it waits in `jsonList`; while its request runs, or waits to be
// posted again, it is held in `sendingList`. Both are saved, so a quit or a
// crash loses none; a crash in the middle of a request may send that one twice.
//
// Documents waiting are handed to the tracker five per frame once the device
// is online. Any failed send other than "400 Bad Request" backs the whole
// queue off in real time (2 s, 4 s, 8 s ... up to 5 min, reset by an answer):
// while it backs off nothing is posted, so a failing service is not hit at
// frame rate. A failed request is posted again (same bytes and headers) when
// the back-off ends, up to three times, and then waits in the queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"

namespace bt {

class Node;

class LSBrokenNetworkLog : public Component {
 public:
  /// Names one held document from its first post to its final answer.
  using Ticket = uint64_t;
  /// Posts a waiting document, now held under `ticket`; false when it cannot
  /// be posted now (it goes back to the front of the queue).
  using ResendCallback = std::function<bool(const std::string& json, Ticket ticket)>;
  /// Posts a failed request's body and headers again; `rePost` counts from 1.
  using ResendFailedCallback = std::function<void(const std::string& body, const HttpClient::Headers& headers,
                                                  int rePost, Ticket ticket)>;

  /// Seconds between saves while offline and the queue has changed.
  static constexpr float SaveTimeGap = 1.0f;
  /// Documents kept at most, waiting and held together; the oldest waiting one is dropped first.
  static constexpr size_t SaveMaxNum = 2000;
  /// Documents handed to Resend per frame while online.
  static constexpr size_t SendNumPer = 5;
  /// Held documents at most before the queue hands out more (a service that hangs).
  static constexpr size_t SendMaxHeld = 4 * SendNumPer;
  /// The store key of the saved queue.
  static constexpr const char* LSKeyName = "LSJsonName";
  /// Re-posts of a failed request before it waits in the queue instead.
  static constexpr int MaxRePosts = 3;
  /// Real seconds of the first back-off; each failure after one ends doubles it, up to the last.
  static constexpr double FirstBackoff = 2.0;
  static constexpr double MaxBackoff = 300.0;

  static inline bool IsInit = false;
  static inline bool NeedToSave = false;
  /// Seconds of offline frames since the last save.
  static inline float UpdateTime = 0;
  /// The documents waiting to be sent, oldest first.
  static inline std::deque<std::string> jsonList;
  /// The documents posted and not yet answered for good, by ticket (in order of their first post).
  static inline std::map<Ticket, std::string> sendingList;
  static inline ResendCallback Resend;
  static inline ResendFailedCallback ResendFailed;

  /// Creates the queue's node under `parent` once; later calls do nothing.
  static void Init(Node* parent, ResendCallback resend, ResendFailedCallback resendFailed);
  /// Queues one document, dropping the oldest waiting one when SaveMaxNum are kept.
  static void AddNewLog(const std::string& json);
  /// Handles a failed send of `body`, held under `ticket` (0: a body the queue
  /// never held); `rePost` is how many re-posts it has had.
  static void AddNewLog(const std::string& error, const std::string& body, const HttpClient::Headers& headers,
                        int rePost = 0, Ticket ticket = 0);
  /// Holds a document about to be posted; saved with the queue until its answer.
  static Ticket AddSending(const std::string& json);
  /// The service took the document: it is forgotten and the back-off ends.
  static void SendSucceeded(Ticket ticket);
  /// Forgets a held document without an answer (it has nowhere to go).
  static void Forget(Ticket ticket);
  /// A held document that could not be posted waits in the queue again.
  static void ReturnToQueue(Ticket ticket);
  /// True while `ticket` is held (not answered, not dropped, queue not destroyed).
  static bool IsSending(Ticket ticket) { return sendingList.count(ticket) != 0; }
  /// Documents kept: waiting and held.
  static size_t HeldCount() { return jsonList.size() + sendingList.size(); }

  /// True while the queue backs off after a failed send: nothing is posted.
  static bool BackingOff() { return BackoffRemaining() > 0; }
  /// Real seconds until the back-off ends, 0 when there is none.
  static double BackoffRemaining();
  /// Failed sends in a row, each after the previous back-off had ended.
  static int BackoffStreak() { return backoffStreak_; }

  /// Writes the queue (held documents first) to the store and flushes it.
  static void Save();
  /// The live queue component, or null.
  static LSBrokenNetworkLog* Current() { return current_; }

  /// Going to the background saves the queue.
  void OnApplicationPause(bool paused);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// Puts the saved documents before any queued since start-up, in their order.
  static void Restore();
  static void BackOff();
  static void EndBackoff();
  static void DropOldestBeyond(size_t keep);
  static inline LSBrokenNetworkLog* current_ = nullptr;
  static inline Ticket lastTicket_ = 0;
  static inline int backoffStreak_ = 0;
  /// Real time (Time's unscaled clock) at which the back-off ends.
  static inline double resumeAt_ = 0;
};

}  // namespace bt
