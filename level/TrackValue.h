// One value of an analytics event as the game's libraries report it. The
// analytics (platform/analytics) turns each into the text it sends; the
// stage, the profile, the HUD and the result window report through the
// analytics seam (level/Seams.h) with these.
#pragma once

#include <string>
#include <variant>

namespace bt {

using TrackValue = std::variant<int, float, std::string>;

}  // namespace bt
