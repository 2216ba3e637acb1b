/*
 * Holds the single registry, built on first use, and empties slots in place.
 */
#include "level/Seams.h"

namespace bt {

void Seams::Reset() { *this = Seams{}; }

Seams& Seams::Get() {
  static Seams seams;
  return seams;
}

}  // namespace bt
