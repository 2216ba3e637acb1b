#include "profile/UserModel.h"

#include <algorithm>
#include <string_view>

#include "content/ChapterTemplate.h"
#include "content/SkinTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"
#include "engine/store/Store.h"
#include "format/LevelPack.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/Seams.h"
#include "profile/GameSetting.h"
#include "profile/LevelCatalogProfile.h"

namespace bt {

namespace {

/// The whole text as a decimal integer, or nothing ("3", "-1"; not "", "3a", " 3").
std::optional<int32_t> ParseDecimal(std::string_view text) { return ParseNumber<int32_t>(text); }

}  // namespace

// --- Instance ----------------------------------------------------------------

UserModel::UserModel() : catalog_(std::make_unique<LevelCatalogProfile>(*this)) {}

UserModel::~UserModel() = default;

UserModel& UserModel::Inst() {
  if (!inst_) inst_ = new UserModel();
  return *inst_;
}

void UserModel::DestroyInst() {
  delete inst_;
  inst_ = nullptr;
}

std::string UserModel::FirstLevelId() { return SceneSetting::inst().FristLevelId; }

// --- Level catalog -----------------------------------------------------------

bool UserModel::LoadLevelData() {
  // A pack that held no good pair is not read again: every lookup would
  // repeat its error lines.
  if (!levelList_.empty() || packRead_) return true;
  // The pack reader logs every bad pair itself and keeps the good ones; a
  // missing pack is a build without levels, which the caller handles quietly.
  auto pack = LevelPack::Load(LevelPack::kResourcePath);
  if (!pack) return false;
  packRead_ = true;
  for (LevelPackEntry& entry : pack->entries) {
    auto level = std::make_unique<LevelData>(entry.key, entry.jsonIndex);
    level->LevelJson = std::move(entry.json);
    levelDataList.emplace(level->key, level.get());
    levelList_.push_back(std::move(level));
  }
  InitPassLevel();
  return true;
}

void UserModel::ReLoadLevelData() {
  levelDataList.clear();
  levelList_.clear();
  packRead_ = false;
  LoadLevelData();
}

LevelData* UserModel::GetLevelData(const std::string& key) {
  if (!LoadLevelData()) return nullptr;
  auto it = levelDataList.find(key);
  return it == levelDataList.end() ? nullptr : it->second;
}

LevelData* UserModel::GetLevelData(int32_t index) {
  if (!LoadLevelData()) return nullptr;
  if (index < 0 || static_cast<size_t>(index) >= levelList_.size()) return nullptr;
  return levelList_[static_cast<size_t>(index)].get();
}

bool UserModel::IsLastLevel(const std::string& key) {
  if (!LoadLevelData() || levelList_.empty()) return true;
  return levelList_.back()->key == key;
}

int32_t UserModel::GetNormalLevelCount() {
  if (!LoadLevelData()) return 0;
  return static_cast<int32_t>(levelList_.size());
}

const std::vector<std::unique_ptr<LevelData>>& UserModel::LevelList() {
  LoadLevelData();
  return levelList_;
}

void UserModel::InitPassLevel() {
  std::string record = Store::GetString("PassLevelName", "");
  if (record.empty()) return;
  std::string_view rest = record;
  while (!rest.empty()) {
    size_t bar = rest.find('|');
    std::string_view item = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    size_t comma = item.find(',');
    if (comma == std::string_view::npos) continue;
    auto it = levelDataList.find(std::string(item.substr(0, comma)));
    if (it == levelDataList.end()) continue;
    // A damaged item costs that level its grade only; the others still count.
    auto grade = ParseDecimal(item.substr(comma + 1));
    if (!grade) {
      Log::Error("<color=red>pass record item without a numeric grade skipped: " + std::string(item) + "</color>");
      continue;
    }
    it->second->SetPassGrade(*grade);
  }
}

std::string UserModel::PassRecord() const {
  std::string record;
  for (const auto& level : levelList_) {
    if (!record.empty()) record += '|';
    record += level->key;
    record += ',';
    record += std::to_string(level->passGrade());
  }
  return record;
}

// --- Progress ----------------------------------------------------------------

void UserModel::SavePassLevel(const std::string& key, int32_t grade) {
  // 1. Only catalog levels have a grade.
  LevelData* level = GetLevelData(key);
  if (!level) return;
  // 2. The star total grows by improvements only.
  Store::SetInt("MaxStarNum", GetStarCount() + std::max(0, grade - level->passGrade()));
  // 3. The best grade never decreases.
  level->SetPassGrade(grade);
  // 4. The once-written counters.
  if (grade > 0) {
    SetFirstPassPlayCount(key);
    if (grade > 2) SetFirstThreeStarCount(key);
  }
  // 5. and 7. The pass record covers every level, grade 0 included.
  Store::SetString("PassLevelName", PassRecord());
  // 6. A pass opens the next key; keys have four digits, so text order is number order.
  if (grade != 0) {
    if (auto number = ParseDecimal(key)) {
      std::string next = std::to_string(*number + 1);
      if (GetMaxPassLevel(true) < next) Store::SetString("MaxPassName", next);
    } else {
      Log::Error("<color=red>level key is not a number, MaxPassName kept: " + key + "</color>");
    }
  }
  // A won level must survive the game being killed or crashing right after
  // the win, so the result is committed to disk here rather than left to the
  // next save (once per finished level, never per frame).
  Store::Save();
}

int32_t UserModel::GetStarCount() { return Store::GetInt("MaxStarNum", 0); }

std::string UserModel::GetMaxPassLevel(bool isGetMax) {
  if (!isGetMax && LevelStage::CurStageInst) {
    if (LevelData* playing = LevelStage::CurStageInst->curlevelData()) return playing->key;
  }
  return Store::GetString("MaxPassName", FirstLevelId());
}

int32_t UserModel::LSPlayLevelCount(const std::string& key) { return Store::GetInt("LSPlayLevelCount_" + key, 0); }

void UserModel::AddLSPlayLevelCount(const std::string& key) {
  Store::SetInt("LSPlayLevelCount_" + key, LSPlayLevelCount(key) + 1);
}

int32_t UserModel::GetFirstPassPlayCount(const std::string& key) {
  return Store::GetInt("FirstPassPlayCount_" + key, 0);
}

int32_t UserModel::GetFirstThreeStarCount(const std::string& key) {
  return Store::GetInt("FirstThreeStarCount_" + key, 0);
}

void UserModel::SetFirstPassPlayCount(const std::string& key) {
  std::string name = "FirstPassPlayCount_" + key;
  if (!Store::HasKey(name)) Store::SetInt(name, LSPlayLevelCount(key));
}

void UserModel::SetFirstThreeStarCount(const std::string& key) {
  std::string name = "FirstThreeStarCount_" + key;
  if (!Store::HasKey(name)) Store::SetInt(name, LSPlayLevelCount(key));
}

// --- Coins and hints ---------------------------------------------------------

int32_t UserModel::Money() {
  money = Store::GetInt("Money", 0);
  moneyRead_ = true;
  return money;
}

void UserModel::SetMoney(int32_t value) {
  // A set before any read measures the change against the stored coins, so
  // the first change of a run is not reported as the whole balance.
  int32_t previous = moneyRead_ ? money : Store::GetInt("Money", 0);
  money = value;
  moneyRead_ = true;
  Store::SetInt("Money", value);
  OnMoneyChange.Invoke(value - previous);
}

int32_t UserModel::HintCount() {
  hintCount = Store::GetInt("hintCount", 0);
  return hintCount;
}

void UserModel::SetHintCount(int32_t value) {
  hintCount = value;
  Store::SetInt("hintCount", value);
  OnHintChange.Invoke();
}

// --- Stored switches and names -----------------------------------------------

std::string UserModel::latelyLevel() { return Store::GetString("LatelyLevelName", FirstLevelId()); }

void UserModel::SetLatelyLevel(const std::string& key) { Store::SetString("LatelyLevelName", key); }

std::string UserModel::LatelyOpenCharpter() {
  const auto& chapters = ChapterTemplate::Dic();
  return Store::GetString("LatelyOpenCharpter", chapters.empty() ? std::string() : chapters[0].key);
}

void UserModel::SetLatelyOpenCharpter(const std::string& chapterKey) {
  Store::SetString("LatelyOpenCharpter", chapterKey);
}

std::string UserModel::UsedSkinKey() { return Store::GetString("UsedSkinKey", "101"); }

void UserModel::SetUsedSkinKey(const std::string& skinKey) { Store::SetString("UsedSkinKey", skinKey); }

int32_t UserModel::WatchVideoCount() { return Store::GetInt("WatchVideoCount", 0); }

void UserModel::SetWatchVideoCount(int32_t count) { Store::SetInt("WatchVideoCount", count); }

bool UserModel::isNewPlayer() { return Store::GetInt("newPlayerKey", 0) == 0; }

void UserModel::SetIsNewPlayer(bool value) { Store::SetInt("newPlayerKey", value ? 0 : 1); }

bool UserModel::FristUseHint() { return Store::GetInt("PlayHint", 0) == 0; }

void UserModel::SetFristUseHint(bool value) { Store::SetInt("PlayHint", value ? 0 : 1); }

int32_t UserModel::NewPlayerChartBoost() { return Store::GetInt("NewPlayCharBoost", 0); }

void UserModel::SetNewPlayerChartBoost(int32_t value) { Store::SetInt("NewPlayCharBoost", value); }

// --- Skins -------------------------------------------------------------------

bool UserModel::IsOwnGoods(const std::string& key) {
  if (Store::GetInt("GoodsName_" + key, 0) == 1) return true;
  const SkinTemplate* row = SkinTemplate::Tem(key);
  return row && row->obtainWay == 0;
}

void UserModel::BuyGoods(const std::string& key, bool /*sendcloud*/) {
  // 1. Owned from now on.
  Store::SetInt("GoodsName_" + key, 1);
  // 2. Count what is owned, in table order.
  int32_t owned = 0;
  for (const SkinTemplate& row : SkinTemplate::Dic())
    if (IsOwnGoods(row.key)) ++owned;
  // 3. Report it; a key without a row has no obtain way to report, but the
  //    skin stays owned so the reward is not lost.
  if (const SkinTemplate* row = SkinTemplate::Tem(key)) {
    Seams::Get().analytics.track("skins", {row->obtainWay - 1, key, owned});
  } else {
    Log::Error("<color=red>skin key has no row in the skin table, not reported: " + key + "</color>");
  }
  // 4. A purchase must survive a crash.
  Store::Save();
}

std::vector<const SkinTemplate*> UserModel::IsLockVideoSkin() {
  std::vector<const SkinTemplate*> skins;
  int32_t watched = WatchVideoCount();
  for (const SkinTemplate& row : SkinTemplate::Dic()) {
    if (row.obtainWay != static_cast<int32_t>(SkinObtainWay::WatchVido) || IsOwnGoods(row.key)) continue;
    // A price that is no number can never be paid for.
    auto price = ParseDecimal(row.price);
    if (price && *price <= watched) skins.push_back(&row);
  }
  return skins;
}

// --- Settings ----------------------------------------------------------------

bool UserModel::GetBration() { return GameSetting::GetConfig("Fennel_GameSetting_bration", "1") == "1"; }

void UserModel::SetConfig(const std::string& name, const std::string& value) { GameSetting::SetConfig(name, value); }

std::string UserModel::GetConfig(const std::string& name, const std::string& defaultValue) {
  return GameSetting::GetConfig(name, defaultValue);
}

bool UserModel::TurntableIsFree() { return Store::GetInt("TurntableFristFree", 0) == 0; }

void UserModel::SetTurntableNotFree() { Store::SetInt("TurntableFristFree", 1); }

}  // namespace bt
