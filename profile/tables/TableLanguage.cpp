/*
 * Holds one process-wide language choice, either a stored name or a callback that overrides it,
 * and answers whether it is Chinese.
 */
#include "profile/tables/TableLanguage.h"

#include <algorithm>

namespace bt {

namespace {
struct LanguageState {
  std::string name{TableLanguage::kDefault};
  std::function<std::string()> source;
};
LanguageState& State() {
  static LanguageState s;
  return s;
}
}  // namespace

std::string TableLanguage::Name() {
  auto& s = State();
  return s.source ? s.source() : s.name;
}

void TableLanguage::SetName(std::string name) {
  // Name() prefers a source, so one left in place would hide the new name.
  State().source = nullptr;
  State().name = std::move(name);
}

// An empty function brings back the stored name, which stays untouched here.
void TableLanguage::SetSource(std::function<std::string()> source) { State().source = std::move(source); }

void TableLanguage::Restore() { SetName(std::string(kDefault)); }

bool TableLanguage::IsChinese() {
  std::string lower = Name();
  // ASCII lower-casing: enumeration names are plain identifiers.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return lower == "chinese";
}

}  // namespace bt
