/*
 * Draws a level, or the view of a run in progress, into a PNG. The thumbnail path plays a session
 * of its own for a few frames and hands its stage to StageThumbnail, while the camera path renders
 * the main camera as it stands. Both end in SavePicture.
 */
#include "tools/solver/Thumbnail.h"

#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "level/LevelStage.h"
#include "level/StageThumbnail.h"
#include "level/objects/Primitives.h"
#include "tools/solver/LevelRunner.h"

namespace bt::solver {

Result<bool> RenderThumbnail(const std::string& key, const std::string& json, const std::filesystem::path& file) {
  LevelSession session(key, json);
  if (!session.LoadError().empty()) return Result<bool>::Fail("level " + key + ": " + session.LoadError());
  LevelStage* stage = session.Stage();
  if (!stage) return Result<bool>::Fail("level " + key + ": no play stage");

  // Hint labels teach in play; they never show in a picture of the level.
  std::vector<Primitives*> hints;
  // Hints are gathered first and destroyed in a second loop, so loadedObj is not walked while
  // nodes are being destroyed.
  for (auto& ref : stage->loadedObj)
    if (Primitives* obj = ref.Get(); obj && obj->KindName() == "HintObj") hints.push_back(obj);
  for (Primitives* obj : hints) Engine::Destroy(obj->node());
  session.RunFrames(kThumbnailFrames);

  auto image = StageThumbnail::Take(*stage, kThumbnailSize);
  if (!image) return Result<bool>::Fail(file.string() + ": " + image.error());
  return SavePicture(*image, file);
}

Result<bool> SaveCameraPicture(const std::filesystem::path& file, int size) {
  Camera* cam = Camera::main();
  if (!cam) return Result<bool>::Fail("no main camera to draw " + file.string());
  auto target = RenderTexture::Create(size, size);
  cam->targetTexture = target;
  cam->Render();
  auto image = target->ReadPixels();
  // Detached before the error check, so a failed read does not leave the camera drawing into this
  // texture.
  cam->targetTexture = nullptr;
  if (!image) return Result<bool>::Fail(file.string() + ": " + image.error());
  return SavePicture(*image, file);
}

Result<bool> SavePicture(const Image& image, const std::filesystem::path& file) {
  std::error_code ec;
  // A bare file name has no parent path: nothing is created and ec stays clear.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return Result<bool>::Fail("cannot create " + file.parent_path().string() + ": " + ec.message());
  return image.SavePNG(file);
}

}  // namespace bt::solver
