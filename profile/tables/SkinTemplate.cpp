#include "profile/tables/SkinTemplate.h"

namespace bt {

// No skins ship yet; the table keeps its shape so screens and the profile
// can ask it like any other.
void SkinTemplate::Fill(TableDictionary<SkinTemplate>&) {}

}  // namespace bt
