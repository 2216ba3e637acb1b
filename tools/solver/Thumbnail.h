// Level thumbnails the way the editor's save takes them: a fresh play stage
// without its hint objects, 0.1 s in, the main camera drawn into 512 × 512
// pixels and written as PNG ("LevelConfig/LevelTexture/<key>.png").
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace bt::solver {

inline constexpr int kThumbnailSize = 512;
/// Game time between building the stage and taking the picture, in frames at 60 Hz.
inline constexpr int kThumbnailFrames = 6;

/// Renders the level's thumbnail into file (its folder is created when missing).
Result<bool> RenderThumbnail(const std::string& key, const std::string& json, const std::filesystem::path& file);

/// Draws what the main camera sees now into a size × size PNG (level
/// authoring: a picture of a run in progress).
Result<bool> SaveCameraPicture(const std::filesystem::path& file, int size = kThumbnailSize);

}  // namespace bt::solver
