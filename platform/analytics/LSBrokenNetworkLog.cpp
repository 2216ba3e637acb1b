#include "platform/analytics/LSBrokenNetworkLog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "platform/host/NimbusUtils.h"

namespace bt {

namespace {
constexpr const char* kSeparator = "+++";

double RealNow() { return Time::Current().unscaledTime; }
}  // namespace

void LSBrokenNetworkLog::Init(Node* parent, ResendCallback resend, ResendFailedCallback resendFailed) {
  if (IsInit) return;
  if (!parent) {
    Log::Error("LSBrokenNetworkLog.Init needs the tracker's node");
    return;
  }
  IsInit = true;
  Resend = std::move(resend);
  ResendFailed = std::move(resendFailed);
  Node* node = Node::Create("LSBrokenNetworkLog", parent);
  node->AddComponent<LSBrokenNetworkLog>();
}

void LSBrokenNetworkLog::DropOldestBeyond(size_t keep) {
  while (HeldCount() > keep) {
    if (!jsonList.empty()) jsonList.pop_front();
    else sendingList.erase(sendingList.begin());  // its answer, when it comes, finds nothing to settle
    NeedToSave = true;
  }
}

void LSBrokenNetworkLog::AddNewLog(const std::string& json) {
  DropOldestBeyond(SaveMaxNum - 1);
  jsonList.push_back(json);
  NeedToSave = true;
}

void LSBrokenNetworkLog::AddNewLog(const std::string& error, const std::string& body,
                                   const HttpClient::Headers& headers, int rePost, Ticket ticket) {
  // Dropped meanwhile (a full queue), or the queue was destroyed and saved it for the next run.
  if (ticket != 0 && !IsSending(ticket)) return;
  if (error == "400 Bad Request") {
    // The service answered and refused this document: sending it again cannot help.
    if (ticket != 0) Forget(ticket);
    EndBackoff();
    return;
  }
  BackOff();
  if (ticket == 0) {
    AddNewLog(body);
    return;
  }
  if (rePost >= MaxRePosts || !ResendFailed) {
    ReturnToQueue(ticket);
    return;
  }
  ResendFailed(body, headers, rePost + 1, ticket);
}

LSBrokenNetworkLog::Ticket LSBrokenNetworkLog::AddSending(const std::string& json) {
  DropOldestBeyond(SaveMaxNum - 1);
  Ticket ticket = ++lastTicket_;
  sendingList.emplace(ticket, json);
  NeedToSave = true;
  return ticket;
}

void LSBrokenNetworkLog::SendSucceeded(Ticket ticket) {
  Forget(ticket);
  EndBackoff();
}

void LSBrokenNetworkLog::Forget(Ticket ticket) {
  if (sendingList.erase(ticket)) NeedToSave = true;
}

void LSBrokenNetworkLog::ReturnToQueue(Ticket ticket) {
  auto it = sendingList.find(ticket);
  if (it == sendingList.end()) return;
  // The same documents are kept, only in another list: the saved text need not change.
  jsonList.push_back(std::move(it->second));
  sendingList.erase(it);
}

double LSBrokenNetworkLog::BackoffRemaining() { return std::max(0.0, resumeAt_ - RealNow()); }

void LSBrokenNetworkLog::BackOff() {
  // Requests that were running together fail together: that is one failure of
  // the service, so only a failure after the back-off has ended doubles it.
  if (BackingOff()) return;
  ++backoffStreak_;
  double wait = FirstBackoff;
  for (int i = 1; i < backoffStreak_ && wait < MaxBackoff; ++i) wait *= 2;
  resumeAt_ = RealNow() + std::min(wait, MaxBackoff);
}

void LSBrokenNetworkLog::EndBackoff() {
  backoffStreak_ = 0;
  resumeAt_ = 0;
}

void LSBrokenNetworkLog::Save() {
  NeedToSave = false;
  std::string all;
  size_t size = 0;
  for (const auto& [ticket, j] : sendingList) size += j.size() + 3;
  for (const auto& j : jsonList) size += j.size() + 3;
  all.reserve(size);
  for (const auto& [ticket, j] : sendingList) {
    all += j;
    all += kSeparator;
  }
  for (const auto& j : jsonList) {
    all += j;
    all += kSeparator;
  }
  Store::SetString(LSKeyName, all);
  Store::Save();
}

void LSBrokenNetworkLog::Restore() {
  std::string saved = Store::GetString(LSKeyName, "");
  std::deque<std::string> restored;
  size_t start = 0;
  while (start <= saved.size()) {
    size_t sep = saved.find(kSeparator, start);
    size_t end = sep == std::string::npos ? saved.size() : sep;
    if (end > start) restored.push_back(saved.substr(start, end - start));
    if (sep == std::string::npos) break;
    start = sep + 3;
  }
  // Anything queued before the component started is newer than what was saved.
  for (auto& j : jsonList) restored.push_back(std::move(j));
  jsonList = std::move(restored);
  DropOldestBeyond(SaveMaxNum);
}

void LSBrokenNetworkLog::Awake() {
  current_ = this;
  // Read back at once, not at the first frame: a save before then would overwrite the saved documents.
  Restore();
}

void LSBrokenNetworkLog::Update() {
  if (!NimbusUtils::IsNetworkAvailable()) {
    if (!NeedToSave) return;
    // Real time: the black transition stops game time, and the queue must still reach the disk.
    UpdateTime += Time::unscaledDeltaTime();
    if (UpdateTime >= SaveTimeGap) {
      UpdateTime = 0;
      Save();
    }
    return;
  }
  if (Resend && !BackingOff() && sendingList.size() < SendMaxHeld) {
    size_t n = std::min({jsonList.size(), SendNumPer, SendMaxHeld - sendingList.size()});
    for (size_t i = 0; i < n; ++i) {
      std::string json = std::move(jsonList.front());
      jsonList.pop_front();
      if (json.empty()) {
        NeedToSave = true;
        continue;
      }
      Ticket ticket = ++lastTicket_;
      sendingList.emplace(ticket, json);
      if (!Resend(json, ticket)) {
        // Nowhere to post it now: it keeps its place at the front.
        sendingList.erase(ticket);
        jsonList.push_front(std::move(json));
        break;
      }
    }
  }
  // Online, every change reaches the disk within the frame: a document handed
  // to the network is only forgotten once the service has answered.
  if (NeedToSave) Save();
}

void LSBrokenNetworkLog::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void LSBrokenNetworkLog::OnDestroy() {
  // Held documents are saved too: the requests still running are abandoned
  // with the process, and the next run sends those documents again.
  Save();
  // The store holds the documents now; a new queue component restores them from there.
  jsonList.clear();
  sendingList.clear();
  UpdateTime = 0;
  NeedToSave = false;
  IsInit = false;
  Resend = nullptr;
  ResendFailed = nullptr;
  EndBackoff();
  if (current_ == this) current_ = nullptr;
}

}  // namespace bt
