/*
 * Keeps the drawable size and target frame rate in one static state that has usable values before
 * a setter runs.
 */
#include "engine/core/Screen.h"

namespace bt {

namespace {
struct ScreenState {
  int width = 768, height = 1024;  // 3:4 portrait, the design aspect
  int fps = 60;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int width, int height) {
  // At least 1, so an aspect ratio does not divide by zero.
  S().width = width > 0 ? width : 1;
  S().height = height > 0 ? height : 1;
}
int Screen::targetFrameRate() { return S().fps; }
void Screen::SetTargetFrameRate(int fps) { S().fps = fps; }

}  // namespace bt
