// The player's saved profile: the catalog of built-in levels with the best
// grade of each, the star total, the last and furthest levels, coins, hint
// tokens, skins and the per-level counters the analytics reports.
//
// The key-value store is the truth for every stored value; the instance only
// caches coins and hints (to report the change) and owns the level catalog,
// which is read once from the level pack on first use.
//
//   UserModel& user = UserModel::Inst();
//   LevelData* level = user.GetLevelData("1001");
//   user.SavePassLevel("1001", 3);
//   user.SetMoney(user.Money() + 50);   // raises OnMoneyChange(50)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"

namespace bt {

class LevelData;
class LevelCatalogProfile;
struct SkinTemplate;

class UserModel {
 public:
  /// The one profile, created on first access with an empty catalog.
  static UserModel& Inst();
  /// Destroys the profile; the next Inst() makes a fresh one (tests, a store switched under it).
  /// Pointers to its LevelData die with it.
  static void DestroyInst();

  ~UserModel();
  UserModel(const UserModel&) = delete;
  UserModel& operator=(const UserModel&) = delete;

  // --- Level catalog -------------------------------------------------------

  /// Builds the catalog from the pack "LevelConfig/OfficialJson" unless it
  /// holds an entry already; false when the pack is missing or empty.
  bool LoadLevelData();
  /// Clears the catalog and builds it again. Earlier LevelData pointers die.
  void ReLoadLevelData();
  /// The level with that key, or null (unknown key, no pack).
  LevelData* GetLevelData(const std::string& key);
  /// The level at that position of the catalog order, or null when out of range.
  LevelData* GetLevelData(int32_t index);
  /// True without a usable catalog, or when `key` is the catalog's last level.
  bool IsLastLevel(const std::string& key);
  /// Number of levels in the catalog (0 without a pack).
  int32_t GetNormalLevelCount();
  /// Every level in catalog (pack) order; valid until the catalog is rebuilt.
  const std::vector<std::unique_ptr<LevelData>>& LevelList();

  // --- Progress ------------------------------------------------------------

  /// Records a finished level with its star grade (0 to 3): best grade, star
  /// total, first-pass counters, furthest level and the pass record. Unknown
  /// keys are ignored. Saved to disk at once: a win must outlive a crash.
  void SavePassLevel(const std::string& key, int32_t grade);
  /// The star total ("MaxStarNum").
  int32_t GetStarCount();
  /// The key of the level on the play stage when `isGetMax` is false and one
  /// is loaded; otherwise the furthest level opened ("MaxPassName").
  static std::string GetMaxPassLevel(bool isGetMax);

  /// Starts of a level, ever ("LSPlayLevelCount_" + key).
  static int32_t LSPlayLevelCount(const std::string& key);
  static void AddLSPlayLevelCount(const std::string& key);
  /// The level's start count at its first pass / first three-star pass; 0 before it.
  static int32_t GetFirstPassPlayCount(const std::string& key);
  static int32_t GetFirstThreeStarCount(const std::string& key);
  /// Stores the current start count under the counter's key unless one is stored already.
  static void SetFirstPassPlayCount(const std::string& key);
  static void SetFirstThreeStarCount(const std::string& key);

  /// Level starts since the analytics tracker's last background report; not stored.
  static inline int32_t LSPlayCount = 0;

  // --- Coins and hints -----------------------------------------------------

  /// Coins ("Money"); reading refreshes the cache.
  int32_t Money();
  /// Caches and stores the coins, then raises OnMoneyChange(new - previous).
  void SetMoney(int32_t value);
  /// Hint tokens ("hintCount"); reading refreshes the cache.
  int32_t HintCount();
  /// Caches and stores the tokens, then raises OnHintChange().
  void SetHintCount(int32_t value);

  /// The change in coins, new value minus the previous one.
  Event<int32_t> OnMoneyChange;
  Event<> OnHintChange;

  // --- Stored switches and names -------------------------------------------

  /// The level started last ("LatelyLevelName"); default the first level id.
  std::string latelyLevel();
  void SetLatelyLevel(const std::string& key);
  /// The chapter opened last ("LatelyOpenCharpter"); default the first chapter row's key.
  std::string LatelyOpenCharpter();
  void SetLatelyOpenCharpter(const std::string& chapterKey);
  /// The duck skin in use ("UsedSkinKey"); default "101".
  static std::string UsedSkinKey();
  static void SetUsedSkinKey(const std::string& skinKey);
  /// Rewarded videos watched to the end, ever ("WatchVideoCount").
  static int32_t WatchVideoCount();
  static void SetWatchVideoCount(int32_t count);
  /// True until set false ("newPlayerKey" holds 0 while true).
  bool isNewPlayer();
  void SetIsNewPlayer(bool value);
  /// True until the first hint is used ("PlayHint" holds 0 while true).
  bool FristUseHint();
  void SetFristUseHint(bool value);
  /// An integer flag ("NewPlayCharBoost").
  int32_t NewPlayerChartBoost();
  void SetNewPlayerChartBoost(int32_t value);

  // --- Skins ---------------------------------------------------------------

  /// Owned when bought ("GoodsName_" + key is 1) or when the skin's row is owned from the start.
  static bool IsOwnGoods(const std::string& key);
  /// Marks a skin owned, reports "skins" and saves the store at once. `sendcloud` has no effect.
  static void BuyGoods(const std::string& key, bool sendcloud);
  /// Video skins not owned yet whose price (videos needed) the watched-video count now pays.
  std::vector<const SkinTemplate*> IsLockVideoSkin();

  // --- Settings ------------------------------------------------------------

  /// Vibration switch: "Fennel_GameSetting_bration" is "1" (the default).
  static bool GetBration();
  /// Stores a text and saves the store at once.
  static void SetConfig(const std::string& name, const std::string& value);
  static std::string GetConfig(const std::string& name, const std::string& defaultValue);
  /// The prize wheel's first spin is free while "TurntableFristFree" is 0.
  static bool TurntableIsFree();
  static void SetTurntableNotFree();

 private:
  UserModel();
  /// Applies the stored pass record to the best grades of a new catalog.
  void InitPassLevel();
  /// "key,grade|key,grade|..." over the whole catalog in order.
  std::string PassRecord() const;
  static std::string FirstLevelId();

  static inline UserModel* inst_ = nullptr;

  std::vector<std::unique_ptr<LevelData>> levelList_;       // catalog order
  std::unordered_map<std::string, LevelData*> levelDataList;  // by key
  bool packRead_ = false;                                     // the pack was there and has been read
  std::unique_ptr<LevelCatalogProfile> catalog_;              // IsLock's lookup by position

  int32_t money = 0;
  int32_t hintCount = 0;
  bool moneyRead_ = false;  // has the cache seen the store yet?
};

}  // namespace bt
