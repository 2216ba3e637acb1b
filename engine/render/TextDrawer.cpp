#include "engine/render/TextDrawer.h"

#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "engine/core/Time.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"

namespace bt {

namespace {
constexpr size_t kCacheLimit = 512;
constexpr int64_t kUnusedFrames = 120;

struct Piece {
  std::shared_ptr<Texture> texture;  // white glyphs, tinted when drawn
  float x = 0;                        // pixels from the line's left edge
  int color = -1;                     // index into Layout::colors, -1 = the label's colour
};
struct Line {
  std::vector<Piece> pieces;
  float width = 0;  // pixels
};
struct Layout {
  std::vector<Line> lines;
  std::vector<Color> colors;
  float lineSkip = 0, fontHeight = 0, width = 0, height = 0;  // pixels
  int64_t lastUsed = 0;
};

std::unordered_map<std::string, Layout>& Cache() {
  static std::unordered_map<std::string, Layout> m;
  return m;
}

bool IsCjk(char32_t c) { return c >= 0x2E80; }

float Advance(TTF_Font* f, char32_t c) {
  int minx, maxx, miny, maxy, adv = 0;
  if (c == '\t') c = ' ';
  if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) return 0;
  return static_cast<float>(adv);
}

std::shared_ptr<Texture> RenderRun(TTF_Font* f, const std::string& utf8) {
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  auto img = Image::FromSurface(s);
  SDL_FreeSurface(s);
  if (!img) return nullptr;
  return std::make_shared<Texture>(std::move(*img), "text");
}

// Splits the characters into lines: at "\n", and where a line would pass
// maxWidth (pixels, <= 0 = no limit): after a space, or beside a Chinese
// character, else in the middle of a word that is wider than the line.
std::vector<std::pair<size_t, size_t>> BreakLines(const std::vector<RichChar>& cs, TTF_Font* f, float maxWidth) {
  std::vector<std::pair<size_t, size_t>> lines;
  auto breakable = [&](size_t j) {  // may a line end just before cs[j]?
    return cs[j - 1].code == ' ' || IsCjk(cs[j].code) || IsCjk(cs[j - 1].code);
  };
  size_t start = 0;
  float x = 0;
  for (size_t i = 0; i < cs.size(); ++i) {
    if (cs[i].code == '\n') {
      lines.emplace_back(start, i);
      start = i + 1;
      x = 0;
      continue;
    }
    float adv = Advance(f, cs[i].code);
    if (maxWidth > 0 && x + adv > maxWidth && i > start && cs[i].code != ' ') {
      size_t cut = i;
      for (size_t j = i; j > start; --j)
        if (breakable(j)) {
          cut = j;
          break;
        }
      lines.emplace_back(start, cut);
      start = cut;
      while (start < i && cs[start].code == ' ') ++start;
      x = 0;
      for (size_t k = start; k < i; ++k) x += Advance(f, cs[k].code);
    }
    x += adv;
  }
  lines.emplace_back(start, cs.size());
  return lines;
}

Layout Build(std::string_view text, bool rich, TTF_Font* f, float maxWidth, float lineSpacing) {
  Layout L;
  RichTextParse p = RichText::Parse(text, rich);
  L.colors = p.colors;
  L.fontHeight = static_cast<float>(TTF_FontHeight(f));
  L.lineSkip = static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing;
  for (auto [b, e] : BreakLines(p.chars, f, maxWidth)) {
    while (e > b && p.chars[e - 1].code == ' ') --e;  // trailing spaces do not count for alignment
    Line line;
    float x = 0;
    size_t i = b;
    while (i < e) {
      int color = p.chars[i].color;
      std::string run;
      size_t j = i;
      for (; j < e && p.chars[j].color == color; ++j) RichText::AppendUtf8(run, p.chars[j].code == '\t' ? U' ' : p.chars[j].code);
      int w = 0, h = 0;
      TTF_SizeUTF8(f, run.c_str(), &w, &h);
      if (auto tex = RenderRun(f, run)) line.pieces.push_back({tex, x, color});
      x += static_cast<float>(w);
      i = j;
    }
    line.width = x;
    L.width = std::max(L.width, x);
    L.lines.push_back(std::move(line));
  }
  L.height = L.lines.empty() ? 0 : (L.lines.size() - 1) * L.lineSkip + L.fontHeight;
  return L;
}

void Evict() {
  auto& c = Cache();
  if (c.size() <= kCacheLimit) return;
  int64_t now = Time::frameCount();
  for (auto it = c.begin(); it != c.end();) it = now - it->second.lastUsed > kUnusedFrames ? c.erase(it) : std::next(it);
  if (c.size() > kCacheLimit * 2) c.clear();  // everything in use at once: start over rather than grow without end
}

// Pixel sizes in coarser steps as they grow: a zooming camera then opens a
// few dozen font sizes rather than hundreds, and the text still lands at
// its exact world size (the layout scales by px ÷ size).
int QuantizePixels(float exact) {
  int px = std::clamp(static_cast<int>(std::lround(exact)), 4, 512);
  int step = px <= 24 ? 1 : px <= 64 ? 2 : px <= 128 ? 4 : 8;
  return std::clamp((px + step / 2) / step * step, 4, 512);
}

// The layout of a text for a context, and the pixels per world unit it was made at.
const Layout* Get(DrawContext& ctx, std::string_view text, const TextStyle& style, float modelScale, float boxWidth,
                  float& pxPerUnit) {
  if (text.empty() || style.size <= 0) return nullptr;
  float unit = ctx.PixelsPerUnit() * modelScale;
  int px = QuantizePixels(style.size * unit);
  TTF_Font* f = FontLibrary::Get(px);
  if (!f) return nullptr;
  pxPerUnit = static_cast<float>(px) / style.size;
  float maxW = style.wrap && boxWidth > 0 ? boxWidth * pxPerUnit : 0;
  // The key is built in one reused buffer: a lookup of a cached text, every
  // frame for every label, takes nothing from the heap.
  static std::string key;
  key.clear();
  char head[64];
  std::snprintf(head, sizeof head, "%d|%d|%c|%f|", px, static_cast<int>(maxW), style.richText ? 'r' : 'p',
                static_cast<double>(style.lineSpacing));
  key.append(head);
  key.append(text);
  auto& c = Cache();
  auto it = c.find(key);
  if (it == c.end()) {
    Evict();
    it = c.emplace(key, Build(text, style.richText, f, maxW, style.lineSpacing)).first;
  }
  it->second.lastUsed = Time::frameCount();
  return &it->second;
}

float ScaleOf(const Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }
}  // namespace

Vec2 TextDrawer::Draw(DrawContext& ctx, std::string_view text, const TextStyle& style, const Affine2& model, Rect box,
                      Color color) {
  float k = 1;
  const Layout* L = Get(ctx, text, style, ScaleOf(model), box.width, k);
  if (!L) return {};
  float w = L->width / k, h = L->height / k;
  // Top edge of the first line in model space.
  float top = style.vAlign == VerticalAlign::Top      ? box.yMax()
              : style.vAlign == VerticalAlign::Bottom ? box.y + h
                                                      : box.center().y + h * 0.5f;
  for (size_t li = 0; li < L->lines.size(); ++li) {
    const Line& line = L->lines[li];
    float lw = line.width / k;
    float left = style.hAlign == HorizontalAlign::Left    ? box.x
                 : style.hAlign == HorizontalAlign::Right ? box.xMax() - lw
                                                          : box.center().x - lw * 0.5f;
    float lineTop = top - li * L->lineSkip / k;
    for (const Piece& p : line.pieces) {
      Color c = p.color >= 0 ? L->colors[p.color] : Color::White();
      c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
      float pw = p.texture->width() / k, ph = p.texture->height() / k;
      ctx.DrawQuad(p.texture.get(), model, {left + p.x / k, lineTop - ph, pw, ph}, c);
    }
  }
  return {w, h};
}

Vec2 TextDrawer::Measure(DrawContext& ctx, std::string_view text, const TextStyle& style, float boxWidth,
                         float modelScale) {
  float k = 1;
  const Layout* L = Get(ctx, text, style, modelScale, boxWidth, k);
  return L ? Vec2{L->width / k, L->height / k} : Vec2{};
}

size_t TextDrawer::CacheSize() { return Cache().size(); }
void TextDrawer::ClearCache() { Cache().clear(); }

}  // namespace bt
