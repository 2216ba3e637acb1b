// Level documents and object records written as text, the way the tests
// build their small stages.
#pragma once

#include <string>

#include "format/NumberFormat.h"

namespace bt::test {

/// A record with the common keys, then `own` (",\"key\":value..." after "type").
inline std::string Record(const std::string& type, float sx, float sy, float r, float px, float py,
                          const std::string& own = "", const std::string& variant = "") {
  return "{\"sx\":" + FormatFloat(sx) + ",\"sy\":" + FormatFloat(sy) + ",\"r\":" + FormatFloat(r) +
         ",\"px\":" + FormatFloat(px) + ",\"py\":" + FormatFloat(py) + ",\"prefabType\":\"" + variant +
         "\",\"type\":\"" + type + "\"" + own + "}";
}

/// {"tutorialHint":hint,"root":[records]}
inline std::string Document(const std::string& records, const std::string& hint = "") {
  return "{\"tutorialHint\":\"" + hint + "\",\"root\":[" + records + "]}";
}

}  // namespace bt::test
