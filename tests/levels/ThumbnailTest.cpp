// Level thumbnails as the level cards show them: framed on the puzzle (the
// Duck, the Bathtub and the mechanisms), never on the hint label or the whole
// view, so at card size the Duck reads; the camera the editor keeps playing
// with gets its own view back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "level/LevelStage.h"
#include "level/StageThumbnail.h"
#include "tests/support/TestEngine.h"
#include "tools/solver/LevelRunner.h"
#include "tools/solver/Thumbnail.h"

namespace bt::solver {
namespace {

using T = StageThumbnail;

// The Duck high on the left, the Bathtub low on the right, a plank between;
// the tutorial label far above them all.
const char* kTwoCorners = R"({"tutorialHint":"","root":[
  {"sx":1.5,"sy":1.5,"r":0,"px":-8,"py":6,"prefabType":"","type":"Duck"},
  {"sx":6,"sy":0.5,"r":0,"px":-1,"py":1,"prefabType":"","type":"Primitives"},
  {"sx":1.6,"sy":1.6,"r":0,"px":6,"py":-4,"prefabType":"","type":"Bathtub"},
  {"sx":1,"sy":1,"r":0,"px":0,"py":18,"prefabType":"","type":"HintObj","hintStrKey":"tutorial_1","point":"0|0"}]})";

bool Contains(const ThumbnailView& v, const Rect& r, float margin) {
  return v.centre.x - v.halfSize <= r.x - margin && r.xMax() + margin <= v.centre.x + v.halfSize &&
         v.centre.y - v.halfSize <= r.y - margin && r.yMax() + margin <= v.centre.y + v.halfSize;
}

TEST(Thumbnail, TheViewIsCentredOnTheObjectsWithRoomAroundAndAZoomLimit) {
  struct Case {
    const char* what;
    Rect content;
  };
  for (const Case& c : {Case{"a wide level", {-14, -6, 28, 12}}, Case{"a tall one off centre", {2, -15, 8, 26}},
                        Case{"one as wide as the view", {-20, -20, 40, 40}}, Case{"a tiny one", {3, 4, 2, 1.5f}}}) {
    SCOPED_TRACE(c.what);
    ThumbnailView v = T::Frame(c.content);
    EXPECT_FLOAT_EQ(v.centre.x, c.content.center().x);
    EXPECT_FLOAT_EQ(v.centre.y, c.content.center().y);
    EXPECT_TRUE(Contains(v, c.content, T::kMinMargin)) << "the objects touch the picture's edge";
    EXPECT_GE(2 * v.halfSize, T::kMinSpan) << "zoomed in past the limit";
    float side = std::max(c.content.width, c.content.height);
    // Framed on the objects: no more room than the margins (or the limit) ask for.
    EXPECT_LE(2 * v.halfSize, std::max(T::kMinSpan, side * 1.2f + 2 * T::kMinMargin));
  }
}

TEST(Thumbnail, FramesTheDuckAndTheTubButNotTheHintLabel) {
  LevelSession session("1001", kTwoCorners);
  ASSERT_EQ(session.LoadError(), "");
  ASSERT_NE(session.Stage(), nullptr);
  auto view = T::FrameOf(*session.Stage());
  ASSERT_TRUE(view);
  EXPECT_LT(view->centre.y + view->halfSize, 15) << "the view reaches up to the hint label";
  EXPECT_LT(view->centre.x - view->halfSize, -8.75f) << "the duck is cut";
  EXPECT_GT(view->centre.x + view->halfSize, 6.8f) << "the tub is cut";
  EXPECT_LT(2 * view->halfSize, 30) << "the view is not framed on the objects";

  // The editor goes on playing with its camera: the picture leaves its view as it was.
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vec3 at = cam->node()->Position();
  const float size = cam->orthographicSize;
  auto image = T::Take(*session.Stage(), 64);
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->width(), 64);
  EXPECT_EQ(cam->node()->Position(), at);
  EXPECT_EQ(cam->orthographicSize, size);
  EXPECT_EQ(cam->targetTexture, nullptr);
}

// What the card shows: the yellow of the Duck near the picture's top-left
// corner and drawn large, where the whole view made it a dot in the middle.
TEST(Thumbnail, TheDuckIsDrawnLargeInTheCornerOfThePicture) {
  auto file = test::MakeTempDir("thumbnail") / "1001.png";
  auto done = RenderThumbnail("1001", kTwoCorners, file);
  ASSERT_TRUE(done) << done.error();
  auto image = Image::Load(file);
  ASSERT_TRUE(image) << image.error();
  ASSERT_EQ(image->width(), kThumbnailSize);
  int x0 = image->width(), x1 = -1, y0 = image->height(), y1 = -1;
  for (int y = 0; y < image->height(); ++y)
    for (int x = 0; x < image->width(); ++x) {
      Rgba8 c = image->At(x, y);
      if (c.r > 220 && c.g > 170 && c.b < 110) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  ASSERT_GE(x1, 0) << "no duck in the picture";
  const int third = image->width() / 3;
  EXPECT_LT(x1, third) << "the duck is not at the left";
  EXPECT_LT(y1, third) << "the duck is not at the top";
  EXPECT_GT(x0, 10) << "the duck touches the picture's edge";
  EXPECT_GT(y0, 10) << "the duck touches the picture's edge";
  EXPECT_GT(x1 - x0, 36) << "the duck is drawn small: the picture shows more than the puzzle";
}

}  // namespace
}  // namespace bt::solver
