// The state of one attempt at a level.
#pragma once

#include <cstdint>

namespace bt {

enum class GameState : int32_t { Starting = 0, Success = 1, Fail = 2 };

}  // namespace bt
