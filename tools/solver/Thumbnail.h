// Level thumbnails the way the editor's save takes them: a fresh play stage
// without its hint objects, 0.1 s in, framed on the level's objects
// (level/StageThumbnail.h) and drawn into 512 × 512 pixels, written as PNG
// ("LevelConfig/LevelTexture/<key>.png").
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "level/StageThumbnail.h"

namespace bt::solver {

inline constexpr int kThumbnailSize = StageThumbnail::kSize;
/// Game time between building the stage and taking the picture, in frames at 60 Hz.
inline constexpr int kThumbnailFrames = 6;

/// Renders the level's thumbnail into file (its folder is created when missing).
Result<bool> RenderThumbnail(const std::string& key, const std::string& json, const std::filesystem::path& file);

/// Draws what the main camera sees now into a size × size PNG (level
/// authoring: a picture of a run in progress).
Result<bool> SaveCameraPicture(const std::filesystem::path& file, int size = kThumbnailSize);

/// Writes a picture as PNG, creating its folder when missing.
Result<bool> SavePicture(const Image& image, const std::filesystem::path& file);

}  // namespace bt::solver
