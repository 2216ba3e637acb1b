/*
 * Supplies the single shared set of window hooks, built on first use.
 */
#include "scene/GameSceneHooks.h"

namespace bt {

GameSceneHooks& GameSceneHooks::Get() {
  static GameSceneHooks hooks;
  return hooks;
}

}  // namespace bt
