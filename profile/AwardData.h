// A reward earned on a screen (result, prize wheel, video offer): coins, hint
// tokens or a duck skin, credited to the player's profile in one call.
#pragma once

#include <cstdint>
#include <string>

namespace bt {

enum class AwardType : int32_t {
  Gold = 1,  ///< `count` coins
  Hint = 2,  ///< `count` hint tokens
  Skin = 3,  ///< the skin `skinId`
};

struct AwardData {
  AwardType awardType = AwardType::Gold;
  int32_t count = 0;   ///< coins or hint tokens; unused for a skin
  std::string skinId;  ///< a skin table key; used for a skin only

  /// Credits the reward to UserModel::Inst(); a type outside the enum does nothing.
  void AddToUser() const;
};

}  // namespace bt
