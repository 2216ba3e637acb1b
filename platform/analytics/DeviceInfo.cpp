/*
 * Describes the machine and its renderer as eight text values in a fixed order. Values() assembles
 * them: model, system, memory and processor come from Linux files and uname, the drawing details
 * from SDL. What cannot be read falls back to a fixed text, so the list keeps its length and
 * positions.
 */
#include "platform/analytics/DeviceInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "engine/render/RenderDevice.h"
#include "level/Seams.h"

namespace bt {

namespace {
std::string Trim(std::string s) {
  // Takes unsigned char because isspace is undefined for negative values, which bytes of non-ASCII
  // text can be where char is signed.
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// A file that cannot be opened gives an empty string, which callers treat as unknown.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return Trim(line);
}

/// The value after "key:" (or "key=") on the first line starting with `key` in a text file.
std::string FieldOf(const char* path, const std::string& key, char sep) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    size_t at = line.find(sep);
    if (at == std::string::npos) continue;
    // The prefix test above also lets longer keys through; only an exact match counts.
    if (Trim(line.substr(0, at)) != key) continue;
    return Trim(line.substr(at + 1));
  }
  return "";
}

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%X", v);
  return buf;
}
}  // namespace

namespace {
// The renderer the game draws with: the window's, or in a headless run the
// software one its first frame makes (made here when the report comes first).
SDL_Renderer* RendererInUse() {
  SDL_Renderer* r = RenderDevice::Current();
  return r ? r : RenderDevice::EnsureHeadless();
}
}  // namespace

std::string DeviceInfo::ApiName(uint32_t flags) {
  std::string out = "SDL_Renderer";
  const std::pair<uint32_t, const char*> names[] = {{SDL_RENDERER_SOFTWARE, "software"},
                                                     {SDL_RENDERER_ACCELERATED, "accelerated"},
                                                     {SDL_RENDERER_PRESENTVSYNC, "vsync"},
                                                     {SDL_RENDERER_TARGETTEXTURE, "targettexture"}};
  // A space precedes the first name and a plus each later one, as in "SDL_Renderer
  // software+targettexture".
  char sep = ' ';
  for (const auto& [bit, name] : names) {
    if (!(flags & bit)) continue;
    out += sep;
    out += name;
    sep = '+';
  }
  return out;
}

void DeviceInfo::SetRendererSource(std::function<SDL_Renderer*()> source) {
  // Once set, this source is asked instead of the game's own renderer.
  Seams::Get().replacements.renderer.Set(std::move(source));
}

std::string DeviceInfo::TextureFormatRuns(std::vector<uint32_t> supported) {
  // Walking the formats in ascending order and keeping the supported ones is
  // the same as sorting what the device reports.
  std::sort(supported.begin(), supported.end());
  // A repeated value would end a run early, since a run needs each value to be exactly one above
  // the previous.
  supported.erase(std::unique(supported.begin(), supported.end()), supported.end());
  std::string out;
  for (size_t i = 0; i < supported.size();) {
    size_t j = i + 1;
    while (j < supported.size() && supported[j] == supported[j - 1] + 1) ++j;
    if (!out.empty()) out += "|";
    out += Hex(supported[i]);
    // A run is written as its first value and its length, both in hexadecimal: 5, 6, 7 and 10 give
    // "5-3|A".
    if (j - i > 1) out += "-" + Hex(static_cast<uint32_t>(j - i));
    i = j;
  }
  return out;
}

std::string DeviceInfo::DeviceModel() {
  std::string name = FirstLine("/sys/class/dmi/id/product_name");
  return name.empty() ? kUnknown : name;
}

std::string DeviceInfo::OperatingSystem() {
  utsname u{};
  std::string os = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
  std::string pretty = FieldOf("/etc/os-release", "PRETTY_NAME", '=');
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
  if (!pretty.empty()) os += " (" + pretty + ")";
  return os;
}

std::string DeviceInfo::SystemMemoryMb() {
  std::string kb = FieldOf("/proc/meminfo", "MemTotal", ':');  // "16314572 kB"
  try {
    // Parsing stops at the space before the unit, so "16314572 kB" gives 16314572 and then 15932
    // MB. Empty or non-numeric text throws and ends as kUnknown.
    long long v = std::stoll(kb);
    if (v > 0) return std::to_string(v / 1024);
  } catch (...) {
  }
  return kUnknown;
}

std::string DeviceInfo::ProcessorType() {
  std::string model = FieldOf("/proc/cpuinfo", "model name", ':');
  // Without a "model name" field, the machine name from uname stands in.
  if (!model.empty()) return model;
  utsname u{};
  return uname(&u) == 0 ? std::string(u.machine) : std::string(kUnknown);
}

std::vector<LSValue> DeviceInfo::Values() {
  std::string deviceName = kUnknown, apiName = kUnknown, formats = kUnknown, maxTexture = kUnknown;
  const auto& replacement = Seams::Get().replacements.renderer;
  // A replacement that returns null is not followed by the game's renderer; the drawing values
  // then stay kUnknown.
  SDL_Renderer* renderer = replacement ? replacement() : RendererInUse();
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    deviceName = info.name ? info.name : kUnknown;
    apiName = ApiName(info.flags);  // the drawing interface and how it runs; the driver is the device name
    formats = TextureFormatRuns(std::vector<uint32_t>(info.texture_formats, info.texture_formats + info.num_texture_formats));
    // The larger side is reported; zero counts as no known limit.
    int size = std::max(info.max_texture_width, info.max_texture_height);
    if (size > 0) maxTexture = std::to_string(size);
  }
  // Three facts share this last value, parted by bars, with the middle one always unknown.
  std::string limits = maxTexture + "|" + kUnknown + "|" + ProcessorType();
  return {DeviceModel(), OperatingSystem(), SystemMemoryMb(), deviceName, kUnknown, apiName, formats, limits};
}

}  // namespace bt
