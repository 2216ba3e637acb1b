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

void DropOldestBeyond(size_t keep) {
  while (LSBrokenNetworkLog::jsonList.size() > keep) LSBrokenNetworkLog::jsonList.pop_front();
}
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

void LSBrokenNetworkLog::AddNewLog(const std::string& json) {
  DropOldestBeyond(SaveMaxNum - 1);
  jsonList.push_back(json);
  NeedToSave = true;
}

void LSBrokenNetworkLog::AddNewLog(const std::string& error, const std::string& body,
                                   const HttpClient::Headers& headers, int rePost) {
  if (error == "400 Bad Request") return;  // the service refused this document: sending it again cannot help
  if (rePost >= MaxRePosts || !ResendFailed) {
    // Keep it for the queue's next round rather than hammering a failing service.
    AddNewLog(body);
    return;
  }
  ResendFailed(body, headers, rePost + 1);
}

void LSBrokenNetworkLog::Save() {
  NeedToSave = false;
  std::string all;
  size_t size = 0;
  for (const auto& j : jsonList) size += j.size() + 3;
  all.reserve(size);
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

void LSBrokenNetworkLog::Awake() { current_ = this; }

void LSBrokenNetworkLog::Start() { Restore(); }

void LSBrokenNetworkLog::Update() {
  if (jsonList.empty()) return;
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
  if (!Resend) return;
  size_t n = std::min(jsonList.size(), SendNumPer);
  for (size_t i = 0; i < n; ++i) {
    std::string json = std::move(jsonList.front());
    jsonList.pop_front();
    if (!json.empty()) Resend(json);
  }
  Save();
}

void LSBrokenNetworkLog::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void LSBrokenNetworkLog::OnDestroy() {
  Save();
  // The store holds the documents now; a new queue component restores them from there.
  jsonList.clear();
  UpdateTime = 0;
  IsInit = false;
  Resend = nullptr;
  ResendFailed = nullptr;
  if (current_ == this) current_ = nullptr;
}

}  // namespace bt
