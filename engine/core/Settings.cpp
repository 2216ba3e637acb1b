/*
 * Reads key and value lines from a settings file into a map and answers typed lookups from it.
 * Load checks the file and hands its text to Parse, which fills the map; Get does this once for
 * the shared copy unless SetCurrent has put one in place. The typed getters go through Find, which
 * asks the environment at each call before the map, so an override can change while the program
 * runs. Text that does not fit the asked number or bool type gives the default and a warning that
 * names the key but not the value.
 */
#include "engine/core/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"

namespace bt {

namespace {
// A variable that is set but empty counts as unset here, unlike in Find.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Refuses the empty key too, which is how Parse hands over a line without '='.
bool ValidKey(std::string_view k) {
  if (k.empty()) return false;
  for (char c : k)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

// A number setting as it stands (spaces around it allowed), or the default
// with a warning saying why the text was not taken.
template <class T>
T NumberSetting(std::string_view key, const std::optional<std::string>& text, T defaultValue, const char* outOfRange,
                const char* notANumber, const std::string& usingDefault) {
  if (!text) return defaultValue;
  T out{};
  // Trimmed because ReadNumber takes no spaces, and an override or a quoted value may still carry
  // them.
  NumberRead read = ReadNumber(Trim(*text), out);
  if (read == NumberRead::Ok) return out;
  Log::Warning("setting " + std::string(key) + (read == NumberRead::OutOfRange ? outOfRange : notANumber) +
               usingDefault);
  return defaultValue;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::unique_ptr<Settings>& Current() {
  static std::unique_ptr<Settings> s;
  return s;
}
}  // namespace

std::filesystem::path Settings::DefaultPath() {
  // XDG asks to ignore relative values: they would depend on the working folder.
  if (const char* x = Env("XDG_CONFIG_HOME"); x && x[0] == '/')
    return std::filesystem::path(x) / "brimtide" / "settings.ini";
  // The working folder is the last resort, when neither HOME nor the user database names a home.
  std::filesystem::path home = ".";
  if (const char* h = Env("HOME")) home = h;
  else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  return home / ".config" / "brimtide" / "settings.ini";
}

Settings Settings::Load(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  auto refuse = [&](const std::string& why) {
    Log::Error("settings: " + path.string() + " " + why + ", using defaults");
    return Settings{};
  };
  // A fifo or a device (a link to /dev/zero) could block or never end.
  if (!std::filesystem::is_regular_file(path, ec)) return refuse("is not a regular file");
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return refuse("cannot be read (" + ec.message() + ")");
  if (size > kMaxFileBytes)
    return refuse("is " + std::to_string(size) + " bytes, more than a settings file may hold (" +
                  std::to_string(kMaxFileBytes) + ")");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("cannot be read");
  // Read no more than the cap even if the file grows meanwhile.
  std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
  // The buffer is one byte over the cap: a file that grew fills all 1048577 bytes and is refused
  // below. A shorter file ends the read early, and gcount tells how much arrived.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return refuse("grew past " + std::to_string(kMaxFileBytes) + " bytes while read");
  return Parse(text, path.string());
}

Settings Settings::Parse(std::string_view text, std::string_view origin) {
  Settings s;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // editors on other systems add a BOM
  int lineNo = 0;
  int warnings = 0;
  // The line's text is never logged: it may hold a key.
  auto warn = [&](const std::string& what) {
    if (++warnings <= kMaxLineWarnings) Log::Warning(std::string(origin) + ":" + std::to_string(lineNo) + ": " + what);
  };
  while (!text.empty()) {
    size_t end = text.find('\n');
    // Trimming also drops the carriage return of a Windows line end.
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNo;
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    size_t eq = line.find('=');
    std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, eq));
    if (!ValidKey(key)) {
      warn("expected 'key = value', line skipped");
      continue;
    }
    // A line without '=' was skipped above, so eq is a real position here.
    std::string_view value = Trim(line.substr(eq + 1));
    // Quotes come off after trimming, so spaces inside them are kept; the length check leaves a
    // lone quote as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (s.values_.count(key)) warn("'" + std::string(key) + "' given again, the later value holds");
    s.values_.insert_or_assign(std::string(key), std::string(value));
  }
  // With 14 warnings, ten were logged one by one and this line reports the other 4.
  if (warnings > kMaxLineWarnings)
    Log::Warning(std::string(origin) + ": " + std::to_string(warnings - kMaxLineWarnings) +
                 " more lines skipped or repeated");
  return s;
}

// The reference holds until SetCurrent replaces the object behind it.
const Settings& Settings::Get() {
  if (!Current()) Current() = std::make_unique<Settings>(Load(DefaultPath()));
  return *Current();
}

void Settings::SetCurrent(Settings settings) { Current() = std::make_unique<Settings>(std::move(settings)); }

// Different keys can share a variable: "a.b" and "a-b" both give BRIMTIDE_A_B.
std::string Settings::EnvName(std::string_view key) {
  std::string out = "BRIMTIDE_";
  for (char c : key)
    out += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Settings::Find(std::string_view key) const {
  // Looked up even for a key the file lacks, and an empty variable still overrides the file.
  if (const char* v = std::getenv(EnvName(key).c_str())) return std::string(v);
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  return std::nullopt;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  auto v = Find(key);
  return v ? *v : std::string(defaultValue);
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  // The type of the default picks the integer parser: "12px" is not a whole number, "3000000000"
  // is too large for an int, and both give the default.
  return NumberSetting(key, Find(key), defaultValue, " is too large for a whole number", " is not a whole number",
                       ", using the default " + std::to_string(defaultValue));
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
  return NumberSetting(key, Find(key), defaultValue, " is not a finite number within a float's range",
                       " is not a number", ", using the default");
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
  auto v = Find(key);
  if (!v) return defaultValue;
  // Trimmed and lowered first, so "Yes" and " ON " match too.
  std::string t = Lower(Trim(*v));
  if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
  if (t == "0" || t == "false" || t == "no" || t == "off") return false;
  Log::Warning("setting " + std::string(key) + " is not true or false, using the default");
  return defaultValue;
}

}  // namespace bt
