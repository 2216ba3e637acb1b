// The classes of every kind of the table, registered with the factory.
#pragma once

namespace bt {

/// Registers each row of BRIMTIDE_OBJ_TYPES in table order through its kind's
/// own BRIMTIDE_KIND function (level/factory/KindRegistration.h).
void RegisterEveryKind();

}  // namespace bt
