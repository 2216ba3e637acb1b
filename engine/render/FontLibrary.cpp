/*
 * Chooses a single font file and face and hands out handles to it, one per pixel size. The choice
 * and the open handles sit in one static state shared by the class's static methods; the getters
 * run the search on first use, while UseFile replaces the choice and marks the search as done. The
 * search tries the environment variable, then a Chinese match, then a list of Chinese faces, then
 * a plain sans-serif. Handles stay owned here, so a caller must not close them or keep them across
 * UseFile.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"

namespace bt {

namespace {
constexpr Uint32 kSampleGlyph = 0x4E2D;  // 中

// Once searched is set, an empty file means there is no usable font. The search is not repeated,
// so its messages are logged once.
struct FontState {
  bool searched = false;
  std::string file;
  int index = 0;
  bool chinese = false;
  std::map<int, TTF_Font*> bySize;
  // The fonts live for the whole run; close them when it ends so each face's
  // FreeType and HarfBuzz data goes with it. Nothing here ever quits the font
  // library, but a font must not outlive it should something else do so.
  ~FontState() {
    if (!TTF_WasInit()) return;
    for (auto& [size, f] : bySize) TTF_CloseFont(f);
  }
};
FontState& State() {
  static FontState s;
  return s;
}

// Checks first because TTF_Init counts its calls, and one start is enough here.
bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
    return false;
  }
  return true;
}

// The font library must already be running. The size of 16 has no bearing on the answer, and a
// file that will not open counts as lacking the glyph.
bool HasSampleGlyph(const std::string& file, int index) {
  TTF_Font* f = TTF_OpenFontIndex(file.c_str(), 16, index);
  if (!f) return false;
  bool ok = TTF_GlyphIsProvided32(f, kSampleGlyph) != 0;
  TTF_CloseFont(f);
  return ok;
}

// The best match of a fontconfig pattern, as (file, face index).
bool Match(const char* pattern, std::string& file, int& index) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return false;
  // Both substitutions must come before FcFontMatch, which relies on the completed pattern. The
  // result is only the nearest font and may lack the requested language, so Search tests the glyph
  // separately.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!m) return false;
  FcChar8* f = nullptr;
  bool ok = FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch && f;
  if (ok) {
    // The string belongs to the matched pattern, so it is copied before that pattern is destroyed.
    file = reinterpret_cast<const char*>(f);
    if (FcPatternGetInteger(m, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(m);
  return ok;
}

// Any installed face that claims Chinese and really holds the sample glyph.
bool ListChinese(std::string& file, int& index) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
  FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* set = FcFontList(nullptr, pat, os);
  bool found = false;
  for (int i = 0; set && i < set->nfont && !found; ++i) {
    FcChar8* f = nullptr;
    int idx = 0;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &f) != FcResultMatch || !f) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &idx);
    std::string candidate = reinterpret_cast<const char*>(f);
    if (HasSampleGlyph(candidate, idx)) {
      file = candidate;
      index = idx;
      found = true;
    }
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  return found;
}

void Search() {
  auto& s = State();
  s.searched = true;
  if (!EnsureTtf()) return;
  // An empty variable counts as unset. An existing file wins even without Chinese glyphs, while a
  // missing one falls through to fontconfig.
  if (const char* env = std::getenv("BRIMTIDE_FONT"); env && *env) {
    if (std::filesystem::exists(env)) {
      s.file = env;
      s.chinese = HasSampleGlyph(s.file, 0);
      if (!s.chinese) Log::Warning(std::string("font ") + env + " (BRIMTIDE_FONT) has no Chinese glyphs");
      return;
    }
    Log::Warning(std::string("BRIMTIDE_FONT names a missing file: ") + env);
  }
  std::string file;
  int index = 0;
  // A failed glyph test may leave a path in these locals; ListChinese overwrites them only on
  // success, and nothing reaches the state until a branch accepts it.
  if ((Match("sans-serif:lang=zh-cn", file, index) && HasSampleGlyph(file, index)) || ListChinese(file, index)) {
    s.file = file;
    s.index = index;
    s.chinese = true;
    return;
  }
  if (Match("sans-serif", file, index)) {
    s.file = file;
    s.index = index;
    Log::Warning("no font with Chinese glyphs found (install fonts-wqy-microhei); using " + file +
                 ", Chinese text will not show");
    return;
  }
  Log::Error("no font found through fontconfig: text will not be drawn");
}
}  // namespace

TTF_Font* FontLibrary::Get(int pixelSize) {
  auto& s = State();
  if (!s.searched) Search();
  if (s.file.empty()) return nullptr;
  // Clamped before the lookup, so requests for 2 and 4 share the entry for 4.
  pixelSize = std::clamp(pixelSize, 4, 512);
  if (auto it = s.bySize.find(pixelSize); it != s.bySize.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(s.file.c_str(), pixelSize, s.index);
  if (!f) {
    Log::Error("cannot open font " + s.file + ": " + TTF_GetError());
    // With the path cleared, later calls return null at once instead of failing and logging again,
    // until UseFile sets another file.
    s.file.clear();
    return nullptr;
  }
  s.bySize[pixelSize] = f;
  return f;
}

const std::string& FontLibrary::FontFile() {
  if (!State().searched) Search();
  return State().file;
}

bool FontLibrary::CoversChinese() {
  if (!State().searched) Search();
  return State().chinese;
}

bool FontLibrary::UseFile(const std::string& file, int faceIndex) {
  auto& s = State();
  if (!EnsureTtf()) return false;
  // Probed before anything changes, so a failure leaves the current font and its open sizes in
  // place.
  TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 16, faceIndex);
  if (!probe) {
    Log::Error("cannot open font " + file + ": " + TTF_GetError());
    return false;
  }
  s.chinese = TTF_GlyphIsProvided32(probe, kSampleGlyph) != 0;
  TTF_CloseFont(probe);
  // These handles belong to the previous file. Left in the map, they would be returned for the new
  // one.
  for (auto& [size, f] : s.bySize) TTF_CloseFont(f);
  s.bySize.clear();
  s.searched = true;
  s.file = file;
  s.index = faceIndex;
  return true;
}

}  // namespace bt
