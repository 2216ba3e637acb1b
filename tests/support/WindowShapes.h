// The window shapes a player may use, from a phone held upright (9:21) to a
// wide monitor (21:9): the common ones, then a sweep of aspects between them
// at odd sizes, where a seam between two pictures lands on a half pixel.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace bt::test {

struct WindowShape {
  int w, h;
  std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

inline std::vector<WindowShape> WindowShapes() {
  std::vector<WindowShape> shapes = {{1080, 2520}, {450, 1000}, {768, 1024}, {1280, 720}, {2520, 1080}};
  const double narrow = 9.0 / 21, wide = 21.0 / 9;
  const int steps = 12;
  for (int i = 0; i <= steps; ++i) {
    const double aspect = narrow * std::pow(wide / narrow, static_cast<double>(i) / steps);
    const int h = aspect < 1 ? 1201 : 803;
    shapes.push_back({static_cast<int>(std::lround(h * aspect)) | 1, h});
  }
  return shapes;
}

}  // namespace bt::test
