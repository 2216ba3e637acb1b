// How a duck skin is obtained; 0 means owned from the start.
#pragma once

#include <cstdint>

namespace bt {

enum class SkinObtainWay : int32_t {
  Gold = 1,       ///< bought with coins
  WatchVido = 2,  ///< unlocked by rewarded videos ("price" of them)
  Turntable = 3,  ///< won on the turntable
};

}  // namespace bt
