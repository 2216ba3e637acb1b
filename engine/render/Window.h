// The game's window: portrait, resizable, high-DPI aware, drawn by a
// GPU-accelerated SDL_Renderer (software when none is available). As an
// engine system it polls SDL's events before input is read each frame and
// feeds them to Input: the mouse is the single touch (press, drag,
// release), keys map to Input's keys (Escape is also the back key), typed
// text and the wheel pass through, closing the window asks the engine to quit.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/Input.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace bt {

struct WindowConfig {
  std::string title = "Brimtide";
  /// Size in window points; 0 = fit the desktop at the 3:4 portrait aspect.
  int width = 0, height = 0;
  bool vsync = true;
};

class Window : public EngineSystem {
 public:
  /// Opens the window and makes it the drawing target of the running engine.
  static Result<Window*> Open(WindowConfig config = {});
  /// Use Open; a window made directly has no SDL window behind it.
  Window() = default;
  ~Window() override;

  int Order() const override { return -200; }  // before Input applies its queue
  void PreUpdate() override;

  /// Applies one SDL event (what PreUpdate does for each polled event).
  void HandleEvent(const SDL_Event& e);
  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  /// Reads the drawable size again and hands it to Screen.
  void RefreshSize();

  /// Window point (origin top-left) → engine screen pixel (origin bottom-left),
  /// scaled from window points to drawable pixels.
  static Vec2 ToEnginePoint(float x, float y, int windowW, int windowH, int drawW, int drawH);
  /// The largest 3:4 portrait size within 90 % of a desktop area.
  static void FitPortrait(int desktopW, int desktopH, int& w, int& h);
  static Key MapKey(int sdlKeycode);

 private:
  Vec2 ToEngine(int x, int y) const;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace bt
