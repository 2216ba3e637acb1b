// The game's process-wide state a test may leave behind, put back as a fresh
// process has it. Game fixtures call ResetGameGlobals() first in SetUp and
// last in TearDown, so no test sees another's registrations.
#pragma once

namespace bt::test {

/// Destroys the profile (UserModel::Inst) and empties every seam
/// (Seams::Reset): the profile goes first, as its catalog is one of them.
void ResetGameGlobals();

}  // namespace bt::test
