/*
 * Registers the Container kind, whose behaviour is entirely that of Primitives.
 */
#include "mechanisms/Container.h"

#include "level/factory/KindRegistration.h"

BRIMTIDE_KIND(Container)
