#include "screens/RenderTexManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"
#include "engine/ui/RawImage.h"
#include "screens/RenderWeaponView.h"

namespace bt {

RenderTexManager* RenderTexManager::GetInstance() {
  if (_instance) return _instance;
  if (!Engine::Current()) {
    Log::Error("RenderTexManager needs a running engine");
    return nullptr;
  }
  Node* n = Node::Create(kNodeName);
  n->SetPosition(kPosition);
  n->DontDestroyOnLoad();
  _instance = n->AddComponent<RenderTexManager>();
  return _instance;
}

void RenderTexManager::AddNullPos(int32_t pos) {
  if (_instance) _instance->nullPos.push_back(pos);
}

void RenderTexManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

Node* RenderTexManager::CreateSlot(ui::RawImage* image, float cameraSize) {
  if (!image) {
    Log::Error("<color=red>RenderTexManager: no image to show the preview in</color>");
    return nullptr;
  }
  // 1. The rig, before a slot number is taken: a rig that cannot be built
  //    must not use up a slot.
  auto rig = Templates::Instantiate(kRigTemplate, node());
  if (!rig) {
    Log::Error("<color=red>RenderTexManager: " + rig.error() + "</color>");
    return nullptr;
  }
  int32_t slot;
  if (!nullPos.empty()) {
    slot = nullPos.front();
    nullPos.pop_front();
  } else {
    slot = ++posCount;
  }
  // 2. Its place among the slots.
  Node* r = *rig;
  r->SetLocalPosition(detlaVec * static_cast<float>(slot));
  r->SetLocalScale({1, 1, 1});
  r->name = "render" + std::to_string(node()->ChildCount());
  // 3. The image's side of it.
  Node* imageNode = image->node();
  if (auto* old = imageNode->GetComponent<RenderWeaponView>()) Engine::DestroyImmediate(old);
  imageNode->AddComponent<RenderWeaponView>()->Init(r, slot, cameraSize);
  return r;
}

void RenderTexManager::PlaceUnder(Node* renderObj, Node* rig, Vec3 localPos) {
  if (!renderObj || !rig) return;
  renderObj->SetParent(rig, false);
  renderObj->SetLocalPosition(localPos);
}

Node* RenderTexManager::InitForView(ui::RawImage* image, float cameraSize) { return CreateSlot(image, cameraSize); }

Node* RenderTexManager::InitForView(Node* renderObj, ui::RawImage* image, Vec3 localPos, float cameraSize) {
  Node* rig = CreateSlot(image, cameraSize);
  PlaceUnder(renderObj, rig, localPos);
  return rig;
}

Node* RenderTexManager::InitForViewForMainCamera(Node* renderObj, ui::RawImage* image, Vec3 localPos) {
  Node* rig = CreateSlot(image, 0);
  if (!rig) return nullptr;
  if (Camera* cam = rig->GetComponentInChildren<Camera>(true)) {
    cam->node()->SetLocalPosition({0, 8.45f, -20});
    cam->orthographicSize = 9;
  }
  PlaceUnder(renderObj, rig, localPos);
  return rig;
}

Node* RenderTexManager::InitForShowShop(Node* renderObj, ui::RawImage* image, Vec3 localPos, float cameraSize) {
  Node* rig = CreateSlot(image, cameraSize);
  if (!rig) return nullptr;
  // The store camera stands in front of the object, turned to face it; an
  // orthographic 2D view looks the same from either side, so only the
  // placement carries over.
  if (Camera* cam = rig->GetComponentInChildren<Camera>(true)) cam->node()->SetLocalPosition({0, 0, 10});
  PlaceUnder(renderObj, rig, localPos);
  return rig;
}

}  // namespace bt
