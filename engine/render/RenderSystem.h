// Draws the scene once per frame through every camera. In a window it draws
// each frame and presents; headless it draws only when asked (RenderFrame,
// Camera::Render, a screenshot), so headless runs that never look at the
// picture pay nothing. Headless frames go into a screen-sized render
// texture on the software renderer: the same drawing path as the window.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"

namespace bt {

class Camera;
class LiquidRenderer;
class Renderer;

class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  /// The running engine's render system (created on first use).
  static RenderSystem& Get();
  /// The render system if one exists, else null.
  static RenderSystem* Find();

  int Order() const override { return 1000; }
  void Render() override;

  /// Draws every camera now: target-texture cameras first, then the screen's, each by depth.
  void RenderFrame();
  /// Draws one camera into its target (or the screen buffer).
  void RenderCamera(Camera& camera);
  /// The last drawn screen as RGBA pixels (headless: the screen buffer; window: the back buffer).
  Result<Image> ReadScreen();
  /// Draws a frame and writes the screen as PNG.
  Result<bool> SaveScreenshot(const std::string& file);

  /// Windowed runs draw every frame; headless runs only when asked. Can be switched.
  void SetAutoRender(bool on) { autoRender_ = on; }
  bool AutoRender() const { return autoRender_; }
  /// Presents after each automatic frame (set by the window).
  void SetPresent(bool on) { present_ = on; }
  /// Colour of screen pixels no camera clears.
  Color voidColor = Color::Black();

  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  std::vector<Camera*> SortedCameras() const;
  /// Renderers drawn by the last camera (for tests and statistics).
  size_t LastDrawCount() const { return lastDrawCount_; }
  /// Unrotated sprites go to SDL as rectangle copies (its fast path) rather
  /// than triangles. On by default; off only to measure the difference.
  void SetSpriteFastPath(bool on) { ctx_.SetRectFastPath(on); }

 private:
  struct DrawItem {
    Renderer* renderer;
    int layer;
    int order;
    float z;
    uint32_t sequence;
  };
  void Collect(Node* node, uint32_t mask, uint32_t& seq);
  void GatherLiquids(const Camera& cam);
  void SortCameras(std::vector<Camera*>& out) const;
  bool BindScreen();

  std::vector<Camera*> cameras_;
  std::vector<Camera*> frameCameras_;  // RenderFrame's by depth, reused: no allocation per frame
  std::vector<DrawItem> items_;  // reused every camera: no allocation per frame
  std::vector<std::pair<LiquidRenderer*, int>> liquids_;  // with their sorting layers
  DrawContext ctx_;
  std::shared_ptr<RenderTexture> screen_;  // headless screen buffer
  bool autoRender_ = false;
  bool present_ = false;
  size_t lastDrawCount_ = 0;
};

}  // namespace bt
