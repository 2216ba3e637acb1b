// The off-screen preview renderer: draws objects into UI images (the level
// editor's object palette, skin previews). One instance, made on first use,
// on a node "RenderTexManager" at world (100, 100, 0), far from any level.
// Each preview is a slot: a copy of the rig template "Prefabs/Render" placed
// detlaVec × slot number under the manager, its camera drawing into a render
// texture shown by the image. Slot numbers of destroyed previews are reused.
//
//   Node* rig = RenderTexManager::GetInstance()->InitForView(thing, rawImage, {0, 0, 0}, 3.0f);
#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class Node;
namespace ui {
class RawImage;
}

class RenderTexManager : public Component {
 public:
  static constexpr const char* kNodeName = "RenderTexManager";
  static constexpr const char* kRigTemplate = "Prefabs/Render";
  static constexpr Vec3 kPosition{100, 100, 0};

  /// The instance, while one lives.
  static inline RenderTexManager* _instance = nullptr;
  /// Spacing between preview slots, world units.
  Vec3 detlaVec{50, 0, 0};
  /// Freed slot numbers, oldest first.
  std::deque<int32_t> nullPos;
  /// The highest slot number handed out; the first slot is 2.
  int32_t posCount = 1;

  /// The instance, created on first use.
  static RenderTexManager* GetInstance();
  /// Gives a slot number back (nothing without an instance).
  static void AddNullPos(int32_t pos);

  /// A preview slot shown in `image`; cameraSize > 0 sets the camera's size.
  /// Returns the rig's node, or null (logged) when the rig cannot be built.
  Node* InitForView(ui::RawImage* image, float cameraSize);
  /// As above, then places renderObj under the rig at localPos.
  Node* InitForView(Node* renderObj, ui::RawImage* image, Vec3 localPos, float cameraSize);
  /// A slot whose camera sits at local (0, 8.45, -20) with size 9.
  Node* InitForViewForMainCamera(Node* renderObj, ui::RawImage* image, Vec3 localPos);
  /// A slot for store previews: camera at local (0, 0, 10), size cameraSize.
  Node* InitForShowShop(Node* renderObj, ui::RawImage* image, Vec3 localPos, float cameraSize);

  void OnDestroy() override;

 private:
  Node* CreateSlot(ui::RawImage* image, float cameraSize);
  static void PlaceUnder(Node* renderObj, Node* rig, Vec3 localPos);
};

}  // namespace bt
