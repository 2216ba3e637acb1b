/*
 * Decides which language name the content tables are filled for. Name() takes a fixed name first,
 * then a source function, and otherwise the result of Read(), which tries the settings before the
 * asset and ends at the default. All of it rests on one shared state, and only the result of
 * Read() is cached.
 */
#include "content/TableLanguage.h"

#include <algorithm>
#include <optional>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/resources/Resources.h"

namespace bt {

namespace {
struct LanguageState {
  std::optional<std::string> fixed;
  std::function<std::string()> source;
  /// What the settings and the asset said, once asked.
  std::optional<std::string> read;
};
// A function-local static is built at the first call, so the state is ready even when a table is
// filled during static initialisation.
LanguageState& State() {
  static LanguageState s;
  return s;
}

/// A language enumeration's name: letters only ("Chinese", "ChineseSimplified").
bool IsLanguageName(const std::string& name) {
  // The empty check is needed because all_of is true for an empty range.
  return !name.empty() && std::all_of(name.begin(), name.end(),
                                      [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}
}  // namespace

std::string TableLanguage::Read() {
  const Settings& settings = Settings::Get();
  if (auto v = settings.Find(kSetting)) {
    if (IsLanguageName(*v)) return *v;
    Log::Warning(std::string("language: the setting ") + kSetting +
                 " is not a language name (letters only, as "
                 "\"English\"); the settings asset decides");
  }
  auto text = Resources::LoadText(kAsset, {".json"});
  if (!text) {
    Log::Warning(std::string("language: no settings asset ") + kAsset + " (" + text.error() + "); the texts are " +
                 std::string(kDefault));
    return std::string(kDefault);
  }
  // With exceptions turned off, broken JSON gives a discarded value; is_object() is then false and
  // the default is used.
  auto doc = nlohmann::json::parse(text.value(), nullptr, false);
  if (doc.is_object() && doc.contains(kAssetField) && doc[kAssetField].is_string()) {
    std::string name = doc[kAssetField].get<std::string>();
    if (IsLanguageName(name)) return name;
  }
  Log::Warning(std::string("language: the settings asset ") + kAsset + " has no " + kAssetField +
               " name (letters only); the texts are " + std::string(kDefault));
  return std::string(kDefault);
}

std::string TableLanguage::Name() {
  auto& s = State();
  if (s.fixed) return *s.fixed;
  // The source's answer is neither cached nor checked for being letters only.
  if (s.source) return s.source();
  if (!s.read) s.read = Read();
  return *s.read;
}

void TableLanguage::SetName(std::string name) {
  State().source = nullptr;
  State().fixed = std::move(name);
}

void TableLanguage::SetSource(std::function<std::string()> source) {
  // Name() looks at the fixed name first, so a leftover one would hide the new source.
  State().fixed.reset();
  State().source = std::move(source);
}

void TableLanguage::Restore() {
  State().fixed.reset();
  State().source = nullptr;
  State().read.reset();
}

bool TableLanguage::IsChinese() {
  std::string lower = Name();
  // ASCII lower-casing: enumeration names are plain identifiers.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  // The whole name must match: "CHINESE" does, but "ChineseSimplified" passes IsLanguageName and
  // still gives false here.
  return lower == "chinese";
}

}  // namespace bt
