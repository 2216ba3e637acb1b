/*
 * Dresses a duck in a skin look by swapping sprites and hanging extra nodes on it, and undresses
 * it again. ApplyInUse picks the skin row, ApplySkin loads its look, and both end in Apply, which
 * restores the remembered sprites, then recolours the named parts, then adds the accessories.
 * Recolouring works pixel by pixel in HSV, and its results are shared between ducks through one
 * static cache.
 */
#include "water/DuckSkin.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "content/SkinTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "profile/UserModel.h"
#include "water/DuckSkinLook.h"

namespace bt {

namespace {

struct Hsv {
  float h = 0, s = 0, v = 0;
};

// Gives the hue in degrees from 0 up to 360. Greys return early with hue 0, which also avoids
// dividing by a zero spread. Example: (1, 0.5, 0) has d = 1, so h = 0.5 * 60 = 30.
Hsv ToHsv(float r, float g, float b) {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  Hsv o;
  o.v = mx;
  o.s = mx > 0 ? d / mx : 0;
  if (d <= 0) return o;
  if (mx == r) o.h = std::fmod((g - b) / d, 6.0f);
  else if (mx == g) o.h = (b - r) / d + 2;
  else o.h = (r - g) / d + 4;
  o.h *= 60;
  // Red largest with blue above green comes out negative: (1, 0, 0.5) gives -30, stored as 330.
  if (o.h < 0) o.h += 360;
  return o;
}

// Undoes ToHsv: k is the spread, m the grey added to each channel, hp the 60-degree sector. Hue 30
// with s = v = 1 gives hp = 0.5, x = 0.5 and so (1, 0.5, 0) again.
void FromHsv(Hsv c, float& r, float& g, float& b) {
  float k = c.v * c.s, hp = c.h / 60, x = k * (1 - std::fabs(std::fmod(hp, 2.0f) - 1)), m = c.v - k;
  float rr = 0, gg = 0, bb = 0;
  if (hp < 1) rr = k, gg = x;
  else if (hp < 2) rr = x, gg = k;
  else if (hp < 3) gg = k, bb = x;
  else if (hp < 4) gg = x, bb = k;
  else if (hp < 5) rr = x, bb = k;
  else rr = k, bb = x;
  r = rr + m, g = gg + m, b = bb + m;
}

// Clamping first keeps a value just outside 0 to 1 from wrapping in the byte; 0.5 becomes 128.
uint8_t Byte(float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); }

// Recoloured sprites by source sprite and colour; the source is held so its
// address stays its own.
using RecolourKey = std::tuple<const Sprite*, uint8_t, uint8_t, uint8_t>;
// In each pair the source sprite comes first and its recoloured copy second.
std::map<RecolourKey, std::pair<std::shared_ptr<Sprite>, std::shared_ptr<Sprite>>>& RecolourCache() {
  static std::map<RecolourKey, std::pair<std::shared_ptr<Sprite>, std::shared_ptr<Sprite>>> cache;
  return cache;
}

// The result points into the look, so it must not outlive it; null means the look leaves this part
// alone.
const Color* ColourOf(const DuckSkinLook& look, const std::string& part) {
  for (const auto& [name, c] : look.colors)
    if (name == part) return &c;
  return nullptr;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsAccessory(const Node* n) { return n->name.rfind(DuckSkin::kAccessoryPrefix, 0) == 0; }

}  // namespace

// A sprite without readable pixels is returned as it is. The key leaves out the target's alpha,
// which has no effect: each pixel keeps its own.
std::shared_ptr<Sprite> DuckSkin::Recolour(const std::shared_ptr<Sprite>& sprite, Color target) {
  if (!sprite || !sprite->texture || sprite->texture->pixels().empty()) return sprite;
  Rgba8 t = Rgba8::From(target);
  RecolourKey key{sprite.get(), t.r, t.g, t.b};
  auto& cache = RecolourCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second.second;

  const Image& src = sprite->texture->pixels();
  // The part's own colour: the average of its solid pixels.
  double sr = 0, sg = 0, sb = 0;
  int solid = 0;
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x)
      if (Rgba8 p = src.At(x, y); p.a >= 128) sr += p.r, sg += p.g, sb += p.b, ++solid;
  // With no solid pixel the reference is black, so the ratios below are skipped and the target's
  // saturation and brightness are taken directly.
  Hsv ref = solid ? ToHsv(float(sr / solid / 255), float(sg / solid / 255), float(sb / solid / 255)) : Hsv{};
  Hsv want = ToHsv(target.r, target.g, target.b);

  Image out(src.width(), src.height());
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      Rgba8 p = src.At(x, y);
      if (p.a == 0) continue;
      Hsv c = ToHsv(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f);
      c.h = want.h;
      // Keeps each pixel's relation to the average: with an average of 0.5 and a target of 0.8, a
      // pixel at 0.25 becomes 0.4. An average near zero would blow the quotient up, so the
      // target's value is used instead.
      c.s = ref.s > 0.05f ? std::clamp(c.s * want.s / ref.s, 0.0f, 1.0f) : want.s;
      c.v = ref.v > 0.01f ? std::clamp(c.v * want.v / ref.v, 0.0f, 1.0f) : want.v;
      float r, g, b;
      FromHsv(c, r, g, b);
      out.Set(x, y, {Byte(r), Byte(g), Byte(b), p.a});
    }
  }
  // The copy keeps the sprite's other fields and gets its own texture, so the source stays
  // unchanged for Restore to put back.
  auto made = std::make_shared<Sprite>(*sprite);
  made->texture = std::make_shared<Texture>(std::move(out), sprite->texture->name() + "+skin");
  cache[key] = {sprite, made};
  return made;
}

DuckSkin* DuckSkin::Apply(Node* duck, const DuckSkinLook* look) {
  if (!duck) return nullptr;
  DuckSkin* skin = duck->GetComponent<DuckSkin>();
  if (!skin && !look) return nullptr;  // wearing its own look already
  if (!skin) skin = duck->AddComponent<DuckSkin>();
  // Must come before the new look: otherwise the last look's tinted sprites would be remembered as
  // the duck's own, and its accessories would stay on.
  skin->Restore();
  skin->lookName_ = look ? look->name : "";
  if (look) {
    skin->Recolour(duck, *look);
    skin->AddAccessories(duck, *look);
  }
  return skin;
}

bool DuckSkin::ApplySkin(Node* duck, const SkinTemplate& skin) {
  if (skin.aniIcon.empty()) {  // the duck's own look (the default skin)
    Apply(duck, nullptr);
    return true;
  }
  auto look = DuckSkinLook::Of(skin);
  if (!look) {
    Log::Error("<color=red>skin " + skin.key + ": " + look.error() + "</color>");
    // Takes off whatever was worn before, so a skin that fails to load does not leave the previous
    // one showing.
    Apply(duck, nullptr);
    return false;
  }
  Apply(duck, &*look);
  return true;
}

void DuckSkin::ApplyInUse(Node* duck) {
  std::string key = UserModel::UsedSkinKey();
  if (const SkinTemplate* skin = SkinTemplate::Tem(key)) {
    ApplySkin(duck, *skin);
    return;
  }
  Log::Warning("skin " + key + " has no row in the skin table; the duck keeps its own look");
  Apply(duck, nullptr);
}

std::vector<Node*> DuckSkin::Accessories() const {
  std::vector<Node*> out;
  for (const auto& a : accessories_)
    if (Node* n = a.Get()) out.push_back(n);
  return out;
}

// Parts and accessories are held weakly, so those destroyed since dressing are skipped. Clearing
// both lists makes a second call do nothing.
void DuckSkin::Restore() {
  for (OwnLook& o : own_) {
    if (SpriteRenderer* r = o.renderer.Get()) r->sprite = o.sprite;
    if (ui::Image* img = o.image.Get()) img->sprite = o.sprite;
  }
  own_.clear();
  for (auto& a : accessories_) {
    if (Node* n = a.Get()) {
      n->SetActive(false);  // gone from the picture at once; destroyed at the frame's end
      Engine::Destroy(n);
    }
  }
  accessories_.clear();
}

// Must run before the sprite is swapped, because it reads the current one. Pass one of the two, as
// an entry has room for a single sprite.
void DuckSkin::Remember(SpriteRenderer* r, ui::Image* img) {
  OwnLook o;
  if (r) o.renderer = WeakRef<SpriteRenderer>(r), o.sprite = r->sprite;
  if (img) o.image = WeakRef<ui::Image>(img), o.sprite = img->sprite;
  own_.push_back(std::move(o));
}

void DuckSkin::Recolour(Node* n, const DuckSkinLook& look) {
  // Accessories just taken off still hang here until the frame's end; their whole subtree is left
  // out.
  if (IsAccessory(n)) return;
  if (const Color* c = ColourOf(look, n->name)) {
    if (auto* r = n->GetComponent<SpriteRenderer>(); r && r->sprite) {
      Remember(r, nullptr);
      r->sprite = Recolour(r->sprite, *c);
    }
    if (auto* img = n->GetComponent<ui::Image>(); img && img->sprite) {
      Remember(nullptr, img);
      img->sprite = Recolour(img->sprite, *c);
    }
  }
  for (size_t i = 0; i < n->ChildCount(); ++i) Recolour(n->GetChild(i), look);
}

void DuckSkin::AddAccessories(Node* duck, const DuckSkinLook& look) {
  for (const DuckSkinAccessory& acc : look.accessories) {
    // Every part of the anchor's name wears it (a duck has one head).
    std::vector<Node*> anchors;
    // The anchors are collected before any node is added, so the tree does not change during the
    // walk.
    std::vector<Node*> stack{duck};
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      if (IsAccessory(n)) continue;
      if (n->name == acc.anchor) anchors.push_back(n);
      for (size_t i = 0; i < n->ChildCount(); ++i) stack.push_back(n->GetChild(i));
    }
    for (Node* anchor : anchors) {
      Node* group = Node::Create(kAccessoryPrefix + acc.name, anchor);
      group->layer = anchor->layer;
      // Recorded before the kind of anchor is known, so Restore also removes a group that ends up
      // empty.
      accessories_.emplace_back(group);
      if (auto* ar = anchor->GetComponent<SpriteRenderer>(); ar && ar->sprite) {
        Rect b = ar->LocalBounds();
        for (size_t i = 0; i < acc.shapes.size(); ++i) {
          const DuckSkinShape& s = acc.shapes[i];
          auto sprite = ShapeSprite::Get(s.shape);
          Node* part = Node::Create(acc.name + std::to_string(i), group);
          part->layer = anchor->layer;
          Vec2 c = b.center();
          // Offsets count from the centre of the bounds, not from the node's origin: 0.25 on a
          // part 2 units wide is 0.5 to the right of that centre.
          part->SetLocalPosition({c.x + s.offset.x * b.width, c.y + s.offset.y * b.height, 0});
          part->SetLocalRotation(s.rotation);
          Vec2 natural = sprite->Size();
          // Dividing by the sprite's natural size makes the drawn size the wanted fraction: 0.7 of
          // a 2-unit part is 1.4, so a sprite 0.5 wide is scaled by 2.8.
          part->SetLocalScale({s.size.x * b.width / natural.x, s.size.y * b.height / natural.y, 1});
          auto* r = part->AddComponent<SpriteRenderer>();
          r->sprite = sprite;
          r->sortingLayerName = ar->sortingLayerName;
          r->sortingOrder = ar->sortingOrder + acc.order;
        }
      } else if (auto* art = anchor->GetComponent<ui::RectTransform>()) {
        // UI parts are sized through sizeDelta instead of scale, as fractions of the anchor's: 0.2
        // of a width of 100 is 20. The look's order is not used here.
        auto* grt = group->AddComponent<ui::RectTransform>();
        grt->sizeDelta = art->sizeDelta;
        Vec2 size = art->sizeDelta;
        for (size_t i = 0; i < acc.shapes.size(); ++i) {
          const DuckSkinShape& s = acc.shapes[i];
          Node* part = Node::Create(acc.name + std::to_string(i), group);
          part->layer = anchor->layer;
          auto* rt = part->AddComponent<ui::RectTransform>();
          rt->anchoredPosition = {s.offset.x * size.x, s.offset.y * size.y};
          rt->sizeDelta = {s.size.x * size.x, s.size.y * size.y};
          part->SetLocalRotation(s.rotation);
          auto* img = part->AddComponent<ui::Image>();
          img->sprite = ShapeSprite::Get(s.shape);
          // Keeps the decoration from catching taps meant for the control it sits on.
          img->raycastTarget = false;
        }
      } else {
        Log::Warning("skin accessory " + acc.name + ": part " + anchor->Path() + " has no sprite or rect to sit on");
      }
    }
  }
}

}  // namespace bt
