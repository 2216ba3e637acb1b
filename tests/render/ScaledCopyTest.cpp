// Sprites drawn scaled on the headless (software) renderer: from their second
// frame they are copied from a kept stretched picture instead of through
// SDL's temporary surface. The picture must be the one SDL's own scaled copy
// draws, tinted or mirrored alike; the kept pictures stay bounded and go with
// their texture.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/RenderDevice.h"
#include "engine/render/ScaledCopies.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/render/RenderFixture.h"

namespace bt::test {
namespace {

constexpr Color kBackground{0.3f, 0.3f, 0.3f, 1};

// 40 x 40, smooth: colour ramps both ways and a transparent corner, so any
// stretch, tint or mirror that differs shows in many pixels.
std::shared_ptr<Texture> Ramp() {
  Image img(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      img.Set(x, y, {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 6), static_cast<uint8_t>(255 - x * 3),
                     static_cast<uint8_t>(x < 10 && y < 10 ? 0 : 255)});
  return std::make_shared<Texture>(std::move(img), "ramp");
}

SpriteRenderer* AddSprite(const std::shared_ptr<Texture>& tex, float pixelsPerUnit) {
  auto* r = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::FromTexture(tex, pixelsPerUnit);
  return r;
}

// The game's frame: every camera with a target draws, and the kept pictures
// learn that a new frame began.
Image DrawFrame(Camera* cam) {
  RenderSystem::Get().RenderFrame();
  auto img = cam->targetTexture->ReadPixels();
  EXPECT_TRUE(img.ok()) << img.error();
  return img.ok() ? std::move(*img) : Image();
}

// What SDL's own copy draws: the texture scaled onto `dst`, tinted, mirrored.
Image SdlCopy(Texture& tex, int w, int h, SDL_FRect dst, Color tint, int flip) {
  auto target = RenderTexture::Create(w, h);
  SDL_Renderer* r = RenderDevice::Current();
  SDL_SetRenderTarget(r, target->Handle());
  SDL_SetRenderDrawColor(r, 77, 77, 77, 255);
  SDL_RenderClear(r);
  SDL_Texture* t = tex.Handle();
  auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
  SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
  SDL_SetTextureAlphaMod(t, byte(tint.a));
  const SDL_Rect src{0, 0, tex.width(), tex.height()};
  SDL_RenderCopyExF(r, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  auto img = target->ReadPixels();
  EXPECT_TRUE(img.ok()) << img.error();
  return img.ok() ? std::move(*img) : Image();
}

int PixelsApart(const Image& a, const Image& b, int tol) {
  int apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) apart += !Near(a.AtBottomUp(x, y), b.AtBottomUp(x, y), tol);
  return apart;
}

TEST_F(RenderTest, ScaledSpritesDrawWhatSdlsOwnScaledCopyDraws) {
  struct Case {
    const char* name;
    Color tint;
    bool flipX;
  };
  // 40 texels at 16 per unit on a 10-pixel-per-unit view: 25 pixels, centred on 50.
  for (Case c : {Case{"plain", Color::White(), false}, Case{"tinted, translucent", {1, 0.5f, 0.25f, 0.6f}, false},
                 Case{"mirrored", Color::White(), true}, Case{"mirrored and tinted", {0.2f, 1, 0.7f, 0.8f}, true}}) {
    SCOPED_TRACE(c.name);
    ScaledCopies::Get().Clear();
    Camera* cam = MakeCamera(100, 100, 10, {}, kBackground);
    auto tex = Ramp();
    SpriteRenderer* s = AddSprite(tex, 16);
    s->color = c.tint;
    s->flipX = c.flipX;
    for (int i = 0; i < 3; ++i) DrawFrame(cam);  // the picture is kept from the second frame on
    Image drawn = DrawFrame(cam);
    EXPECT_EQ(ScaledCopies::Get().Count(), 1u) << "the sprite's stretched picture is kept";
    // An unmirrored sprite is snapped to whole pixels; a mirrored one goes to
    // SDL as triangles whose corners sit on the half pixel.
    SDL_FRect dst = c.flipX ? SDL_FRect{37.5f, 37.5f, 25, 25} : SDL_FRect{38, 38, 25, 25};
    Image expected = SdlCopy(*tex, 100, 100, dst, c.tint, c.flipX ? SDL_FLIP_HORIZONTAL : 0);
    // SDL mirrors through a surface of the target's channel order: a level or
    // two of rounding at most.
    EXPECT_EQ(PixelsApart(drawn, expected, c.flipX ? 2 : 0), 0);
    Engine::Destroy(cam->node());
    Engine::Destroy(s->node());
    engine().RunFrames(1);
  }
}

TEST_F(RenderTest, KeptScaledPicturesStayBoundedAndGoWithTheirTexture) {
  ScaledCopies& kept = ScaledCopies::Get();
  kept.Clear();
  Camera* cam = MakeCamera(64, 64, 10, {}, kBackground);
  auto tex = Ramp();
  SpriteRenderer* s = AddSprite(tex, 16);
  // A size drawn in one frame only (a scale tween) is not kept.
  s->node()->SetLocalScale({0.5f, 0.5f, 1});
  DrawFrame(cam);
  s->node()->SetLocalScale({0.6f, 0.6f, 1});
  Image tweening = DrawFrame(cam);
  EXPECT_EQ(kept.Count(), 0u);
  EXPECT_PIXEL(tweening, 32, 32, (Rgba8{120, 120, 195, 255}), 40);  // still drawn: the ramp's middle
  // Many sizes, each held until it settles: kept, up to the bound.
  for (int i = 0; i < static_cast<int>(ScaledCopies::kMaxEntries) + 40; ++i) {
    // Drawn 2 + i % 20 by 2 + i / 20 pixels (25 at scale 1): every size new.
    s->node()->SetLocalScale({(2.0f + i % 20) / 25, (2.0f + i / 20) / 25, 1});
    for (int f = 0; f < static_cast<int>(ScaledCopies::kSettleFrames) + 2; ++f) DrawFrame(cam);
  }
  EXPECT_EQ(kept.Count(), ScaledCopies::kMaxEntries);
  EXPECT_LE(kept.Pixels(), ScaledCopies::kMaxPixels);
  // The sprite and its texture go: so do their pictures.
  Engine::Destroy(s->node());
  engine().RunFrames(1);
  tex.reset();
  EXPECT_EQ(kept.Count(), 0u);
}

// SDL's allocations, counted while `counting` is on (its own functions do the work).
struct SdlHeapCount {
  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
  static inline bool counting = false;
  static inline long taken = 0;
  SdlHeapCount() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    SDL_SetMemoryFunctions([](size_t n) { return taken += counting, malloc_(n); },
                           [](size_t n, size_t k) { return taken += counting, calloc_(n, k); },
                           [](void* p, size_t n) { return taken += counting, realloc_(p, n); }, free_);
  }
  ~SdlHeapCount() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
};

// A switch's wall shrinking away in 0.3 s: its sliced frame loses a pixel of
// width a frame, so each size of its cells is drawn in a frame or two. None of them is worth keeping, and none may make
// SDL stretch through a surface from the heap: the wall is drawn as triangles until its size settles, and then kept.
TEST_F(RenderTest, ASlicedWallShrinkingAPixelAtATimeTakesNothingFromTheHeap) {
  ScaledCopies& kept = ScaledCopies::Get();
  kept.Clear();
  Camera* cam = MakeCamera(200, 200, 10, {}, kBackground);
  auto* wall = Node::Create("Wall")->AddComponent<SpriteRenderer>();
  ShapeSpec stone;  // a 64-pixel rounded frame, as the level's walls are drawn
  stone.fill = {120 / 255.0f, 130 / 255.0f, 140 / 255.0f, 1};
  stone.outline = 4;
  stone.outlineColor = {40 / 255.0f, 50 / 255.0f, 60 / 255.0f, 1};
  wall->sprite = ShapeSprite::Get(stone);
  wall->drawMode = SpriteDrawMode::Sliced;
  wall->size = {2, 12};  // 20 x 120 pixels
  for (int i = 0; i < 5; ++i) DrawFrame(cam);
  const size_t before = kept.Count();
  ASSERT_GT(before, 0u) << "the standing wall's cells are kept";

  SdlHeapCount heap;
  SdlHeapCount::counting = true;
  for (int f = 0; f < 18; ++f) {
    wall->node()->SetLocalScale({1 - f / 20.0f, 1, 1});  // 20 pixels down to 2 in 0.3 s, as a switch's wall goes
    RenderSystem::Get().RenderFrame();
  }
  SdlHeapCount::counting = false;
  Image last = DrawFrame(cam);
  EXPECT_EQ(SdlHeapCount::taken, 0) << "SDL took from the heap while the wall shrank";
  EXPECT_EQ(kept.Count(), before) << "a passing size was kept";
  EXPECT_PIXEL(last, 100, 100, (Rgba8{120, 130, 140, 255}), 40);  // still drawn, thin, in the middle

  // Once it stands still, its new size is kept again.
  for (int f = 0; f < static_cast<int>(ScaledCopies::kSettleFrames) + 3; ++f) DrawFrame(cam);
  EXPECT_GT(kept.Count(), before);
  Engine::Destroy(cam->node());
  Engine::Destroy(wall->node());
  engine().RunFrames(1);
}

// A picture as large as a chapter's scenery wall whose size changes from
// frame to frame (a window being resized, the editor's view against a play
// stage's) is drawn whole; SDL's triangle filler would crash on it.
TEST_F(RenderTest, ALargePictureWhoseSizeKeepsChangingIsDrawn) {
  ScaledCopies::Get().Clear();
  Camera* cam = MakeCamera(1024, 768, 10, {}, kBackground);
  Image img(1331, 1024, Rgba8{200, 120, 40, 255});
  auto tex = std::make_shared<Texture>(std::move(img), "wall");
  SpriteRenderer* s = AddSprite(tex, 13.31f);  // 100 x 77 units: 1000 x 770 pixels at scale 1
  Image drawn;
  for (int i = 0; i < 6; ++i) {
    s->node()->SetLocalScale({0.99f - 0.01f * i, 0.88f - 0.01f * i, 1});
    drawn = DrawFrame(cam);
  }
  EXPECT_PIXEL(drawn, 512, 384, (Rgba8{200, 120, 40, 255}), 2);
  EXPECT_PIXEL(drawn, 2, 2, (Rgba8{77, 77, 77, 255}), 2);  // outside it: the background
  Engine::Destroy(cam->node());
  Engine::Destroy(s->node());
  engine().RunFrames(1);
}

}  // namespace
}  // namespace bt::test

namespace bt::test {
namespace {

// A light shape stretched the way scaled copies are (linear filter, colours
// not premultiplied) over a background of its own colour: its edge must not
// darken, as it would if the clear pixels around it were black.
TEST(ShapeEdges, AStretchedShapeHasNoDarkSeam) {
  ShapeSpec disc;
  disc.kind = ShapeKind::Ellipse;
  disc.width = disc.height = 24;
  disc.fill = Color{1, 1, 1, 1};
  Image img = ShapeSprite::Rasterize(disc);
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(img.data(), img.width(), img.height(), 32, img.pitch(),
                                                         SDL_PIXELFORMAT_RGBA32);
  for (int size : {9, 17, 61}) {
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(from && to);
    ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0) << SDL_GetError();
    int darkest = 255;
    auto* p = static_cast<const uint8_t*>(to->pixels);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const uint8_t* px = p + y * to->pitch + x * 4;
        float a = px[3] / 255.0f;
        // Over white: c * a + 255 * (1 - a) for each channel.
        for (int c = 0; c < 3; ++c) darkest = std::min(darkest, int(px[c] * a + 255 * (1 - a) + 0.5f));
      }
    EXPECT_GE(darkest, 250) << "a " << size << " px copy rings the disc with a dark seam";
    SDL_FreeSurface(to);
  }
  SDL_FreeSurface(from);
}

}  // namespace
}  // namespace bt::test
