// Opening the player's profile at start-up, and telling the player when it
// cannot be saved. Without this the game would play on a store in memory and
// the whole session's progress would be lost without a word.
#pragma once

namespace bt {

/// Opens the default profile store. When that fails (the file is damaged,
/// read-only, ...; it is left untouched and the game plays on a store in
/// memory), prints the reason on stderr and has the game scene open
/// SaveProblemView once, above its first screen. Returns whether the store
/// is backed by its file.
bool OpenProfileStore();

}  // namespace bt
