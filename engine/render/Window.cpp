/*
 * Opens the SDL window and renderer, registers them as an engine system and translates SDL events
 * into engine input. Open builds everything in order and undoes the earlier steps when a later one
 * fails; the destructor takes it down again. Each frame PreUpdate drains the event queue through
 * HandleEvent, which converts mouse positions with ToEngine and keys with MapKey. The drawable
 * size lives in Screen: RefreshSize writes it and ToEngine reads it back.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace bt {

// Scales first, then flips y against the drawable height. With a 600 x 800 window and a 1200 x
// 1600 drawable, the point (150, 200) becomes (300, 1600 - 400) = (300, 1200). A window size of
// zero falls back to scale 1 rather than dividing by zero.
Vec2 Window::ToEnginePoint(float x, float y, int windowW, int windowH, int drawW, int drawH) {
  float sx = windowW > 0 ? static_cast<float>(drawW) / windowW : 1.0f;
  float sy = windowH > 0 ? static_cast<float>(drawH) / windowH : 1.0f;
  return {x * sx, static_cast<float>(drawH) - y * sy};
}

void Window::FitPortrait(int desktopW, int desktopH, int& w, int& h) {
  // Exactly 3:4 (whole multiples of 3 and 4): the view is then the design
  // view to the last bit, and a level plays in it as it does headless.
  int unit = static_cast<int>(desktopH * 0.9f) / 4;
  // Height decides first and width only when the result is too wide. A 1680 x 1050 desktop gives
  // unit 945 / 4 = 236, so 708 x 944. On 611 x 1050 those 708 exceed 549.9, so unit becomes 549 /
  // 3 = 183 and the size 549 x 732.
  if (unit * 3 > desktopW * 0.9f) unit = static_cast<int>(desktopW * 0.9f) / 3;
  // Keeps the size at 120 x 160 or more, even when the desktop area is reported as tiny or empty.
  unit = std::max(unit, 40);
  w = unit * 3;
  h = unit * 4;
}

Key Window::MapKey(int k) {
  // Letters and digits are mapped by offset, so Key must list A to Z and Num0 to Num9 without gaps
  // and in order: SDLK_d is 3 past SDLK_a and lands on Key::A + 3.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_MENU:
    case SDLK_APPLICATION: return Key::Menu;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::Unknown;
  }
}

Result<Window*> Window::Open(WindowConfig config) {
  using R = Result<Window*>;
  Engine& engine = Engine::Get();
  if (engine.GetSystem<Window>()) return R::Fail("a window is already open");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return R::Fail(std::string("cannot start video: ") + SDL_GetError());
  int w = config.width, h = config.height;
  // One missing dimension is enough to have both computed, so a lone width or height is not
  // honoured. The preset rectangle stands in when neither display query fills it; it leads to a
  // 690 x 920 window.
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, 768, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    FitPortrait(usable.w, usable.h, w, h);
  }
  SDL_Window* win = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win) {
    // Copied before the cleanup, because further SDL calls may overwrite the error text.
    std::string err = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return R::Fail("cannot open a window: " + err);
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* ren = SDL_CreateRenderer(win, -1, flags);
  if (!ren) {
    Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!ren) {
    std::string err = SDL_GetError();
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return R::Fail("cannot create a renderer: " + err);
  }
  // Input must exist before the first poll: adding a system while the engine
  // walks its systems would break that walk.
  Input::Get();
  // Registered only once window and renderer exist, so a failed Open leaves no Window system
  // behind and can be tried again.
  Window* self = engine.AddSystem<Window>();
  self->window_ = win;
  self->renderer_ = ren;
  RenderDevice::UseWindowRenderer(ren);
  auto& rs = RenderSystem::Get();
  rs.SetAutoRender(true);
  rs.SetPresent(true);
  // Needs renderer_ set above; gives Screen the real drawable size without waiting for a resize
  // event.
  self->RefreshSize();
  SDL_StartTextInput();
  return self;
}

Window::~Window() {
  if (!renderer_) return;  // never opened
  // The device is shut down while its renderer still exists, and only if this renderer is the
  // current one. After that the renderer goes before its window, and the video subsystem last.
  if (RenderDevice::Current() == renderer_) RenderDevice::Shutdown();
  SDL_StopTextInput();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSize() {
  int dw = 0, dh = 0;
  // A failed query or a zero size leaves Screen at its last usable size.
  if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) == 0 && dw > 0 && dh > 0) Screen::SetSize(dw, dh);
}

Vec2 Window::ToEngine(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  return ToEnginePoint(static_cast<float>(x), static_cast<float>(y), ww, wh, Screen::width(), Screen::height());
}

void Window::PreUpdate() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Window::HandleEvent(const SDL_Event& e) {
  Input& in = Input::Get();
  switch (e.type) {
    case SDL_QUIT:
      Engine::Get().RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) RefreshSize();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) in.Press(ToEngine(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      in.Move(ToEngine(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) in.Release(ToEngine(e.button.x, e.button.y));
      break;
    case SDL_MOUSEWHEEL:
      in.Queue({InputEvent::Type::Scroll, {}, Key::Unknown, {}, static_cast<float>(e.wheel.y)});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key yields a single KeyDown. Repeated characters still arrive, as SDL sends them
      // separately as SDL_TEXTINPUT.
      if (e.key.repeat) break;
      auto type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      Key k = MapKey(e.key.keysym.sym);
      if (k == Key::Unknown) break;
      in.Queue({type, {}, k});
      // The desktop's Escape is the phone's back key.
      if (k == Key::Escape) in.Queue({type, {}, Key::Back});
      break;
    }
    case SDL_TEXTINPUT:
      in.TypeText(e.text.text);
      break;
    default:
      break;
  }
}

}  // namespace bt
