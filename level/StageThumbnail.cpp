/*
 * Frames a stage's objects in a square and borrows the main camera to draw that view into an
 * off-screen target. Take saves the camera's position, size and target first and restores them
 * before it reads the pixels.
 */
#include "level/StageThumbnail.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "level/ObjectBounds.h"

namespace bt {

ThumbnailView StageThumbnail::Frame(const Rect& content) {
  float side = std::max(content.width, content.height);
  // Example: content of 30 by 10 gets a margin of 2.4 and a half size of 17.4; content of 4 by 3
  // gets margin 2, a span of 8 raised to 16, and a half size of 8.
  float margin = std::max(kMinMargin, side * kMarginShare);
  return {content.center(), std::max(kMinSpan, side + 2 * margin) * 0.5f};
}

std::optional<ThumbnailView> StageThumbnail::FrameOf(const LevelStage& stage) {
  auto content = StageContentBounds(stage);
  if (!content) return std::nullopt;
  return Frame(*content);
}

Result<Image> StageThumbnail::Take(const LevelStage& stage, int size) {
  Camera* cam = Camera::main();
  if (!cam) return Result<Image>::Fail("no main camera");
  Node* eye = cam->node();
  const Vec3 position = eye->Position();
  const float orthographicSize = cam->orthographicSize;
  auto previousTarget = cam->targetTexture;
  if (auto view = FrameOf(stage)) {
    // Only x and y move; the camera keeps its depth.
    eye->SetPosition({view->centre.x, view->centre.y, position.z});
    cam->orthographicSize = view->halfSize;
  }
  auto target = RenderTexture::Create(size, size);
  cam->targetTexture = target;
  cam->Render();
  cam->targetTexture = previousTarget;
  cam->orthographicSize = orthographicSize;
  eye->SetPosition(position);
  return target->ReadPixels();
}

}  // namespace bt
