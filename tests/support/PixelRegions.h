// Connected regions of the pixels of a picture that pass a test (4-neighbour
// connectivity), largest first: how many separate blobs the player sees.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/render/Image.h"

namespace bt::test {

inline std::vector<int> PixelRegions(const Image& img, const std::function<bool(Rgba8)>& pick) {
  const int w = img.width(), h = img.height();
  std::vector<char> mask(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) mask[static_cast<size_t>(y) * w + x] = pick(img.At(x, y)) ? 1 : 0;
  std::vector<int> sizes, stack;
  for (int start = 0; start < w * h; ++start) {
    if (mask[start] != 1) continue;
    int size = 0;
    stack.assign(1, start);
    mask[start] = 2;
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      ++size;
      int x = p % w, y = p / w;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
        int q = n[1] * w + n[0];
        if (mask[q] == 1) {
          mask[q] = 2;
          stack.push_back(q);
        }
      }
    }
    sizes.push_back(size);
  }
  std::sort(sizes.rbegin(), sizes.rend());
  return sizes;
}

}  // namespace bt::test
