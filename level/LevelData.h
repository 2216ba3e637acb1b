// The runtime record of one built-in level: its id, its place in the pack,
// its document, its star thresholds, the stars of the current attempt and the
// best stars earned. The player profile owns every LevelData.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bt {

struct LevelTemplate;

class LevelData {
 public:
  /// Most stars an attempt can earn.
  static constexpr int MaxStarNum = 3;

  /// key = key, jsonIndex = index, baseData = the LevelTemplate row of key.
  LevelData(std::string key, int index);

  /// Level id ("1001"); key of the pack pair and of the profile's values.
  std::string key;
  /// Position of the level's pair in the pack, from 0: the level order.
  int jsonIndex = 0;
  /// Stars of the current attempt (1 to 3), kept by the HUD.
  int starNum = 0;
  /// Play time of the current attempt, seconds, advanced by the HUD.
  float gameTime = 0;
  /// The level's content row; null when the table has no row for the key.
  const LevelTemplate* baseData = nullptr;
  /// The level document.
  std::string LevelJson;

  /// Best stars ever earned (0 = not passed).
  int passGrade() const { return _passGrade; }
  /// Keeps the value only when it beats the stored one.
  void SetPassGrade(int grade);

  /// The water thresholds of baseData.starWaterCount ("600+500+400" ->
  /// 600, 500, 400): entry 0 is the gauge's full scale, entry i the most
  /// water that still earns i + 1 stars. Parsed once, then cached.
  const std::vector<float>& StarWaterCount();

  /// Whether the level is still closed to the player.
  bool IsLock() const;

 private:
  int _passGrade = 0;
  std::optional<std::vector<float>> starTime;
};

}  // namespace bt
