// The JSON reader used for templates and level documents.
#pragma once

#include <nlohmann/json.hpp>

namespace bt {
using Json = nlohmann::json;
}
