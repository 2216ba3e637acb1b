// The window as the player uses it: the mouse is the finger, Escape is the
// back key, closing asks to quit. Runs on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "tests/render/RenderFixture.h"

namespace bt::test {
namespace {

TEST(WindowMath, WindowPointsBecomeBottomUpDrawablePixels) {
  struct Case { float x, y; int ww, wh, dw, dh; Vec2 expect; };
  const Case cases[] = {
      {0, 0, 600, 800, 600, 800, {0, 800}},         // top-left corner
      {600, 800, 600, 800, 600, 800, {600, 0}},     // bottom-right corner
      {100, 200, 600, 800, 1200, 1600, {200, 1200}}, // high-DPI: two pixels per point
      {300, 400, 600, 800, 900, 1200, {450, 600}},   // 1.5 × scale, centre stays centre
  };
  for (auto& c : cases) {
    Vec2 p = Window::ToEnginePoint(c.x, c.y, c.ww, c.wh, c.dw, c.dh);
    EXPECT_FLOAT_EQ(p.x, c.expect.x);
    EXPECT_FLOAT_EQ(p.y, c.expect.y);
  }
}

TEST(WindowMath, DefaultSizeIsPortraitThreeByFourWithinTheDesktop) {
  struct Case { int dw, dh; };
  for (Case c : {Case{1920, 1080}, Case{1080, 1920}, Case{800, 600}, Case{3840, 2160}, Case{1024, 768}}) {
    int w = 0, h = 0;
    Window::FitPortrait(c.dw, c.dh, w, h);
    EXPECT_LE(w, c.dw);
    EXPECT_LE(h, c.dh);
    // Exactly: a window a pixel off 3:4 views the level a hair wider, and a
    // stored plan no longer plays in it as it was solved.
    EXPECT_EQ(w * 4, h * 3) << w << "x" << h;
  }
}

class WindowTest : public RenderTest {};

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  return e;
}

TEST_F(WindowTest, MouseIsTheTouchAndKeysReachInput) {
  auto win = Window::Open({.title = "test", .width = 300, .height = 400, .vsync = false});
  ASSERT_TRUE(win.ok()) << win.error();
  EXPECT_GT(Screen::width(), 0);
  int ww = 0, wh = 0;
  SDL_GetWindowSize((*win)->sdlWindow(), &ww, &wh);
  float sx = static_cast<float>(Screen::width()) / ww, sy = static_cast<float>(Screen::height()) / wh;

  Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40));
  engine().Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 30 * sx);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, Screen::height() - 40 * sy);
  Push(Mouse(SDL_MOUSEMOTION, 60, 40));
  engine().Frame();
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 60 * sx);
  Push(Mouse(SDL_MOUSEBUTTONUP, 60, 40));
  engine().Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_FALSE(Input::GetMouseButton());

  Push(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_LCTRL));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_d));
  engine().Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKeyDown(Key::Back));
  EXPECT_TRUE(Input::GetKey(Key::LeftControl));
  EXPECT_TRUE(Input::GetKeyDown(Key::D));
  Push(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
  engine().Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Back));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "水");
  Push(text);
  engine().Frame();
  EXPECT_EQ(Input::InputString(), "水");

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  engine().Frame();
  EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(WindowTest, WindowDrawsEveryFrameThroughTheSameCameras) {
  auto win = Window::Open({.title = "test", .width = 120, .height = 160, .vsync = false});
  ASSERT_TRUE(win.ok()) << win.error();
  Node* n = Node::Create("Main");
  auto* cam = n->AddComponent<Camera>();
  cam->backgroundColor = {0, 1, 0, 1};
  engine().Frame();  // draws and presents by itself
  auto img = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(img.ok()) << img.error();
  EXPECT_EQ(img->width(), Screen::width());
  EXPECT_PIXEL(*img, 5, 5, kGreen);
  EXPECT_FALSE(Window::Open().ok());  // one window at a time
}

TEST_F(WindowTest, AResizedWindowHandsItsNewDrawableSizeToTheScreen) {
  auto win = Window::Open({.title = "test", .width = 300, .height = 400, .vsync = false});
  ASSERT_TRUE(win.ok()) << win.error();
  engine().Frame();
  // Portrait to landscape, as a player drags the window's corner.
  SDL_SetWindowSize((*win)->sdlWindow(), 640, 360);
  engine().Frame();
  int dw = 0, dh = 0;
  ASSERT_EQ(SDL_GetRendererOutputSize((*win)->sdlRenderer(), &dw, &dh), 0) << SDL_GetError();
  EXPECT_EQ(Screen::width(), dw);
  EXPECT_EQ(Screen::height(), dh);
  EXPECT_GT(Screen::width(), Screen::height()) << "the screen is landscape now";
}

}  // namespace
}  // namespace bt::test
