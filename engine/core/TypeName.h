// The short class name of a type, as templates and window names spell it.
#pragma once

#include <string>
#include <typeinfo>

namespace bt {

/// The demangled class name without its namespaces ("QuitView" for
/// bt::QuitView); the raw name when the ABI cannot demangle it.
std::string ShortTypeName(const std::type_info& type);

}  // namespace bt
