/*
 * Destroys the profile while the seams are still registered, then empties them.
 */
#include "tests/support/GameGlobals.h"

#include "level/Seams.h"
#include "profile/UserModel.h"

namespace bt::test {

void ResetGameGlobals() {
  UserModel::DestroyInst();
  Seams::Get().Reset();
}

}  // namespace bt::test
