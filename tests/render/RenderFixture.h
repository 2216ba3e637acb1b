// A headless engine with the drawing components registered, and helpers to
// draw through a camera into a render texture and look at the pixels.
#pragma once

#include <cstring>
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterRenderComponents();
  }

  /// A camera at (x, y) drawing `pixelsPerUnit` pixels per world unit into a w × h texture.
  Camera* MakeCamera(int w, int h, float pixelsPerUnit, Vec2 at = {}, Color background = Color::Black()) {
    Node* n = Node::Create("Camera");
    n->SetPosition({at.x, at.y, -10});
    auto* cam = n->AddComponent<Camera>();
    cam->orthographicSize = h / (2.0f * pixelsPerUnit);
    cam->backgroundColor = background;
    cam->targetTexture = RenderTexture::Create(w, h);
    return cam;
  }

  /// Draws the camera and reads its picture back.
  Image Shoot(Camera* cam) {
    cam->Render();
    auto img = cam->targetTexture->ReadPixels();
    EXPECT_TRUE(img.ok()) << img.error();
    return img.ok() ? std::move(*img) : Image();
  }
};

/// Channels within `tol` of each other.
inline bool Near(Rgba8 a, Rgba8 b, int tol = 8) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol && d(a.a, b.a) <= tol;
}

inline std::string Show(Rgba8 p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a) + ")";
}

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

}  // namespace bt::test

/// Checks one pixel (x, y from the bottom-left) against a colour, within a tolerance.
#define EXPECT_PIXEL(img, x, y, expected, ...)                                                 \
  do {                                                                                        \
    const auto& img_ = (img);                                                                 \
    int px_ = (x), py_ = (y);                                                                 \
    EXPECT_TRUE(::bt::test::Near(img_.AtBottomUp(px_, py_), expected __VA_OPT__(, ) __VA_ARGS__)) \
        << "pixel " << px_ << "," << py_ << " is " << ::bt::test::Show(img_.AtBottomUp(px_, py_))  \
        << ", expected " << ::bt::test::Show(expected);                                        \
  } while (0)
