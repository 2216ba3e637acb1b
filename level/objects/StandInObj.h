// The object the factory makes for a kind whose class has not been registered
// yet (EntitiesFactory::RegisterKind). It takes the placement keys it finds,
// keeps every other key of its record as it was read and writes the record
// back in the order it came, with the record's own "type", so a level
// document goes through a load and a save undamaged before every kind's class
// exists. The kind's behaviour (and its own key rules) is simply absent.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "level/objects/Primitives.h"

namespace bt {

class StandInObj : public Primitives {
 public:
  /// The kind name the record gave as "type".
  std::string keptType;
  /// Key names in the order the document held them; keys read later that are
  /// not listed are written after these.
  std::vector<std::string> keyOrder;
  /// Each kept value's text as the document wrote it (nested records keep
  /// their own key order); values without one are written as parsed.
  std::map<std::string, std::string> rawText;

  std::string KindName() const override { return keptType; }
  /// Placement keys that are present are read (one that does not parse fails);
  /// absent ones keep the template's placement. Everything else is kept.
  Result<bool> Deserialization(const bt::Json& record) override;
  /// The kept record in its order, with the current placement in its keys.
  std::string Serialize() override;

  const bt::Json& KeptRecord() const { return kept_; }

 private:
  bt::Json kept_ = bt::Json::object();
};

}  // namespace bt
