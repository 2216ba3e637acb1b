// The screenshot a person looks at first: the drawing layer's scene and the
// interface controls over it, drawn headless the way the game draws, with the
// right colours in the right places and real glyphs in the button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game/GameSetup.h"
#include "app/game/Showcase.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestEngine.h"

namespace bt::test {
namespace {

bool Near(Rgba8 a, Rgba8 b, int tol) {
  auto d = [](int x, int y) { return std::abs(x - y); };
  return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol;
}

class Showcase : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGameComponents();
  }
};

TEST_F(Showcase, ScreenshotShowsTheSceneAndTheControls) {
  Screen::SetSize(768, 1024);
  GameShowcase scene = BuildGameShowcase();
  engine().RunFrames(1);
  auto file = TempDir() / "showcase.png";
  auto saved = RenderSystem::Get().SaveScreenshot(file.string());
  ASSERT_TRUE(saved.ok()) << saved.error();
  auto img = Image::Load(file);
  ASSERT_TRUE(img.ok()) << img.error();
  // BRIMTIDE_KEEP_SHOTS=folder keeps the picture for a person to look at.
  if (const char* keep = std::getenv("BRIMTIDE_KEEP_SHOTS"))
    std::filesystem::copy_file(file, std::filesystem::path(keep) / "showcase.png",
                               std::filesystem::copy_options::overwrite_existing);

  for (const ScreenProbe& p : scene.ui) {
    Rgba8 got = img->AtBottomUp(p.x, p.y);
    EXPECT_TRUE(Near(got, Rgba8::From(p.expected), p.tolerance))
        << p.what << " at " << p.x << "," << p.y << " is " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
  size_t worldChecked = 0;
  for (const ColorProbe& p : scene.world.probes) {
    Vec3 at = scene.world.camera->WorldToScreenPoint({p.world.x, p.world.y, 0});
    if (at.x < 0 || at.y < 0 || at.x >= 768 || at.y >= 1024) continue;
    ++worldChecked;
    Rgba8 got = img->AtBottomUp(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_TRUE(Near(got, Rgba8::From(p.expected), p.tolerance)) << p.what;
  }
  EXPECT_GT(worldChecked, 5u);

  // The button's label: dark glyph pixels across its middle row.
  const Rect& s = scene.strip;
  int y = static_cast<int>(s.y + s.height * 0.5f);
  int ink = 0;
  for (int x = static_cast<int>(s.x + s.height * 0.5f); x < static_cast<int>(s.x + s.height * 2.5f); ++x)
    if (img->AtBottomUp(x, y).r < 140) ++ink;
  EXPECT_GT(ink, 8) << "the button's text is drawn";
}

}  // namespace
}  // namespace bt::test
