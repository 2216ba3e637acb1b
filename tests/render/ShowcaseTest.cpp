// The headless screenshot: the engine's test scene drawn off-screen and
// written as PNG shows the right colours in the right places.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/RenderShowcase.h"
#include "tests/render/RenderFixture.h"

namespace bt::test {
namespace {

int InkCount(const Image& img, const Camera& cam, Rect world, Rgba8 ink) {
  Vec3 a = cam.WorldToScreenPoint({world.x, world.y, 0}), b = cam.WorldToScreenPoint({world.xMax(), world.yMax(), 0});
  int n = 0;
  for (int y = static_cast<int>(a.y); y <= static_cast<int>(b.y); ++y)
    for (int x = static_cast<int>(a.x); x <= static_cast<int>(b.x); ++x)
      if (Near(img.AtBottomUp(x, y), ink, 30)) ++n;
  return n;
}

TEST_F(RenderTest, HeadlessScreenshotOfTheTestSceneShowsEachPart) {
  struct Size { int w, h; };
  for (Size s : {Size{768, 1024}, Size{540, 1170}}) {
    SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
    Screen::SetSize(s.w, s.h);
    RenderShowcase scene = BuildRenderShowcase();
    auto file = TempDir() / ("shot-" + std::to_string(s.w) + ".png");
    auto saved = RenderSystem::Get().SaveScreenshot(file.string());
    ASSERT_TRUE(saved.ok()) << saved.error();
    auto img = Image::Load(file);
    ASSERT_TRUE(img.ok()) << img.error();
    ASSERT_EQ(img->width(), s.w);
    ASSERT_EQ(img->height(), s.h);
    size_t checked = 0;
    for (const ColorProbe& p : scene.probes) {
      SCOPED_TRACE(p.what);
      Vec3 at = scene.camera->WorldToScreenPoint({p.world.x, p.world.y, 0});
      if (at.x < 0 || at.y < 0 || at.x >= s.w || at.y >= s.h) continue;  // off a narrow screen
      ++checked;
      EXPECT_PIXEL(*img, static_cast<int>(at.x), static_cast<int>(at.y), Rgba8::From(p.expected), p.tolerance);
    }
    EXPECT_GE(checked, scene.probes.size() - 3);
    // Text: white glyphs in both boxes; the Latin line has its yellow "2D".
    EXPECT_GT(InkCount(*img, *scene.camera, scene.chineseText, kWhite), 300);
    EXPECT_GT(InkCount(*img, *scene.camera, scene.latinText, kWhite), 100);
    EXPECT_GT(InkCount(*img, *scene.camera, scene.latinText, {255, 235, 59, 255}), 30);
    Engine::DestroyImmediate(engine().Find("RenderShowcase"));
  }
}

}  // namespace
}  // namespace bt::test
