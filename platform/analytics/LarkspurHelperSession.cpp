// The tracker's session clock: install and device facts once per
// installation, background and login with the focus changes, and the tick
// that closes the day at 23:59:59 and opens the next at 00:00:00.
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/ParseNumber.h"
#include "engine/store/Store.h"
#include "platform/analytics/DeviceInfo.h"
#include "platform/analytics/LSBrokenNetworkLog.h"
#include "platform/analytics/LarkspurHelper.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"

namespace bt {

namespace {
constexpr const char* kInstallKey = "_LS_INSTALL";
constexpr const char* kSessionIndexKey = "SessionIndex";
constexpr const char* kSessionOverKey = "SessionOver";
/// A return this many seconds after the last session record still continues it.
constexpr int64_t kSessionContinueSeconds = 60;
/// Ticks further apart than this (a suspended process, a clock moved) look at their own second only.
constexpr int64_t kTickCatchUpSeconds = 5;

std::string TimeZoneStandardName() {
  tzset();
  return tzname[0] ? tzname[0] : "UTC";
}

int64_t StoredSessionOver() { return ParseNumber<int64_t>(Store::GetString(kSessionOverKey, "0")).value_or(0); }
}  // namespace

int64_t LarkspurHelper::ConvertToUnixTimestamp(TimePoint t) {
  return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

LarkspurHelper::TimePoint LarkspurHelper::ConvertFromUnixTimestamp(int64_t seconds) {
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(seconds)));
}

bool LarkspurHelper::CheckDateChange(TimePoint a, TimePoint b) {
  std::tm x = LSClock::Local(a), y = LSClock::Local(b);
  return x.tm_year != y.tm_year || x.tm_mon != y.tm_mon || x.tm_mday != y.tm_mday;
}

void LarkspurHelper::Start() {
  if (Store::GetInt(kInstallKey, 0) == 0) {
    // Marked and flushed before sending, so a crash right after cannot report a second install.
    Store::SetInt(kInstallKey, 1);
    Store::Save();
    Track("install", {NimbusUtils::GetDeviceType(), NimbusUtils::GetOSFullName(), 0, TimeZoneStandardName()});
    Track("deviceinfo", DeviceInfo::Values());
  }
  lastTickSecond_ = ConvertToUnixTimestamp(LSClock::Now());
  ScheduleTick();
}

void LarkspurHelper::OnApplicationPause(bool paused) {
  if (Instance && paused != Instance->inBackground_) {
    Instance->inBackground_ = paused;
    if (paused) Instance->GoToBackground();
    else Instance->ReturnFromBackground();
  }
  if (LSBrokenNetworkLog* queue = LSBrokenNetworkLog::Current()) queue->OnApplicationPause(paused);
}

void LarkspurHelper::GoToBackground() {
  SendBackground();
  TimePoint now = LSClock::Now();
  Store::SetString(kSessionOverKey, std::to_string(ConvertToUnixTimestamp(now)));
  int64_t seconds = std::chrono::floor<std::chrono::seconds>(now - sessionStartTime).count();
  if (seconds > 0) SendSessionRecord(seconds);
}

void LarkspurHelper::ReturnFromBackground() {
  SendLogin();
  sessionStartTime = LSClock::Now();
  int64_t over = StoredSessionOver();
  int64_t start = ConvertToUnixTimestamp(sessionStartTime);
  // A clock set back before the last record cannot continue that session.
  if (start < over || start - over > kSessionContinueSeconds) IncrementSessionIndex();
}

void LarkspurHelper::SendBackground() {
  double seconds = std::chrono::duration<double>(LSClock::Now() - sessionStartTime).count();
  Track("background", {seconds, UserModel::Inst().GetStarCount(), UserModel::LSPlayCount});
  UserModel::LSPlayCount = 0;
}

void LarkspurHelper::SendSessionRecord(int64_t seconds) {
  Track("sessionRecord", {seconds, Store::GetInt(kSessionIndexKey, 0)});
}

void LarkspurHelper::SendLogin() { Track("login", {UserModel::Inst().GetStarCount()}); }

void LarkspurHelper::IncrementSessionIndex() {
  Store::SetInt(kSessionIndexKey, Store::GetInt(kSessionIndexKey, 0) + 1);
  Store::Save();
}

void LarkspurHelper::ScheduleTick() {
  // Real time: the day ends whatever the game's time scale is doing.
  Engine::Get().Delays().Delay(this, 1.0f, [this] { Tick(); }, true);
}

void LarkspurHelper::Tick() {
  int64_t now = ConvertToUnixTimestamp(LSClock::Now());
  int64_t previous = lastTickSecond_;
  lastTickSecond_ = now;
  ScheduleTick();
  // A paused phone app does not tick; a desktop window in the background must not report the day either.
  if (inBackground_) return;
  // Ticks drift by up to a frame, so one may land a second late: look at
  // every second since the previous tick, so 23:59:59 is neither missed nor seen twice.
  int64_t gap = now - previous;
  if (gap == 0) return;
  int64_t first = (gap >= 1 && gap <= kTickCatchUpSeconds) ? previous + 1 : now;
  for (int64_t s = first; s <= now; ++s) OnLocalSecond(LSClock::Local(ConvertFromUnixTimestamp(s)));
}

void LarkspurHelper::OnLocalSecond(const std::tm& local) {
  if (local.tm_hour == 23 && local.tm_min == 59 && local.tm_sec == 59) {
    SendBackground();
    SendSessionRecord(std::chrono::floor<std::chrono::seconds>(LSClock::Now() - sessionStartTime).count());
  } else if (local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0) {
    SendLogin();
    sessionStartTime = LSClock::Now();
    IncrementSessionIndex();
  }
}

}  // namespace bt
